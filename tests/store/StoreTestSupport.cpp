/*
 * Registers the test counter with the engine; its Bind declares nothing.
 */
#include "tests/store/StoreTestSupport.h"

namespace fc::storetest {

FC_REGISTER(StoreTestCounter)
void StoreTestCounter::Bind(ClassBuilder<StoreTestCounter>&) {}

}  // namespace fc::storetest
