// The root of a group of controls. Controls of a canvas with a higher sortOrder lie on top.
//
// Its controls are laid out for referenceResolution and scaled to the screen: sizes and offsets
// are reference pixels times scaleFactor, anchors stay fractions of the screen, so a corner stays
// a corner and a centred panel stays centred. screenMatchMode says which side the scale follows:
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

 private:
  std::string checkMode() const;
  std::string checkReference() const;
};

}  // namespace fc
