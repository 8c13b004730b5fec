// The root of a group of controls. Controls of a canvas with a higher sortOrder lie on top.
//
// Its controls are laid out for referenceResolution and scaled to the screen: sizes and offsets
// are reference pixels times scaleFactor, anchors stay fractions of the screen, so a corner stays
// a corner and a centred panel stays centred. On a screen held the other way round (upright, for
// a landscape reference) the reference turns with it, 720 x 1280, so that the controls keep their
// size whichever way a phone is held. screenMatchMode says which side the scale follows:
//   "Expand"             the smaller of width / reference width and height / reference height:
//                        a layout that fits the reference fits every screen (the default)
//   "Shrink"             the larger of the two
//   "MatchWidthOrHeight" width (0) to height (1) by matchWidthOrHeight, blended in log space
//   "ConstantPixelSize"  1: reference pixels are screen pixels
//
// Depends on engine/core.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace fc {

class Canvas : public Component {
  FC_COMPONENT(Canvas, Component)
 public:
  int sortOrder = 0;
  Vec3 referenceResolution{1280, 720, 0};
  std::string screenMatchMode = "Expand";
  float matchWidthOrHeight = 0;

  // Screen pixels per reference pixel on a screen of that size.
  float ScaleFactor(Vec2 screen) const;
  // The reference resolution turned, if need be, to the screen's orientation.
  static Vec2 ReferenceFor(Vec2 screen, Vec2 reference);
  // The scale of a canvas left as it comes ("Expand" on 1280 x 720), for what is drawn beside
  // the controls.
  static float DefaultScaleFactor(Vec2 screen);

 private:
  std::string checkMode() const;
  std::string checkReference() const;
};

}  // namespace fc
