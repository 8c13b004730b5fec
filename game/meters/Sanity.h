// The sanity meter: "Sanity" in the store drains by decreaseRate every 3 s while above 0, is
// capped at 100 every frame, and shows as a bar, a percentage and a face.
//
// Faces by band (upper bound included): above 90 veryHappy, above 70 happy, above 40 normal,
// above 0 sad; at or below 0 dead, shown only at start-up and at the start of a tick.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace fc {

class Sanity : public Component {
  FC_COMPONENT(Sanity, Component)
 public:
  static constexpr float kTickSeconds = 3;
  float decreaseRate = 0.2f;
  Ref<Text> sanityText;
  Ref<Image> sanityBar;
  Ref<Image> sanityImage;
  std::string veryHappy, happy, normal, sad, dead;  // the five face pictures, full to empty

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void GetInsane();  // the drain tick, called by name every 3 s
  // Shows the face of the first band that the stored value falls in; none matched: unchanged.
  void ChooseFace(bool includingDead);
  void ShowFace(const std::string& picture);
};

}  // namespace fc
