#include "app/Report.h"

#include <unordered_map>

#include "engine/audio/AudioSource.h"
#include "engine/store/SettingsStore.h"
#include "game/services/RouteNavigator.h"

namespace fc {

Json DescribeObject(const GameObject& object) {
  Json components = Json::object();
  // A second component of one kind is listed as "Kind[1]", and so on. Kinds are counted aside
  // and each key added at the end: looking a key up in the ordered object reads every key.
  std::unordered_map<const ClassInfo*, int> seen;
  // Appending to the underlying container skips the duplicate check, so the keys must already be
  // unique; the counter below sees to that.
  auto& listed = components.get_ref<Json::object_t&>();
  for (const auto& c : object.components()) {
    Json fields = Json::object();
    fields["enabled"] = c->enabled();
    for (const FieldInfo& f : c->classInfo().fields) fields[f.name] = f.get(*c);
    // The post-increment gives the number of earlier components of this class: 0 keeps the plain
    // name, and a third one gets "[2]".
    const int earlier = seen[&c->classInfo()]++;
    const std::string& kind = c->classInfo().name;
    listed.emplace_back(earlier ? kind + "[" + std::to_string(earlier) + "]" : kind, std::move(fields));
  }
  const Transform& t = object.transform();
  return Json{{"path", ObjectPath(&object)},
              {"name", object.name()},
              {"tag", object.tag()},
              {"layer", object.layer()},
              {"active", object.activeInHierarchy()},
              {"position", FieldCodec<Vec3>::write(t.position())},
              {"rotation", FieldCodec<Vec3>::write(t.eulerAngles())},
              {"components", std::move(components)}};
}

Json BuildReport(Engine& engine) {
  Json report;
  const Time& time = engine.time();
  report["scene"] = engine.sceneName();
  report["frames"] = time.frameCount;
  report["time"] = time.time;
  report["unscaledTime"] = time.unscaledTime;
  report["timeScale"] = time.timeScale;
  report["scenesLoaded"] = engine.scenesLoaded();

  // Depth first from each root, so parents come before their children.
  Json objects = Json::array();
  std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
    objects.push_back(DescribeObject(o));
    for (const Transform* child : o.transform().children()) visit(child->gameObject());
  };
  for (const GameObject* root : engine.rootObjects()) visit(*root);
  report["objects"] = std::move(objects);

  report["store"] = Json::object();
  if (const auto* store = engine.findModule<SettingsStore>()) report["store"] = StoreToJson(*store);
  report["log"] = engine.log().lines();

  Json sounds = Json::array();
  if (const auto* audio = engine.findModule<AudioSystem>())
    for (const PlayedSound& s : audio->played()) sounds.push_back({{"time", s.time}, {"object", s.object}, {"clip", s.clip}});
  report["sounds"] = std::move(sounds);

  Json services = {{"ads", {{"shown", {{"banner", 0}, {"interstitial", 0}, {"rewarded", 0}}}}},
                   {"loading", {{"loads", Json::array()}}}};
  RouteNavigator::Report(engine, services);
  for (const auto& m : engine.modules()) m->Report(services);
  report["services"] = std::move(services);
  // Times differ from run to run: compare-reports.sh leaves this section out.
  report["profile"] = engine.profile().ToJson();
  return report;
}

}  // namespace fc
