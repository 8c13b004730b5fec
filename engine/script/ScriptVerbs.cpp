#include "engine/script/ScriptVerbs.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace fc {

namespace {
struct Verb {
  ScriptVerbs::Parser parse;
  ScriptVerbs::Prepare prepare;
};
// By name, so that Prepare runs in the same order in every run.
std::map<std::string, Verb>& Verbs() {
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

double ScriptLine::number(size_t i, const char* what) const {
  const std::string& s = words_[i];
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v))
    fail(std::string("expected ") + what + ", got '" + s + "'");
  return v;
}

float ScriptLine::single(size_t i, const char* what) const {
  try {
    return NumberAs<float>(number(i, what));
  } catch (const FieldError& e) {
    fail(std::string("expected ") + what + ", got '" + words_[i] + "' (" + e.what() + ")");
  }
}

int ScriptLine::whole(size_t i, const char* what) const {
  double v = number(i, what);
  if (v != std::floor(v) || std::fabs(v) > 1e9) fail(std::string("expected ") + what + ", got '" + words_[i] + "'");
  return static_cast<int>(v);
}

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
  return it == Verbs().end() ? nullptr : &it->second.parse;
}

void ScriptVerbs::PrepareAll(Engine& engine) {
  for (const auto& [name, verb] : Verbs())
    if (verb.prepare) verb.prepare(engine);
}

}  // namespace fc
