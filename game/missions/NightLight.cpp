/*
 * Sets a mesh's emission from a night flag, which DayNightCycle passes in or OnEnable reads from
 * it.
 */
#include "game/missions/NightLight.h"

#include "engine/core/Engine.h"
#include "engine/scene/MeshRenderer.h"
#include "game/missions/DayNightCycle.h"

namespace fc {

void NightLight::Bind(ClassBuilder<NightLight>& c) {
  c.field("emission", &NightLight::emission);
}

void NightLight::OnEnable() {
  const DayNightCycle* cycle = engine().FindObjectOfType<DayNightCycle>();
  Switch(cycle && cycle->isNightTime);
}

void NightLight::Switch(bool night) {
  // An object without a MeshRenderer is left alone.
  if (MeshRenderer* mesh = GetComponent<MeshRenderer>()) mesh->emission = night ? emission : Color{0, 0, 0, 1};
}

}  // namespace fc
