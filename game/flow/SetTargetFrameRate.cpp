#include "game/flow/SetTargetFrameRate.h"

#include <cstdlib>

#include "engine/core/Engine.h"

namespace fc {

FC_REGISTER(SetTargetFrameRate)
void SetTargetFrameRate::Bind(ClassBuilder<SetTargetFrameRate>& c) {
  c.field("TargetFrameRate", &SetTargetFrameRate::TargetFrameRate);
}

void SetTargetFrameRate::Start() { engine().time().targetFrameRate = std::abs(TargetFrameRate); }

}  // namespace fc
