/*
 * Registers the light's colour and intensity as fields bound by name.
 */
#include "engine/scene/Light.h"

namespace fc {

void Light::Bind(ClassBuilder<Light>& c) {
  c.field("color", &Light::color);
  c.field("intensity", &Light::intensity);
}

}  // namespace fc
