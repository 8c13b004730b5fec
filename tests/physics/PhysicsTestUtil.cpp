/*
 * Defines the trigger log's Bind once, outside the shared header.
 */
#include "tests/physics/PhysicsTestUtil.h"

namespace fc::physics_test {
// Binds nothing; tests read the log's fields directly.
void PhysicsTriggerLog::Bind(ClassBuilder<PhysicsTriggerLog>&) {}
}  // namespace fc::physics_test
