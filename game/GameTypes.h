// The game's list of what scene files, input scripts and keys can name: its components, the
// controls a player presses, the keys that press them, and its input-script verbs. main and the
// test mains call it once, after RegisterEngineTypes; a new game component adds one line here.
// Depends on engine/*, every game folder.
#pragma once

namespace fc {

void RegisterGameTypes();

}  // namespace fc
