#include "engine/core/Log.h"

#include <cstdio>

namespace fc {

void Log::Write(const std::string& line) {
  lines_.push_back(line);
  if (echo) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace fc
