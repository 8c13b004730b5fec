/*
 * Passes tightly packed four-byte pixels to stb_image_write, after refusing a null pointer or an
 * empty size.
 */
#include "engine/render/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace fc {

bool WritePng(const std::string& path, const unsigned char* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) return false;
  return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

}  // namespace fc
