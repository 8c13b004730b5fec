/*
 * The registry of component classes and the conversions between their fields and JSON.
 * ClassRegistry keeps one ClassInfo per class name in a map shared by the whole program, and
 * look-ups hand out pointers into it. The readers further down turn JSON or text into numbers,
 * points, object references and templates, and report a value that does not fit by throwing a
 * FieldError that says what was expected. FieldHints works differently: it returns its complaint
 * as a text, empty when the value is in range.
 */
#include "engine/core/Reflection.h"

#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/FloatText.h"

namespace fc {

namespace {
// Built on the first call, so a class registered while other static objects are still being
// initialised finds the map ready.
std::map<std::string, std::unique_ptr<ClassInfo>>& Classes() {
  static std::map<std::string, std::unique_ptr<ClassInfo>> classes;
  return classes;
}
}  // namespace

// Adding a name again gives back the same ClassInfo with its index unchanged, so pointers already
// held to it stay good.
ClassInfo& ClassRegistry::add(const std::string& name) {
  auto& slot = Classes()[name];
  if (!slot) {
    slot = std::make_unique<ClassInfo>();
    // The slot is in the map by now, so the size counts it: the first class gets 1, the second 2.
    slot->index = Classes().size();
  }
  slot->name = name;
  return *slot;
}

const ClassInfo* ClassRegistry::find(const std::string& name) {
  auto it = Classes().find(name);
  return it == Classes().end() ? nullptr : it->second.get();
}

// In order of name, as the map sorts them, not in order of index.
std::vector<const ClassInfo*> ClassRegistry::all() {
  std::vector<const ClassInfo*> out;
  for (const auto& [name, info] : Classes()) out.push_back(info.get());
  return out;
}

namespace {
// A stream's default of six significant digits: 400 gives "400", 1234567 gives "1.23457e+06".
std::string HintNumber(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}
}  // namespace

std::string FieldHints::rangeText() const {
  const std::string in = unit.empty() ? "" : " " + unit;
  if (min && max) return HintNumber(*min) + " to " + HintNumber(*max) + in;
  if (min) return "at least " + HintNumber(*min) + in;
  if (max) return "at most " + HintNumber(*max) + in;
  return "";
}

std::string FieldHints::fault(const Json& value) const {
  if (!ranged()) return "";
  if (value.is_number()) {
    const double v = value.get<double>();
    return admits(v) ? "" : HintNumber(v) + " is out of range: " + rangeText();
  }
  // The first bad number in list order is the one reported: with a range of 0 to 1, [0.5, 2] gives
  // "2 is out of range: 0 to 1". Texts, nulls and objects pass here, their kind being the field
  // codec's concern.
  if (value.is_array())
    for (const Json& item : value)
      if (std::string f = fault(item); !f.empty()) return f;
  return "";
}

// The pointer leads into the `fields` vector, so it holds only until another field is added.
const FieldInfo* ClassInfo::field(const std::string& n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* ClassInfo::op(const std::string& n) const {
  for (const auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

// Compares addresses, not names, and counts a class as being itself.
bool ClassInfo::isA(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->base)
    if (c == &other) return true;
  return false;
}

// Goes by way of text: the float nearest 0.03 is written "0.03", and that is read back as the
// double nearest 0.03. Infinity and NaN skip the trip.
double FloatForJson(float v) {
  if (!std::isfinite(v)) return v;
  return std::strtod(ShortestText(v).c_str(), nullptr);
}

std::string JsonText(const Json& j, int indent) {
  return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

JsonTooDeep::JsonTooDeep()
    : std::runtime_error("lists and objects nested more than " + std::to_string(kMaxJsonDepth) + " deep") {}

// The outermost list or object opens at depth 0, so the 256th level opens at 255 and passes, and
// the 257th is refused.
Json ParseJson(const std::string& text) {
  return Json::parse(text, [](int depth, Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxJsonDepth) throw JsonTooDeep();  // `depth`: the lists and objects around it
    return true;
  });
}

// strtod alone would skip leading blanks and stop quietly at the first character it cannot use, so
// " 5" and "12abc" are refused by hand. It also reads "inf" and "nan", which the isfinite test
// turns away.
double DecimalFromText(const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const double d = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || std::isspace(static_cast<unsigned char>(text[0])))
    throw FieldError("expected a number");
  // strtod says ERANGE for a number beyond a double and for one too small to hold but as a denormal.
  if (!std::isfinite(d) || (errno == ERANGE && std::fabs(d) >= 1)) throw FieldError("expected a number " + RangeText<double>());
  if (errno == ERANGE) throw FieldError("expected 0 or a number at least 2.2e-308 from it");
  return d;
}

// For a float this reads "from -3.402823e+38 to 3.402823e+38".
std::string FloatRangeText(double largest) {
  char text[64];
  std::snprintf(text, sizeof text, "from %.7g to %.7g", -largest, largest);
  return text;
}

std::string ObjectPath(const GameObject* object) {
  if (!object) return "";
  // Root first, written once: prepending a name a level would copy the path at every level.
  std::vector<const std::string*> names;
  // Collects from the object up to its root, then the loop below reads the list backwards: Wheel,
  // Car, Garage becomes "Garage/Car/Wheel".
  for (const Transform* t = &object->transform(); t; t = t->parent()) names.push_back(&t->gameObject().name());
  std::string path;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (name != names.rbegin()) path += '/';
    path += **name;
  }
  return path;
}

std::vector<float> ReadFloats(const Json& j, size_t count, const char* what) {
  if (!j.is_array() || j.size() != count) throw FieldError(std::string("expected ") + what);
  std::vector<float> out;
  for (const auto& e : j) {
    if (!e.is_number()) throw FieldError(std::string("expected ") + what + " of numbers");
    try {
      out.push_back(NumberFromJson<float>(e));
    } catch (const FieldError& error) {
      // The numbers read so far are in `out`, so its size is the index of the failing one: [1,
      // 1e300, 0] is reported as item 1.
      throw FieldError(std::string(what) + ": item " + std::to_string(out.size()) + ": " + error.what());
    }
  }
  return out;
}

Vec3 PointArgument(const Json& j) {
  if (j.is_string()) {
    std::istringstream in(j.get<std::string>());
    float v[3];
    std::string more;
    // Exactly three numbers: "4 0" fails on the third read, and "1 2 3 4" fails because a further
    // word can be read.
    if (in >> v[0] >> v[1] >> v[2] && !(in >> more) && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]))
      return {v[0], v[1], v[2]};
    throw FieldError("expected a point X Y Z");
  }
  const auto f = ReadFloats(j, 3, "[x, y, z]");
  return {f[0], f[1], f[2]};
}

// Only null means no object. A path that leads nowhere is an error, so a misspelt reference does
// not pass as an empty one.
GameObject* ReadObjectRef(const Json& j, RefResolver& r) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) throw FieldError("expected the path of an object or null");
  GameObject* o = r.findObject(j.get<std::string>());
  if (!o) throw FieldError("no object \"" + j.get<std::string>() + "\" in the scene");
  return o;
}

Json FieldCodec<TemplateRef>::write(const TemplateRef& t) {
  return t ? Json("template:" + t->name) : Json(nullptr);
}

TemplateRef FieldCodec<TemplateRef>::read(const Json& j, RefResolver& r) {
  if (j.is_null()) return nullptr;
  const std::string prefix = "template:";
  // Searching backwards from position 0 can match only at the very start, which makes this a test
  // for the prefix.
  if (!j.is_string() || j.get<std::string>().rfind(prefix, 0) != 0)
    throw FieldError("expected \"template:NAME\" or null");
  std::string name = j.get<std::string>().substr(prefix.size());
  TemplateRef t = r.findTemplate(name);
  if (!t) throw FieldError("no template \"" + name + "\" in the scene");
  return t;
}

}  // namespace fc
