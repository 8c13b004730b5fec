// Scene files: reading, checking the whole scene, and building objects from their descriptions
// (docs/scene-format.md). What it builds has run no callback; the engine adopts it and creates
// it. Depends on engine/core's objects, components and reflection.
#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace fc {

class Engine;

// A bad scene file or scene name. The message names the file and the line or field.
struct SceneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An object description from a scene's "templates", copied by Engine::Instantiate.
struct Template {
  std::string name;
  Json object;
};

// The look of a scene, from its "environment".
struct RenderSettings {
  Color skyColor{0.45f, 0.62f, 0.85f, 1};
  float ambientIntensity = 1;
  std::string skyMaterial;  // name of the sky in use (the day-night cycle swaps it)
  Color lightColor{1, 0.96f, 0.9f, 1};
  Vec3 lightDirection{-0.4f, -1.0f, 0.3f};
  // Distances from the camera where fog begins and where it is the sky's colour; 0 stands for a
  // quarter of the camera's far clip plane and the far clip plane.
  float fogStartDistance = 0;
  float fogEndDistance = 0;
};

// Built objects, parents before children, fields set.
using BuiltObjects = std::vector<std::unique_ptr<GameObject>>;

// A scene as read from its JSON, not yet in the engine.
struct BuiltScene {
  std::string name;
  std::map<std::string, TemplateRef> templates;
  RenderSettings environment;
  BuiltObjects objects;
};

class SceneLoader {
 public:
  // How deep children may nest in a scene or a template: the loader recurses once a level.
  static constexpr int kMaxChildDepth = 100;

  explicit SceneLoader(Engine& engine) : engine_(engine) {}

  // Reads and parses a scene file (a regular file of at most kMostSceneBytes); throws SceneError
  // naming the file and line.
  static Json ReadFile(const std::string& path);
  static constexpr size_t kMostSceneBytes = 64u << 20;
  // Builds the scene and its templates aside, without running any callback, to find every bad
  // component, field or reference before anything runs. Throws SceneError.
  static void Check(const Json& scene, const std::string& source);

  // `name` is the registered name; empty: the scene's "name", else its file name without extension.
  // References may point at the scene's objects, or at objects the engine kept from the last scene.
  BuiltScene Read(const Json& scene, const std::string& source, const std::string& name);
  // A copy of a template, root first. Its references look inside the copy first, then `outside`.
  BuiltObjects Copy(const Template& t, const std::string& where, RefResolver& outside);

 private:
  struct Spot;
  GameObject* buildTree(const Json& description, Transform* parent, const Spot& where, BuiltObjects& out,
                        std::vector<const Json*>& descriptions);
  std::unique_ptr<GameObject> buildObject(const Json& description, Transform* parent, const Spot& where);
  void buildFields(GameObject& object, const Json& description, const std::string& where, RefResolver& r);

  Engine& engine_;
};

}  // namespace fc
