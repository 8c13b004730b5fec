/*
 * Exposes the car's index as a bound field and does nothing more.
 */
#include "game/economy/NewCarData.h"

namespace fc {

void NewCarData::Bind(ClassBuilder<NewCarData>& c) { c.field("carIndex", &NewCarData::carIndex); }

}  // namespace fc
