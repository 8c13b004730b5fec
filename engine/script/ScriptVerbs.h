// The verbs of input scripts. Each line of a script is a time, a verb ("key", "call", "ad") and
// the verb's words. A verb's parser reads its line when the script is read, checks all it can
// then, and returns the action that plays the line when its time comes. A bad line stops the
// program before the run starts, with one message naming the file and line; an action that
// cannot act writes one log line and the run goes on.
//
// The engine adds its own verbs (AddEngineVerbs, in EngineVerbs.cpp); a service adds its own from
// its own file, called from the game's list (RegisterGameTypes), so the engine never knows it:
//
//   namespace {
//   ScriptAction ParseHonk(const ScriptLine& line) {
//     line.expectCount(3, "TIME honk PATH");               // word 0 is the time, word 1 the verb
//     std::string path = line.word(2);
//     if (path.empty()) line.fail("expected a car");        // "walk.txt:7: expected a car"
//     return [path](InputScriptPlayer& player) {            // runs in the input phase
//       GameObject* car = player.engine().FindActiveByName(path);
//       if (!car) return player.note("honk: no car \"" + path + "\"");   // a log line
//       ...
//     };
//   }
//   }  // namespace
//   void AddHonkVerbs() { ScriptVerbs::Add("honk", ParseHonk); }
//
// Also name the verb in docs/input-scripts.md. Depends on engine/core.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace fc {

class InputScriptPlayer;

// A malformed script. The message names the file and line: "walk.txt:7: unknown event 'jumpp'".
struct InputScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The words of one script line, for its verb's parser: word(0) is the time, word(1) the verb.
// Every check throws InputScriptError naming the file and line.
class ScriptLine {
 public:
  ScriptLine(const std::string& source, int line, std::vector<std::string> words)
      : source_(source), line_(line), words_(std::move(words)) {}

  [[noreturn]] void fail(const std::string& message) const;
  int line() const { return line_; }
  size_t size() const { return words_.size(); }
  const std::string& word(size_t i) const { return words_[i]; }
  const std::vector<std::string>& words() const { return words_; }
  // "expected \"USAGE\"" unless the line has exactly / at least n words, the time and verb included.
  void expectCount(size_t n, const char* usage) const;
  void expectAtLeast(size_t n, const char* usage) const;
  // Word i as a finite number / a whole number (an int) / a number kept as a float; else
  // "expected WHAT, got 'WORD' (WHY)", as NumberFromText refuses it.
  double number(size_t i, const char* what) const;
  int whole(size_t i, const char* what) const;
  float single(size_t i, const char* what) const;
  // Word i as "down" (true) or "up" (false).
  bool downUp(size_t i) const;
  // The words from i on, joined by single spaces.
  std::string rest(size_t from) const;

 private:
  template <class T>
  T numberAs(size_t i, const char* what) const;
  const std::string& source_;
  int line_;
  std::vector<std::string> words_;
};

// What a line does when its time comes. player.engine() is the running engine; player.note(...)
// writes a log line naming the script line.
using ScriptAction = std::function<void(InputScriptPlayer& player)>;

class ScriptVerbs {
 public:
  using Parser = std::function<ScriptAction(const ScriptLine& line)>;
  // Makes the engine modules a verb's lines drive when a script player is made, so that they are
  // there (and in the report) whatever the script holds.
  using Prepare = void (*)(Engine& engine);

  // Registers a verb for every script read from then on. A verb registered twice is a
  // programming error and throws std::logic_error.
  static void Add(const std::string& verb, Parser parse, Prepare prepare = nullptr);
  // The verb's parser, or nullptr when there is no such verb.
  static const Parser* Find(const std::string& verb);
  // Runs every verb's Prepare.
  static void PrepareAll(Engine& engine);
};

// The engine's own verbs (key, call, set, ...); RegisterEngineTypes adds them.
void AddEngineVerbs();

}  // namespace fc
