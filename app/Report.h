// The run report: the scene, every object with every declared field, the store, the log,
// the sounds and the services, as JSON (see docs/report.md).
#pragma once
#include "engine/core/Engine.h"

namespace fc {

Json BuildReport(Engine& engine);
Json DescribeObject(const GameObject& object);

}  // namespace fc
