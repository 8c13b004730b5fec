#include "game/character/FruitTree.h"

#include "engine/core/Engine.h"
#include "game/inventory/InventoryItemBase.h"

namespace fc {

void FruitTree::Bind(ClassBuilder<FruitTree>& c) {
  c.field("fruit", &FruitTree::fruit);
  c.field("dropOffset", &FruitTree::dropOffset);
  c.field("GrowSeconds", &FruitTree::GrowSeconds);
  c.readOnly("current", &FruitTree::current_);
}

void FruitTree::Start() { Grow(); }

void FruitTree::Update() {
  // A fruit in an inventory slot has been taken, though its object lives on until it is eaten.
  const GameObject* lying = current_.get();
  const InventoryItemBase* item = lying ? lying->GetComponent<InventoryItemBase>() : nullptr;
  if (lying && !(item && item->slot >= 0)) return;
  current_ = nullptr;
  growing_ += time().deltaTime;
  if (growing_ >= GrowSeconds) Grow();
}

void FruitTree::Grow() {
  growing_ = 0;
  if (!fruit) return;
  current_ = engine().Instantiate(fruit, transform().position() + dropOffset, Quat::identity());
}

}  // namespace fc
