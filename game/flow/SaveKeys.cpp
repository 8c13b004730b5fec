/*
 * Builds the run-time key names from numbers and object names, and reaches the settings store
 * through a component's engine.
 */
#include "game/flow/SaveKeys.h"

#include "engine/core/Component.h"

namespace fc {

namespace SaveKeys {

std::string Decimal(int number) { return std::to_string(number); }
IntKey CarOwned(int carIndex) { return {"Car" + Decimal(carIndex)}; }
IntKey SnackCount(int itemType) { return {Decimal(itemType)}; }
// Type 3 gives "HowMany3" here and plain "3" in SnackCount, so the shown and the live count never
// share a key.
IntKey SnackSaved(int itemType) { return {"HowMany" + Decimal(itemType)}; }
IntKey SellableItem(std::string_view objectName) { return {std::string(objectName)}; }

}  // namespace SaveKeys

SettingsStore& Store(const Component& component) { return component.engine().module<SettingsStore>(); }

}  // namespace fc
