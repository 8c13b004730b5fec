/*
 * Keeps the balance present, non-negative and on screen; since the store holds the amount,
 * payments made by other components show up at the next Update.
 */
#include "game/economy/Money.h"

#include "game/economy/MoneyFormat.h"
#include "game/flow/SaveKeys.h"

namespace fc {

void Money::Bind(ClassBuilder<Money>& c) {
  c.field("moneyText", &Money::moneyText);
  c.readOnly("money", &Money::money);
}

void Money::Awake() {
  SettingsStore& store = Store(*this);
  // Tests for the key and not for a zero, so a player who has spent everything is not given the
  // first balance again.
  if (!store.HasKey(SaveKeys::Money)) {
    Write(store, SaveKeys::Money, kFirstBalance);
  } else {
    money = Read(store, SaveKeys::Money);
  }
}

void Money::Update() {
  SettingsStore& store = Store(*this);
  if (Read(store, SaveKeys::Money) < 0) Write(store, SaveKeys::Money, 0.0f);
  if (moneyText) moneyText->text = FormatN0(Read(store, SaveKeys::Money));
}

}  // namespace fc
