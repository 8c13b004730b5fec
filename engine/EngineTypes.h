// The engine's list of what scene files, input scripts and keys can name: its components, the
// controls a player presses, and the input scripts' verbs. main and the test mains call it once,
// before anything is read; a new engine component adds one line here.
// Depends on every engine folder.
#pragma once

namespace fc {

void RegisterEngineTypes();

}  // namespace fc
