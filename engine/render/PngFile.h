// Writes RGBA pixels (top row first) as a PNG file, with stb_image_write.
//
// Depends on stb.
#pragma once
#include <string>

namespace fc {

bool WritePng(const std::string& path, const unsigned char* rgba, int width, int height);

}  // namespace fc
