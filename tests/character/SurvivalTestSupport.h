// A small camp for the survival character's tests: flat ground (top at y = 0), a camera behind
// looking along +z, the inventory with its HUD (two slots, the message panel, the two bars, the
// drop handler on the slot bar) and the character standing at the origin. Tests add objects.
#pragma once
#include <string>

#include "game/player/PlayerControllerLowPolly.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {

inline Json Camp(const Json& more = Json::array(), const Json& characterPatch = Json::object()) {
  Json scene = Json::parse(R"({"name": "Camp", "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [60, 1, 60]}}},
    {"name": "View", "position": [0, 6, -6], "rotation": [40, 0, 0], "components": {"Camera": {"depth": 1}}},
    {"name": "Bag", "components": {"Inventory": {"slotCount": 2}}},
    {"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "Hud", "components": {
         "RectTransform": {"anchorMin": [0.5, 0, 0], "anchorMax": [0.5, 0, 0], "offset": [0, 60, 0], "size": [240, 120, 0]},
         "InventoryDisplay": {"inventory": "Bag", "messagePanel": "Canvas/Hud/Message", "slots": ["Canvas/Hud/Slot0", "Canvas/Hud/Slot1"]},
         "ItemDropHandler": {"_Inventory": "Bag"}},
       "children": [
         {"name": "Bars_Panel", "children": [
           {"name": "HealthBar", "components": {"HealthBar": {}}}, {"name": "FoodBar", "components": {"HealthBar": {}}}]},
         {"name": "Message", "active": false, "components": {"Text": {}}},
         {"name": "Slot0", "components": {"RectTransform": {"offset": [-60, 0, 0], "size": [100, 100, 0]}}, "children": [
           {"name": "Picture", "components": {"RectTransform": {"size": [90, 90, 0]}, "Image": {}, "ItemDragHandler": {}}}]},
         {"name": "Slot1", "components": {"RectTransform": {"offset": [60, 0, 0], "size": [100, 100, 0]}}, "children": [
           {"name": "Picture", "components": {"RectTransform": {"size": [90, 90, 0]}, "Image": {}, "ItemDragHandler": {}}}]}]}]},
    {"name": "Character", "position": [0, 1.08, 0], "components": {
       "CharacterMover": {"height": 2, "radius": 0.5},
       "Animator": {},
       "SphereCollider": {"radius": 1, "isTrigger": true},
       "PlayerControllerLowPolly": {"Inventory": "Bag", "Hand": "Character/Hand", "Hud": "Canvas/Hud"}},
     "children": [{"name": "Hand", "position": [0.4, 0, 0.3]}]}]})");
  for (auto& o : scene["objects"])
    if (o["name"] == "Character") o["components"]["PlayerControllerLowPolly"].merge_patch(characterPatch);
  for (const auto& o : more) scene["objects"].push_back(o);
  return scene;
}

// An item of that kind lying at a point, with a small box body.
inline Json Item(const std::string& name, const std::string& kind, Vec3 at, const Json& fields = Json::object()) {
  Json item = {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", {{kind, fields}}}};
  item["components"]["BoxCollider"] = {{"size", {0.3, 0.3, 0.3}}};
  return item;
}

class SurvivalTest : public GameTest {
 protected:
  void Enter(const Json& scene) {
    engine.LoadSceneNow(scene, "camp.json");
    Frames(1);
    character = Get<PlayerControllerLowPolly>("Character");
    ASSERT_NE(character, nullptr);
    character->SubscribePlayerDied([this](PlayerControllerLowPolly&) {
      deaths++;
      deathTime = engine.time().time;
    });
  }
  Inventory& bag() { return *Get<Inventory>("Bag"); }
  // An object by name wherever it hangs (a carried item's path runs through the hand).
  GameObject* Named(const std::string& name) {
    for (const auto& o : engine.objects())
      if (o->name() == name) return o.get();
    return nullptr;
  }
  // Stands the character by the item and picks it up, as the pick-up animation's event would.
  void PickUp(const std::string& item) {
    ASSERT_NE(Named(item), nullptr) << item;
    character->OnTriggerEnter(*Named(item)->GetComponent<Collider>());
    Call("Character", "PlayerControllerLowPolly.InteractWithItem");
  }
  void Use(const std::string& item) { bag().UseItem(*Named(item)->GetComponent<InventoryItemBase>()); }

  PlayerControllerLowPolly* character = nullptr;
  int deaths = 0;
  double deathTime = -1;
};

}  // namespace fc::gametest
