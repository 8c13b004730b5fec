#include "app/Game.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "app/Report.h"
#include "app/SaveNoticeOverlay.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/script/InputRecorder.h"
#include "engine/script/InputScriptPlayer.h"
#include "engine/render/Window.h"
#include "engine/nav/NavMesh.h"
#include "engine/store/SettingsStore.h"
#include "game/hud/GoalMarkerOverlay.h"
#include "game/hud/MinimapOverlay.h"
#include "game/services/AdvertOverlay.h"
#include "game/services/LoadingScreenOverlay.h"
#include "game/services/RouteNavigatorOverlay.h"

namespace fc {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFirstScene = "Intro";

void RegisterScenes(Engine& engine) {
  fs::path folder = DataPath("scenes");
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") engine.RegisterScene(entry.path().stem().string(), entry.path().string());
}

// One line on standard error. A name quoted from a file or an argument may hold any bytes.
void Say(std::ostream& err, const std::string& message) { err << "farecity: " << PrintableText(message) << "\n"; }

bool WriteReport(Engine& engine, const std::string& path, std::ostream& out, std::ostream& err) {
  std::string text = JsonText(BuildReport(engine), 2) + "\n";
  if (path == "-") {
    out << text;
    out.flush();
    return true;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!(file << text)) {
    Say(err, "cannot write the report to " + path);
    return false;
  }
  return true;
}

}  // namespace

std::string FindDataRoot(const std::string& executablePath) {
  std::error_code ec;
  fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
  for (fs::path dir : {exe.parent_path(), exe.parent_path().parent_path(),
                       exe.parent_path().parent_path() / "share" / "farecity"})
    if (fs::is_directory(dir / "scenes", ec) && fs::is_directory(dir / "assets", ec)) return dir.string();
  return DataRoot();  // the source tree this was built from
}

GameRun::GameRun(const Options& options, std::ostream& out, std::ostream& err)
    : o(options), out(out), err(err) {
  RegisterScenes(engine);
}

int GameRun::CheckInputs() {
  // Everything the run reads is checked before the store is opened, so bad input changes nothing.
  if (!o.input.empty()) {
    try {
      script = InputScript::ReadFile(o.input);
    } catch (const InputScriptError& e) {
      Say(err, e.what());
      return 2;
    }
  }
  // A recording names the scene it started in; --scene or --scene-file overrides it.
  const bool fromOptions = !o.scene.empty() || !o.sceneFile.empty();
  const ScriptStart recorded = fromOptions ? ScriptStart{} : script.Start();
  sceneFile = fromOptions ? o.sceneFile : recorded.sceneFile;
  startName = !o.scene.empty() ? o.scene : !recorded.scene.empty() ? recorded.scene : kFirstScene;
  try {
    if (!sceneFile.empty()) {
      startScene = SceneLoader::ReadFile(sceneFile);
      startSource = sceneFile;
    } else {
      if (!engine.HasScene(startName)) {
        std::string known;
        for (const auto& n : engine.registeredScenes()) known += (known.empty() ? "" : ", ") + n;
        Say(err, "unknown scene \"" + startName + "\" (scenes: " + known + ")");
        return 2;
      }
      startSource = DataPath("scenes/" + startName + ".json");
      startScene = SceneLoader::ReadFile(startSource);
    }
    SceneLoader::Check(startScene, startSource);
  } catch (const SceneError& e) {
    Say(err, e.what());
    return 2;
  }
  // A recording carries its seed, so that playing it again needs no --seed.
  seed = o.seed ? *o.seed : script.Seed() ? *script.Seed() : std::random_device{}();
  // A recording's frames keep their steps when played headless, and the run ends with them.
  if (o.headless) steps = script.FrameSteps();
  return 0;
}

int GameRun::MakeModules() {
  std::string error;
  engine.random().Seed(seed);
  // The recording's file is made before the store is opened: a path it cannot write, or one of the
  // files the run reads, is bad input.
  const std::string storePath = o.store.empty() ? DefaultStorePath() : o.store;
  if (!o.record.empty()) {
    recorder = &engine.module<InputRecorder>();
    if (!recorder->Open(o.record, seed, sceneFile.empty() ? ScriptStart{startName, ""} : ScriptStart{"", sceneFile},
                        {o.input, sceneFile, storePath}, &error)) {
      Say(err, error);
      return 2;
    }
  }
  // The modules (each runs at its place in the frame, engine/core/Engine.h); the store's file is
  // opened after the window, so that a run without a display ends before anything is saved.
  store = &engine.module<SettingsStore>();
  auto& input = engine.module<Input>();
  input.screenSize = {static_cast<float>(o.width), static_cast<float>(o.height)};
  if (!o.input.empty()) engine.module<InputScriptPlayer>().Play(std::move(script));
  auto& audio = engine.module<AudioSystem>();

  if (!o.headless) {
    window = &engine.module<Window>();
    if (!window->Open(o.width, o.height, "farecity", &error)) {
      Say(err, "cannot open a window: " + error + "; --headless runs without one");
      return 2;
    }
  }
  if (!store->Open(storePath, &error)) {
    Say(err, error);
    return 2;
  }
  // Navigation meshes built once are kept for the next run: a scene loads without building them.
  NavMesh::SetCacheFolder(UserFolder("XDG_CACHE_HOME", ".cache") + "/farecity/navmesh");
  if (window) {
    // The services' screens, over the game's controls; the loading screen over the advert; the
    // notice that nothing is being saved over everything.
    window->AddOverlay(std::make_unique<RouteNavigatorOverlay>(engine));
    window->AddOverlay(std::make_unique<GoalMarkerOverlay>(engine));
    window->AddOverlay(std::make_unique<MinimapOverlay>(engine));
    window->AddOverlay(std::make_unique<AdvertOverlay>(engine));
    window->AddOverlay(std::make_unique<LoadingScreenOverlay>(engine));
    window->AddOverlay(std::make_unique<SaveNoticeOverlay>(engine));
    if (recorder) window->SetInputRecorder([this](const std::string& line) { recorder->Event(line); });
    audio.OpenDevice();
  } else {
    engine.log().echo = false;
  }

  try {
    if (!sceneFile.empty()) {
      engine.LoadSceneNow(startScene, startSource);
    } else {
      engine.LoadSceneNow(startName);
    }
  } catch (const SceneError& e) {
    Say(err, e.what());
    return 2;
  }

  if (recorder)
    recorder->Event("screen " + std::to_string(static_cast<int>(input.screenSize.x)) + " " +
                    std::to_string(static_cast<int>(input.screenSize.y)));
  last = Clock::now();
  return 0;
}

bool GameRun::RunFrame() {
  if (o.frames && engine.time().frameCount >= *o.frames) return false;
  if (o.seconds && engine.time().unscaledTime + 1e-9 >= *o.seconds) return false;
  if (engine.quitRequested()) return false;
  const auto frame = static_cast<size_t>(engine.time().frameCount);
  if (!steps.empty() && !o.frames && !o.seconds && frame >= steps.size()) return false;
  const double dt = frame < steps.size() ? steps[frame] : window ? WallStep() : 1.0 / o.fps;
  if (recorder) recorder->Frame(dt);
  engine.Frame(dt);
  return true;
}

double GameRun::WallStep() {
  auto now = Clock::now();
  double dt = std::chrono::duration<double>(now - last).count();
  last = now;
  // Keep to the wanted frame rate; the window's swap may also wait for the display. In a
  // browser the page's animation frames set the pace.
  int target = engine.time().targetFrameRate;
  if (!kInBrowser && target > 0 && dt < 1.0 / target) {
    std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / target - dt));
    now = Clock::now();
    dt += std::chrono::duration<double>(now - last).count();
    last = now;
  }
  return std::max(dt, 1e-4);
}

int GameRun::Finish() {
  int status = 0;
  if (!o.report.empty() && !WriteReport(engine, o.report, out, err)) status = 1;
  if (!o.screenshot.empty()) {
    if (!window) {
      Say(err, "--screenshot needs a window (it is ignored with --headless)");
    } else if (!window->SaveScreenshot(o.screenshot)) {
      Say(err, "cannot save the screenshot to " + o.screenshot);
      status = 1;
    }
  }
  // What could not be saved is lost when the game ends: the run did not succeed.
  if (!store->Flush(SettingsStore::kLastCommitWait)) {
    err << "farecity: progress could not be saved to " << store->path() << " (" << store->saveError() << ")\n";
    status = 1;
  }
  std::string error;
  if (recorder && !recorder->Close(&error)) {
    Say(err, error);
    status = 1;
  }
  return status;
}

int RunGame(const Options& options, std::ostream& out, std::ostream& err) {
  GameRun run(options, out, err);
  if (int status = run.CheckInputs()) return status;
  if (int status = run.MakeModules()) return status;
  while (run.RunFrame()) {
  }
  return run.Finish();
}

}  // namespace fc
