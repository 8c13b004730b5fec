// A snack at home: what eating it restores and which snack type (1 to 7) it is.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class EatableItems : public Component {
  FC_COMPONENT(EatableItems, Component)
 public:
  int restoreAmount = 0;  // added to "Hunger"
  int restoreSanity = 0;  // added to "Sanity"; 0: none
  int itemType = 0;       // selects the count key that eating lowers
};

}  // namespace fc
