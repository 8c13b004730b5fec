// What the fuzz targets share: a private folder for the files a run reads and writes, headless
// runs of the game, and the check that stops the fuzzer when a contract is broken.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Options.h"

namespace fc::fuzz {

// A fresh folder of this process under the temporary folder, removed at exit.
class FuzzFolder {
 public:
  explicit FuzzFolder(const std::string& name);
  ~FuzzFolder();
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;
  std::string Path(const std::string& file) const { return path_ + "/" + file; }
  std::string Write(const std::string& file, const std::string& bytes) const;
  // False when there is no such file.
  bool Read(const std::string& file, std::string& bytes) const;
  // Removes the file and what SQLite keeps beside it.
  void Remove(const std::string& file) const;

 private:
  std::string path_;
};

// A broken contract: prints what and why, then aborts so that libFuzzer keeps the input.
void Require(bool holds, const std::string& what, const std::string& detail = "");

std::string Bytes(const uint8_t* data, size_t size);
// Splits on `separator`; every piece counts, empty ones too, but an empty text has none.
std::vector<std::string> Split(const std::string& text, char separator);

struct Outcome {
  int status = -1;
  std::string out, err;
};
// Runs `program` with string streams for its output and errors, and keeps what it wrote.
Outcome Capture(const std::function<int(std::ostream& out, std::ostream& err)>& program);
// The store's file name in a fuzz folder.
inline constexpr const char* kStore = "store.db";

// Runs the game headless with its store in `folder` (unless `keepStore`, removed first, so that
// every run starts the same) and the report on `out`; it writes no other file.
Outcome RunHeadless(Options options, const FuzzFolder& folder, bool keepStore = false);

// What every headless run promises: exit status 0 or 2; a report that is valid JSON after 0;
// after 2 a message, and no store made (bad input is found before the store is opened).
void CheckRun(const Outcome& run, const FuzzFolder& folder);

}  // namespace fc::fuzz
