// Where the game's data (scenes/, assets/) lives: beside the executable once installed, or in
// the source tree for a build that has not been installed.
// Also how a file from outside is read whole.
// Depends on the standard library and POSIX only.
#pragma once
#include <cstddef>
#include <string>

namespace fc {

// Sets the folder that holds scenes/ and assets/ (the app calls it once at start).
void SetDataRoot(const std::string& folder);
const std::string& DataRoot();
// DataRoot() + "/" + relative.
std::string DataPath(const std::string& relative);

// The user's folder for one kind of file, as the XDG base directories name it: the variable's
// value when it is an absolute path, else the home folder (HOME, or the user's entry) joined
// with `underHome` (".local/share" for data, ".cache" for caches).
std::string UserFolder(const char* xdgVariable, const char* underHome);

// Renames a file only if nothing has the new name: 0, or -1 with errno (EEXIST when taken).
// Atomic on Linux (renameat2); in a web page, where no other process shares the files, a look
// first and then a rename.
int RenameNoReplace(const std::string& from, const std::string& to);

// Reads a whole file given from outside (a scene file, an input script, a cached mesh) into
// `bytes`: a regular file only, opened without waiting (a FIFO in its place would block the
// open), of at most `mostBytes` (a device such as /dev/zero never ends). "" when it was read, else
// why not: "cannot read the file", "is a folder, not a file", "is not a regular file", "is
// larger than 64 MB".
std::string ReadWholeFile(const std::string& path, size_t mostBytes, std::string& bytes);

}  // namespace fc
