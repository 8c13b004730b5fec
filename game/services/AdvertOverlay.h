// What the advertising service puts on screen, over the game's own controls:
//   - while an interstitial or a rewarded advert shows, a panel "Advert"; for a rewarded advert
//     the seconds left until the reward ("Reward in 17 s") and "Skip" (Advertising::Skip: no
//     reward), for an interstitial "Close"; it takes every new pointer (nothing beneath it is
//     pressed);
//   - the banner strip at the bottom of the screen while a banner shows; it takes no pointer.
//
// Depends on engine/core, engine/render, game/services (Advertising).
#pragma once
#include "engine/core/Engine.h"
#include "engine/render/Overlay.h"
#include "engine/render/Painter.h"

namespace fc {

class AdvertOverlay : public Overlay {
 public:
  explicit AdvertOverlay(Engine& engine) : engine_(engine) {}

  enum class Action { None, Skip, Close };
  // The button under a point of a screen of that size, if any.
  Action ButtonAt(Vec2 screenSize, Vec2 point) const;
  // Runs a button's action on the advertising service. False when it no longer applies.
  bool Run(Action action);

  // An advert that takes the pointers is showing.
  bool modal() const override;
  // Remembers the button under the point, and says whether the overlay took the pointer.
  bool PointerDown(Vec2 screenSize, Vec2 point) override;
  // Runs the button the pointer went down on, if it is still under it.
  void PointerUp(Vec2 screenSize, Vec2 point) override;
  void Draw(Painter& painter, Font& font, Vec2 screenSize) const override;

  struct Layout {
    Rect2 panel, countdown, skip, close, banner;
  };
  static Layout LayoutFor(Vec2 screenSize);

 private:
  Engine& engine_;
  Action pressed_ = Action::None;
};

}  // namespace fc
