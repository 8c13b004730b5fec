/*
 * Picks the main camera among an engine's objects and binds the camera's fields by name.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

namespace fc {

Camera* Camera::Main(const Engine& engine) {
  // An enabled camera under the player wins whatever its depth; otherwise the search below
  // decides.
  if (GameObject* player = engine.FindWithTag("Player"))
    if (Camera* c = player->GetComponentInChildren<Camera>(); c && c->enabled()) return c;
  // Highest depth wins, and the first found keeps a tie. Null if no active object has an enabled
  // camera.
  Camera* best = nullptr;
  for (const auto& o : engine.objects())
    if (o->activeInHierarchy())
      for (const auto& c : o->components())
        if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->enabled() && (!best || camera->depth > best->depth))
          best = camera;
  return best;
}

FC_REGISTER(Camera)
void Camera::Bind(ClassBuilder<Camera>& c) {
  c.field("fieldOfView", &Camera::fieldOfView);
  c.field("nearClipPlane", &Camera::nearClipPlane);
  c.field("farClipPlane", &Camera::farClipPlane);
  c.field("depth", &Camera::depth);
}

}  // namespace fc
