// A notice or a camera shown for a while: the object is made active, then inactive once that
// many seconds of game time have passed. A missing or destroyed object is left alone. Run it as
// a sequence of the component that shows it, so that it ends with that component.
#pragma once
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace fc {

Task ShowFor(Ref<GameObject> object, float seconds);

}  // namespace fc
