/*
 * Holds the counter component's one out-of-line method.
 */
#include "tests/store/StoreTestSupport.h"

namespace fc::storetest {

// Binds nothing: the counter's state lives in the store.
void StoreTestCounter::Bind(ClassBuilder<StoreTestCounter>&) {}

}  // namespace fc::storetest
