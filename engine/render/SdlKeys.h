// SDL scan codes to the game's keys (engine/input/InputMap.h). Keys go by their place on the
// keyboard (scan codes), so W A S D sit under the left hand on every layout.
//
// Depends on SDL2, engine/input.
#pragma once
#include <SDL2/SDL_scancode.h>

#include <optional>

#include "engine/input/InputMap.h"

namespace fc {

// Nothing for a key the game has no use for.
std::optional<Key> KeyOf(SDL_Scancode code);

}  // namespace fc
