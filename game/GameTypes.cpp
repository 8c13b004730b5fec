/*
 * Introduces the game's own classes to the engine in a single call, RegisterGameTypes. It first
 * registers the component classes, then tells PointerRouter which of them are on-screen controls,
 * then ties keys and the escape action to controls in DesktopControls, and last adds the
 * advertising verbs. A new component needs its header here and a place in one of the lists; one
 * that is pressed on screen also needs a PointerRouter line. Only game classes are listed: engine
 * components that scenes use, such as Camera or Canvas, are not among them.
 */
#include "game/GameTypes.h"

#include "engine/ui/DesktopControls.h"
#include "engine/ui/PointerRouter.h"
#include "game/character/Axe.h"
#include "game/character/Crate.h"
#include "game/character/DamageSource.h"
#include "game/character/DoorScript.h"
#include "game/character/EatableItems.h"
#include "game/character/FirstAid.h"
#include "game/character/FoodRation.h"
#include "game/character/FruitTree.h"
#include "game/character/Gem.h"
#include "game/character/HomeSnacksManager.h"
#include "game/character/Key.h"
#include "game/character/LowMeterWarning.h"
#include "game/character/SurvivalDeathPanel.h"
#include "game/character/UIInteractionButton.h"
#include "game/economy/AtmManager.h"
#include "game/economy/BuyableItem.h"
#include "game/economy/CarData.h"
#include "game/economy/CarExtensionManager.h"
#include "game/economy/CarLoader.h"
#include "game/economy/CarMechanicDisabler.h"
#include "game/economy/CarSelection.h"
#include "game/economy/ChosenCarLoader.h"
#include "game/economy/Money.h"
#include "game/economy/NewCarData.h"
#include "game/economy/SalableData.h"
#include "game/economy/SalableManager.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ShoppingBagDisabler.h"
#include "game/flow/ChoseScene.h"
#include "game/flow/ComingSoonScript.h"
#include "game/flow/DeadManager.h"
#include "game/flow/GameAds.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSetup.h"
#include "game/flow/GoalChain.h"
#include "game/flow/LogoScene.h"
#include "game/flow/OptionsManager.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/SetTargetFrameRate.h"
#include "game/flow/SkipWithoutClick.h"
#include "game/flow/TriggerAd.h"
#include "game/hud/MapMarker.h"
#include "game/hud/UsePrompt.h"
#include "game/inventory/InteractableItemBase.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryDisplay.h"
#include "game/inventory/InventoryItemBase.h"
#include "game/inventory/ItemDragHandler.h"
#include "game/inventory/ItemDropHandler.h"
#include "game/meters/HealthBar.h"
#include "game/meters/Hunger.h"
#include "game/meters/Sanity.h"
#include "game/missions/ButtonClicks.h"
#include "game/missions/CutSceneEnter.h"
#include "game/missions/CutsceneManager.h"
#include "game/missions/CutsceneScreen.h"
#include "game/missions/DayNightCycle.h"
#include "game/missions/GoToWork.h"
#include "game/missions/HotelPark.h"
#include "game/missions/NightLight.h"
#include "game/missions/ParkCar.h"
#include "game/missions/ParkHereChecker.h"
#include "game/missions/PedestrianFigure.h"
#include "game/missions/PeopleMove.h"
#include "game/missions/SceneAmbience.h"
#include "game/missions/SleepCutscene.h"
#include "game/missions/SpawnPassenger.h"
#include "game/missions/SpawnpointGizmoz.h"
#include "game/missions/WorkSceneOpeningCutscene.h"
#include "game/player/CameraLook.h"
#include "game/player/CharacterControl.h"
#include "game/player/Climbing.h"
#include "game/player/CrouchButton.h"
#include "game/player/InputManager.h"
#include "game/player/ItemInteractions.h"
#include "game/player/JumpButton.h"
#include "game/player/MovementAudioManager.h"
#include "game/player/MovingPlatform.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerControllerLowPolly.h"
#include "game/player/PlayerFollow.h"
#include "game/player/PlayerState.h"
#include "game/player/Sliding.h"
#include "game/player/SprintButton.h"
#include "game/services/Advertising.h"
#include "game/services/CarController.h"
#include "game/services/CarSound.h"
#include "game/services/CarWheel.h"
#include "game/services/DrivingButton.h"
#include "game/services/RouteNavigator.h"
#include "game/services/VehicleCamera.h"
#include "game/services/VehicleEnterExit.h"

namespace fc {

void RegisterGameTypes() {
  // The lists follow the header folders only loosely: this one joins the character and meter
  // classes with ItemInteractions and PlayerControllerLowPolly from the player folder. Search all
  // the lists before adding a class, so that it is not entered twice. The key a character picks up
  // is KeyItem, since Key is the keyboard type used in the bindings below.
  RegisterComponents<Axe, Crate, DamageSource, DoorScript, EatableItems, FirstAid, FoodRation, FruitTree, Gem, HealthBar,
                     HomeSnacksManager, Hunger, ItemInteractions, KeyItem, LowMeterWarning, PlayerControllerLowPolly, Sanity,
                     SurvivalDeathPanel, UIInteractionButton>();
  RegisterComponents<AtmManager, BuyableItem, CarData, CarExtensionManager, CarLoader, CarMechanicDisabler,
                     CarSelection, ChosenCarLoader, Money, NewCarData, SalableData, SalableManager, ShopManager,
                     ShoppingBagDisabler>();
  // The flow classes, with ButtonClicks from the missions folder; the other mission classes are in
  // the next list.
  RegisterComponents<ButtonClicks, ChoseScene, ComingSoonScript, DeadManager, GameAds, GameManager, GameSetup,
                     GoalChain, LogoScene, OptionsManager, PauseMenu, SetTargetFrameRate, SkipWithoutClick, TriggerAd>();
  RegisterComponents<CutSceneEnter, CutsceneManager, CutsceneScreen, DayNightCycle, GoToWork, HotelPark, NightLight,
                     ParkCar, ParkHereChecker, PedestrianFigure, PeopleMove, SceneAmbience, SleepCutscene, SpawnPassenger,
                     SpawnpointGizmoz, WorkSceneOpeningCutscene>();
  // The player folder without ItemInteractions and PlayerControllerLowPolly, which are in the
  // first list.
  RegisterComponents<CameraLook, CharacterControl, Climbing, CrouchButton, InputManager, JumpButton,
                     MovementAudioManager, MovingPlatform, PlayerController, PlayerFollow, PlayerState, Sliding,
                     SprintButton>();
  // Vehicle and inventory classes together. VehiclePlayer has no header of its own name among the
  // includes, so it comes in through one of the others; removing an include that looks unneeded
  // can break this line.
  RegisterComponents<CarController, CarSound, CarWheel, DrivingButton, InteractableItemBase, Inventory,
                     InventoryDisplay, InventoryItemBase, ItemDragHandler, ItemDropHandler, RouteNavigator,
                     VehicleCamera, VehicleEnterExit, VehiclePlayer>();
  RegisterComponents<MapMarker, UsePrompt>();

  // Each class given to PointerRouter is also in a component list above; the two registrations are
  // separate, and neither stands in for the other.
  PointerRouter::AddPressable<UIInteractionButton>();
  // A toggle is given with one of its class's members as well as its type, where a pressable needs
  // the type alone. The member is a template argument, so renaming it without changing this line
  // fails to compile.
  PointerRouter::AddToggle<CrouchButton, &CrouchButton::IsOn>();
  PointerRouter::AddPressable<JumpButton>();
  PointerRouter::AddToggle<SprintButton, &SprintButton::IsOn>();
  PointerRouter::AddToggle<DrivingButton, &DrivingButton::held>();
  PointerRouter::AddPressable<ItemDragHandler>();

  // Keys that press the on-screen controls, in a desktop window or an input script.
  DesktopControls::Bind(Key::E, "UseButton", DesktopControls::Press::Tap);  // also gets into and out of cars
  // The control is named by a string, which the compiler cannot check, so renaming a control means
  // changing its binding by hand. SprintButton and DrivingButton get no key here.
  DesktopControls::Bind(Key::C, "CrouchButton", DesktopControls::Press::Tap);
  DesktopControls::Bind(Key::Space, "JumpButton", DesktopControls::Press::Tap);
  // Escape is given a function to run, not the name of a control to press, so it does not depend
  // on an on-screen button's name.
  DesktopControls::SetEscape(&PauseMenu::Toggle);

  // Advertising is added by a call of its own, as no class of that name is in the component lists.
  AddAdvertisingVerbs();
}

}  // namespace fc
