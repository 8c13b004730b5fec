#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

namespace fc {

Camera* Camera::Main(const Engine& engine) {
  if (GameObject* player = engine.FindWithTag("Player"))
    if (Camera* c = player->GetComponentInChildren<Camera>(); c && c->enabled()) return c;
  return engine.FindObjectOfType<Camera>();
}

FC_REGISTER(Camera)
void Camera::Bind(ClassBuilder<Camera>& c) {
  c.field("fieldOfView", &Camera::fieldOfView);
  c.field("nearClipPlane", &Camera::nearClipPlane);
  c.field("farClipPlane", &Camera::farClipPlane);
}

}  // namespace fc
