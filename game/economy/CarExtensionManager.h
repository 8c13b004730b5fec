// Once before the first frame, detaches every object tagged "CarExtension" from its parent: it
// becomes a top-level object and keeps its place, rotation and size in the world.
#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace fc {

class CarExtensionManager : public Component {
  FC_COMPONENT(CarExtensionManager, Component)
 public:
  bool isCarCompleted = false;  // not read by any operation

  void Start() override;

 private:
  std::vector<Ref<GameObject>> carExtensions;
};

}  // namespace fc
