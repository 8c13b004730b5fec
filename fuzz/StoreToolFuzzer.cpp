// The store tool: one command a line, its words separated by NUL bytes, run in turn on a store
// of its own. Each is held to docs/store.md: exit status 0, 1 or 2; bad input (2) leaves the
// file as it was; a text that was set reads back the same; `list` prints valid JSON. A line
// "sql", NUL, SQL runs that SQL on the store's file as another program would (a trigger, an
// index, a view, another table): the store must still never lose what the game saves. Then the
// game starts on that store, writes its first-run values, and must end with 0, a valid report,
// and the store as the report says it is.
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "app/StoreTool.h"
#include "fuzz/FuzzSupport.h"

using namespace fc;
using namespace fc::fuzz;

namespace {

constexpr int kMostCommands = 16;

Outcome Tool(const FuzzFolder& folder, std::vector<std::string> words) {
  // The store is named first, so that no word can point the tool at another file.
  words.insert(words.begin(), "--store=" + folder.Path(kStore));
  return Capture([&](std::ostream& out, std::ostream& err) { return RunStoreTool(words, out, err); });
}

// Words the tool takes as they are: no option among them.
bool PlainWords(const std::vector<std::string>& words) {
  for (const std::string& w : words)
    if (w == "--" || w.rfind("--store", 0) == 0) return false;
  return true;
}

// Runs the SQL on the file through a connection of its own, as another program would. It may
// not reach other files (no ATTACH, which VACUUM INTO uses too) nor run for long.
void ShapeStore(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 16);
    sqlite3_progress_handler(db, 100000, [](void*) { return 1; }, nullptr);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder folder("store");
  static const std::string scene =
      folder.Write("scene.json", R"({"objects": [{"name": "Setup", "components": {"GameSetup": {}}}]})");
  folder.Remove(kStore);
  std::vector<std::string> lines = Split(Bytes(data, size), '\n');
  if (lines.size() > kMostCommands) lines.resize(kMostCommands);
  bool shaped = false;
  for (const std::string& line : lines) {
    std::vector<std::string> words = Split(line, '\0');
    if (words.size() == 2 && words[0] == "sql") {
      ShapeStore(folder.Path(kStore), words[1]);
      shaped = true;
      continue;
    }
    std::string before, after;
    bool existed = folder.Read(kStore, before);
    Outcome run = Tool(folder, words);
    Require(run.status >= 0 && run.status <= 2, "exit status " + std::to_string(run.status), run.err);
    if (run.status == 2) {
      bool exists = folder.Read(kStore, after);
      Require(exists == existed && after == before, "bad input changed the store", run.err);
    }
    if (run.status == 0 && words.size() == 4 && words[0] == "set" && words[2] == "text" && PlainWords(words)) {
      Outcome got = Tool(folder, {"get", "--", words[1]});
      Require(got.status == 0 && got.out == words[3] + "\n", "a text reads back changed", got.out + got.err);
    }
  }
  // The tool refuses (2) a store that SQL made unreadable to it, and leaves it for the game.
  Outcome list = Tool(folder, {"list"});
  Require((list.status == 0 && nlohmann::json::accept(list.out)) || (list.status == 2 && shaped),
          "list is not valid JSON", list.out + list.err);

  Options options;
  options.sceneFile = scene;
  options.frames = 1;
  options.report = "-";
  Outcome game = RunHeadless(options, folder, true);
  Require(game.status == 0 && nlohmann::json::accept(game.out), "the game on this store", game.err);
  // What the game ended with is what the store holds (a store it could not keep so was moved aside).
  Outcome after = Tool(folder, {"list"});
  Require(after.status == 0 && nlohmann::json::parse(game.out)["store"] == nlohmann::json::parse(after.out),
          "the store is not what the game saved", after.out + after.err);
  return 0;
}
