// Each component class declares its fields and operations once, in a static Bind(). The scene
// loader sets fields by name, the report and the inspector read them, on-screen controls and
// delayed calls find operations by name: all through the ClassInfo built from that declaration.
// Depends on engine/core and nlohmann json.
#pragma once
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace fc {

using Json = nlohmann::ordered_json;
class Component;
class GameObject;
struct Template;
using TemplateRef = std::shared_ptr<const Template>;

// JSON as text. Texts may hold any bytes (a store key, a value an input script set): a byte that
// is not UTF-8 comes out as U+FFFD rather than stopping the dump. `indent` as Json::dump's.
std::string JsonText(const Json& j, int indent = -1);

// How deep lists and objects may nest in a JSON text we read (a scene file, a set line). Copying,
// comparing and writing a value recurse once a level, so a deeper text is refused as it is read
// rather than running out of stack later. A scene nests about two levels an object deep.
constexpr int kMaxJsonDepth = 256;
struct JsonTooDeep : std::runtime_error {
  JsonTooDeep();
};
// Json::parse with that limit: throws JsonTooDeep past it, and the parser's own exceptions
// (parse_error for malformed text, out_of_range for a number no double holds, ...).
Json ParseJson(const std::string& text);

// A field value that does not fit its field. The message names what was expected.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Turns reference values of a scene file into objects, and objects back into paths.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  virtual GameObject* findObject(const std::string& path) = 0;  // nullptr when absent
  virtual GameObject* findObjectNamed(const std::string& name) = 0;  // any object of that name
  virtual TemplateRef findTemplate(const std::string& name) = 0;
};
std::string ObjectPath(const GameObject* object);  // "" for none

// How a field type is read from and written to JSON.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static Json write(bool v) { return v; }
  static bool read(const Json& j, RefResolver&) {
    if (!j.is_boolean()) throw FieldError("expected true or false");
    return j.get<bool>();
  }
};
// A float as the shortest decimal that reads back as the same float (0.03, not 0.0299999993).
double FloatForJson(float v);

// "from -2147483648 to 2147483647": the range of a number type, for messages.
std::string FloatRangeText(double largest);
template <class T>
std::string RangeText() {
  using Limits = std::numeric_limits<T>;
  if constexpr (std::is_integral_v<T>) {
    return "from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max());
  } else {
    return FloatRangeText(static_cast<double>(Limits::max()));
  }
}

// A double as a number of type T. Refused with a FieldError where a cast would be undefined or
// would change the value: not finite, not whole for a whole-number type, out of T's range.
template <class T>
T NumberAs(double d) {
  using Limits = std::numeric_limits<T>;
  if constexpr (std::is_integral_v<T>) {
    if (!std::isfinite(d) || d != std::floor(d)) throw FieldError("expected a whole number");
    // 2^digits is exact as a double, where T's largest value may not be (2^63 - 1).
    const double limit = std::ldexp(1.0, Limits::digits);
    if (d >= limit || d < (Limits::is_signed ? -limit : 0.0))
      throw FieldError("expected a whole number " + RangeText<T>());
    return static_cast<T>(d);
  } else {
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(Limits::max()))
      throw FieldError("expected a number " + RangeText<T>());
    return static_cast<T>(d);
  }
}

// A number written as text outside the game (a command line, an input script's words), as a
// number of type T, by one rule: a whole-number type reads whole numbers only and keeps every
// digit ("12", "-3"; not "1e3" nor "2.0"); a floating type reads a decimal number. Refused with a
// FieldError naming the range when it is not such a number, lies outside T's range, or is too
// close to 0 to be held other than as a denormal (1e-320): never a cast that is undefined.
double DecimalFromText(const std::string& text);  // the floating rule, for a double
// Whether the text is a number beyond T's whole numbers ("1e300"): said so, with T's range.
template <class T>
bool WholeBeyond(const std::string& text) {
  try {
    const double d = DecimalFromText(text);
    return d >= std::ldexp(1.0, std::numeric_limits<T>::digits) || d < static_cast<double>(std::numeric_limits<T>::min());
  } catch (const FieldError&) {
    return false;
  }
}
template <class T>
T NumberFromText(const std::string& text) {
  if constexpr (std::is_integral_v<T>) {
    static_assert(!std::is_same_v<T, bool>);
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') first++;  // "+5" as a command line may give it
    T value{};
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && end == last && first != last && !(first != text.data() && *first == '-')) return value;
    if (ec == std::errc::result_out_of_range || WholeBeyond<T>(text))
      throw FieldError("expected a whole number " + RangeText<T>());
    throw FieldError("expected a whole number");
  } else {
    return NumberAs<T>(DecimalFromText(text));
  }
}

// A JSON number as a number of type T, refused as NumberAs refuses it; whole numbers in the JSON
// are checked as they are, so a 64-bit value keeps every digit.
template <class T>
T NumberFromJson(const Json& j) {
  if (!j.is_number()) throw FieldError("expected a number");
  if constexpr (std::is_integral_v<T>) {
    const bool fits = j.is_number_unsigned() ? std::in_range<T>(j.get<uint64_t>())
                      : j.is_number_integer() ? std::in_range<T>(j.get<int64_t>())
                                              : true;
    if (!fits) throw FieldError("expected a whole number " + RangeText<T>());
    if (j.is_number_unsigned()) return static_cast<T>(j.get<uint64_t>());
    if (j.is_number_integer()) return static_cast<T>(j.get<int64_t>());
  }
  return NumberAs<T>(j.get<double>());
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static Json write(T v) {
    if constexpr (std::is_same_v<T, float>) {
      return FloatForJson(v);
    } else {
      return v;
    }
  }
  static T read(const Json& j, RefResolver&) { return NumberFromJson<T>(j); }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static Json write(T v) { return static_cast<int>(v); }
  static T read(const Json& j, RefResolver& r) { return static_cast<T>(FieldCodec<int>::read(j, r)); }
};
template <>
struct FieldCodec<std::string> {
  static Json write(const std::string& v) { return v; }
  static std::string read(const Json& j, RefResolver&) {
    if (!j.is_string()) throw FieldError("expected a text");
    return j.get<std::string>();
  }
};
std::vector<float> ReadFloats(const Json& j, size_t count, const char* what);
template <>
struct FieldCodec<Vec3> {
  static Json write(Vec3 v) { return Json::array({FloatForJson(v.x), FloatForJson(v.y), FloatForJson(v.z)}); }
  static Vec3 read(const Json& j, RefResolver&) {
    auto f = ReadFloats(j, 3, "[x, y, z]");
    return {f[0], f[1], f[2]};
  }
};
template <>
struct FieldCodec<Quat> {  // as Euler angles in degrees
  static Json write(Quat q) { return FieldCodec<Vec3>::write(q.eulerAngles()); }
  static Quat read(const Json& j, RefResolver& r) { return Quat::Euler(FieldCodec<Vec3>::read(j, r)); }
};
template <>
struct FieldCodec<Color> {
  static Json write(Color c) {
    return Json::array({FloatForJson(c.r), FloatForJson(c.g), FloatForJson(c.b), FloatForJson(c.a)});
  }
  static Color read(const Json& j, RefResolver&) {
    auto f = ReadFloats(j, 4, "[r, g, b, a]");
    return {f[0], f[1], f[2], f[3]};
  }
};
template <>
struct FieldCodec<TemplateRef> {
  static Json write(const TemplateRef& t);
  static TemplateRef read(const Json& j, RefResolver& r);
};
GameObject* ReadObjectRef(const Json& j, RefResolver& r);
template <>
struct FieldCodec<Ref<GameObject>> {
  static Json write(const Ref<GameObject>& o) {
    return o ? Json(ObjectPath(o.get())) : Json(nullptr);
  }
  static Ref<GameObject> read(const Json& j, RefResolver& r) { return ReadObjectRef(j, r); }
};
// A component reference names the object that carries the component.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static Json write(const Ref<T>& c);
  static Ref<T> read(const Json& j, RefResolver& r);
};
// A value that may be absent: null when it is.
template <class T>
struct FieldCodec<std::optional<T>> {
  static Json write(const std::optional<T>& v) { return v ? FieldCodec<T>::write(*v) : Json(nullptr); }
  static std::optional<T> read(const Json& j, RefResolver& r) {
    if (j.is_null()) return std::nullopt;
    return FieldCodec<T>::read(j, r);
  }
};
template <class T>
struct FieldCodec<std::vector<T>> {
  static Json write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::write(e));
    return a;
  }
  static std::vector<T> read(const Json& j, RefResolver& r) {
    if (!j.is_array()) throw FieldError("expected a list");
    std::vector<T> v;
    for (size_t i = 0; i < j.size(); i++) {
      try {
        v.push_back(FieldCodec<T>::read(j[i], r));
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    return v;
  }
};

// What a field's declaration says of its values beyond their kind: the range a scene's value
// must lie in (each number of a vector or list) and the unit it is in. The scene loader refuses a
// value out of range, the report lists fields whose values have left it, and the fuzzers try
// values at and past its ends.
struct FieldHints {
  std::optional<double> min, max;
  std::string unit;  // "km/h", "m/s", "degrees", ...
  bool ranged() const { return min || max; }
  bool admits(double v) const { return (!min || v >= *min) && (!max || v <= *max); }
  // "0 to 400 km/h", "at least 0 m/s"; "" without a range.
  std::string rangeText() const;
  // "420 is out of range: 0 to 400 km/h" for the first number of the value that is, else "".
  std::string fault(const Json& value) const;
};

struct FieldInfo {
  std::string name;
  std::function<Json(const Component&)> get;
  std::function<void(Component&, const Json&, RefResolver&)> set;  // empty: read-only
  // Once the component's fields are all set: what is wrong with the value, or "" (empty: no
  // check). Objects it names are looked up as the field's references are.
  std::function<std::string(const Component&, RefResolver&)> check;
  FieldHints hints;
};

// Operations take no argument or one; a call with the argument missing passes its zero value.
struct OpInfo {
  std::string name;
  bool takesArgument = false;
  bool takesPoint = false;  // the argument is a point (a Vec3)
  std::function<void(Component&, const Json&)> call;
  // Throws the FieldError that `call` would throw for this argument, without calling: an input
  // script checks its calls when it is read.
  std::function<void(const Json&)> checkArgument;
};

struct ClassInfo {
  std::string name;
  const ClassInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  bool hasUpdate = false, hasFixedUpdate = false, hasLateUpdate = false;
  size_t size = 0;  // bytes of one object of the class
  size_t index = 0;  // its number in the registry, from 1 (Component's is 0): the engine's lists by class

  const FieldInfo* field(const std::string& n) const;
  const OpInfo* op(const std::string& n) const;
  bool isA(const ClassInfo& other) const;
};

// A point argument: [x, y, z], or its three numbers as a text ("4 0 -2.5", as a control's
// binding or a script gives it). Throws a FieldError on anything else.
Vec3 PointArgument(const Json& j);

// The argument of an operation from its JSON value (as a value: a `const std::string&` parameter
// binds to it for the length of the call). A number may come as its text, as an input script
// passes it. Throws a FieldError on a value that does not convert.
double NumberFromText(const std::string& text);
template <class A>
std::decay_t<A> OpArgument(const Json& j) {
  using D = std::decay_t<A>;
  if (j.is_null()) return D{};
  if constexpr (std::is_same_v<D, Vec3>) {
    return PointArgument(j);
  } else if constexpr (std::is_same_v<D, std::string>) {
    return j.is_string() ? j.get<std::string>() : JsonText(j);
  } else if constexpr (std::is_same_v<D, bool>) {
    if (j.is_string()) return j.get<std::string>() == "true" || j.get<std::string>() == "1";
    if (j.is_boolean()) return j.get<bool>();
    return NumberFromJson<double>(j) != 0;
  } else {
    if (j.is_string()) return NumberFromText<D>(j.get<std::string>());
    return NumberFromJson<D>(j);
  }
}

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class V>
  ClassBuilder& field(const std::string& name, V T::*member) {
    replace(FieldInfo{name,
                      [member](const Component& c) { return FieldCodec<V>::write(static_cast<const T&>(c).*member); },
                      [member](Component& c, const Json& j, RefResolver& r) {
                        static_cast<T&>(c).*member = FieldCodec<V>::read(j, r);
                      },
                      nullptr});
    return *this;
  }
  // Hints for the field declared last: c.field("maxSpeed", &Car::maxSpeed).range(0, 400).unit("km/h").
  ClassBuilder& range(double min, double max) {
    last().hints.min = min;
    last().hints.max = max;
    return *this;
  }
  ClassBuilder& atLeast(double min) {
    last().hints.min = min;
    return *this;
  }
  ClassBuilder& unit(const std::string& unit) {
    last().hints.unit = unit;
    return *this;
  }
  // A field that scenes and tools may read but not set.
  template <class V>
  ClassBuilder& readOnly(const std::string& name, V T::*member) {
    replace(FieldInfo{name,
                      [member](const Component& c) { return FieldCodec<V>::write(static_cast<const T&>(c).*member); },
                      nullptr, nullptr});
    return *this;
  }
  // A computed value with a getter and, optionally, a setter.
  template <class G, class S = std::nullptr_t>
  ClassBuilder& property(const std::string& name, G getter, S setter = nullptr) {
    using V = std::decay_t<decltype((std::declval<const T&>().*getter)())>;
    FieldInfo f{name, [getter](const Component& c) { return FieldCodec<V>::write((static_cast<const T&>(c).*getter)()); },
                nullptr, nullptr};
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      f.set = [setter](Component& c, const Json& j, RefResolver& r) {
        (static_cast<T&>(c).*setter)(FieldCodec<V>::read(j, r));
      };
    }
    replace(std::move(f));
    return *this;
  }
  // A check of a declared field's value that needs more than the value itself (the objects it
  // names, the component's other fields): the scene loader runs it once the fields are set and
  // refuses the scene with the message it gives; "" means the value is fine.
  ClassBuilder& check(const std::string& fieldName, std::string (T::*fn)() const) {
    return check(fieldName, [fn](const Component& c, RefResolver&) { return (static_cast<const T&>(c).*fn)(); });
  }
  // The same for a check of the field's value alone (a control's bindings, shared by kinds).
  template <class V>
  ClassBuilder& check(const std::string& fieldName, V T::*member, std::string (*fn)(const V&, RefResolver&)) {
    return check(fieldName, [member, fn](const Component& c, RefResolver& r) {
      return fn(static_cast<const T&>(c).*member, r);
    });
  }
  ClassBuilder& check(const std::string& fieldName, std::function<std::string(const Component&, RefResolver&)> fn) {
    for (auto& f : info_.fields)
      if (f.name == fieldName) f.check = fn;
    return *this;
  }
  ClassBuilder& op(const std::string& name, void (T::*fn)()) {
    replace(OpInfo{name, false, false, [fn](Component& c, const Json&) { (static_cast<T&>(c).*fn)(); },
                   [](const Json&) {}});
    return *this;
  }
  template <class A>
  ClassBuilder& op(const std::string& name, void (T::*fn)(A)) {
    replace(OpInfo{name, true, std::is_same_v<std::decay_t<A>, Vec3>,
                   [fn](Component& c, const Json& j) { (static_cast<T&>(c).*fn)(OpArgument<A>(j)); },
                   [](const Json& j) { OpArgument<A>(j); }});
    return *this;
  }

 private:
  void replace(OpInfo o) {
    for (auto& e : info_.ops)
      if (e.name == o.name) {
        e = std::move(o);
        return;
      }
    info_.ops.push_back(std::move(o));
  }
  void replace(FieldInfo f) {
    last_ = f.name;
    for (auto& e : info_.fields)
      if (e.name == f.name) {
        e = std::move(f);
        return;
      }
    info_.fields.push_back(std::move(f));
  }
  FieldInfo& last() {
    for (auto& f : info_.fields)
      if (f.name == last_) return f;
    throw std::logic_error(info_.name + ": a hint before any field");
  }
  ClassInfo& info_;
  std::string last_;
};

class ClassRegistry {
 public:
  static const ClassInfo* find(const std::string& name);
  static std::vector<const ClassInfo*> all();
  template <class T>
  static ClassInfo& define(const char* name);

 private:
  static ClassInfo& add(const std::string& name);
};

}  // namespace fc
