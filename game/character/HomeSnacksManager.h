// The snacks at home: up to two shown per snack type (1 to 7), following the type's count in the
// store; the count shown last is saved, and restored when the manager is created.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/flow/SaveKeys.h"

namespace fc {

class HomeSnacksManager : public Component {
  FC_COMPONENT(HomeSnacksManager, Component)
 public:
  static constexpr int kSnackTypes = 7;
  // The snacks of each type; the first two of each list are used.
  std::vector<Ref<GameObject>> snackType1, snackType2, snackType3, snackType4, snackType5, snackType6, snackType7;

  void Awake() override;
  void Update() override;

 private:
  const std::vector<Ref<GameObject>>& snacksOf(int type) const;
  std::array<IntKey, kSnackTypes + 1> countKeys_, savedKeys_;  // by type; [0] unused
};

}  // namespace fc
