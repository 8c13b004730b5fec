// The settings store: a persistent map from text keys to an int, a float or a text (SQLite).
//
// Reads come from memory. Changes made in a frame are committed together, in one transaction,
// at the end of that frame (Flush, from OnEndOfFrame); a frame whose writes leave every stored
// value as it was costs no disk work. The file is in WAL mode with synchronous=NORMAL and
// SQLite's own automatic checkpoint: a commit is atomic, and a process killed at any moment
// (kill -9) leaves the file exactly as of its last completed frame. (A power cut may lose the
// last frames, never half of one.) A frame's commit never waits for another program's lock: it
// keeps its changes and tries again at the next frame. The store has no thread of its own.
//
// A file that is not a readable store (not a database, or not exactly this store's schema) is
// moved aside to "<path>.corrupt-N" with one log line, and the store starts empty, as on a
// first run. A store that cannot be written (a full disk, a read-only folder) is read where it
// can be, and the game plays on without saving (saveError says why). See docs/store.md.
//
// Depends on engine/core, SQLite.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"

namespace fc {

using StoreValue = std::variant<int32_t, float, std::string>;
// "int", "float" or "text".
const char* StoreKindName(const StoreValue& value);

// Where the game keeps its store: $XDG_DATA_HOME/farecity/settings.db, else
// ~/.local/share/farecity/settings.db. The folder is made when the store is opened.
std::string DefaultStorePath();

struct StoreOpenOptions {
  bool create = true;           // make the file (and its folder) when it does not exist
  bool moveAsideUnreadable = true;  // else an unreadable file is left as it is and Open fails
};

class SettingsStore : public EngineModule {
 public:
  static constexpr ModuleOrder kOrder = ModuleOrder::SettingsStore;
  explicit SettingsStore(Engine& engine);
  ~SettingsStore() override;  // commits what is still pending, waiting up to kLastCommitWait

  // Opens (or creates) the file and reads every value into memory; values set before are
  // dropped. A file that is not a readable store is moved aside (one log line names its new
  // name) and the store starts empty. "" or ":memory:" keeps nothing on disk. A file that
  // cannot be written (a full disk, a read-only folder) is read without writing anything beside
  // it, and left as it was (a file this call made is removed): it opens, with saveError set, and
  // nothing will be saved. Returns false, with a message, when the file cannot be read at all
  // (or, without moveAsideUnreadable, when it is unreadable). Without `create` a missing file
  // opens as an empty store and stays missing until something is written.
  bool Open(const std::string& path, std::string* error = nullptr, StoreOpenOptions options = {});
  const std::string& path() const { return path_; }

  bool HasKey(std::string_view key) const;
  int32_t GetInt(std::string_view key) const;        // 0 when absent or of another kind
  float GetFloat(std::string_view key) const;        // 0.0 when absent or of another kind
  std::string GetString(std::string_view key) const; // "" when absent or of another kind
  const StoreValue* Find(std::string_view key) const;  // nullptr when absent
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void Set(std::string_view key, StoreValue value);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Every key and its value, in key order.
  std::map<std::string, StoreValue> values() const;
  size_t size() const;

  // Commits this frame's changes in one transaction (called at the end of every frame). No
  // transaction when nothing changed. On failure (disk full, file locked by another program,
  // for which it waits up to `wait`) the changes stay pending for the next frame, a log line
  // says so, and it returns false.
  bool Flush(std::chrono::milliseconds wait = std::chrono::milliseconds{0});
  void OnEndOfFrame() override { Flush(); }
  // How long the last commit (the end of a run, the store tool's) waits for another program.
  static constexpr std::chrono::milliseconds kLastCommitWait{1000};
  // Why changes are not being saved: the last commit failed, or the file opened read-only or
  // could not be written. Empty while saving works.
  const std::string& saveError() const { return saveError_; }

  // Transactions committed since Open (for tests and benchmarks).
  long long commits() const { return commits_; }

  struct Impl;

 private:
  // A key as kept in memory: its value now and its value in the file.
  struct Entry {
    StoreValue value;
    StoreValue saved;
    bool present = false;  // false: erased, kept until the erase is committed
    bool onDisk = false;   // `saved` is in the file
    bool queued = false;   // in pending_
  };
  using Entries = std::map<std::string, Entry, std::less<>>;
  void queue(Entries::value_type& entry);
  // SQLite's result code, SQLITE_MISMATCH for a value not of its row's kind; `why` says more.
  int loadRows(Impl& impl, std::string* why);
  // Reads the values through a connection that writes no file; false, with why, when it cannot.
  bool readWithoutWriting(const std::string& path, std::string* why);

  std::string path_;
  Entries entries_;
  std::vector<Entries::value_type*> pending_;  // entries changed since the last commit
  size_t present_ = 0;
  bool eraseAll_ = false;    // DeleteAll since the last commit
  bool readOnly_ = false;    // read without a connection that writes: nothing is saved this run
  std::string saveError_;    // logged once, when saving starts to fail
  long long commits_ = 0;
  std::unique_ptr<Impl> impl_;
};

// The store as the report and `farecity store list` show it:
// {"KEY": {"type": "int|float|text", "value": ...}, ...}, in key order. A float is written as
// the shortest decimal that reads back as the same float (0.7, not 0.699999988).
Json StoreToJson(const SettingsStore& store);
Json StoreValueToJson(const StoreValue& value);
// The value as `farecity store get` prints it: 12, 0.7, or the text as it is.
std::string StoreValueToText(const StoreValue& value);

}  // namespace fc
