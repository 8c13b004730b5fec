// SDL key codes to the key names of Input ("A".."Z", "0".."9", "F1".."F12", "Space", "Return",
// "Escape", "Tab", "Backspace", "Delete", "LeftShift", "RightShift", "LeftControl",
// "RightControl", "LeftAlt", "RightAlt", "Up", "Down", "Left", "Right"). Keys go by their place
// on the keyboard (scan codes), so W A S D sit under the left hand on every layout.
//
// Depends on SDL2.
#pragma once
#include <SDL2/SDL_scancode.h>

namespace fc {

// nullptr for a key that has no name in Input.
const char* KeyNameOf(SDL_Scancode code);

}  // namespace fc
