/*
 * Mirrors each snack type's working count in the store onto scene objects and copies it to a
 * second, saved key. Awake builds both keys for each type and sets the working count from the
 * saved one. Update then polls every frame, so code that changes a count only has to write the
 * store.
 */
#include "game/character/HomeSnacksManager.h"

#include "game/flow/SaveKeys.h"

namespace fc {

void HomeSnacksManager::Bind(ClassBuilder<HomeSnacksManager>& c) {
  c.field("snackType1", &HomeSnacksManager::snackType1);
  c.field("snackType2", &HomeSnacksManager::snackType2);
  c.field("snackType3", &HomeSnacksManager::snackType3);
  c.field("snackType4", &HomeSnacksManager::snackType4);
  c.field("snackType5", &HomeSnacksManager::snackType5);
  c.field("snackType6", &HomeSnacksManager::snackType6);
  c.field("snackType7", &HomeSnacksManager::snackType7);
}

const std::vector<Ref<GameObject>>& HomeSnacksManager::snacksOf(int type) const {
  const std::vector<Ref<GameObject>>* lists[kSnackTypes] = {&snackType1, &snackType2, &snackType3, &snackType4,
                                                            &snackType5, &snackType6, &snackType7};
  // Types count from 1 and the array from 0, so type 3 reads lists[2]. There is no range check:
  // callers must pass 1 to 7.
  return *lists[type - 1];
}

void HomeSnacksManager::Awake() {
  SettingsStore& store = Store(*this);
  for (int type = 1; type <= kSnackTypes; type++) {
    countKeys_[type] = SaveKeys::SnackCount(type);
    savedKeys_[type] = SaveKeys::SnackSaved(type);
    Write(store, countKeys_[type], Read(store, savedKeys_[type]));
  }
}

void HomeSnacksManager::Update() {
  SettingsStore& store = Store(*this);
  for (int type = 1; type <= kSnackTypes; type++) {
    const IntKey& count = countKeys_[type];
    const IntKey& saved = savedKeys_[type];
    // Without this, a missing count could be read as a default and overwrite the saved one.
    if (!store.HasKey(count)) continue;
    const std::vector<Ref<GameObject>>& snacks = snacksOf(type);
    // A snack missing from the list is left out; the count is still saved.
    auto show = [&](size_t index, bool shown) {
      if (index < snacks.size() && snacks[index]) snacks[index]->SetActive(shown);
    };
    // Each comparison reads the count afresh.
    if (Read(store, count) == 0) {
      show(0, false);
      show(1, false);
      Write(store, saved, 0);
    } else if (Read(store, count) == 1) {
      show(0, true);
      show(1, false);
      Write(store, saved, 1);
    } else if (Read(store, count) == 2) {
      // Counts other than 0, 1 and 2 match no branch and leave the objects and the saved count as
      // they are.
      show(0, true);
      show(1, true);
      Write(store, saved, 2);
    }
  }
}

}  // namespace fc
