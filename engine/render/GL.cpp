/*
 * Defines the function pointers listed in GL.h, null at first, and fills them by name from the
 * current context.
 */
#include "engine/render/GL.h"

#include <SDL2/SDL_video.h>

namespace fc::gl {

#define FC_GL_DEFINE(type, name) type name = nullptr;
FC_GL_FUNCTIONS(FC_GL_DEFINE)
#undef FC_GL_DEFINE

bool Load(std::string* error) {
// Returning at the first missing name leaves the later pointers as they were.
#define FC_GL_LOAD(type, name)                                                  \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));             \
  if (!name) {                                                                  \
    if (error) *error = "the OpenGL context has no gl" #name;                   \
    return false;                                                               \
  }
  FC_GL_FUNCTIONS(FC_GL_LOAD)
#undef FC_GL_LOAD
  return true;
}

}  // namespace fc::gl
