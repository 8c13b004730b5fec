// Where the game's data (scenes/, assets/) lives: beside the executable once installed, or in
// the source tree for a build that has not been installed.
// Depends on the standard library only.
#pragma once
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

}  // namespace fc
