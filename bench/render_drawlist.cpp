// The frame the window draws, as a draw list for bench-peer/render's lean renderer, so that both
// draw the very same things: after some frames played headless (seed 7, 60 a second), every
// active MeshRenderer (mesh 1 cube, 2 sphere, 3 capsule, 4 cylinder, 5 plane) with its world
// matrix and colours, in scene order, and the frame's camera, light and fog on a screen of that
// size. Used by bench/render_vs_peers.sh.
//   render_drawlist SCENE|SCENE_FILE.json WIDTH HEIGHT OUT.json [FRAMES]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SceneView.h"
#include "engine/store/SettingsStore.h"
#include "game/GameTypes.h"

using namespace fc;

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: render_drawlist SCENE|SCENE_FILE.json WIDTH HEIGHT OUT.json [FRAMES]\n");
    return 2;
  }
  const std::string scene = argv[1];
  const int width = std::stoi(argv[2]), height = std::stoi(argv[3]);
  const int frames = argc > 5 ? std::stoi(argv[5]) : 30;
  RegisterEngineTypes();
  RegisterGameTypes();
  Engine engine;
  for (const auto& entry : std::filesystem::directory_iterator(DataPath("scenes")))
    if (entry.path().extension() == ".json") engine.RegisterScene(entry.path().stem().string(), entry.path().string());
  engine.random().Seed(7);
  engine.log().echo = false;
  if (!engine.module<SettingsStore>().Open(":memory:")) return 1;
  Input::Of(engine).screenSize = {static_cast<float>(width), static_cast<float>(height)};
  if (scene.ends_with(".json")) {
    engine.LoadSceneNow(SceneLoader::ReadFile(scene), scene);
  } else {
    engine.LoadSceneNow(scene);
  }
  for (int i = 0; i < frames; i++) engine.Frame(1.0 / 60);

  SceneView view;
  if (!SceneView::Of(engine, width, height, view)) {
    std::fprintf(stderr, "render_drawlist: the scene has no camera\n");
    return 1;
  }
  Json draws = Json::array();
  for (const auto& object : engine.objects()) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& c : object->components()) {
      auto* mr = dynamic_cast<MeshRenderer*>(c.get());
      if (!mr || !mr->enabled() || mr->color.a <= 0) continue;
      const Transform& t = object->transform();
      const Mat4 model = Mat4::TRS(t.position(), t.rotation(), t.lossyScale());
      draws.push_back({{"model", std::vector<float>(model.m, model.m + 16)},
                       {"color", {mr->color.r, mr->color.g, mr->color.b, mr->color.a}},
                       {"emission", {mr->emission.r, mr->emission.g, mr->emission.b}},
                       {"unlit", 0},
                       {"vao", static_cast<int>(mr->primitive()) + 1},
                       {"blend", mr->color.a < 1}});
    }
  }
  const Vec3 p = view.cameraPosition;
  Json out = {{"draws", std::move(draws)},
              {"size", {width, height}},
              {"frame",
               {{"uViewProj", std::vector<float>(view.viewProjection.m, view.viewProjection.m + 16)},
                {"uLightDir", {view.lightDirection.x, view.lightDirection.y, view.lightDirection.z}},
                {"uLightColor", {view.lightColor.r, view.lightColor.g, view.lightColor.b}},
                {"uAmbient", {view.ambient}},
                {"uSky", {view.sky.r, view.sky.g, view.sky.b}},
                {"uCamPos", {p.x, p.y, p.z}},
                {"uFog", {view.fogStart, view.fogEnd}}}}};
  std::ofstream(argv[4]) << out.dump();
  std::printf("%s %dx%d: %zu draws\n", scene.c_str(), width, height, out["draws"].size());
  return 0;
}
