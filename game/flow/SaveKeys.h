// Every key the game keeps in the settings store, in one place, each with the one kind of value
// it holds. Behaviours name keys only through this file.
//
//   SettingsStore& store = Store(*this);
//   if (!store.HasKey(SaveKeys::Money)) store.SetFloat(SaveKeys::Money, 50);
//   Write(store, SaveKeys::Money, Read(store, SaveKeys::Money) - price);   // kind checked
//   store.SetInt(SaveKeys::CarOwned(carIndex), 1);
//
// A key converts to the text the store takes, so the store's own calls accept it as it is;
// Read and Write also check its kind when the program is compiled.
//
// Absent keys read 0, 0.0 or "" (the store's absent values); no key is read with another default.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/store/SettingsStore.h"

namespace fc {

class Component;

// A key and the kind of its value: int32_t, float or std::string.
template <class T>
struct SaveKey {
  static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, std::string>);
  using Kind = T;
  std::string name;

  operator const std::string&() const { return name; }
  operator std::string_view() const { return name; }
  bool operator==(const SaveKey&) const = default;
};
using IntKey = SaveKey<int32_t>;
using FloatKey = SaveKey<float>;
using TextKey = SaveKey<std::string>;

namespace SaveKeys {

// ---- fixed keys
inline const FloatKey Money{"Money"};              // cash balance; 50 on a first run
inline const FloatKey Hunger{"Hunger"};            // hunger meter, 0..100
inline const FloatKey Sanity{"Sanity"};            // sanity meter, 0..100
inline const FloatKey MusicVolume{"MusicVolume"};  // 0..1; present once the first-run set-up has run
inline const IntKey Graphics{"Graphics"};          // quality level index
inline const FloatKey LookSensitivity{"LookSensitivity"};  // look speed in doublings, -2..2; 0 = normal
inline const IntKey GoalStep{"GoalStep"};          // first-run goals done (0 to 4; 4: all done or skipped)
inline const IntKey CarToWork{"CarToWork"};        // index of the car last driven into the commute zone
inline const IntKey ChosenCar{"ChosenCar"};        // dealer list position of the car the player left with
inline const IntKey HowManySalablePicked{"HowManySalablePicked"};  // 1 while a sellable item is carried
inline const TextKey CurrentItemName{"CurrentItemName"};           // object name of the item picked up last

// ---- key families built at run time (numbers are non-negative: decimal text, no leading
// zeros, no sign)

// Car ownership: "Car" + the car's index ("Car0", "Car2"); 1 = owned. Its own family, so a
// car never shares a stored integer with a snack count.
IntKey CarOwned(int carIndex);
// Live number of snacks of a type at home: the type number as decimal text, "1" to "7".
IntKey SnackCount(int itemType);
// The last count the home showed (0 to 2): "HowMany" + the type number, "HowMany1" to "HowMany7".
IntKey SnackSaved(int itemType);
// A sellable item, by the name of its scene object: 1 = picked up, 0 or absent = at its place.
IntKey SellableItem(std::string_view objectName);

// The decimal text of a number: "0", "3", "12".
std::string Decimal(int number);

}  // namespace SaveKeys

// The store of the engine this component runs in.
SettingsStore& Store(const Component& component);

// Kind-checked access: Read(store, SaveKeys::Money) is a float; an int key takes whole numbers
// only, so Write(store, SaveKeys::Graphics, 0.5f) does not compile.
inline int32_t Read(const SettingsStore& store, const IntKey& key) { return store.GetInt(key.name); }
inline float Read(const SettingsStore& store, const FloatKey& key) { return store.GetFloat(key.name); }
inline std::string Read(const SettingsStore& store, const TextKey& key) { return store.GetString(key.name); }
template <class V>
  requires(std::is_integral_v<V> && !std::is_same_v<V, bool>)
void Write(SettingsStore& store, const IntKey& key, V value) {
  store.SetInt(key.name, static_cast<int32_t>(value));
}
template <class V>
  requires std::is_arithmetic_v<V>
void Write(SettingsStore& store, const FloatKey& key, V value) {
  store.SetFloat(key.name, static_cast<float>(value));
}
inline void Write(SettingsStore& store, const TextKey& key, std::string_view value) { store.SetString(key.name, value); }

}  // namespace fc
