// The survival character: a third-person walker with integer health and food, an inventory and
// one item in its hand. It walks relative to the main camera and turns toward where it goes,
// jumps and falls under its own gravity; food drops a point every HungerRate seconds, and it
// dies when health or food reaches 0. F plays the interaction of the item it stands by, the
// primary mouse button attacks with a carried item, R drops it. Moving platforms carry it through
// its external movement; damage zones hurt it; first-aid kits heal it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/physics/CharacterMover.h"
#include "game/meters/HealthBar.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryDisplay.h"

namespace fc {

class Joystick;

class PlayerControllerLowPolly : public Component {
  FC_COMPONENT(PlayerControllerLowPolly, Component)
 public:
  static constexpr float kDropPush = 2;
  static constexpr float kDropImmunitySeconds = 0.25f;

  // Tunables: set by the scene.
  float Speed = 5;
  float RotationSpeed = 240;
  Ref<fc::Inventory> Inventory;
  Ref<GameObject> Hand;
  Ref<InventoryDisplay> Hud;
  float JumpSpeed = 7;
  int Health = 100;
  int Food = 100;
  float HungerRate = 0.5f;

  // Raised by every death, with the character as sender.
  using DiedHandler = std::function<void(PlayerControllerLowPolly& sender)>;
  void SubscribePlayerDied(DiedHandler handler) { PlayerDied_.push_back(std::move(handler)); }

  bool IsDead() const { return Health == 0 || Food == 0; }
  bool IsArmed() const;
  bool IsAttacking() const;
  // The platform's displacement of this frame while the character stands on it; zero when it leaves.
  void SetExternalMovement(Vec3 displacement) { mExternalMovement_ = displacement; }
  bool CanTakeDamage() const { return mCanTakeDamage_; }

  // The game manager's character (GameManager::Player), or nullptr.
  static PlayerControllerLowPolly* OfGameManager();
  // An item used up (a kit, food): out of the inventory and gone.
  void UseUp(InventoryItemBase& item);

  void TakeDamage(int amount);
  void Eat(int amount);
  void Rehab(int amount);
  void IncreaseHunger();
  void DropCurrentItem();
  void DoDropItem();
  void DropAndDestroyCurrentItem();
  void InteractWithItem();
  bool CarriesItem(const std::string& itemName) const;
  InventoryItemBase* GetCurrentItem() const { return mCurrentItem_.get(); }
  void Talk();
  void EnableControl() { mIsControlEnabled_ = true; }
  void DisableControl() { mIsControlEnabled_ = false; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Die();
  bool Holds(const InteractableItemBase& item) const;
  void SetItemActive(InventoryItemBase& item, bool active);
  void Inventory_ItemUsed(const InventoryEventArgs& e);
  void Inventory_ItemRemoved(const InventoryEventArgs& e);
  void Fire(const std::string& trigger);
  HealthBar* BarOfHud(const std::string& path) const;

  Ref<Animator> animator_;
  Ref<CharacterMover> characterController_;
  Ref<Joystick> joystick_;  // the scene's on-screen one, tagged "Joystick"
  float Gravity_ = 20;
  Vec3 moveDirection_;
  Ref<InventoryItemBase> mCurrentItem_;
  Ref<HealthBar> mHealthBar_;
  Ref<HealthBar> mFoodBar_;
  int startHealth_ = 0;
  int startFood_ = 0;
  bool mCanTakeDamage_ = true;
  std::vector<DiedHandler> PlayerDied_;
  int Attack_1_Hash_ = StringToHash("Base Layer.Attack_1");
  bool mIsControlEnabled_ = true;
  Vec3 mExternalMovement_;
  Ref<InteractableItemBase> mInteractItem_;
};

}  // namespace fc
