/*
 * Turns a text script of timed input into a list of events ordered by time. ReadFile loads the
 * text and Parse goes through it line by line: Words splits a line, LineParser gives checked
 * access to the words, and ParseLine picks the event from the second word and fills in its fields.
 * A malformed line throws InputScriptError with the source and line number, so a script is
 * accepted whole or not at all. Input is not changed here; the events are just data.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fc {

namespace {

// Splits a line into words; "double quotes" keep spaces; '#' outside quotes ends the line.
std::vector<std::string> Words(const std::string& line, bool& unclosedQuote) {
  std::vector<std::string> words;
  std::string word;
  // inWord is kept apart from the text so that an empty pair of quotes still counts as a word.
  bool inWord = false, quoted = false;
  unclosedQuote = false;
  for (char c : line) {
    // Inside quotes everything up to the next quote is literal, '#' and tabs included; there is no
    // escape for a quote.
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
      // A quote does not split a word: ab"c d"e is the single word abc de.
      quoted = inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      // A carriage return separates words too, so lines ending in CR LF parse like the others even
      // though ReadFile reads in binary.
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // Handed back as a flag because the line number needed for the message is not known here.
  if (quoted) unclosedQuote = true;
  if (inWord) words.push_back(word);
  return words;
}

// The words of one line with checks that fail with its position. It keeps a reference to the
// source name, which must outlive it. The accessors do not check the index, so callers check the
// word count first.
class LineParser {
 public:
  LineParser(const std::string& source, int line, std::vector<std::string> words)
      : source_(source), line_(line), w_(std::move(words)) {}

  // Being noreturn, it can end a branch that would otherwise have to return a value, as in downUp.
  [[noreturn]] void fail(const std::string& message) const {
    throw InputScriptError(source_ + ":" + std::to_string(line_) + ": " + message);
  }
  size_t size() const { return w_.size(); }
  const std::string& word(size_t i) const { return w_[i]; }
  void expectCount(size_t n, const char* usage) const {
    if (w_.size() != n) fail(std::string("expected \"") + usage + "\"");
  }
  void expectAtLeast(size_t n, const char* usage) const {
    if (w_.size() < n) fail(std::string("expected \"") + usage + "\"");
  }
  double number(size_t i, const char* what) const {
    const std::string& s = w_[i];
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The whole word must be used up, so "1.5x" fails. strtod also reads "inf" and "nan" and
    // overflows to infinity on 1e999; the finite check rejects these.
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v))
      fail(std::string("expected ") + what + ", got '" + s + "'");
    return v;
  }
  int whole(size_t i, const char* what) const {
    double v = number(i, what);
    // The limit keeps the cast within int. The value counts, not the spelling: "1e3" gives 1000,
    // while "2.5" fails.
    if (v != std::floor(v) || std::fabs(v) > 1e9) fail(std::string("expected ") + what + ", got '" + w_[i] + "'");
    return static_cast<int>(v);
  }
  bool downUp(size_t i) const {
    if (w_[i] == "down") return true;
    if (w_[i] == "up") return false;
    fail("expected down or up, got '" + w_[i] + "'");
  }
  // Joins the remaining words with single spaces, so a name with spaces needs quotes only to keep
  // longer runs of them or a '#'. Gives an empty string when from is past the last word.
  std::string rest(size_t from) const {
    std::string s;
    for (size_t i = from; i < w_.size(); i++) s += (i > from ? " " : "") + w_[i];
    return s;
  }

 private:
  const std::string& source_;
  int line_;
  std::vector<std::string> w_;
};

using Kind = ScriptEvent::Kind;

ScriptEvent ParseLine(const LineParser& p, int line) {
  ScriptEvent e;
  e.line = line;
  // Word 0 exists because Parse skips lines without words.
  e.time = p.number(0, "a time in seconds");
  if (e.time < 0) p.fail("a time cannot be negative");
  if (p.size() < 2) p.fail("expected an event after the time");
  const std::string& what = p.word(1);
  if (what == "joystick") {
    p.expectCount(4, "TIME joystick X Y");
    e.kind = Kind::Joystick;
    e.x = static_cast<float>(p.number(2, "a number for x"));
    e.y = static_cast<float>(p.number(3, "a number for y"));
  } else if (what == "down" || what == "up" || what == "leave" || what == "click") {
    p.expectAtLeast(3, "TIME down|up|leave|click NAME");
    e.kind = what == "down" ? Kind::PointerDown : what == "up" ? Kind::PointerUp
             : what == "leave" ? Kind::PointerLeave : Kind::Click;
    // The name takes the rest of the line: "2 down Play Button" targets "Play Button".
    e.target = p.rest(2);
  } else if (what == "key") {
    p.expectCount(4, "TIME key down|up KEY");
    e.kind = Kind::Key;
    // The state comes before the name here, but after it for a button.
    e.down = p.downUp(2);
    e.name = p.word(3);
    // Input::SetKey takes any string, so a misspelt key has to be caught here.
    if (!Input::IsKeyName(e.name)) p.fail("unknown key '" + e.name + "' (A-Z, 0-9, F1-F12, Space, LeftShift, Escape, ...)");
  } else if (what == "button") {
    p.expectCount(4, "TIME button NAME down|up");
    e.kind = Kind::Button;
    // Button and axis names are taken as written, as Input has no list of them to check against.
    e.name = p.word(2);
    e.down = p.downUp(3);
  } else if (what == "axis") {
    p.expectCount(4, "TIME axis NAME VALUE");
    e.kind = Kind::Axis;
    e.name = p.word(2);
    e.x = static_cast<float>(p.number(3, "a number for the axis"));
  } else if (what == "touch") {
    p.expectCount(6, "TIME touch begin|move|stationary|end|cancel ID X Y");
    e.kind = Kind::Touch;
    const std::string& phase = p.word(2);
    if (phase == "begin") {
      e.phase = TouchPhase::Began;
    } else if (phase == "move") {
      e.phase = TouchPhase::Moved;
    } else if (phase == "stationary") {
      e.phase = TouchPhase::Stationary;
    } else if (phase == "end") {
      e.phase = TouchPhase::Ended;
    } else if (phase == "cancel") {
      e.phase = TouchPhase::Canceled;
    } else {
      p.fail("unknown touch phase '" + phase + "' (begin, move, stationary, end, cancel)");
    }
    e.id = p.whole(3, "a whole number for the finger id");
    if (e.id < 0) p.fail("a finger id cannot be negative");
    e.x = static_cast<float>(p.number(4, "a number for x"));
    e.y = static_cast<float>(p.number(5, "a number for y"));
  } else if (what == "mouse") {
    if (p.size() < 3) p.fail("expected \"TIME mouse move DX DY\", \"TIME mouse button N down|up\" or \"TIME mouse position X Y\"");
    const std::string& sub = p.word(2);
    if (sub == "move" || sub == "position") {
      p.expectCount(5, sub == "move" ? "TIME mouse move DX DY" : "TIME mouse position X Y");
      // Both forms share x and y: travel for a move, a place for a position.
      e.kind = sub == "move" ? Kind::MouseMove : Kind::MousePosition;
      e.x = static_cast<float>(p.number(3, "a number for x"));
      e.y = static_cast<float>(p.number(4, "a number for y"));
    } else if (sub == "button") {
      p.expectCount(5, "TIME mouse button N down|up");
      e.kind = Kind::MouseButton;
      e.id = p.whole(3, "a mouse button number");
      if (e.id < 0 || e.id > 4) p.fail("a mouse button is 0 to 4");
      e.down = p.downUp(4);
    } else {
      p.fail("unknown mouse event '" + sub + "' (move, button, position)");
    }
  } else if (what == "call") {
    p.expectAtLeast(4, "TIME call PATH Component.Operation [ARGUMENT]");
    e.kind = Kind::Call;
    e.target = p.word(2);
    e.name = p.word(3);
    size_t dot = e.name.find('.');
    // Splits at the first dot and needs text on both sides: "Door.Open" gives Door and Open, while
    // ".Open" and "Door." fail.
    if (dot == std::string::npos || dot == 0 || dot + 1 == e.name.size())
      p.fail("expected Component.Operation, got '" + e.name + "'");
    std::string type = e.name.substr(0, dot), op = e.name.substr(dot + 1);
    // Looked up while parsing, so component classes must be registered before a script is read.
    // The object path is not checked here.
    const ClassInfo* info = ClassRegistry::find(type);
    if (!info) p.fail("unknown component '" + type + "'");
    if (!info->op(op)) p.fail(type + " has no operation '" + op + "'");
    // Tells a call without an argument from one given an empty argument in quotes; rest returns an
    // empty string for both.
    e.hasArgument = p.size() > 4;
    e.argument = p.rest(4);
  } else if (what == "ad") {
    if (p.size() < 3) p.fail("expected \"TIME ad interstitial|rewarded ready|unready\", \"TIME ad complete\" or \"TIME ad skip\"");
    const std::string& sub = p.word(2);
    if (sub == "complete" || sub == "skip" || sub == "close") {
      p.expectCount(3, sub == "complete" ? "TIME ad complete" : sub == "skip" ? "TIME ad skip" : "TIME ad close");
      e.kind = sub == "complete" ? Kind::AdComplete : sub == "skip" ? Kind::AdSkip : Kind::AdClose;
    } else if (sub == "banner" || sub == "interstitial" || sub == "rewarded") {
      p.expectCount(4, "TIME ad banner|interstitial|rewarded ready|unready");
      e.kind = Kind::AdReady;
      e.name = sub;
      if (p.word(3) != "ready" && p.word(3) != "unready") p.fail("expected ready or unready, got '" + p.word(3) + "'");
      // For adverts, down carries readiness: true for ready, false for unready.
      e.down = p.word(3) == "ready";
    } else {
      p.fail("unknown advert event '" + sub + "' (interstitial, rewarded, banner, complete, skip, close)");
    }
  } else {
    p.fail("unknown event '" + what + "'");
  }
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
    // Counted before blank and comment lines are skipped, so that messages match the line in the
    // file.
    number++;
    bool unclosed = false;
    std::vector<std::string> words = Words(line, unclosed);
    LineParser p(source, number, std::move(words));
    // Checked before the empty-line test, and only now because fail needs the parser's source and
    // line.
    if (unclosed) p.fail("a quote is not closed");
    if (p.size() == 0) continue;
    script.events.push_back(ParseLine(p, number));
  }
  // Lines may be written in any time order. The sort is stable because events at the same time
  // must keep their file order: a key down followed by its up at 1.0 would otherwise be able to
  // swap.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return script;
}

InputScript InputScript::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputScriptError(path + ": cannot read the file");
  std::stringstream buffer;
  // An empty file leaves the buffer empty and gives a script with no events.
  buffer << in.rdbuf();
  return Parse(buffer.str(), path);
}

}  // namespace fc
