// A key: an inventory item that does all as every inventory item does. Scene files name it "Key"
// (the C++ name leaves Key to the keyboard's keys).
#pragma once
#include "game/inventory/InventoryItemBase.h"

namespace fc {

class KeyItem : public InventoryItemBase {
  FC_COMPONENT_NAMED(KeyItem, InventoryItemBase, "Key")
};

}  // namespace fc
