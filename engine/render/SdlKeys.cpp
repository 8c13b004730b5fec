/*
 * Turns a physical SDL key into the game's Key, by arithmetic for runs of letters, digits and
 * function keys and by a switch for the rest; Window's event handler ignores a key that gives
 * nothing.
 */
#include "engine/render/SdlKeys.h"

namespace fc {

std::optional<Key> KeyOf(SDL_Scancode code) {
  // Relies on Key listing each run consecutively in SDL's order: SDL_SCANCODE_C is 2 past A, so it
  // gives Key::A + 2.
  auto offset = [](Key first, int by) { return static_cast<Key>(static_cast<int>(first) + by); };
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return offset(Key::A, code - SDL_SCANCODE_A);
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return offset(Key::Digit1, code - SDL_SCANCODE_1);
  // SDL numbers 0 after 9, so it falls outside the run from 1.
  if (code == SDL_SCANCODE_0) return Key::Digit0;
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return offset(Key::F1, code - SDL_SCANCODE_F1);
  switch (code) {
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Return;
    // Shares Return, so Window's held-key list counts both Enter keys as one.
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    default: return std::nullopt;
  }
}

}  // namespace fc
