// User-interface controls, one header each. A control's place on screen comes from its
// RectTransform: a rectangle in pixels from the bottom-left corner of the screen (anchors in
// 0..1 of the parent rectangle). PointerRouter delivers the real pointers to the controls.
//
// Depends on engine/ui (the widgets it gathers).
#pragma once
#include "engine/ui/Bindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
