/*
 * Registers the first live checker in a shared static reference and destroys the object of a later
 * one.
 */
#include "game/missions/ParkHereChecker.h"

#include "engine/core/Engine.h"

namespace fc {

Ref<ParkHereChecker> ParkHereChecker::instance;

void ParkHereChecker::Bind(ClassBuilder<ParkHereChecker>&) {}

void ParkHereChecker::IController() {
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    engine().Destroy(&gameObject());  // the newer spot
  }
}

}  // namespace fc
