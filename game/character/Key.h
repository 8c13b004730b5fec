// A key: an inventory item that does all as every inventory item does.
#pragma once
#include "game/inventory/InventoryItemBase.h"

namespace fc {

class Key : public InventoryItemBase {
  FC_COMPONENT(Key, InventoryItemBase)
};

}  // namespace fc
