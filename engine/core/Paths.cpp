#include "engine/core/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <cstdlib>
#include <filesystem>

namespace fc {

namespace {
std::string& Root() {
  static std::string root = [] {
#ifdef FARECITY_SOURCE_DIR
    return std::string(FARECITY_SOURCE_DIR);
#else
    return std::filesystem::current_path().string();
#endif
  }();
  return root;
}
}  // namespace

void SetDataRoot(const std::string& folder) { Root() = folder; }
const std::string& DataRoot() { return Root(); }
std::string DataPath(const std::string& relative) { return Root() + "/" + relative; }

std::string UserFolder(const char* xdgVariable, const char* underHome) {
  const char* xdg = std::getenv(xdgVariable);
  if (xdg && xdg[0] == '/') return xdg;  // a relative value is to be ignored
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw && pw->pw_dir ? pw->pw_dir : ".";
  }
  return std::string(home) + "/" + underHome;
}

int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(from.c_str(), to.c_str());
#endif
}

}  // namespace fc
