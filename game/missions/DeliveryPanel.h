// The taxi job's delivery panel ("BackToHotelPanel" with its background, message and button),
// shared by the pickup spots that show it and the hotel that hides it. It shows and hides by its
// six display pieces: the images of the panel, the background and the button, the button itself,
// the button's label (the first text on it or below it) and the message's text.
//
// Depends on engine/core, engine/ui.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace fc::deliverypanel {

void SetShown(const Ref<GameObject>& panel, const Ref<GameObject>& background, const Ref<GameObject>& message,
              const Ref<GameObject>& button, bool shown);

}  // namespace fc::deliverypanel
