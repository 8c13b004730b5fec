#include "game/flow/SetTargetFrameRate.h"

#include <climits>
#include <cstdlib>

#include "engine/core/Engine.h"

namespace fc {

void SetTargetFrameRate::Bind(ClassBuilder<SetTargetFrameRate>& c) {
  c.field("TargetFrameRate", &SetTargetFrameRate::TargetFrameRate);
}

void SetTargetFrameRate::Start() {
  // The lowest int has no positive counterpart: std::abs of it is undefined.
  engine().time().targetFrameRate = TargetFrameRate == INT_MIN ? INT_MAX : std::abs(TargetFrameRate);
}

}  // namespace fc
