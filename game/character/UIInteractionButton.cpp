/*
 * Routes one click first to the vehicle service and then to the object under the look-at ray,
 * picking the action by its tag. Awake finds the shared panels and managers once, and Start hides
 * two of the panels. Most actions are handed to a component on the object or elsewhere in the
 * scene. Eating is done here by writing the store, where the hunger meter and the snack display
 * pick up the change by polling.
 */
#include "game/character/UIInteractionButton.h"

#include "engine/ui/DesktopControls.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Widgets.h"
#include "game/character/DoorScript.h"
#include "game/character/EatableItems.h"
#include "game/player/ItemInteractions.h"
#include "game/economy/AtmManager.h"
#include "game/economy/BuyableItem.h"
#include "game/economy/CarMechanicDisabler.h"
#include "game/economy/MoneyFormat.h"
#include "game/economy/SalableData.h"
#include "game/economy/ShoppingBagDisabler.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/ShowFor.h"
#include "game/missions/ButtonClicks.h"
#include "game/missions/CutSceneEnter.h"
#include "game/missions/SleepCutscene.h"
#include "game/services/VehicleEnterExit.h"

namespace fc {

void UIInteractionButton::Bind(ClassBuilder<UIInteractionButton>& c) {
  c.readOnly("interactionReference", &UIInteractionButton::interactionReference)
      .readOnly("buyPanel", &UIInteractionButton::buyPanel)
      .readOnly("sellPanel", &UIInteractionButton::sellPanel)
      .readOnly("youCantCarryMore", &UIInteractionButton::youCantCarryMore)
      .readOnly("atmManager", &UIInteractionButton::atmManager)
      .readOnly("biteSound", &UIInteractionButton::biteSound)
      .op("GetBuyPanel", &UIInteractionButton::GetBuyPanel);
}

void UIInteractionButton::Awake() {
  Engine& e = engine();
  // A lookup may find nothing in a given scene, so the code below tests these references before
  // using what they point to.
  interactionReference = e.FindObjectOfType<ItemInteractions>();
  buyPanel = e.FindWithTag("BuyPanel");
  sellPanel = e.FindWithTag("SellPanel");
  youCantCarryMore = e.FindWithTag("YouCantCarryMore");
  atmManager = e.FindObjectOfType<AtmManager>();
  if (GameObject* bite = e.FindWithTag("BiteSound")) biteSound = bite->GetComponent<AudioSource>();
}

void UIInteractionButton::Start() {
  // Hidden in Start, once Awake has stored the references through which the panels are shown
  // again.
  if (GameObject* o = youCantCarryMore.get()) o->SetActive(false);
  if (GameObject* o = sellPanel.get()) o->SetActive(false);
}

void UIInteractionButton::OnPointerClick(const PointerEvent&) {
  VehicleEnterExit& vehicles = VehicleEnterExit::Of(engine());
  // Doesn't end the click: a thing being looked at is still used after the vehicle service has had
  // its turn.
  if (vehicles.player()) vehicles.Interact();
  const ItemInteractions* looking = interactionReference.get();
  if (!looking || !looking->canSeePickup) return;
  if (!looking->hit) return;
  // The ray may report a hit whose object is null, so this is tested apart from the hit itself.
  if (GameObject* thing = looking->hitObject()) UseThing(*thing);
}

void UIInteractionButton::UseThing(GameObject& thing) {
  SettingsStore& store = Store(*this);
  const std::string& tag = thing.tag();
  // The tag alone is not enough: without the matching component the click does nothing. The same
  // holds for the other tags that look for a component.
  if (tag == "Door" || tag == "Hood")
    if (auto* door = thing.GetComponent<DoorScript>()) door->OpenClose();
  if (tag == "ShopFood") {
    if (auto* food = thing.GetComponent<BuyableItem>()) {
      // Tests the saved count, which HomeSnacksManager keeps in step with what is shown at home.
      // With 1 saved the price panel opens; with 2 the refusal shows.
      if (Read(store, SaveKeys::SnackSaved(food->itemType)) > 1) {
        StartCoroutine(CantCarryMore());
      } else {
        BuyPanelFor(thing);
      }
    }
  }
  if (tag == "EatableFood") Eat(thing);
  if (tag == "Bed")
    if (auto* sleep = engine().FindObjectOfType<SleepCutscene>()) sleep->TriggerCutsene();
  if (tag == "ClubTrigger")
    if (auto* club = thing.GetComponent<CutSceneEnter>()) club->BuyTicketPanel();
  if (tag == "Atm")
    if (AtmManager* atm = atmManager.get()) atm->GetWithrawMoneyPanel();
  if (tag == "SalableItem") {
    // The value 1 stands for a load already carried, so nothing more is picked up.
    if (Read(store, SaveKeys::HowManySalablePicked) == 1) {
      StartCoroutine(CantCarryMore());
    } else if (const Transform* parent = thing.transform().parent()) {
      // The goods' data sits on the parent of the object that was hit; with no parent, or no data
      // on it, nothing is picked up.
      if (auto* goods = parent->gameObject().GetComponent<SalableData>()) {
        goods->isPicked = true;
        // The goods are marked and their name stashed before the panel opens, so the panel appears
        // with both already set.
        goods->SetItemNameToStash();
        if (GameObject* panel = sellPanel.get()) panel->SetActive(true);
      }
    }
  }
  if (tag == "FoodObjective")
    if (auto* bag = thing.GetComponent<ShoppingBagDisabler>()) bag->DisableShoppingBag();
  if (tag == "CarMechanicObjective")
    if (auto* buyer = thing.GetComponent<CarMechanicDisabler>()) buyer->SellCurrentItem();
  // The city's doors home and into the shop ask as the city screen's buttons do.
  if (tag == "HomeDoor" || tag == "ShopDoor")
    if (auto* city = engine().FindObjectOfType<ButtonClicks>()) tag == "HomeDoor" ? city->HomeButton() : city->ShopButton();
}

// Changes only the store and plays the bite. A snack without EatableItems is left alone, with no
// sound and no change to any count.
void UIInteractionButton::Eat(GameObject& snack) {
  const auto* food = snack.GetComponent<EatableItems>();
  if (!food) return;
  if (AudioSource* bite = biteSound.get()) bite->Play();
  SettingsStore& store = Store(*this);
  // Not capped here: the hunger meter caps it on its next frame.
  Write(store, SaveKeys::Hunger, Read(store, SaveKeys::Hunger) + static_cast<float>(food->restoreAmount));
  // Most of the work is skipped for a snack that leaves sanity alone: 0 means no read or write of
  // that key.
  if (food->restoreSanity != 0)
    Write(store, SaveKeys::Sanity, Read(store, SaveKeys::Sanity) + static_cast<float>(food->restoreSanity));
  const IntKey count = SaveKeys::SnackCount(food->itemType);
  // This is what makes the snack disappear: going from 2 to 1, HomeSnacksManager hides the second
  // object of that type on its next update and saves 1.
  Write(store, count, Read(store, count) - 1);
}

void UIInteractionButton::GetBuyPanel() {
  const ItemInteractions* looking = interactionReference.get();
  // Skips the tag and the carry limit that UseThing tests; BuyPanelFor still turns away a thing
  // that has no BuyableItem.
  if (GameObject* thing = looking ? looking->hitObject() : nullptr) BuyPanelFor(*thing);
}

void UIInteractionButton::BuyPanelFor(GameObject& food) {
  GameObject* panel = buyPanel.get();
  const auto* item = food.GetComponent<BuyableItem>();
  // Both are needed before anything changes, so a thing without a price can't open the panel with
  // an earlier item's text.
  if (!panel || !item) return;
  // The text is set before the panel is activated, so it appears with the new price.
  if (Text* label = panel->GetComponentInChildren<Text>(true)) label->text = "Price of this item: " + PlainDecimal(item->price);
  panel->SetActive(true);
}

// Hands back the task of ShowFor, so callers pass it to StartCoroutine to run the timed notice.
Task UIInteractionButton::CantCarryMore() { return ShowFor(youCantCarryMore, kRefusalSeconds); }

}  // namespace fc
