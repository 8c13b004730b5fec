/*
 * Turns input into a wished direction relative to the main camera; that direction turns the body
 * and fills moveDirection_, which the mover carries out in Update, and LateUpdate adds the
 * external displacement as a second move. Start must come first: it finds the animator, mover and
 * bars and subscribes to the inventory, whose events then decide what the hand shows and what
 * mCurrentItem_ refers to. Trigger contacts choose mInteractItem_, which InteractWithItem passes
 * to the inventory. Hunger runs beside this on a repeating call and meets damage in Die.
 */
#include "game/player/PlayerControllerLowPolly.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerRouter.h"
#include "game/flow/GameManager.h"

namespace fc {

void PlayerControllerLowPolly::Bind(ClassBuilder<PlayerControllerLowPolly>& c) {
  using P = PlayerControllerLowPolly;
  // "IncreaseHunger" and "DoDropItem" below are also the strings that Start and DropCurrentItem
  // hand to InvokeRepeating and Invoke, so keep both places in step when renaming.
  c.readOnly("_animator", &P::animator_)
      .readOnly("_characterController", &P::characterController_)
      .readOnly("Gravity", &P::Gravity_)
      .readOnly("_moveDirection", &P::moveDirection_)
      .readOnly("mCurrentItem", &P::mCurrentItem_)
      .readOnly("mHealthBar", &P::mHealthBar_)
      .readOnly("mFoodBar", &P::mFoodBar_)
      .readOnly("startHealth", &P::startHealth_)
      .readOnly("startFood", &P::startFood_)
      .readOnly("mCanTakeDamage", &P::mCanTakeDamage_)
      .field("Speed", &P::Speed)
      .field("RotationSpeed", &P::RotationSpeed)
      .field("Inventory", &P::Inventory)
      .field("Hand", &P::Hand)
      .field("Hud", &P::Hud)
      .field("JumpSpeed", &P::JumpSpeed)
      .readOnly("Attack_1_Hash", &P::Attack_1_Hash_)
      .field("Health", &P::Health)
      .field("Food", &P::Food)
      .field("HungerRate", &P::HungerRate)
      .readOnly("mIsControlEnabled", &P::mIsControlEnabled_)
      .readOnly("mExternalMovement", &P::mExternalMovement_)
      .readOnly("mInteractItem", &P::mInteractItem_)
      .property("IsDead", &P::IsDead)
      .property("IsArmed", &P::IsArmed)
      .property("IsAttacking", &P::IsAttacking)
      .op("TakeDamage", &P::TakeDamage)
      .op("Eat", &P::Eat)
      .op("Rehab", &P::Rehab)
      .op("IncreaseHunger", &P::IncreaseHunger)
      .op("DropCurrentItem", &P::DropCurrentItem)
      .op("DoDropItem", &P::DoDropItem)
      .op("DropAndDestroyCurrentItem", &P::DropAndDestroyCurrentItem)
      .op("InteractWithItem", &P::InteractWithItem)
      .op("Talk", &P::Talk)
      .op("EnableControl", &P::EnableControl)
      .op("DisableControl", &P::DisableControl);
}

bool PlayerControllerLowPolly::IsArmed() const {
  const InventoryItemBase* item = mCurrentItem_.get();
  return item && item->itemType == InteractableItemBase::Weapon;
}

// Compares the state playing on layer 0 with a hash made from the full path "Base Layer.Attack_1";
// a state renamed or moved in the animator no longer matches.
bool PlayerControllerLowPolly::IsAttacking() const {
  const Animator* a = animator_.get();
  return a && a->currentStateHash(0) == Attack_1_Hash_;
}

void PlayerControllerLowPolly::Fire(const std::string& trigger) {
  if (Animator* a = animator_.get()) a->SetTrigger(trigger);
}

// The path is looked up from the HUD's own transform. A missing HUD, child or component gives
// nullptr, which the users of the stored bars check for.
HealthBar* PlayerControllerLowPolly::BarOfHud(const std::string& path) const {
  const InventoryDisplay* hud = Hud.get();
  const Transform* bar = hud ? hud->transform().Find(path) : nullptr;
  return bar ? bar->gameObject().GetComponent<HealthBar>() : nullptr;
}

void PlayerControllerLowPolly::Start() {
  animator_ = GetComponent<Animator>();
  characterController_ = GetComponent<CharacterMover>();
  if (GameObject* holder = engine().FindWithTag("Joystick")) joystick_ = holder->GetComponent<Joystick>();
  if (fc::Inventory* inventory = Inventory.get()) {
    inventory->ItemUsed.Subscribe([this](const InventoryEventArgs& e) { Inventory_ItemUsed(e); }, aliveToken());
    inventory->ItemRemoved.Subscribe([this](const InventoryEventArgs& e) { Inventory_ItemRemoved(e); }, aliveToken());
  }
  mHealthBar_ = BarOfHud("Bars_Panel/HealthBar");
  // The starting values double as the ceilings: the bars run from 0 to them, and Rehab and Eat cap
  // at them. A scene that sets Health to 80 gets a character that heals to 80 at most.
  startHealth_ = Health;
  if (HealthBar* bar = mHealthBar_.get()) {
    bar->Min = 0;
    bar->Max = Health;
    bar->SetValue(Health);
  }
  mFoodBar_ = BarOfHud("Bars_Panel/FoodBar");
  startFood_ = Food;
  if (HealthBar* bar = mFoodBar_.get()) {
    bar->Min = 0;
    bar->Max = Food;
    bar->SetValue(Food);
  }
  // At the default rate of 0.5 s a point, 100 food lasts about 50 s without eating.
  InvokeRepeating("IncreaseHunger", 0, HungerRate);
}

void PlayerControllerLowPolly::IncreaseHunger() {
  Food = Food > 0 ? Food - 1 : 0;  // a Food set below 0 from outside ends at 0, never wraps
  if (HealthBar* bar = mFoodBar_.get()) bar->SetValue(Food);
  // The ticks stop before Die, so hunger does not raise the same death again half a second later.
  if (Food == 0) {
    CancelInvoke();  // the hunger ticks and a pending "DoDropItem"
    Die();
  }
}

namespace {
// An amount added to health or food comes from outside (a script's call, a scene's damage): the sum
// is taken in 64 bits and held to an int's range, so no amount wraps round.
int Saturated(long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

PlayerControllerLowPolly* PlayerControllerLowPolly::OfGameManager() {
  GameManager* manager = GameManager::Instance.get();
  GameObject* player = manager ? manager->Player.get() : nullptr;
  return player ? player->GetComponent<PlayerControllerLowPolly>() : nullptr;
}

// The inventory lets go first, while the item still exists, because Inventory_ItemRemoved touches
// the item's object and transform.
void PlayerControllerLowPolly::UseUp(InventoryItemBase& item) {
  if (fc::Inventory* inventory = Inventory.get()) inventory->RemoveItem(item);
  engine().Destroy(&item.gameObject());
}

void PlayerControllerLowPolly::TakeDamage(int amount) {
  if (!mCanTakeDamage_) return;
  // Held at exactly 0, since IsDead and Update test for equality: 20 health less 30 damage gives
  // 0, not -10.
  Health = Saturated(std::max<long long>(static_cast<long long>(Health) - amount, 0));
  if (HealthBar* bar = mHealthBar_.get()) bar->SetValue(Health);
  if (IsDead()) Die();  // the hunger ticks go on
}

// Tops up to the starting food and no further: from 95 with a start of 100, eating 20 ends at 100.
void PlayerControllerLowPolly::Eat(int amount) {
  Food = Saturated(std::min<long long>(static_cast<long long>(Food) + amount, startFood_));
  if (HealthBar* bar = mFoodBar_.get()) bar->SetValue(Food);
}

void PlayerControllerLowPolly::Rehab(int amount) {
  Health = Saturated(std::min<long long>(static_cast<long long>(Health) + amount, startHealth_));
  if (HealthBar* bar = mHealthBar_.get()) bar->SetValue(Health);
}

void PlayerControllerLowPolly::Die() {
  Fire("death");
  // By index: a handler may subscribe another.
  for (size_t i = 0; i < PlayerDied_.size(); i++) {
    // The copy keeps the running handler alive if it subscribes another and the vector moves its
    // storage. The loop reads the size afresh, so the newcomer is called in this same death.
    DiedHandler handler = PlayerDied_[i];
    handler(*this);
  }
}

void PlayerControllerLowPolly::Update() {
  // Leaving here skips gravity and Move as well as input, and moveDirection_ keeps its last value
  // until control returns. External movement goes on, as LateUpdate has no such test.
  if (Health == 0 || Food == 0 || !mIsControlEnabled_) return;
  Input& input = Input::Of(engine());
  // F only starts the animation; the item changes hands in InteractWithItem, a separate call.
  if (InteractableItemBase* item = mInteractItem_.get(); item && input.GetKeyDown(Key::F))
    if (Animator* a = animator_.get()) item->OnInteractAnimation(*a);
  if (mCurrentItem_ && input.GetMouseButtonDown(0) && !PointerRouter::Of(engine()).IsOverControl(input.mousePosition))
    Fire("attack_1");

  // The axes (keys, a pad) and the on-screen joystick (a finger): the stronger of the two on each
  // axis, so that a touch screen moves the character and the keys, which push both, count once.
  float h = input.GetAxis(Axis::Horizontal), v = input.GetAxis(Axis::Vertical);
  if (const Joystick* stick = joystick_.get()) {
    // Sizes are compared but the signed value is taken: 0.4 from the keys and -0.9 from the stick
    // give -0.9.
    if (std::fabs(stick->Horizontal()) > std::fabs(h)) h = stick->Horizontal();
    if (std::fabs(stick->Vertical()) > std::fabs(v)) v = stick->Vertical();
  }
  Vec3 flatForward = Vec3::forward(), right = Vec3::right();
  // Without a main camera the wish is relative to the world's axes.
  if (const Camera* camera = Camera::Main(engine())) {
    flatForward = camera->transform().forward();
    right = camera->transform().right();
  }
  // A camera pitched 60 degrees down has a forward whose level part is only 0.5 long; flattening
  // and then normalizing keeps the walk level and at full strength.
  flatForward.y = 0;
  flatForward = flatForward.normalized();
  Vec3 wish = flatForward * v + right * h;
  // Only longer wishes are cut: both axes at 1 give 1.41, reduced to 1, while a half push stays
  // 0.5 and walks at half speed.
  if (wish.length() > 1) wish = wish.normalized();

  // The angle, in radians, is taken as degrees by the turn: a soft turn toward the way wished.
  const float dt = time().deltaTime;
  const Vec3 local = transform().InverseTransformDirection(wish);
  // 0 is straight ahead, positive is to the right, and no wish gives 0, so no turn. A wish to the
  // right is 1.57, which at RotationSpeed 240 and 60 frames a second turns the body by about 6.3
  // degrees this frame.
  const float angle = std::atan2(local.x, local.z);
  transform().Rotate(Vec3::up(), angle * RotationSpeed * dt);

  CharacterMover* mover = characterController_.get();
  // Riding a platform counts as standing, so the character can walk and jump there even when the
  // mover reports no ground.
  if ((mover && mover->isGrounded()) || mExternalMovement_.sqrLength() > 0) {
    // Motion follows the body's forward, not the wish, so the path curves while the body turns.
    // The whole vector is replaced, which also clears the fall speed gathered in the air; off the
    // ground the take-off velocity is kept.
    moveDirection_ = transform().forward() * (wish.length() * Speed);
    Animator* a = animator_.get();
    if (input.GetButton(Action::Jump)) {
      if (a) a->SetBool("is_in_air", true);
      // Set after the line that clears y. With JumpSpeed 7 and gravity 20 the rise lasts about
      // 0.35 s and reaches roughly 1.2 units.
      moveDirection_.y = JumpSpeed;
    } else if (a) {
      a->SetBool("is_in_air", false);
      a->SetBool("run", wish.length() > 0);
    }
  } else {
    Gravity_ = 20;
  }
  // moveDirection_ is a velocity, so dt enters twice: here for the change of speed, and in Move
  // for the distance. Gravity also applies on the ground, as a slight downward push each frame.
  moveDirection_.y -= Gravity_ * dt;
  if (mover) mover->Move(moveDirection_ * dt);
}

void PlayerControllerLowPolly::FixedUpdate() {
  // A press since the previous step counts in this one: a frame without a step keeps it.
  if (Health != 0 && Food != 0 && mCurrentItem_ && Input::Of(engine()).GetKeyDownSinceStep(Key::R)) DropCurrentItem();
}

void PlayerControllerLowPolly::LateUpdate() {
  // Already a displacement for the frame, hence no dt.
  if (mExternalMovement_.sqrLength() > 0)
    if (CharacterMover* mover = characterController_.get()) mover->Move(mExternalMovement_);
}

void PlayerControllerLowPolly::SetItemActive(InventoryItemBase& item, bool active) {
  item.gameObject().SetActive(active);
  GameObject* hand = Hand.get();
  // An item put away is detached from the hand; without a Hand, an active item has no parent
  // either.
  item.transform().SetParent(active && hand ? &hand->transform() : nullptr);
}

void PlayerControllerLowPolly::Inventory_ItemUsed(const InventoryEventArgs& e) {
  InventoryItemBase& item = *e.Item;
  // A consumable never goes into the hand, so the carried item stays there.
  if (item.itemType == InteractableItemBase::Consumable) return;
  // The old item is put away before the new one is shown. If both are the same item, the reverse
  // order would leave it hidden.
  if (InventoryItemBase* current = mCurrentItem_.get()) SetItemActive(*current, false);
  SetItemActive(item, true);
  mCurrentItem_ = &item;
}

void PlayerControllerLowPolly::Inventory_ItemRemoved(const InventoryEventArgs& e) {
  InventoryItemBase& item = *e.Item;
  // The removed item returns to the world, visible and without a parent. The hand is emptied only
  // if this was the carried item, so removing another one leaves it alone.
  item.gameObject().SetActive(true);
  item.transform().SetParent(nullptr);
  if (mCurrentItem_.get() == &item) mCurrentItem_.reset();
}

void PlayerControllerLowPolly::DropCurrentItem() {
  InventoryItemBase* item = mCurrentItem_.get();
  if (!item) return;
  // TakeDamage refuses every hit from here until DoDropItem runs, 0.25 s later.
  mCanTakeDamage_ = false;
  Fire("tr_drop");
  // Taken before RemoveItem, whose event can clear mCurrentItem_; the object is still needed for
  // the throw.
  GameObject& thrown = item->gameObject();
  if (fc::Inventory* inventory = Inventory.get()) inventory->RemoveItem(*item);
  mCurrentItem_.reset();  // also when no inventory held it
  if (!thrown.GetComponent<Rigidbody>()) {
    Rigidbody* body = thrown.AddComponent<Rigidbody>();
    // An impulse divides by mass: a push of 2 sends a body of mass 1 forward at 2 units a second.
    body->AddForce(transform().forward() * kDropPush, ForceMode::Impulse);
  }
  // Whether or not a body was added: a thrown item that already had one must not leave the
  // character immune for good.
  Invoke("DoDropItem", kDropImmunitySeconds);
}

void PlayerControllerLowPolly::DoDropItem() { mCanTakeDamage_ = true; }

// Unlike DropCurrentItem there is no animation, throw or immunity. The object is noted before the
// removal, which can reset mCurrentItem_.
void PlayerControllerLowPolly::DropAndDestroyCurrentItem() {
  InventoryItemBase* item = mCurrentItem_.get();
  if (!item) return;
  GameObject& carried = item->gameObject();
  if (fc::Inventory* inventory = Inventory.get()) inventory->RemoveItem(*item);
  engine().Destroy(&carried);
  mCurrentItem_.reset();
}

void PlayerControllerLowPolly::InteractWithItem() {
  InteractableItemBase* item = mInteractItem_.get();
  if (!item) return;
  item->OnInteract();
  auto* kept = dynamic_cast<InventoryItemBase*>(item);
  if (!kept) return;  // the item stays the interact item, its message stays open
  if (fc::Inventory* inventory = Inventory.get()) {
    // A full inventory leaves the item where it lies, rather than hiding it with no slot to
    // come back from.
    if (!inventory->AddItem(*kept)) return;
    // OnPickup comes before any use, so an item used at once has already been through its pickup
    // step when it reaches the hand.
    kept->OnPickup();
    if (kept->useAfterPickup) inventory->UseItem(*kept);
  }
  if (InventoryDisplay* hud = Hud.get()) hud->CloseMessagePanel();
  mInteractItem_.reset();
}

bool PlayerControllerLowPolly::CarriesItem(const std::string& itemName) const {
  const InventoryItemBase* item = mCurrentItem_.get();
  return item && item->itemName == itemName;
}

void PlayerControllerLowPolly::Talk() { Fire("tr_talk"); }

bool PlayerControllerLowPolly::Holds(const InteractableItemBase& item) const {
  const auto* kept = dynamic_cast<const InventoryItemBase*>(&item);
  const fc::Inventory* inventory = Inventory.get();
  return kept && inventory && inventory->Holds(*kept);
}

// An item of the inventory (the one in the hand touches the character all the time) is no
// item to pick up.
void PlayerControllerLowPolly::OnTriggerEnter(Collider& other) {
  auto* item = other.gameObject().GetComponent<InteractableItemBase>();
  if (!item || Holds(*item) || !item->CanInteract(other)) return;
  mInteractItem_ = item;
  if (InventoryDisplay* hud = Hud.get()) hud->OpenMessagePanel(*item);
}

void PlayerControllerLowPolly::OnTriggerExit(Collider& other) {
  const auto* item = other.gameObject().GetComponent<InteractableItemBase>();
  // The same filter as on entry: a carried item leaving contact must not close the message of the
  // item the character stands by.
  if (!item || Holds(*item)) return;
  if (InventoryDisplay* hud = Hud.get()) hud->CloseMessagePanel();
  mInteractItem_.reset();
}

}  // namespace fc
