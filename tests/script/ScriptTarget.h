// A test component with a field of each kind a set line can write, a read-only one, and
// operations that take a point and a whole number.
#pragma once
#include <vector>

#include "engine/core/Engine.h"

namespace fc {

class IoScriptTarget : public Component {
  FC_COMPONENT(IoScriptTarget, Component)
 public:
  float speed = 1;
  int laps = 0;
  bool on = false;
  Vec3 at;
  std::string label;
  Ref<GameObject> target;
  TemplateRef spot;
  int count = 0;  // read-only
  std::vector<Vec3> aimedAt;
  void Aim(Vec3 point) { aimedAt.push_back(point); }
  void Lap(int n) { laps += n; }
};

}  // namespace fc
