/*
 * Turns script text into events sorted by time, each carrying the action that its verb's parser
 * made. ReadFile loads the text for Parse, which splits each line into words, checks its time and
 * looks up its verb in ScriptVerbs, so verbs must be registered before parsing. FrameSteps, Seed
 * and Start later read a recording's settings from the words kept in the events.
 */
#include "engine/script/InputScript.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Paths.h"

namespace fc {

namespace {

// Splits a line into words; "double quotes" keep spaces; '#' outside quotes ends the line.
std::vector<std::string> Words(const std::string& line, bool& unclosedQuote) {
  std::vector<std::string> words;
  std::string word;
  // inWord is kept apart from word's contents so that "" still yields an empty word.
  bool inWord = false, quoted = false;
  unclosedQuote = false;
  for (char c : line) {
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
      continue;
    }
    if (c == '#') break;
    if (c == '"') {
      // Quotes may open inside a word: a" b"c is the single word "a bc".
      quoted = inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      // Counting \r as a space lets files with CRLF line ends parse the same.
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) unclosedQuote = true;
  if (inWord) words.push_back(word);
  return words;
}

ScriptEvent ParseLine(const ScriptLine& p) {
  ScriptEvent e;
  e.line = p.line();
  // Needs at least one word, which Parse ensures by skipping empty lines. Each fail throws, so no
  // half-read event is returned.
  e.time = p.number(0, "a time in seconds");
  if (e.time < 0) p.fail("a time cannot be negative");
  if (p.size() < 2) p.fail("expected an event after the time");
  const ScriptVerbs::Parser* parse = ScriptVerbs::Find(p.word(1));
  if (!parse) p.fail("unknown event '" + p.word(1) + "'");
  e.action = (*parse)(p);
  // The time is dropped, so words[0] is the verb and is there for every parsed event.
  e.words.assign(p.words().begin() + 1, p.words().end());
  return e;
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& source) {
  InputScript script;
  script.source = source;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so messages give the line's place in the file.
    number++;
    bool unclosed = false;
    std::vector<std::string> words = Words(line, unclosed);
    ScriptLine p(source, number, std::move(words));
    if (unclosed) p.fail("a quote is not closed");
    if (p.size() == 0) continue;
    script.events.push_back(ParseLine(p));
  }
  // Stable, so that a frame line stays ahead of the events recorded at the same time.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return script;
}

std::vector<double> InputScript::FrameSteps() const {
  std::vector<double> steps;
  for (const ScriptEvent& e : events)
    if (e.words.size() == 2 && e.words[0] == "frame") steps.push_back(NumberFromText<double>(e.words[1]));
  return steps;
}

std::optional<uint64_t> InputScript::SeedOf(const std::string& word) {
  // The largest 64-bit value, 18446744073709551615, has 20 digits. The digit test also turns away
  // "-1", which stoull would wrap to a huge number; 20 digits that are still too large end in the
  // catch.
  if (word.empty() || word.size() > 20 || word.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  try {
    return std::stoull(word);
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

// The first two-word seed line in time order decides, even when its number is refused.
std::optional<uint64_t> InputScript::Seed() const {
  for (const ScriptEvent& e : events)
    if (e.words.size() == 2 && e.words[0] == "seed") return SeedOf(e.words[1]);
  return std::nullopt;
}

// Whichever of the two lines comes first in time wins, and only its field is filled.
ScriptStart InputScript::Start() const {
  for (const ScriptEvent& e : events) {
    if (e.words.size() < 2) continue;
    if (e.words[0] == "scene") return {e.words[1], ""};
    if (e.words[0] == "scene-file") return {"", e.words[1]};
  }
  return {};
}

InputScript InputScript::ReadFile(const std::string& path) {
  std::string text;
  if (const std::string why = ReadWholeFile(path, kMostScriptBytes, text); !why.empty())
    throw InputScriptError(path + ": " + why);
  return Parse(text, path);
}

}  // namespace fc
