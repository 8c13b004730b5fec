// The game in a web page: the browser's animation frames drive GameRun's frames, and the save
// folder lives on IndexedDB (IDBFS), copied there after every frame that committed a change.
#pragma once
#include "app/Options.h"

namespace fc {

// The folder that IndexedDB keeps; the page mounts and reads it before main runs.
constexpr const char* kBrowserSaveFolder = "/save";

// Starts the run and returns at once (the page goes on calling frames); 2 on bad input.
int RunInBrowser(const Options& options);

}  // namespace fc
