// The settings store: a persistent map from text keys to an int, a float or a text (SQLite).
// Reads come from memory. Changes made in a frame are committed together at the end of that
// frame; a write that leaves the stored value as it was costs no disk work. A process killed
// at any moment leaves the file as of its last completed frame.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "engine/core/Engine.h"

namespace fc {

using StoreValue = std::variant<int32_t, float, std::string>;

class SettingsStore : public EngineModule {
 public:
  explicit SettingsStore(Engine& engine);
  ~SettingsStore() override;

  // Opens (or creates) the file. A file that is not a readable store is moved aside (one log
  // line names its new name) and the store starts empty. "" or ":memory:" keeps nothing on disk.
  // Returns false with a message only when the file cannot be created at all.
  bool Open(const std::string& path, std::string* error = nullptr);
  const std::string& path() const { return path_; }

  bool HasKey(const std::string& key) const;
  int32_t GetInt(const std::string& key) const;        // 0 when absent or of another kind
  float GetFloat(const std::string& key) const;        // 0.0 when absent or of another kind
  std::string GetString(const std::string& key) const; // "" when absent or of another kind
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  const std::map<std::string, StoreValue>& values() const { return values_; }

  // Commits this frame's changes in one transaction (called at the end of every frame).
  void Flush();
  void OnEndOfFrame() override { Flush(); }
  void Report(Json& services) const override {}

  struct Impl;

 private:
  void set(const std::string& key, StoreValue value);
  std::string path_;
  std::map<std::string, StoreValue> values_;
  std::map<std::string, bool> dirty_;  // key -> present after the change
  bool eraseAll_ = false;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fc
