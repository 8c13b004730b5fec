/*
 * Builds paths from one process-wide data root, finds the user's folders, and renames and reads
 * files with checks made through POSIX calls. Failures come back as return values, not exceptions,
 * from the rename and the read.
 */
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
// Set up on first use, so it is ready even during static initialisation; without a source folder
// built in, it takes the working directory of that moment.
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
  // An empty HOME counts as unset; the user's entry comes next, and the current folder last.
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
  // lstat does not follow links, so a dangling link also counts as taken.
  if (lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(from.c_str(), to.c_str());
#endif
}

// On failure `bytes` may hold the part read so far; use it only when "" is returned.
std::string ReadWholeFile(const std::string& path, size_t mostBytes, std::string& bytes) {
  bytes.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "cannot read the file";
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat st {};
  // Asks the open descriptor, not the path, so the file checked is the one read even if the path
  // is replaced meanwhile.
  if (fstat(fd, &st) != 0) return "cannot read the file";
  if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  const std::string tooLarge = "is larger than " + std::to_string(mostBytes >> 20) + " MB";
  if (static_cast<unsigned long long>(st.st_size) > mostBytes) return tooLarge;
  bytes.reserve(static_cast<size_t>(st.st_size));
  // It may grow while it is read: the cap holds for what is read, not for the size it had.
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    // A signal interrupted the read before any data came; try again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return "cannot read the file";
    if (n == 0) break;
    if (bytes.size() + static_cast<size_t>(n) > mostBytes) return tooLarge;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  return "";
}

}  // namespace fc
