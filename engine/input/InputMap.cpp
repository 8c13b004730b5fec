/*
 * Turns input enums into their text names and back, and answers which keys are bound to what. An
 * enum's value is its index in a name table, so both directions rely on the tables keeping the
 * enum's order. The key lookups scan the map's own vectors at each call, so a rebinding takes
 * effect at once.
 */
#include "engine/input/InputMap.h"

#include <algorithm>

namespace fc {

namespace {
const std::array<std::string, kKeyCount>& KeyNames() {
  static const std::array<std::string, kKeyCount> names = [] {
    std::array<std::string, kKeyCount> n;
    // The fill order must follow Key: letters take 0 to 25, digits 26 to 35, F1 to F12 36 to 47,
    // and Space starts at 48.
    size_t i = 0;
    for (char c = 'A'; c <= 'Z'; c++) n[i++] = std::string(1, c);
    for (char c = '0'; c <= '9'; c++) n[i++] = std::string(1, c);
    for (int f = 1; f <= 12; f++) n[i++] = "F" + std::to_string(f);
    for (const char* k : {"Space", "Return", "Escape", "Tab", "Backspace", "Delete", "LeftShift", "RightShift",
                          "LeftControl", "RightControl", "LeftAlt", "RightAlt", "Up", "Down", "Left", "Right"})
      n[i++] = k;
    return n;
  }();
  return names;
}
constexpr std::array<const char*, kActionCount> kActionNames = {"Jump", "Run"};
constexpr std::array<const char*, kAxisCount> kAxisNames = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};

template <class E, class Names>
std::optional<E> FromName(const Names& names, std::string_view name) {
  // The match is exact and case-sensitive: "Run" gives index 1, Action::Run, while "run" gives
  // nullopt.
  for (size_t i = 0; i < names.size(); i++)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}
}  // namespace

// The pointer stays valid because the table is static; Key::Count itself would index past its end.
const char* KeyName(Key key) { return KeyNames()[static_cast<size_t>(key)].c_str(); }
std::optional<Key> KeyFromName(std::string_view name) { return FromName<Key>(KeyNames(), name); }
const char* ActionName(Action action) { return kActionNames[static_cast<size_t>(action)]; }
std::optional<Action> ActionFromName(std::string_view name) { return FromName<Action>(kActionNames, name); }
const char* AxisName(Axis axis) { return kAxisNames[static_cast<size_t>(axis)]; }
std::optional<Axis> AxisFromName(std::string_view name) { return FromName<Axis>(kAxisNames, name); }

InputMap InputMap::Defaults() {
  InputMap map;
  map.actionKeys[static_cast<size_t>(Action::Jump)] = {Key::Space};
  map.actionKeys[static_cast<size_t>(Action::Run)] = {Key::LeftShift};
  map.axisKeys[static_cast<size_t>(Axis::Horizontal)] = {{Key::A, Key::D}, {Key::Left, Key::Right}};
  map.axisKeys[static_cast<size_t>(Axis::Vertical)] = {{Key::S, Key::W}, {Key::Down, Key::Up}};
  map.gamepadAxis = {0, 1, kNoGamepadAxis, kNoGamepadAxis};  // the left stick's x and y
  return map;
}

std::optional<Action> InputMap::actionOf(Key key) const {
  // A key bound to two actions yields only the one declared first, so Jump wins over Run.
  for (size_t a = 0; a < kActionCount; a++)
    if (std::find(actionKeys[a].begin(), actionKeys[a].end(), key) != actionKeys[a].end()) return static_cast<Action>(a);
  return std::nullopt;
}

bool InputMap::steers(Key key) const {
  for (const auto& pairs : axisKeys)
    for (const KeyPair& p : pairs)
      if (p.negative == key || p.positive == key) return true;
  return false;
}

}  // namespace fc
