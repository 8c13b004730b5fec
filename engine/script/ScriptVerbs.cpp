#include "engine/script/ScriptVerbs.h"

#include <map>

namespace fc {

namespace {
struct Verb {
  ScriptVerbs::Parser parse;
  ScriptVerbs::Prepare prepare;
};
// By name, so that Prepare runs in the same order in every run.
std::map<std::string, Verb>& Verbs() {
  // Built on first use: Add runs from static initialisers in other source files, whose order is
  // not fixed.
  static std::map<std::string, Verb> verbs;
  return verbs;
}
}  // namespace

void ScriptLine::fail(const std::string& message) const {
  throw InputScriptError(source_ + ":" + std::to_string(line_) + ": " + message);
}

void ScriptLine::expectCount(size_t n, const char* usage) const {
  if (words_.size() != n) fail(std::string("expected \"") + usage + "\"");
}

void ScriptLine::expectAtLeast(size_t n, const char* usage) const {
  if (words_.size() < n) fail(std::string("expected \"") + usage + "\"");
}

// Words are numbers by the rule of every number read from outside (NumberFromText): whole ones
// as whole numbers, and none beyond what its type holds.
template <class T>
T ScriptLine::numberAs(size_t i, const char* what) const {
  try {
    return NumberFromText<T>(words_[i]);
  } catch (const FieldError& e) {
    // The range or the rule it broke, where the error says more than "expected a number".
    std::string why = e.what();
    why = why.rfind("expected ", 0) == 0 ? why.substr(9) : why;
    const bool bare = why == "a number" || why == "a whole number";
    fail(std::string("expected ") + what + ", got '" + words_[i] + "'" + (bare ? "" : " (" + why + ")"));
  }
}

double ScriptLine::number(size_t i, const char* what) const { return numberAs<double>(i, what); }
float ScriptLine::single(size_t i, const char* what) const { return numberAs<float>(i, what); }
int ScriptLine::whole(size_t i, const char* what) const { return numberAs<int>(i, what); }

bool ScriptLine::downUp(size_t i) const {
  if (words_[i] == "down") return true;
  if (words_[i] == "up") return false;
  fail("expected down or up, got '" + words_[i] + "'");
}

std::string ScriptLine::rest(size_t from) const {
  std::string s;
  for (size_t i = from; i < words_.size(); i++) s += (i > from ? " " : "") + words_[i];
  return s;
}

void ScriptVerbs::Add(const std::string& verb, Parser parse, Prepare prepare) {
  if (!Verbs().emplace(verb, Verb{std::move(parse), prepare}).second)
    throw std::logic_error("input script verb \"" + verb + "\" is registered twice");
}

const ScriptVerbs::Parser* ScriptVerbs::Find(const std::string& verb) {
  auto it = Verbs().find(verb);
  // Map nodes stay put, so the pointer survives later additions.
  return it == Verbs().end() ? nullptr : &it->second.parse;
}

void ScriptVerbs::PrepareAll(Engine& engine) {
  for (const auto& [name, verb] : Verbs())
    if (verb.prepare) verb.prepare(engine);
}

}  // namespace fc
