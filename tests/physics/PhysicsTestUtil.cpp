/*
 * Registers the trigger log so scene JSON can name it.
 */
#include "tests/physics/PhysicsTestUtil.h"

namespace fc::physics_test {
FC_REGISTER(PhysicsTriggerLog)
void PhysicsTriggerLog::Bind(ClassBuilder<PhysicsTriggerLog>&) {}
}  // namespace fc::physics_test
