/*
 * Runs the store command in process, giving RunStoreTool its words and two string streams, and
 * checks the exit status, the text on each stream and what the file then holds. The fixture first
 * fills a store with three keys through the engine's SettingsStore and lets that engine go, so the
 * tool opens a file written by someone else. What the tool writes is read back by reopening the
 * file, not by trusting its own output. Status 0 means done, 1 that get found no such key, and 2
 * that the words or the file were refused.
 */
#include <sqlite3.h>

#include <cstdlib>

#include "app/StoreTool.h"
#include "tests/store/StoreTestSupport.h"

namespace fc {
namespace {

using storetest::ReadBytes;
using storetest::Reopen;
using storetest::TempDir;
using storetest::WriteBytes;

struct Result {
  int status;
  std::string out, err;
};

// The words start at the command itself, with no program name before it. The streams are read only
// after the call has returned, so the result holds everything it printed.
Result Tool(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = RunStoreTool(args, out, err);
  return {status, out.str(), err.str()};
}

class StoreTool : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.file("settings.db");
    // This engine lives only as long as SetUp: its store is gone before a test body runs the tool
    // on the same path.
    Engine engine;
    auto& store = engine.module<SettingsStore>();
    ASSERT_TRUE(store.Open(path));
    store.SetFloat("Money", 50);
    store.SetInt("Graphics", 1);
    // The quotes inside the text tell the two outputs apart: list must escape them as JSON, get
    // must print them bare.
    store.SetString("CurrentItemName", "Crate \"7\"");
    store.Flush();
  }
  TempDir dir;
  std::string path;
};

// The output is parsed before it is compared, so the order of keys and the spacing are free; the
// kind and the value of each key are not.
TEST_F(StoreTool, ListPrintsEveryKeyAsJson) {
  Result r = Tool({"list", "--store", path});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  Json j = Json::parse(r.out);
  EXPECT_EQ(j, Json::parse(R"({"CurrentItemName": {"type": "text", "value": "Crate \"7\""},
                               "Graphics": {"type": "int", "value": 1},
                               "Money": {"type": "float", "value": 50.0}})"));
}

// A value comes out bare with one newline, and a whole float without decimals: 50.0 prints as 50.
// The option may stand before the command as well as after it. An absent key leaves the output
// empty and is named on the error stream, so a script reading the output takes no message for a
// value.
TEST_F(StoreTool, GetPrintsTheValue) {
  EXPECT_EQ(Tool({"get", "Graphics", "--store", path}).out, "1\n");
  EXPECT_EQ(Tool({"get", "Money", "--store", path}).out, "50\n");
  EXPECT_EQ(Tool({"--store", path, "get", "CurrentItemName"}).out, "Crate \"7\"\n");
  Result absent = Tool({"get", "Sanity", "--store", path});
  EXPECT_EQ(absent.status, 1);
  EXPECT_EQ(absent.out, "");
  EXPECT_NE(absent.err.find("Sanity"), std::string::npos);
}

// Each set is a run of its own, and the values are read together at the end, so a later run must
// also keep what the earlier ones stored.
TEST_F(StoreTool, SetStoresEachKind) {
  EXPECT_EQ(Tool({"set", "Car2", "int", "1", "--store", path}).status, 0);
  // The path may also be joined to the option with an equals sign.
  EXPECT_EQ(Tool({"set", "Hunger", "float", "99.5", "--store=" + path}).status, 0);
  EXPECT_EQ(Tool({"set", "MusicVolume", "float", "0.7", "--store", path}).status, 0);
  EXPECT_EQ(Tool({"set", "Money", "float", "-3", "--store", path}).status, 0);
  // The lowest int there is; one less is among the refused inputs below.
  EXPECT_EQ(Tool({"set", "Graphics", "int", "-2147483648", "--store", path}).status, 0);
  EXPECT_EQ(Tool({"set", "Name's", "text", "two words", "--store", path}).status, 0);
  // After "--" no word is an option: the key is Dash, the kind text, and the last "--store" is the
  // value, not an option without its path.
  EXPECT_EQ(Tool({"set", "--store", path, "--", "Dash", "text", "--store"}).status, 0);
  EXPECT_EQ(Tool({"set", "Empty", "text", "", "--store", path}).status, 0);
  // Words that begin with '-' are values like any other: only --store (and --) is an option.
  EXPECT_EQ(Tool({"set", "Flag", "text", "-h", "--store", path}).status, 0);
  EXPECT_EQ(Tool({"set", "--help", "text", "--help", "--store", path}).status, 0);
  EXPECT_EQ(Tool({"set", "Sanity", "float", "-0.5", "--store", path}).status, 0);
  auto values = Reopen(path);
  EXPECT_EQ(values.at("Car2"), StoreValue(1));
  EXPECT_EQ(values.at("Hunger"), StoreValue(99.5f));
  EXPECT_EQ(values.at("MusicVolume"), StoreValue(0.7f));
  EXPECT_EQ(values.at("Money"), StoreValue(-3.0f));
  EXPECT_EQ(values.at("Graphics"), StoreValue(INT32_MIN));
  EXPECT_EQ(values.at("Name's"), StoreValue(std::string("two words")));
  EXPECT_EQ(values.at("Dash"), StoreValue(std::string("--store")));
  EXPECT_EQ(values.at("Empty"), StoreValue(std::string("")));
  EXPECT_EQ(values.at("Flag"), StoreValue(std::string("-h")));
  EXPECT_EQ(values.at("--help"), StoreValue(std::string("--help")));
  EXPECT_EQ(values.at("Sanity"), StoreValue(-0.5f));
  EXPECT_EQ(Tool({"get", "-h", "--store", path}).status, 1);  // a key, absent
  // The nearest float to 0.7 is about 0.699999988; get must print the short form that was typed,
  // not those digits.
  EXPECT_EQ(Tool({"get", "MusicVolume", "--store", path}).out, "0.7\n");
  // A new kind replaces the old one.
  EXPECT_EQ(Tool({"set", "Graphics", "text", "high", "--store", path}).status, 0);
  EXPECT_EQ(Reopen(path).at("Graphics"), StoreValue(std::string("high")));
}

TEST_F(StoreTool, EraseRemovesEveryKey) {
  Result r = Tool({"erase", "--store", path});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Reopen(path).empty());
  EXPECT_EQ(Tool({"list", "--store", path}).out, "{}\n");
}

TEST_F(StoreTool, AMissingStoreReadsEmptyAndIsNotMade) {
  const std::string missing = dir.file("nowhere/settings.db");
  Result r = Tool({"list", "--store", missing});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "{}\n");
  EXPECT_EQ(Tool({"get", "Money", "--store", missing}).status, 1);
  // This has to come before the set below, which makes the folder and the file.
  EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
  EXPECT_EQ(Tool({"set", "Money", "float", "5", "--store", missing}).status, 0);
  EXPECT_EQ(Reopen(missing).at("Money"), StoreValue(5.0f));
}

// The environment belongs to the whole process, so the variable is put back at the end. The checks
// between are EXPECT, not ASSERT: a failed one does not return early and skip that.
TEST_F(StoreTool, WithoutStoreItUsesTheDefaultPath) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied, because setenv may invalidate the pointer getenv gave.
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
  EXPECT_EQ(Tool({"set", "Graphics", "int", "2"}).status, 0);
  EXPECT_EQ(Tool({"get", "Graphics"}).out, "2\n");
  EXPECT_TRUE(std::filesystem::exists(dir.file("data/farecity/settings.db")));
  // A variable that was not set is removed again, since set but empty is another state than
  // absent.
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

// Each bad input: status 2, one message, and the store exactly as it was.
class StoreToolBadInput : public StoreTool, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(StoreToolBadInput, ExitsWithTwoAndWritesNothing) {
  const std::string before = ReadBytes(path);
  // The values are compared as well as the bytes, because SQLite can hold a committed change in a
  // -wal file beside the database, where the main file's bytes would not show it.
  const auto valuesBefore = Reopen(path);
  std::vector<std::string> args;
  // The table is built before any fixture has a path, so its rows say STORE and the real path goes
  // in here.
  for (const auto& a : GetParam()) args.push_back(a == "STORE" ? path : a);
  Result r = Tool(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  ASSERT_FALSE(r.err.empty());
  // Searching backwards from position 0 can match only at the start, so this asks for the prefix.
  EXPECT_EQ(r.err.rfind("farecity store: ", 0), 0u) << r.err;
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(Reopen(path), valuesBefore);
}

// The numbers sit just past the limits: 2147483648 and -2147483649 are one outside an int, and
// 1e39 is above the largest float, about 3.4e38. In "set Name -h" the -h counts as the kind, so
// the value is missing; in "list --help" it is a word too many. A --store with no path or an empty
// one is refused, not replaced by the default store, which matters most for erase.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreToolBadInput,
    ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"--store", "STORE"},
                      std::vector<std::string>{"lsit", "--store", "STORE"},
                      std::vector<std::string>{"list", "extra", "--store", "STORE"},
                      std::vector<std::string>{"get", "--store", "STORE"},
                      std::vector<std::string>{"get", "a", "b", "--store", "STORE"},
                      std::vector<std::string>{"get", "", "--store", "STORE"},
                      std::vector<std::string>{"set", "--store", "STORE"},
                      std::vector<std::string>{"set", "Money", "--store", "STORE"},
                      std::vector<std::string>{"set", "Money", "float", "--store", "STORE"},
                      std::vector<std::string>{"set", "Money", "float", "1", "2", "--store", "STORE"},
                      std::vector<std::string>{"set", "Money", "double", "1", "--store", "STORE"},
                      std::vector<std::string>{"set", "Money", "float", "fifty", "--store", "STORE"},
                      std::vector<std::string>{"set", "Money", "float", "", "--store", "STORE"},
                      std::vector<std::string>{"set", "Money", "float", "1.5x", "--store", "STORE"},
                      std::vector<std::string>{"set", "Money", "float", "nan", "--store", "STORE"},
                      std::vector<std::string>{"set", "Money", "float", "inf", "--store", "STORE"},
                      std::vector<std::string>{"set", "Money", "float", "1e39", "--store", "STORE"},
                      std::vector<std::string>{"set", "Graphics", "int", "1.5", "--store", "STORE"},
                      std::vector<std::string>{"set", "Graphics", "int", "2147483648", "--store", "STORE"},
                      std::vector<std::string>{"set", "Graphics", "int", "-2147483649", "--store", "STORE"},
                      std::vector<std::string>{"set", "Graphics", "int", "+1", "--store", "STORE"},
                      std::vector<std::string>{"set", "Graphics", "int", " 1", "--store", "STORE"},
                      std::vector<std::string>{"set", "Graphics", "int", "0x10", "--store", "STORE"},
                      std::vector<std::string>{"set", "", "int", "1", "--store", "STORE"},
                      std::vector<std::string>{"erase", "now", "--store", "STORE"},
                      std::vector<std::string>{"list", "--help", "--store", "STORE"},
                      std::vector<std::string>{"set", "Name", "-h", "--store", "STORE"},
                      std::vector<std::string>{"erase", "--store"},
                      std::vector<std::string>{"erase", "--store="},
                      std::vector<std::string>{"erase", "--store", "STORE", "--store", "STORE"}));

// An unreadable file: status 2 with a message naming it, for reading and writing alike; the
// file is left as it is and nothing is moved aside.
TEST(StoreToolUnreadable, RefusesAndLeavesTheFileAlone) {
  TempDir dir;
  const std::string path = dir.file("settings.db");
  const std::string shaped = dir.file("shaped.db");  // the store's marks, and another program's trigger
  {
    Engine engine;
    ASSERT_TRUE(engine.module<SettingsStore>().Open(shaped));
    engine.module<SettingsStore>().SetFloat("Hunger", 50);
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(shaped.c_str(), &other), SQLITE_OK);
  // With this trigger each insert would empty the table, so a set that went ahead would lose every
  // setting. The statement works only because Open has already made the settings table.
  ASSERT_EQ(sqlite3_exec(other, "CREATE TRIGGER t AFTER INSERT ON settings BEGIN DELETE FROM settings; END;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  // A page of one repeated byte has no SQLite header, so it is not a database at all.
  WriteBytes(path, std::string(4096, '\x5a'));
  for (const std::string& file : {path, shaped}) {
    const std::string before = ReadBytes(file);
    for (std::vector<std::string> args : {std::vector<std::string>{"list"}, {"get", "Money"}, {"set", "Money", "int", "1"},
                                          {"erase"}}) {
      args.push_back("--store");
      args.push_back(file);
      Result r = Tool(args);
      // Even get answers 2 here, not 1, and list does not print an empty object: a file that
      // cannot be used must not look like one without the key.
      EXPECT_EQ(r.status, 2) << args[0] << " " << file;
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
      EXPECT_EQ(ReadBytes(file), before) << file;
      EXPECT_FALSE(std::filesystem::exists(file + "-wal")) << file;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
  // A folder where the file should be.
  std::filesystem::create_directory(dir.file("folder"));
  EXPECT_EQ(Tool({"list", "--store", dir.file("folder")}).status, 2);
  EXPECT_EQ(Tool({"set", "a", "int", "1", "--store", dir.file("folder")}).status, 2);
}

// Help needs no store and goes to the output with status 0, but only as the first word: after list
// it is refused, and after get or set it is a key or value.
TEST(StoreToolHelp, PrintsUsage) {
  for (const char* help : {"--help", "-h"}) {
    Result r = Tool({help});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("farecity store list"), std::string::npos);
  }
}

}  // namespace
}  // namespace fc
