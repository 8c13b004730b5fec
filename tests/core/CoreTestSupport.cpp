/*
 * Holds the global event list and hook map behind the test components, and registers their fields
 * and operations for use by name. A callback on a CoreProbe goes through note, which logs
 * "Name.what" and then runs the hook stored under that same key. Both containers outlive an
 * engine, so ResetProbes has to run between tests.
 */
#include "tests/core/CoreTestSupport.h"

namespace fc::coretest {

Events& events() {
  static Events list;
  return list;
}

std::map<std::string, std::function<void(CoreProbe&)>>& hooks() {
  static std::map<std::string, std::function<void(CoreProbe&)>> map;
  return map;
}

void ResetProbes() {
  events().clear();
  hooks().clear();
}

void CoreProbe::note(std::string_view what, bool log) {
  // The way out is open only while no hook at all is set: a hook for one object makes each
  // unlogged probe build its key too.
  if (!log && hooks().empty()) return;
  std::string key = gameObject().name() + "." + std::string(what);
  if (log) events().push_back(key);
  auto it = hooks().find(key);
  if (it != hooks().end()) {
    auto hook = it->second;  // the hook may replace itself
    hook(*this);
  }
}

void CoreProbe::Bind(ClassBuilder<CoreProbe>& c) {
  c.field("logFrame", &CoreProbe::logFrame)
      .field("speed", &CoreProbe::speed)
      .field("count", &CoreProbe::count)
      .field("label", &CoreProbe::label)
      .field("target", &CoreProbe::target)
      .field("peer", &CoreProbe::peer)
      .field("prefab", &CoreProbe::prefab)
      .field("values", &CoreProbe::values)
      .field("offset", &CoreProbe::offset)
      .field("tint", &CoreProbe::tint)
      .readOnly("hits", &CoreProbe::hits)
      .property("doubled", &CoreProbe::doubled)
      .op("Hit", &CoreProbe::Hit)
      .op("HitAfterALongWait", &CoreProbe::Hit)  // a name longer than a short-string buffer
      .op("Add", &CoreProbe::Add)
      .op("SetLabel", &CoreProbe::SetLabel);
}

void CoreMarker::Bind(ClassBuilder<CoreMarker>& c) { c.field("id", &CoreMarker::id); }

void CoreProbeChild::Bind(ClassBuilder<CoreProbeChild>& c) { c.field("extra", &CoreProbeChild::extra).range(0, 10).unit("m"); }

void Load(Engine& engine, const std::string& sceneJson, const std::string& source) {
  engine.LoadSceneNow(Json::parse(sceneJson), source);
}

Events Take() {
  Events out;
  // The swap gives away the buffer as well, so capacity reserved on the global list is gone after
  // this.
  out.swap(events());
  return out;
}

Events Only(const Events& all, const std::string& callback) {
  Events out;
  // The dot before the suffix makes this a match of the whole callback name: "Update" takes
  // "A.Update" but not "A.LateUpdate".
  for (const auto& e : all)
    if (e.size() > callback.size() && e.compare(e.size() - callback.size(), callback.size(), callback) == 0 &&
        e[e.size() - callback.size() - 1] == '.')
      out.push_back(e);
  return out;
}

}  // namespace fc::coretest
