/*
 * Runs a command through the shell and gathers its exit status, output, errors and parsed report,
 * with scratch folders for its files and a lookup by path into that report.
 */
#include "tests/flow/FarecityRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace fc::gametest {

FarecityRun RunFarecity(const std::string& arguments) { return RunFarecity(arguments, FARECITY_BINARY); }

FarecityRun RunFarecity(const std::string& arguments, const std::string& binary) {
  FarecityRun run;
  // Standard error goes to a file of its own, read once the child has ended: a child that
  // fails says why there.
  std::string errorPath = (std::filesystem::temp_directory_path() / "farecity-stderr-XXXXXX").string();
  // Fills in the X's in place, so errorPath names the new file from here on.
  int errorFile = mkstemp(errorPath.data());
  if (errorFile < 0) return run;
  close(errorFile);
  FILE* pipe = popen((binary + " " + arguments + " 2>" + errorPath).c_str(), "r");
  if (pipe) {
    char buffer[4096];
    // Drained to the end before pclose, since closing early could kill a child still writing.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errorPath, std::ios::binary);
    run.error.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (WIFSIGNALED(status)) run.error += "(ended by signal " + std::to_string(WTERMSIG(status)) + ")\n";
    // With exceptions off, output that is not JSON gives a discarded value instead of throwing.
    if (run.status == 0) run.report = nlohmann::json::parse(run.output, nullptr, false);
  }
  std::filesystem::remove(errorPath);
  return run;
}

TempFolder::TempFolder(const std::string& name)
    : path_(std::filesystem::temp_directory_path() / ("farecity-" + name + "-" + std::to_string(getpid()))) {
  // Folders alive together in one process need different names: an equal name gives the same path,
  // emptied here.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // Taking an error_code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::Write(const std::string& file, const std::string& text) const {
  std::ofstream(path_ / file) << text;
  return Path(file);
}

// The pointer leads into `report` and is valid only while that lives unchanged.
const nlohmann::json* ReportObject(const nlohmann::json& report, const std::string& path) {
  for (const auto& o : report["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

}  // namespace fc::gametest
