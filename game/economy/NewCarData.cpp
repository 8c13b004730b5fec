/*
 * Registers the component and binds its index under the name carIndex.
 */
#include "game/economy/NewCarData.h"

namespace fc {

FC_REGISTER(NewCarData)
void NewCarData::Bind(ClassBuilder<NewCarData>& c) { c.field("carIndex", &NewCarData::carIndex); }

}  // namespace fc
