// Runs the game: headless frame by frame, or in a window.
#pragma once
#include <iosfwd>

#include "app/Options.h"

namespace fc {

// Returns the process exit status: 0 after a run, 2 on bad input (nothing written to the store).
int RunGame(const Options& options, std::ostream& out, std::ostream& err);
// The folder with scenes/ and assets/: beside the executable when installed, else the source tree.
std::string FindDataRoot(const std::string& executablePath);

}  // namespace fc
