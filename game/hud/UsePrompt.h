// The use prompt says what the use button would do: "Tap USE: cash machine" while the player
// looks at the cash machine, "Tap USE: sleep" at a bed, "Tap USE: get in" beside a car that
// the player could get into, and so on for every interaction tag. Look-at detection
// (ItemInteractions) shows and hides `prompt` as the player looks at things; this names the
// thing, and shows the prompt beside a car while nothing else is looked at.
//
// Depends on engine/core, engine/ui, game/player (ItemInteractions), game/services
// (VehicleEnterExit).
#pragma once
#include <string_view>

#include "engine/core/Component.h"

namespace fc {

class UsePrompt : public Component {
  FC_COMPONENT(UsePrompt, Component)
 public:
  Ref<GameObject> prompt;  // carries the Text

  // What the use button does to a thing with that interaction tag ("" for another tag).
  static std::string_view ActionFor(std::string_view tag);

  void LateUpdate() override;

 private:
  bool shownForCar_ = false;
};

}  // namespace fc
