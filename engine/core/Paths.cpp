#include "engine/core/Paths.h"

#include <filesystem>

namespace fc {

namespace {
std::string& Root() {
  static std::string root = [] {
#ifdef FARECITY_SOURCE_DIR
    return std::string(FARECITY_SOURCE_DIR);
#else
    return std::filesystem::current_path().string();
#endif
  }();
  return root;
}
}  // namespace

void SetDataRoot(const std::string& folder) { Root() = folder; }
const std::string& DataRoot() { return Root(); }
std::string DataPath(const std::string& relative) { return Root() + "/" + relative; }

}  // namespace fc
