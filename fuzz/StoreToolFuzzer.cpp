// The store tool: one command a line, its words separated by NUL bytes, run in turn on a store
// of its own. Each is held to docs/store.md: exit status 0, 1 or 2; bad input (2) leaves the
// file as it was; a text that was set reads back the same; `list` prints valid JSON. Then the
// game starts on that store, and its report must be valid JSON too.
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

bool PlainWords(const std::vector<std::string>& words) {
  for (const std::string& w : words)
    if (!w.empty() && w[0] == '-') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder folder("store");
  static const std::string scene = folder.Write("scene.json", R"({"objects": [{"name": "A"}]})");
  folder.Remove(kStore);
  std::vector<std::string> lines = Split(Bytes(data, size), '\n');
  if (lines.size() > kMostCommands) lines.resize(kMostCommands);
  for (const std::string& line : lines) {
    std::vector<std::string> words = Split(line, '\0');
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
  Outcome list = Tool(folder, {"list"});
  Require(list.status == 0 && nlohmann::json::accept(list.out), "list is not valid JSON", list.out + list.err);

  Options options;
  options.sceneFile = scene;
  options.frames = 1;
  options.report = "-";
  Outcome game = RunHeadless(options, folder, true);
  Require(game.status == 0 && nlohmann::json::accept(game.out), "the game on this store", game.err);
  return 0;
}
