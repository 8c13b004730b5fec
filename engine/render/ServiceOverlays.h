// What the outside services put on screen, over the game's own controls:
//   - the loading screen of LoadingScreen while a load is under way (style "Basic": a dark
//     background, the scene's name and a progress bar);
//   - the advert of Advertising while an interstitial or a rewarded advert shows: a panel
//     "Advert" with "Watch to the end" and "Skip" (Advertising::Complete / Skip) for a rewarded
//     advert, and "Close" for an interstitial;
//   - the banner strip at the bottom of the screen while a banner shows.
// The loading screen and a showing advert take every new pointer (nothing beneath them is
// pressed); the banner takes none.
#pragma once
#include "engine/core/Engine.h"
#include "engine/render/Painter.h"

namespace fc {

class ServiceOverlays {
 public:
  enum class Action { None, WatchToEnd, Skip, Close };

  // An overlay that takes the pointers is showing.
  static bool Modal(Engine& engine);
  // The overlay button under a point of a screen of that size, if any.
  static Action ButtonAt(Engine& engine, Vec2 screenSize, Vec2 point);
  // Runs a button's action on the advertising service. False when it no longer applies.
  static bool Run(Engine& engine, Action action);

  // The pointer went down on a point: remembers the button under it, and says whether the
  // overlays took the pointer.
  bool PointerDown(Engine& engine, Vec2 screenSize, Vec2 point);
  // The pointer went up: runs the button it went down on, if it is still under it.
  void PointerUp(Engine& engine, Vec2 screenSize, Vec2 point);

  void Draw(Engine& engine, Painter& painter, Font& font, Vec2 screenSize) const;

  struct Layout {
    Rect2 panel, watch, skip, close, banner;
  };
  static Layout LayoutFor(Vec2 screenSize);

 private:
  Action pressed_ = Action::None;
};

}  // namespace fc
