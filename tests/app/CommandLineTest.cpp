// The farecity executable's contracts: headless runs, the report, and bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status;
  std::string out, err;
};

// Runs the real binary through the shell and judges it by its exit code, output streams and files.
// Each test has its own folder, named after the process and the test, so tests running side by
// side do not meet; written input, captured output and the settings store lie in it. SetUp only
// names the store and does not create it, which lets a test check that a run left none behind.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("farecity-cli-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left when it ended before TearDown.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    store_ = (dir_ / "settings.db").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) {
    std::string path = (dir_ / name).string();
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // a run reads it.
    std::ofstream(path) << text;
    return path;
  }

  // `prefix` comes before the binary's name, as a command that runs it.
  RunResult run(const std::string& args, const std::string& prefix = "") {
    std::string outPath = (dir_ / "out.txt").string(), errPath = (dir_ / "err.txt").string();
    // The shell parses this line: quotes and $(...) in `args` work as typed in a terminal, which
    // the tests of empty names and odd bytes rely on.
    std::string command = prefix + std::string(FARECITY_BINARY) + " " + args + " >" + outPath + " 2>" + errPath;
    int raw = std::system(command.c_str());
    auto slurp = [](const std::string& p) {
      std::ifstream in(p);
      std::stringstream s;
      s << in.rdbuf();
      return s.str();
    };
    // std::system gives a wait status, not the exit code, so an exit with 2 has to be unpacked
    // before it compares as 2. -1 stands for an end without an exit code.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(outPath), slurp(errPath)};
  }

  fs::path dir_;
  std::string store_;
};

const char* kScene = R"({ "name": "Tiny",
  "objects": [ { "name": "Box", "tag": "Thing", "position": [1, 2, 3],
                 "components": { "BoxCollider": { "size": [2, 2, 2] } },
                 "children": [ { "name": "Lid", "active": false } ] } ] })";

TEST_F(CommandLine, HeadlessRunWritesTheReport) {
  std::string scene = write("tiny.json", kScene);
  RunResult r = run("--headless --scene-file " + scene + " --frames 120 --store " + store_ + " --report -");
  ASSERT_EQ(r.status, 0) << r.err;
  auto report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["scene"], "Tiny");
  EXPECT_EQ(report["frames"], 120);
  EXPECT_NEAR(report["time"].get<double>(), 2.0, 1e-6);
  EXPECT_EQ(report["scenesLoaded"], nlohmann::json::array({"Tiny"}));
  ASSERT_EQ(report["objects"].size(), 2u);
  EXPECT_EQ(report["objects"][0]["path"], "Box");
  EXPECT_EQ(report["objects"][0]["position"], nlohmann::json::array({1.0, 2.0, 3.0}));
  EXPECT_EQ(report["objects"][0]["components"]["BoxCollider"]["size"], nlohmann::json::array({2.0, 2.0, 2.0}));
  EXPECT_EQ(report["objects"][1]["path"], "Box/Lid");
  EXPECT_EQ(report["objects"][1]["active"], false);
  for (const char* key : {"store", "log", "sounds", "services", "timeScale"}) EXPECT_TRUE(report.contains(key)) << key;
  EXPECT_TRUE(report["services"]["ads"]["shown"].contains("rewarded"));
  EXPECT_TRUE(report["services"]["navigator"].contains("navigating"));
  EXPECT_TRUE(report["services"]["loading"].contains("loads"));
  // Every phase's time, over the frames run; headless nothing is drawn.
  const auto& profile = report["profile"];
  EXPECT_EQ(profile["frames"], 120);
  for (const char* phase : {"input", "fixedSteps", "physics", "update", "lateUpdate", "render", "endOfFrame"}) {
    ASSERT_TRUE(profile["phases"].contains(phase)) << phase;
    EXPECT_GE(profile["phases"][phase]["meanMs"].get<double>(), 0) << phase;
    EXPECT_GE(profile["phases"][phase]["maxMs"].get<double>(), profile["phases"][phase]["meanMs"].get<double>()) << phase;
  }
  for (const char* count : {"draws", "instances", "triangles", "stateChanges"}) EXPECT_EQ(profile["render"][count], 0) << count;
}

TEST_F(CommandLine, SecondsCountUnscaledTime) {
  std::string scene = write("tiny.json", kScene);
  RunResult r = run("--headless --fps 30 --scene-file " + scene + " --seconds 1.5 --store " + store_ + " --report -");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["frames"], 45);
}

// Root may write any file: without the capabilities that let it, a read-only file is read-only
// to the game as it is to a player.
std::string AsPlayer() { return ::geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search " : ""; }

TEST_F(CommandLine, ARunWhoseChangesCannotBeSavedFailsAndSaysWhy) {
  ASSERT_EQ(run("store set Kept int 1 --store " + store_).status, 0);
  fs::permissions(store_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // GameSetup writes the first run's values when it starts.
  std::string scene = write("setup.json", R"({"objects": [{"name": "Setup", "components": {"GameSetup": {}}}]})");
  RunResult r = run("--headless --scene-file " + scene + " --frames 5 --store " + store_ + " --report -", AsPlayer());
  // 1 is for a run that started and then could not keep its changes; input refused up front gives
  // 2 in the tests below.
  EXPECT_EQ(r.status, 1) << r.err;
  // Told of when the store opened, before anything was lost.
  EXPECT_EQ(nlohmann::json::parse(r.out)["log"][0], "Settings can't be saved to " + store_ + " (the file is read-only)");
  EXPECT_NE(r.err.find("progress could not be saved to " + store_), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // Write permission comes back first; the list then shows the earlier value alone, so the failed
  // run neither added to the store nor damaged it.
  fs::permissions(store_, fs::perms::owner_write, fs::perm_options::add);
  RunResult list = run("store list --store " + store_);
  EXPECT_EQ(nlohmann::json::parse(list.out), nlohmann::json::parse(R"({"Kept": {"type": "int", "value": 1}})"));
}

// A small disk of its own (tmpfs), full: only root may mount one.
class FullDisk {
 public:
  explicit FullDisk(const fs::path& at) : at_(at) {
    fs::create_directories(at_);
    mounted_ = ::geteuid() == 0 && std::system(("mount -t tmpfs -o size=256k tmpfs " + at_.string() + " 2>/dev/null").c_str()) == 0;
  }
  ~FullDisk() {
    if (mounted_) std::system(("umount " + at_.string()).c_str());
  }
  bool mounted() const { return mounted_; }
  // Writes a file until the disk has no room left.
  void Fill() const {
    std::FILE* f = std::fopen((at_ / "filler").c_str(), "wb");
    const std::string block(4096, 'f');
    while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    if (f) std::fclose(f);
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

// Each file's name, size and a hash of its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().filename().string()] =
        std::to_string(bytes.str().size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes.str()));
  }
  return files;
}

// A store that cannot be written (a full disk with no store yet or with one, a writable store in
// a folder that is not): the game plays, reads what the store holds, writes nothing to it or
// beside it, says that progress is not saved, and exits with 1. The store tool reads it too.
TEST_F(CommandLine, AStoreThatCannotBeWrittenIsReadAndThePlayEndsWithOne) {
  const std::string scene = write("setup.json", R"({"objects": [{"name": "Setup", "components": {"GameSetup": {}}}]})");
  struct Case {
    const char* what;
    bool fullDisk, storeBefore, logLeft = false;
  } cases[] = {{"a full disk, no store yet", true, false},
               {"a full disk", true, true},
               {"a full disk, the last frames in a log a killed run left", true, true, true},
               {"a read-only folder", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir_ / (c.fullDisk ? "disk" : "folder");
    FullDisk disk(folder);
    if (c.fullDisk && !disk.mounted()) {
      std::cout << "skipped " << c.what << ": mounting a small disk needs root\n";
      continue;
    }
    const std::string store = (folder / "settings.db").string();
    if (c.storeBefore && !c.logLeft) ASSERT_EQ(run("store set Kept int 7 --store " + store).status, 0);
    if (c.logLeft) {
      // A run that committed and was killed: the value is in the log alone, which has no index.
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        fc::Engine engine;
        auto& settings = engine.module<fc::SettingsStore>();
        if (!settings.Open(store)) _exit(3);
        settings.SetInt("Kept", 7);
        _exit(settings.Flush() ? 0 : 4);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      ASSERT_GT(fs::file_size(store + "-wal"), 0u);
      fs::remove(store + "-shm");
    }
    if (c.fullDisk) disk.Fill();
    if (!c.fullDisk) {
      fs::permissions(store, fs::perms::all);  // the file is writable, its folder is not
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    const auto before = FilesIn(folder);

    RunResult r = run("--headless --scene-file " + scene + " --frames 5 --store " + store + " --report -", AsPlayer());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("progress could not be saved to " + store), std::string::npos) << r.err;
    auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << r.out;
    EXPECT_EQ(report["log"][0].get<std::string>().rfind("Settings can't be saved to " + store + " (", 0), 0u) << report["log"];
    if (c.storeBefore) EXPECT_EQ(report["store"]["Kept"]["value"], 7) << report["store"];
    EXPECT_TRUE(report["store"].contains("Money")) << "the run played on";
    EXPECT_EQ(FilesIn(folder), before) << "the folder changed";

    RunResult list = run("store list --store " + store, AsPlayer());
    EXPECT_EQ(list.status, 0) << list.err;
    const auto listed = nlohmann::json::parse(list.out, nullptr, false);
    EXPECT_EQ(listed, c.storeBefore ? nlohmann::json::parse(R"({"Kept": {"type": "int", "value": 7}})")
                                    : nlohmann::json::object()) << list.out;
    RunResult set = run("store set Kept int 8 --store " + store, AsPlayer());
    EXPECT_EQ(set.status, 1) << set.err;
    EXPECT_EQ(FilesIn(folder), before) << "the folder changed";
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  }
}

TEST_F(CommandLine, AStorePathThatIsNotARegularFileIsBadInput) {
  std::string scene = write("tiny.json", kScene);
  const std::string link = (dir_ / "null").string();
  // The link is an ordinary path in the test's folder but leads to a device, so the check has to
  // look at what the path leads to. The message names the path as it was given.
  fs::create_symlink("/dev/null", link);
  RunResult r = run("--headless --scene-file " + scene + " --frames 5 --store " + link);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(link + " is not a regular file"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(CommandLine, BadInputExitsWithTwoAndLeavesTheStoreAlone) {
  write("bad-json.json", "{ \"objects\": [\n  { \"name\": \"A\", }\n] }");
  write("bad-component.json", R"({"objects": [{"name": "A", "components": {"Teleporter": {}}}]})");
  write("bad-field.json", R"({"objects": [{"name": "A", "components": {"BoxCollider": {"sise": [1, 1, 1]}}}]})");
  write("bad-value.json", R"({"objects": [{"name": "A", "components": {"BoxCollider": {"size": "big"}}}]})");
  write("bad-ref.json", R"({"objects": [{"name": "A", "components": {"AudioSource": {}, "Button": {"onClick": 3}}}]})");
  write("tiny.json", kScene);
  write("bad-script.txt", "0.0 joystick 0 1\n0.5 jumpp\n");
  write("huge-call.txt", "0 joystick 0 0\n0.1 call Box HealthBar.SetValue 1e300\n");
  write("huge-look.txt", "0.1 mouse move 1e39 0\n");
  write("wrap.json", R"({"objects": [{"name": "Hud", "components": {"Canvas": {"sortOrder": 4294967296}}}]})");
  write("newline-name.json", R"({"objects": [{"name": "two\nlines", "components": {"Nope": {}}}]})");
  write("huge-number.json", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})");
  write("deep.json", "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
  write("bad-binding.json", R"({"objects": [{"name": "Play", "components": {"Button": {"onClick": ["Play:Button.Jump"]}}}]})");
  fs::create_directories(dir_ / "folder");
  // Larger than a scene or a script may be, without taking the disk: sparse.
  for (const auto& [name, size] : {std::pair{"huge.json", (64u << 20) + 1}, std::pair{"huge.txt", (16u << 20) + 1}}) {
    std::ofstream(dir_ / name);
    fs::resize_file(dir_ / name, size);
  }
  write("quote\"d.json", kScene);
  const std::string tiny = "--headless --scene-file " + (dir_ / "tiny.json").string();
  const std::string script = (dir_ / "bad-script.txt").string();
  struct Case {
    std::string args, mention;
  } cases[] = {
      {"--headless --bogus", "--bogus"},
      {"--headless --frames ten", "--frames"},
      {"--headless --frames", "--frames"},
      {"--headless --scene NoSuchScene", "NoSuchScene"},
      {"--headless --scene-file " + (dir_ / "missing.json").string(), "missing.json"},
      {"--headless --scene-file " + (dir_ / "bad-json.json").string(), "bad-json.json:2"},
      {"--headless --scene-file " + (dir_ / "bad-component.json").string(), "Teleporter"},
      {"--headless --scene-file " + (dir_ / "bad-field.json").string(), "sise"},
      {"--headless --scene-file " + (dir_ / "bad-value.json").string(), "BoxCollider.size"},
      {"--headless --scene-file " + (dir_ / "bad-ref.json").string(), "Button.onClick"},
      {"--headless --scene-file " + (dir_ / "tiny.json").string() + " --input " + (dir_ / "bad-script.txt").string(),
       "bad-script.txt:2"},
      {"--headless --scene-file " + (dir_ / "tiny.json").string() + " --input " + (dir_ / "none.txt").string(),
       "none.txt"},
      // Numbers too big for what they set: a cast would be undefined (1e300 frames ran none).
      {"--headless --frames 1e300", "--frames"},
      {"--headless --width 1e10", "--width"},
      {"--headless --seed 1e300", "--seed"},
      // One rule for every number of the command line: whole numbers as whole numbers, in a range.
      {"--headless --seed 18446744073709551616", "--seed expects a whole number from 0 to 18446744073709551615"},
      {"--headless --seed 1.5", "--seed"},
      {"--headless --frames 2.0", "--frames expects a whole number"},
      {"--headless --fps 1e300", "--fps expects a number from 0.001 to 1000000.0, got '1e300'"},
      {"--headless --fps 0", "--fps"},
      {"--headless --fps 1e-320", "--fps"},
      {"--headless --seconds 1e400", "--seconds"},
      {"--headless --width 16385", "--width expects a whole number from 1 to 16384"},
      {"--headless --height 3.4e38", "--height"},
      // Only regular files, and none past its size cap: a device never ends.
      {"--headless --scene-file /dev/zero", "/dev/zero: is not a regular file"},
      {tiny + " --input /dev/urandom", "/dev/urandom: is not a regular file"},
      {"--headless --scene-file " + (dir_ / "huge.json").string(), "huge.json: is larger than 64 MB"},
      {tiny + " --input " + (dir_ / "huge.txt").string(), "huge.txt: is larger than 16 MB"},
      // A recording never takes the place of what the run reads, nor writes a path it cannot read back.
      {tiny + " --input " + (dir_ / "play.txt").string() + " --record " + (dir_ / "play.txt").string(),
       "is a file the run reads"},
      {tiny + " --record " + (dir_ / "tiny.json").string(), "is a file the run reads"},
      {"--headless --scene-file '" + (dir_ / "quote\"d.json").string() + "' --record " + (dir_ / "r.txt").string(),
       "holds a double quote or a line break"},
      {"--headless --scene-file " + (dir_ / "wrap.json").string(), "Hud.Canvas.sortOrder: expected a whole number from"},
      {tiny + " --input " + (dir_ / "huge-call.txt").string(), "huge-call.txt:2"},
      {tiny + " --input " + (dir_ / "huge-look.txt").string(), "huge-look.txt:1"},
      // An empty name or path, or a folder for a file, is not taken as no option at all.
      {"--headless --scene ''", "--scene"},
      {"--headless --scene-file ''", "--scene-file"},
      {tiny + " --input ''", "--input"},
      {tiny + " --input " + (dir_ / "folder").string(), "folder"},
      {tiny + " --report ''", "--report"},
      {tiny + " --record ''", "--record"},
      {tiny + " --record " + (dir_ / "folder").string(), "cannot write the recording"},
      // What the parser refuses beyond syntax, nesting, a binding that could never run.
      {"--headless --scene-file " + (dir_ / "huge-number.json").string(), "huge-number.json: unreadable JSON"},
      {"--headless --scene-file " + (dir_ / "deep.json").string(), "deep.json: lists and objects nested"},
      {"--headless --scene-file " + (dir_ / "bad-binding.json").string(), "Play.Button.onClick: item 0"},
      // A name with a newline still makes a one-line message.
      {"--headless --scene-file " + (dir_ / "newline-name.json").string(), "two\\nlines"},
  };
  write("play.txt", "0 key down A\n");
  for (const Case& c : cases) {
    RunResult r = run(c.args + " --frames 5 --store " + store_);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.mention), std::string::npos) << c.args << " said: " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one message: " << r.err;
    EXPECT_FALSE(fs::exists(store_)) << c.args;
  }
  std::ifstream played(dir_ / "play.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(played), {}), "0 key down A\n");
  EXPECT_FALSE(fs::exists(dir_ / "r.txt"));
}

// A recording takes its path only when the run ends whole: a run refused (no display) or one
// whose writes fail (the file-size limit stands in for a full disk) leaves what was there, exits
// with 2 or 1 and leaves no file of its own behind. The seed is written with every digit.
TEST_F(CommandLine, ARecordingIsPutInPlaceOnlyWhenTheRunEndsWhole) {
  const std::string scene = write("tiny.json", kScene), recording = write("recording.txt", "kept\n");
  auto kept = [&] {
    std::ifstream in(recording);
    return std::string(std::istreambuf_iterator<char>(in), {}) == "kept\n";
  };
  auto onlyOurFiles = [&] {
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind("recording.txt", 0) == 0 && e.path() != recording) return false;
    return true;
  };
  const std::string record = "--scene-file " + scene + " --record " + recording + " --store " + store_;
  RunResult refused = run(record + " --frames 5", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
  EXPECT_EQ(refused.status, 2) << refused.err;
  EXPECT_TRUE(kept());
  EXPECT_TRUE(onlyOurFiles());

  // 20,000 frames make a recording of about 800 kB, beyond a limit of 256 kB.
  RunResult full = run("--headless " + record + " --frames 20000", "sh -c 'trap \"\" XFSZ; ulimit -f 512; exec \"$0\" \"$@\"' ");
  EXPECT_EQ(full.status, 1) << full.err;
  EXPECT_NE(full.err.find("cannot write the recording to " + recording), std::string::npos) << full.err;
  EXPECT_TRUE(kept());
  EXPECT_TRUE(onlyOurFiles());

  for (const std::string seed : {"9007199254740993", "18446744073709551615"}) {
    RunResult whole = run("--headless " + record + " --frames 3 --seed " + seed);
    ASSERT_EQ(whole.status, 0) << whole.err;
    std::ifstream in(recording);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("\n0 seed " + seed + "\n"), std::string::npos) << text;
    EXPECT_TRUE(onlyOurFiles());
  }
}

// Texts may hold any bytes: a script's control name, a store key or text (the store tool takes
// any). The report stays valid JSON (such bytes come out as U+FFFD, or escaped in log lines), the
// run ends normally, and a message naming such a key stays one line.
TEST_F(CommandLine, BytesThatAreNotUtf8KeepTheReportValid) {
  std::string scene = write("tiny.json", kScene);
  // 0xff cannot occur in UTF-8 and 0x1b is the escape control character; together they are the
  // name of the control to click.
  std::string script = write("bytes.txt", "0.1 click \xff\x1b\n");
  const std::string store = " --store " + store_;
  // printf in the shell makes the bytes from octal: \376 is 0xfe and \377 is 0xff.
  ASSERT_EQ(run("store set \"$(printf 'bad\\376key')\" text \"$(printf '\\377')\"" + store).status, 0);

  RunResult r = run("--headless --scene-file " + scene + " --input " + script + " --frames 20" + store + " --report -");
  ASSERT_EQ(r.status, 0) << r.err;
  auto report = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << r.out;
  // ef bf bd is U+FFFD in UTF-8, one for each byte that was replaced.
  EXPECT_EQ(report["store"]["bad\xef\xbf\xbdkey"]["value"], "\xef\xbf\xbd");
  const auto& log = report["log"];
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const nlohmann::json& line) {
    // The doubled backslashes look for the escaped spelling, eight plain characters, not for the
    // raw bytes.
    return line.get<std::string>().find("\\xff\\x1b") != std::string::npos;
  })) << log.dump();

  RunResult list = run("store list" + store);
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_TRUE(nlohmann::json::parse(list.out, nullptr, false).contains("bad\xef\xbf\xbdkey")) << list.out;

  // The key holds a real newline when it reaches the program; the message has to show it as a
  // backslash and an n to stay on one line.
  RunResult get = run("store get \"$(printf 'two\\nlines')\"" + store);
  EXPECT_EQ(get.status, 1);
  EXPECT_NE(get.err.find("no key \"two\\nlines\""), std::string::npos) << get.err;
  EXPECT_EQ(std::count(get.err.begin(), get.err.end(), '\n'), 1) << get.err;
}

// Without a display the game does not run unseen: one line says so and how to run without one.
TEST_F(CommandLine, WithoutADisplayTheWindowedRunSaysSoAndExitsWithTwo) {
  write("tiny.json", kScene);
  // SDL_VIDEODRIVER is removed along with the two display variables, since it could name a driver
  // that needs no display.
  RunResult r = run("--scene-file " + (dir_ / "tiny.json").string() + " --frames 5 --store " + store_,
                    "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless runs without one"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one message: " << r.err;
  EXPECT_FALSE(fs::exists(store_));
}

// In the window, SIGTERM and SIGINT end the run as closing the window does: the last frame
// reported, progress saved, exit 0. The scene's labels ask for font sizes and anchors at a float's
// end (twice the canvas's scale: infinite), which once kept the first frame fitting its text for ever
// (and SDL took the signal).
TEST_F(CommandLine, InTheWindowSigtermAndSigintEndTheRunAsClosingItDoes) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run -a)";
  const std::string scene = write("huge-text.json", R"({"objects": [
    {"name": "Setup", "components": {"GameSetup": {}}},
    {"name": "Canvas", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]},
                                         "Canvas": {"referenceResolution": [640, 360, 0]}},
     "children": [
      {"name": "Huge", "components": {"RectTransform": {"size": [300, 80, 0]}, "Text": {"text": "Welcome", "fontSize": 3.4e38}}},
      {"name": "Wide", "components": {"RectTransform": {"anchorMax": [3.4e38, 1, 0]}, "Image": {}, "Text": {"text": "Wide", "fontSize": 3.4e38}}}]}]})");
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    fs::remove(store_);
    const std::string report = (dir_ / "report.json").string();
    fs::remove(report);
    const pid_t child = fork();
    if (child == 0) {
      execl(FARECITY_BINARY, FARECITY_BINARY, "--scene-file", scene.c_str(), "--store", store_.c_str(), "--report",
            report.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(child, 0);
    // The store is opened after the window, which catches the signals: once the file is there, the
    // run is past its start, however slow the machine (a sanitized build under load takes seconds).
    for (int i = 0; i < 600 && !fs::exists(store_); i++) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(child, signal);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 200 && ended == 0; i++) {
      ended = waitpid(child, &status, WNOHANG);
      if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (ended == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      FAIL() << "still running 10 s after the signal";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(report);
    const auto written = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(written.is_discarded());
    EXPECT_GT(written["frames"].get<int>(), 0);
    EXPECT_FALSE(written["store"].empty());  // GameSetup's first values, saved
    RunResult list = run("store list --store " + store_);
    EXPECT_EQ(nlohmann::json::parse(list.out, nullptr, false), written["store"]);
  }
}

}  // namespace
