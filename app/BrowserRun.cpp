#include "app/BrowserRun.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "app/Game.h"
#include "app/Report.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/DesktopControls.h"
#include "game/flow/PauseMenu.h"

namespace fc {

namespace {

struct BrowserGame {
  Options options;
  std::unique_ptr<GameRun> run;
  long long commitsSynced = 0;
  int scenesSynced = 0;
  bool finished = false;
  bool escapeAsked = false;  // the phone's back button, pressed since the last frame
};
BrowserGame* game = nullptr;

// One IndexedDB transaction copies the whole folder as it is between two frames, so a store is
// never half written there; a sync asked while one runs starts when it ends.
void SyncSaves() {
  EM_ASM({
    const m = Module;
    if (m.saveSyncing) { m.saveWanted = true; return; }
    m.saveSyncing = true;
    m.saveWanted = false;
    FS.syncfs(false, function(err) {
      m.saveSyncing = false;
      m.saveSyncs = (m.saveSyncs || 0) + 1;
      if (err) console.warn("farecity: saving to IndexedDB failed", err);
      if (m.saveWanted) m.syncSaves();
    });
  });
}

void Frame() {
  if (game->finished) return;
  if (std::exchange(game->escapeAsked, false)) {
    DesktopControls& keys = DesktopControls::Of(game->run->engine);
    keys.OnKey(Key::Escape, true);
    keys.OnKey(Key::Escape, false);
  }
  if (!game->run->RunFrame()) {
    game->finished = true;
    game->run->Finish();
    SyncSaves();
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module.farecityEnded) Module.farecityEnded(); });
    return;
  }
  // A frame that committed to the store, or loaded a scene (whose navigation meshes may have
  // been cached), is copied to IndexedDB.
  const auto* store = game->run->engine.findModule<SettingsStore>();
  const long long commits = store ? store->commits() : 0;
  const int scenes = static_cast<int>(game->run->engine.scenesLoaded().size());
  if (commits != game->commitsSynced || scenes != game->scenesSynced) {
    game->commitsSynced = commits;
    game->scenesSynced = scenes;
    SyncSaves();
  }
}

// The page's hide and close: whatever the last frames committed goes to IndexedDB now.
EM_BOOL OnHidden(int, const void*, void*) {
  if (game && game->run) game->run->engine.findModule<SettingsStore>()->Flush();
  SyncSaves();
  return EM_FALSE;
}

}  // namespace

int RunInBrowser(const Options& options) {
  // The store and the navigation-mesh cache in the folder IndexedDB keeps.
  setenv("XDG_DATA_HOME", (std::string(kBrowserSaveFolder) + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (std::string(kBrowserSaveFolder) + "/cache").c_str(), 1);
  game = new BrowserGame{options, nullptr};
  game->run = std::make_unique<GameRun>(game->options, std::cout, std::cerr);
  if (int status = game->run->CheckInputs()) return status;
  if (int status = game->run->MakeModules()) return status;
  EM_ASM({ Module.syncSaves = function() { Module._fc_sync_saves(); }; });
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, [](int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) OnHidden(0, nullptr, nullptr);
    return EM_FALSE;
  });
  emscripten_set_beforeunload_callback(nullptr, [](int, const void*, void*) -> const char* {
    OnHidden(0, nullptr, nullptr);
    return nullptr;
  });
  EM_ASM({ window.addEventListener("pagehide", function() { Module._fc_page_hidden(); }); });
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}

}  // namespace fc

extern "C" {
EMSCRIPTEN_KEEPALIVE void fc_sync_saves() { fc::SyncSaves(); }
EMSCRIPTEN_KEEPALIVE void fc_page_hidden() { fc::OnHidden(0, nullptr, nullptr); }
// The phone's back button: Escape at the start of the next frame (the pause menu).
EMSCRIPTEN_KEEPALIVE void fc_escape() {
  if (fc::game) fc::game->escapeAsked = true;
}
// Whether the pause menu is open.
EMSCRIPTEN_KEEPALIVE int fc_paused() {
  return fc::game && fc::game->run && fc::game->run->engine.FindObjectOfType<fc::PauseMenu>() ? 1 : 0;
}
// The running scene's name, for the page's sideways hint.
EMSCRIPTEN_KEEPALIVE const char* fc_scene() {
  return fc::game && fc::game->run ? fc::game->run->engine.sceneName().c_str() : "";
}
// The run's report as JSON text (the page's tests read the controls' rectangles and the store).
EMSCRIPTEN_KEEPALIVE const char* fc_web_state() {
  static std::string text;
  if (!fc::game || !fc::game->run) return "{}";
  fc::Json state = fc::BuildReport(fc::game->run->engine);
  const fc::Vec2 screen = fc::game->run->engine.module<fc::Input>().screenSize;
  state["screen"] = {screen.x, screen.y};  // the report's rectangles are in these pixels
  text = fc::JsonText(state, -1);
  return text.c_str();
}
}

#endif
