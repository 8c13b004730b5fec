/*
 * Ends a delivery by hiding the bag and the marker that carries this component.
 */
#include "game/economy/ShoppingBagDisabler.h"

#include "engine/audio/AudioSource.h"

namespace fc {

void ShoppingBagDisabler::Bind(ClassBuilder<ShoppingBagDisabler>& c) {
  c.field("shoppingBag", &ShoppingBagDisabler::shoppingBag);
  c.op("DisableShoppingBag", &ShoppingBagDisabler::DisableShoppingBag);
}

void ShoppingBagDisabler::DisableShoppingBag() {
  if (AudioSource* sound = GetComponent<AudioSource>()) sound->Play();
  if (shoppingBag) shoppingBag->SetActive(false);
  // The marker stays hidden until another component shows it again, as ShopManager does after a
  // purchase.
  gameObject().SetActive(false);
}

}  // namespace fc
