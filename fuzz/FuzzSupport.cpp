/*
 * Gives fuzz targets their setup, a private folder and a headless run with checks on its result.
 * RunHeadless redirects the files a run would write and captures its streams through Capture;
 * CheckRun then judges that Outcome. A failed check goes to Require, which aborts the process.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Game.h"
#include "engine/EngineTypes.h"
#include "game/GameTypes.h"

// libFuzzer calls this once before the first input: every target reads what the game can name.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fc::RegisterEngineTypes();
  fc::RegisterGameTypes();
  return 0;
}

namespace fc::fuzz {

namespace fs = std::filesystem;

FuzzFolder::FuzzFolder(const std::string& name) {
  std::string pattern = (fs::temp_directory_path() / ("farecity-fuzz-" + name + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
  if (!mkdtemp(pattern.data())) Require(false, "cannot make a folder", pattern);
  path_ = pattern;
}

FuzzFolder::~FuzzFolder() {
  // The error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string FuzzFolder::Write(const std::string& file, const std::string& bytes) const {
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the path is returned.
  std::ofstream(Path(file), std::ios::binary | std::ios::trunc) << bytes;
  return Path(file);
}

bool FuzzFolder::Read(const std::string& file, std::string& bytes) const {
  std::ifstream in(Path(file), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void FuzzFolder::Remove(const std::string& file) const {
  std::error_code ec;
  // A missing file is no error here.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(Path(file + suffix), ec);
}

void Require(bool holds, const std::string& what, const std::string& detail) {
  if (holds) return;
  std::fprintf(stderr, "\n*** broken contract: %s\n%s\n", what.c_str(), detail.c_str());
  std::abort();
}

std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

std::vector<std::string> Split(const std::string& text, char separator) {
  if (text.empty()) return {};
  // Starts with one empty piece, so "a,,b" split on a comma gives "a", "" and "b", and a trailing
  // separator adds an empty last piece.
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == separator) {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

Outcome Capture(const std::function<int(std::ostream& out, std::ostream& err)>& program) {
  std::ostringstream out, err;
  Outcome outcome;
  outcome.status = program(out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

Outcome RunHeadless(Options options, const FuzzFolder& folder, bool keepStore) {
  if (!keepStore) folder.Remove(kStore);
  options.headless = true;
  options.store = folder.Path(kStore);
  options.screenshot.clear();
  // Any report path becomes "-", while an empty one stays empty and asks for no report.
  if (!options.report.empty()) options.report = "-";
  return Capture([&](std::ostream& out, std::ostream& err) { return RunGame(options, out, err); });
}

void CheckRun(const Outcome& run, const FuzzFolder& folder) {
  Require(run.status == 0 || run.status == 2, "exit status " + std::to_string(run.status), run.err);
  if (run.status == 0) {
    // Empty output is accepted, since a run need not ask for a report.
    Require(run.out.empty() || nlohmann::json::accept(run.out), "the report is not valid JSON", run.out.substr(0, 2000));
  } else {
    Require(!run.err.empty(), "exit status 2 without a message");
    std::string bytes;
    // Read serves as the test for existence. This holds only if no store was there before the run,
    // so a kept store from an earlier run would trip it.
    Require(!folder.Read(kStore, bytes), "bad input made a store", run.err);
  }
}

}  // namespace fc::fuzz
