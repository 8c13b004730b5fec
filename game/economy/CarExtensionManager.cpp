/*
 * Gathers the tagged objects into a list, then unparents them one by one.
 */
#include "game/economy/CarExtensionManager.h"

#include "engine/core/Engine.h"

namespace fc {

void CarExtensionManager::Bind(ClassBuilder<CarExtensionManager>& c) {
  c.field("isCarCompleted", &CarExtensionManager::isCarCompleted);
  c.readOnly("carExtensions", &CarExtensionManager::carExtensions);
}

void CarExtensionManager::Start() {
  carExtensions.clear();
  for (GameObject* o : engine().FindGameObjectsWithTag("CarExtension")) carExtensions.push_back(o);
  for (const Ref<GameObject>& o : carExtensions) {
    Transform& t = o->transform();
    // Must be read before the detach. Under a parent scaled by 2, a local scale of 0.5 is a world
    // scale of 1, which then serves as the local scale of the parentless object.
    const Vec3 worldScale = t.lossyScale();
    t.SetParent(nullptr, true);  // keeps the world place and rotation
    t.SetLocalScale(worldScale);
  }
}

}  // namespace fc
