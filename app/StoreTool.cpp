/*
 * Runs the store subcommand in two stages. The arguments are first sorted into command words and a
 * store path and checked in full, with every complaint thrown as BadInput and turned into one
 * message, the usage text and status 2. Only then is the store opened and the command carried out,
 * so a mistyped command never touches the file. Status 1 means that a key was not found or a
 * change could not be saved.
 */
#include "app/StoreTool.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/FloatText.h"
#include "engine/store/SettingsStore.h"

namespace fc {

namespace {

struct BadInput {
  std::string message;
};

// The whole text as a number; `typeName` and `notOne` word the messages ("int", "not a whole number").
template <class Number>
Number ParseNumber(const std::string& text, const char* typeName, const char* notOne) {
  Number value = 0;
  auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range)
    throw BadInput{"\"" + text + "\" is out of the range of a 32-bit " + typeName};
  // The parse must end exactly at the end of the text: "12x" stops at the x and is refused instead
  // of being read as 12.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw BadInput{"\"" + text + "\" is " + notOne};
  return value;
}

int32_t ParseInt(const std::string& text) { return ParseNumber<int32_t>(text, "int", "not a whole number"); }

float ParseFloat(const std::string& text) {
  float value = ParseNumber<float>(text, "float", "not a number");
  // A parse can succeed and still yield an infinity or NaN, which is refused here.
  if (!std::isfinite(value)) throw BadInput{"\"" + text + "\" is not a finite number"};
  return value;
}

StoreValue ParseValue(const std::string& kind, const std::string& text) {
  if (kind == "int") return ParseInt(text);
  if (kind == "float") return ParseFloat(text);
  if (kind == "text") return text;
  throw BadInput{"unknown type \"" + kind + "\" (int, float or text)"};
}

// One line on standard error. A key may hold any bytes, a newline too.
void Say(std::ostream& err, const std::string& message) { err << "farecity store: " << PrintableText(message) << "\n"; }

}  // namespace

const char* StoreToolUsage() {
  return "usage: farecity store list|get KEY|set KEY int|float|text VALUE|erase [--store PATH]\n";
}

int RunStoreTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> words;
  std::optional<std::string> storePath;
  std::string command;
  std::optional<StoreValue> value;
  try {
    // Set by the first "--", after which every argument is a plain word. This lets a value look
    // like an option: in "set k text -- --store" the last word is the value.
    bool literal = false;
    for (size_t i = 0; i < args.size(); i++) {
      const std::string& a = args[i];
      if (!literal && a == "--") {
        literal = true;
      } else if (!literal && words.empty() && (a == "--help" || a == "-h")) {  // help in a command's place only
        out << StoreToolUsage();
        return 0;
      } else if (!literal && (a == "--store" || a.rfind("--store=", 0) == 0)) {
        if (storePath) throw BadInput{"--store is given twice"};
        if (a == "--store" && i + 1 >= args.size()) throw BadInput{"--store needs a path"};
        // The separate form takes the next argument whatever it looks like; the joined form drops
        // the 8 characters of "--store=".
        storePath = a == "--store" ? args[++i] : a.substr(8);
        if (storePath->empty()) throw BadInput{"--store needs a path"};
      } else {
        words.push_back(a);
      }
    }
    if (words.empty()) throw BadInput{"missing a command (list, get, set or erase)"};
    command = words[0];
    // Counts the command itself, so "set KEY int 5" makes 4; 0 marks an unknown command.
    const size_t wanted = command == "list" || command == "erase" ? 1 : command == "get" ? 2 : command == "set" ? 4 : 0;
    if (wanted == 0) throw BadInput{"unknown command \"" + command + "\" (list, get, set or erase)"};
    // Only get and set can fall short, since words is not empty and the other two need just one.
    if (words.size() < wanted) {
      throw BadInput{command == "get" ? "get needs a KEY" : "set needs KEY, a type (int, float or text) and a VALUE"};
    }
    if (words.size() > wanted) throw BadInput{"unexpected \"" + words[wanted] + "\" after " + command};
    if (wanted >= 2 && words[1].empty()) throw BadInput{"the key is empty"};
    // Converted before the store is opened, so a bad number leaves it unchanged.
    if (command == "set") value = ParseValue(words[2], words[3]);
  } catch (const BadInput& e) {
    Say(err, e.message);
    err << StoreToolUsage();
    return 2;
  }

  const bool writes = command == "set" || command == "erase";
  // No scene is loaded; the engine is here to own the store module and the log read after a failed
  // flush.
  Engine engine;
  SettingsStore& store = engine.module<SettingsStore>();
  std::string error;
  StoreOpenOptions options;
  options.create = writes;  // reading a store that does not exist shows it empty and makes no file
  options.moveAsideUnreadable = false;
  if (!store.Open(storePath ? *storePath : DefaultStorePath(), &error, options)) {
    Say(err, error);
    return 2;
  }

  if (command == "list") {
    out << JsonText(StoreToJson(store), 2) << "\n";
    return 0;
  }
  if (command == "get") {
    const StoreValue* v = store.Find(words[1]);
    if (!v) {
      Say(err, "no key \"" + words[1] + "\" in " + store.path());
      return 1;
    }
    out << StoreValueToText(*v) << "\n";
    return 0;
  }
  if (command == "set") {
    // The value is present here, because for set ParseValue either filled it or threw, which
    // returned above.
    store.Set(words[1], std::move(*value));
  } else {
    store.DeleteAll();
  }
  // Success is reported only once the flush has gone through; otherwise the newest log line, if
  // there is one, serves as the message.
  if (!store.Flush(SettingsStore::kLastCommitWait)) {
    const auto& lines = engine.log().lines();
    Say(err, lines.empty() ? "the change could not be saved" : lines.back());
    return 1;
  }
  return 0;
}

}  // namespace fc
