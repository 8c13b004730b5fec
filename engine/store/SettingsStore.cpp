#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/core/BitCast.h"
#include "engine/core/FloatText.h"
#include "engine/core/Reflection.h"
#include "engine/core/Paths.h"

namespace fc {

namespace fs = std::filesystem;

namespace {

// Marks a database as this game's store ("FCST"); the schema version is the user version.
constexpr int32_t kApplicationId = 0x46435354;
constexpr int kSchemaVersion = 1;
// The store's one table, as SQLite keeps its text in the schema.
constexpr const char* kCreateTable =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'text')),"
    " value CHECK (value IS NOT NULL OR type = 'float')"  // a NaN float is kept as NULL
    ") WITHOUT ROWID";

bool SameValue(const StoreValue& a, const StoreValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a))  // bit for bit: NaN is NaN, -0 is not 0
    return BitCast<uint32_t>(*fa) == BitCast<uint32_t>(std::get<float>(b));
  return a == b;
}

// What opening found in the file.
enum class Found { Store, Fresh, Unreadable, Error };

// Whether an error while reading the file says that SQLite cannot use it (not a database, a
// damaged page, a header it does not know), rather than that the file cannot be reached just
// now (locked, no permission, out of memory or disk), which moving it aside would not mend.
bool IsUnreadableCode(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_AUTH:
      return false;
    default:
      return true;
  }
}

// Whether a stored double reads as a float without becoming infinite. The store writes floats
// only, so a finite value beyond a float's range was not written by it.
bool FitsFloat(double value) { return !std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max(); }

// Runs a statement with no bound values and gives the first column of its first row.
int QueryInt(sqlite3* db, const char* sql, int64_t* out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      *out = sqlite3_column_int64(st, 0);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      *out = 0;
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(st);
  return rc;
}

Found Fail(int rc, sqlite3* db, std::string* why) {
  *why = sqlite3_errmsg(db);
  return IsUnreadableCode(rc) ? Found::Unreadable : Found::Error;
}

std::string ColumnText(sqlite3_stmt* st, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, column))) : std::string();
}

// Whether the schema is exactly the store's table. Another program's trigger, index or view
// would change what a write does (a trigger may erase a key or refuse every commit); a table
// of another shape may not take the rows.
Found CheckSchema(sqlite3* db, std::string* why) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &st, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, db, why);
  bool table = false;
  std::string foreign;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW && foreign.empty()) {
    const std::string type = ColumnText(st, 0), name = ColumnText(st, 1);
    if (type == "table" && name == "settings" && ColumnText(st, 2) == name && ColumnText(st, 3) == kCreateTable) {
      table = true;
    } else {
      foreign = type + " \"" + name + "\"";
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(rc, db, why);
  if (!foreign.empty()) {
    *why = "its schema has a " + foreign + " that is not the store's";
    return Found::Unreadable;
  }
  if (!table) {
    *why = "it has no settings table";
    return Found::Unreadable;
  }
  return Found::Store;
}

// Looks at the file without writing to it.
Found Inspect(sqlite3* db, std::string* why) {
  int64_t appId = 0, version = 0, objects = 0;
  int rc = QueryInt(db, "PRAGMA application_id", &appId);
  if (rc == SQLITE_OK) rc = QueryInt(db, "PRAGMA user_version", &version);
  if (rc == SQLITE_OK) rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", &objects);
  if (rc != SQLITE_OK) return Fail(rc, db, why);
  if (appId == 0 && version == 0 && objects == 0) return Found::Fresh;
  if (appId != kApplicationId) {
    *why = "it is a database of something else";
    return Found::Unreadable;
  }
  if (version != kSchemaVersion) {
    *why = "it has schema version " + std::to_string(version) + ", this game reads " + std::to_string(kSchemaVersion);
    return Found::Unreadable;
  }
  if (Found schema = CheckSchema(db, why); schema != Found::Store) return schema;
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, db, why);
  rc = sqlite3_step(st);
  std::string verdict = rc == SQLITE_ROW ? ColumnText(st, 0) : "";
  sqlite3_finalize(st);
  if (rc != SQLITE_ROW) return Fail(rc, db, why);
  if (verdict != "ok") {
    *why = "the database is damaged: " + verdict;
    return Found::Unreadable;
  }
  return Found::Store;
}

// Moves a file that is not a readable store to "<path>.corrupt-N", never over another file;
// its journal files go along. Returns the new name, or "" with a reason.
std::string MoveAside(const std::string& path, std::string* why) {
  for (int n = 1; n < 100000; n++) {
    std::string target = path + ".corrupt-" + std::to_string(n);
    std::error_code ec;
    bool taken = false;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      if (fs::exists(fs::symlink_status(target + suffix, ec))) taken = true;
    if (taken) continue;
    if (RenameNoReplace(path, target) != 0) {
      if (errno == EEXIST) continue;
      *why = std::strerror(errno);
      return "";
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::string from = path + suffix, to = target + suffix;
      if (fs::exists(fs::symlink_status(from, ec)))
        RenameNoReplace(from, to);
    }
    return target;
  }
  *why = "no free name";
  return "";
}

// The path as an SQLite URI ("file:" and the path, each byte but the plain ones as %XX), which
// carries the open's parameters: what the path holds can never be read as one.
std::string FileUri(const std::string& path, const char* parameters) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri + "?" + parameters;
}

}  // namespace

const char* StoreKindName(const StoreValue& value) {
  switch (value.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "text";
  }
}

std::string DefaultStorePath() { return UserFolder("XDG_DATA_HOME", ".local/share") + "/farecity/settings.db"; }

// ---------------------------------------------------------------- the connection

struct SettingsStore::Impl {
  // One statement writes up to this many rows: most of a statement's cost is its own, not its rows'.
  static constexpr int kRowsPerWrite = 16;
  sqlite3* db = nullptr;
  sqlite3_stmt *begin = nullptr, *commit = nullptr, *rollback = nullptr;
  sqlite3_stmt *remove = nullptr, *removeAll = nullptr;
  sqlite3_stmt* upserts[kRowsPerWrite] = {};  // [n - 1] writes n rows

  ~Impl() {
    for (sqlite3_stmt* st : {begin, commit, rollback, remove, removeAll}) sqlite3_finalize(st);
    for (sqlite3_stmt* st : upserts) sqlite3_finalize(st);
    sqlite3_close_v2(db);  // the last connection to close copies the log into the file
  }
  int connect(const std::string& target, int flags) {
    sqlite3_close_v2(db);
    db = nullptr;
    // One thread uses the connection: no lock of SQLite's around each call.
    int rc = sqlite3_open_v2(target.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db, 1000);  // opening may wait for another program
    return rc;
  }
  int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  int prepare() {
    const std::pair<sqlite3_stmt**, const char*> all[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&remove, "DELETE FROM settings WHERE key = ?1"},
        {&removeAll, "DELETE FROM settings"},
    };
    for (auto [st, sql] : all)
      if (int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr); rc != SQLITE_OK) return rc;
    std::string upsert = "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?, ?, ?)";
    for (sqlite3_stmt*& st : upserts) {
      if (int rc = sqlite3_prepare_v3(db, upsert.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr); rc != SQLITE_OK)
        return rc;
      upsert += ", (?, ?, ?)";
    }
    return SQLITE_OK;
  }
  // Makes a new file the store (small pages: a commit appends each page it changed, whole, to
  // the log) and puts the connection in WAL mode with synchronous=NORMAL: a commit is one append
  // to the log, atomic, with no wait for the disk; a killed process loses nothing committed.
  int setUp(bool fresh, std::string* why) {
    int rc = fresh ? exec("PRAGMA page_size=1024") : SQLITE_OK;
    if (rc == SQLITE_OK) rc = exec("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = exec("PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK && fresh) {
      std::string schema = "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(kApplicationId) +
                           "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; " + kCreateTable + "; COMMIT;";
      rc = exec(schema.c_str());
    }
    // The table's CHECKs guard the file against other programs' writes. This connection writes
    // only rows that pass them (a type named by the value's kind, a value bound by that kind),
    // and SQLite would build a temporary table for the type's IN list on every row it writes.
    if (rc == SQLITE_OK) rc = exec("PRAGMA ignore_check_constraints=ON");
    if (rc == SQLITE_OK) rc = prepare();
    if (rc != SQLITE_OK) {
      *why = sqlite3_errmsg(db);
      if (!sqlite3_get_autocommit(db)) exec("ROLLBACK");
    }
    return rc;
  }
  // Binds one row of an upsert: its key, its kind and its value, from parameter `first` on.
  static void bindRow(sqlite3_stmt* st, int first, const std::string& key, const StoreValue& value) {
    sqlite3_bind_text(st, first, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, first + 1, StoreKindName(value), -1, SQLITE_STATIC);
    if (const int32_t* v = std::get_if<int32_t>(&value)) {
      sqlite3_bind_int(st, first + 2, *v);
    } else if (const float* f = std::get_if<float>(&value)) {
      sqlite3_bind_double(st, first + 2, *f);  // a NaN goes in as NULL
    } else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_text(st, first + 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
  }
  // Runs a prepared statement once; SQLITE_OK when it finished.
  static int run(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
  }
};

SettingsStore::SettingsStore(Engine& engine) : EngineModule(engine) { pending_.reserve(64); }

SettingsStore::~SettingsStore() {
  if (impl_) Flush(kLastCommitWait);
}

bool SettingsStore::Open(const std::string& path, std::string* error, StoreOpenOptions options) {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    impl_.reset();
    return false;
  };
  if (impl_) Flush(kLastCommitWait);
  impl_.reset();
  entries_.clear();
  pending_.clear();
  present_ = 0;
  eraseAll_ = false;
  readOnly_ = false;
  saveError_.clear();
  commits_ = 0;
  path_ = path;

  const bool inMemory = path.empty() || path == ":memory:";
  std::error_code ec;
  // SQLite would follow a link to a device or a pipe, wait on the pipe, and write its journal
  // beside the link's target (/dev/null-journal): a store is a regular file, or none yet.
  if (!inMemory) {
    fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
      return fail("the settings store " + path + " is not a regular file");
  }
  const bool existed = !inMemory && fs::exists(path, ec);
  if (!inMemory && !options.create && !existed) return true;  // an empty store, still no file
  if (!inMemory && options.create) {
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec) && !fs::create_directories(folder, ec) && ec)
      return fail("cannot create the folder " + folder.string() + " for the settings store: " + ec.message());
  }
  // The files this open may make, removed again when it cannot set the store up.
  std::vector<std::string> made;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    if (!inMemory && !fs::exists(fs::symlink_status(path + suffix, ec))) made.push_back(path + suffix);

  auto impl = std::make_unique<Impl>();
  const std::string target = inMemory ? ":memory:" : path;
  const int flags = SQLITE_OPEN_READWRITE | (options.create ? SQLITE_OPEN_CREATE : 0);
  const std::string where = "the settings store " + path;
  std::string why;
  Found found = impl->connect(target, flags) == SQLITE_OK ? Inspect(impl->db, &why) : Found::Error;
  if (found == Found::Error && why.empty()) why = sqlite3_errmsg(impl->db);
  if (found == Found::Store) {
    int rc = loadRows(*impl, &why);
    if (rc != SQLITE_OK) found = IsUnreadableCode(rc) ? Found::Unreadable : Found::Error;
  }
  if (found == Found::Unreadable) {
    entries_.clear();
    present_ = 0;
    if (!options.moveAsideUnreadable) return fail(path + " is not a readable settings store (" + why + ")");
    impl.reset();
    std::string reason;
    std::string movedTo = MoveAside(path, &reason);
    if (movedTo.empty()) return fail(path + " is not a readable settings store (" + why + ") and cannot be moved aside: " + reason);
    engine().log().Write("Settings store " + path + " was not readable (" + why + "); moved it to " + movedTo +
                         " and started an empty store");
    impl = std::make_unique<Impl>();
    found = impl->connect(target, flags) == SQLITE_OK ? Found::Fresh : Found::Error;
    if (found == Found::Error) why = sqlite3_errmsg(impl->db);
  }
  if (found == Found::Fresh && !options.create) return true;  // an empty file: leave it be
  if (found != Found::Error && impl->setUp(found == Found::Fresh, &why) != SQLITE_OK) found = Found::Error;
  if (found == Found::Error) {
    // The file cannot be written here (a full disk, a read-only folder): read what can be read,
    // and play on without saving.
    impl.reset();
    entries_.clear();
    present_ = 0;
    // What the attempt left: an empty file or log, a log's index never set up (shorter than its
    // first 32 KB page) or without its log.
    for (const std::string& file : made) {
      if (!fs::is_regular_file(file, ec)) continue;
      const uintmax_t size = fs::file_size(file, ec);
      if (file.ends_with("-shm") ? size < 32768 || !fs::exists(path + "-wal", ec) : size == 0) fs::remove(file, ec);
    }
    if (existed && !readWithoutWriting(path, &why)) return fail("cannot read " + where + ": " + why);
    readOnly_ = true;
    saveError_ = why;
    engine().log().Write("Settings can't be saved to " + path + " (" + saveError_ + ")");
    return true;
  }
  // A file SQLite could open for reading only (its permissions, a read-only disk) reads well,
  // but nothing will be saved: say so now, not at the first change.
  if (sqlite3_db_readonly(impl->db, "main") == 1) {
    saveError_ = "the file is read-only";
    engine().log().Write("Settings can't be saved to " + path + " (" + saveError_ + ")");
  }
  // A frame's commit never waits for another program's: it tries again at the next frame.
  sqlite3_busy_timeout(impl->db, 0);
  impl_ = std::move(impl);
  return true;
}

// Reads a store that cannot be written without making a "-shm" file or a WAL checkpoint: the
// log's index in exclusive-lock memory, or the file as immutable when there is no log.
bool SettingsStore::readWithoutWriting(const std::string& path, std::string* why) {
  std::error_code ec;
  const bool withLog = fs::exists(path + "-wal", ec) && fs::file_size(path + "-wal", ec) > 0;
  Impl reader;
  int rc = withLog ? reader.connect(FileUri(path, "mode=rw"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI)
                   : reader.connect(FileUri(path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  if (rc == SQLITE_OK && withLog) rc = sqlite3_db_config(reader.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (rc == SQLITE_OK && withLog) rc = reader.exec("PRAGMA query_only=ON");
  if (rc == SQLITE_OK && withLog) rc = reader.exec("PRAGMA locking_mode=EXCLUSIVE");
  if (rc != SQLITE_OK) {
    *why = sqlite3_errmsg(reader.db);
    return false;
  }
  std::string reason;
  Found found = Inspect(reader.db, &reason);
  if (found == Found::Store && loadRows(reader, &reason) != SQLITE_OK) found = Found::Error;
  if (found == Found::Fresh || found == Found::Store) return true;
  entries_.clear();
  present_ = 0;
  *why = reason;
  return false;
}

int SettingsStore::loadRows(Impl& impl, std::string* why) {
  sqlite3* db = impl.db;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    *why = sqlite3_errmsg(db);
    return rc;
  }
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_TEXT) {
      *why = "a row without a text key and type";
      rc = SQLITE_MISMATCH;
      break;
    }
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
    std::string type(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1));
    int valueType = sqlite3_column_type(st, 2);
    StoreValue value;
    if (type == "int" && valueType == SQLITE_INTEGER && sqlite3_column_int64(st, 2) >= INT32_MIN &&
        sqlite3_column_int64(st, 2) <= INT32_MAX) {
      value = static_cast<int32_t>(sqlite3_column_int64(st, 2));
    } else if (type == "float" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER) &&
               FitsFloat(sqlite3_column_double(st, 2))) {
      value = static_cast<float>(sqlite3_column_double(st, 2));
    } else if (type == "float" && valueType == SQLITE_NULL) {
      value = std::numeric_limits<float>::quiet_NaN();
    } else if (type == "text" && valueType == SQLITE_TEXT) {
      value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), sqlite3_column_bytes(st, 2));
    } else {
      *why = "the value of \"" + key + "\" is not a " + type;
      rc = SQLITE_MISMATCH;
      break;
    }
    Entry& e = entries_[key];
    e.value = value;
    e.saved = std::move(value);
    e.present = e.onDisk = true;
    present_++;
  }
  if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  } else if (rc != SQLITE_MISMATCH) {
    *why = sqlite3_errmsg(db);
  }
  sqlite3_finalize(st);
  return rc;
}

// ---------------------------------------------------------------- reads, from memory

const StoreValue* SettingsStore::Find(std::string_view key) const {
  auto it = entries_.find(key);
  return it != entries_.end() && it->second.present ? &it->second.value : nullptr;
}
bool SettingsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }
int32_t SettingsStore::GetInt(std::string_view key) const {
  const StoreValue* v = Find(key);
  const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
  return i ? *i : 0;
}
float SettingsStore::GetFloat(std::string_view key) const {
  const StoreValue* v = Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : 0.0f;
}
std::string SettingsStore::GetString(std::string_view key) const {
  const StoreValue* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string();
}
std::map<std::string, StoreValue> SettingsStore::values() const {
  std::map<std::string, StoreValue> out;
  for (const auto& [key, e] : entries_)
    if (e.present) out.emplace_hint(out.end(), key, e.value);  // in key order: each goes at the end
  return out;
}
size_t SettingsStore::size() const { return present_; }

// ---------------------------------------------------------------- writes, to memory

void SettingsStore::queue(Entries::value_type& kv) {
  if (kv.second.queued) return;
  kv.second.queued = true;
  pending_.push_back(&kv);
}

void SettingsStore::Set(std::string_view key, StoreValue value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
  Entry& e = it->second;
  if (e.present && SameValue(e.value, value)) return;  // nothing changes: no disk work
  if (!e.present) present_++;
  e.value = std::move(value);
  e.present = true;
  queue(*it);
}
void SettingsStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) {
  const StoreValue* now = Find(key);
  if (const std::string* s = now ? std::get_if<std::string>(now) : nullptr; s && *s == value) return;
  Set(key, std::string(value));
}

void SettingsStore::DeleteKey(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end() || !it->second.present) return;
  it->second.present = false;
  present_--;
  queue(*it);
}

void SettingsStore::DeleteAll() {
  for (auto& kv : entries_) {
    kv.second.present = false;
    queue(kv);
  }
  present_ = 0;
  eraseAll_ = true;
}

// ---------------------------------------------------------------- the commit

bool SettingsStore::Flush(std::chrono::milliseconds wait) {
  auto differs = [](const Entry& e) { return e.present != e.onDisk || (e.present && !SameValue(e.value, e.saved)); };
  if (pending_.empty()) return true;
  bool changed = false;
  for (const auto* kv : pending_) changed = changed || differs(kv->second);
  if (changed && readOnly_) return false;  // saveError_ says why

  if (changed && impl_) {
    Impl& db = *impl_;
    // What the commit writes: after erasing all, every key present; else each key that differs.
    auto written = [&](const Entry& e) { return eraseAll_ ? e.present : differs(e); };
    size_t rowsWritten = 0, deletes = 0;
    for (const auto* kv : pending_)
      if (written(kv->second)) (kv->second.present ? rowsWritten : deletes)++;
    // A single statement is a transaction of its own.
    const bool oneStatement = !eraseAll_ && deletes == 0 && rowsWritten <= Impl::kRowsPerWrite;
    sqlite3_busy_timeout(db.db, static_cast<int>(wait.count()));
    int rc = oneStatement ? SQLITE_OK : Impl::run(db.begin);
    if (rc == SQLITE_OK && eraseAll_) rc = Impl::run(db.removeAll);
    size_t rows = rowsWritten, next = 0;  // the next pending entry to look at for rows
    while (rc == SQLITE_OK && rows > 0) {
      const size_t batch = std::min<size_t>(rows, Impl::kRowsPerWrite);
      sqlite3_stmt* upsert = db.upserts[batch - 1];
      for (size_t row = 0; row < batch; next++) {
        const auto& [key, e] = *pending_[next];
        if (e.present && written(e)) Impl::bindRow(upsert, static_cast<int>(3 * row++ + 1), key, e.value);
      }
      rc = Impl::run(upsert);
      rows -= batch;
    }
    for (size_t i = 0; rc == SQLITE_OK && deletes > 0 && i < pending_.size(); i++) {
      const auto& [key, e] = *pending_[i];
      if (e.present || !written(e)) continue;
      sqlite3_bind_text(db.remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      rc = Impl::run(db.remove);
    }
    if (rc == SQLITE_OK && !oneStatement) rc = Impl::run(db.commit);
    if (rc != SQLITE_OK) {
      const int code = rc & 0xff;
      std::string message =
          code == SQLITE_BUSY || code == SQLITE_LOCKED ? "another program is using the file" : sqlite3_errmsg(db.db);
      if (!sqlite3_get_autocommit(db.db)) Impl::run(db.rollback);
      if (saveError_.empty())
        engine().log().Write("Settings couldn't be saved to " + path_ + " (" + message + "); trying again next frame");
      saveError_ = message;
      return false;  // everything stays pending
    }
    commits_++;
    saveError_.clear();
  }

  bool erased = false;
  for (auto* kv : pending_) {
    Entry& e = kv->second;
    if (e.present && (!e.onDisk || !SameValue(e.value, e.saved))) e.saved = e.value;
    e.onDisk = e.present;
    e.queued = false;
    erased = erased || !e.present;
  }
  pending_.clear();
  eraseAll_ = false;
  if (erased) std::erase_if(entries_, [](const auto& kv) { return !kv.second.present && !kv.second.queued; });
  return true;
}

// ---------------------------------------------------------------- as JSON and text

Json StoreValueToJson(const StoreValue& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) return *i;
  if (const float* f = std::get_if<float>(&value)) {
    if (!std::isfinite(*f)) return nullptr;
    return FloatForJson(*f);
  }
  return std::get<std::string>(value);
}

std::string StoreValueToText(const StoreValue& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) return ShortestText(*f);
  return std::get<std::string>(value);
}

Json StoreToJson(const SettingsStore& store) {
  Json out = Json::object();
  // An ordered JSON object looks each key up by walking its members; these come unique and in
  // order, so each is appended to the members as they are, in linear time.
  auto& members = out.get_ref<Json::object_t&>();
  members.reserve(store.size());
  for (const auto& [key, value] : store.values())
    members.Container::emplace_back(key, Json{{"type", StoreKindName(value)}, {"value", StoreValueToJson(value)}});
  return out;
}

}  // namespace fc
