// Runs the built farecity binary (FARECITY_BINARY) and reads the report it writes to standard
// output, for tests that play scene files and input scripts end to end.
#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace fc::gametest {

struct FarecityRun {
  int status = -1;     // exit status
  std::string output;  // standard output
  std::string error;   // standard error, to show when the run failed
  nlohmann::json report;  // parsed from the output when the run succeeded
};

// `arguments` follow the binary's name; the caller adds "--report -" to get the report.
FarecityRun RunFarecity(const std::string& arguments);
// The same with another build's binary.
FarecityRun RunFarecity(const std::string& arguments, const std::string& binary);

// The report's entry of the object at that path, or nullptr.
const nlohmann::json* ReportObject(const nlohmann::json& report, const std::string& path);

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // Writes a file into the folder and returns its path.
  std::string Write(const std::string& file, const std::string& text) const;
  std::string Path(const std::string& file) const { return (path_ / file).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace fc::gametest
