// The loading-screen service: loads a scene by name behind a loading screen of a named style
// ("Basic"), with the scene's title and a progress bar: the screen shows for at least
// kSecondsShown of real (unscaled) time, its bar filling, and then the scene loads (at the start
// of the next frame, as any scene switch). Headless runs count their fixed frame steps, so a load
// takes the same frames on every run.
//
// Depends on engine/core.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace fc {

class LoadingScreen : public EngineModule {
 public:
  static constexpr ModuleOrder kOrder = ModuleOrder::LoadingScreen;
  explicit LoadingScreen(Engine& engine) : EngineModule(engine) {}
  static LoadingScreen& Of(Engine& engine) { return engine.module<LoadingScreen>(); }
  static constexpr double kSecondsShown = 0.5;

  // What a player reads for a scene ("HouseScene" is "Home"); empty for a scene without a title.
  static const std::string& TitleOf(const std::string& sceneName);

  std::string styleName;
  // A request while a load is under way is ignored; an unknown scene writes the engine's log
  // line and shows nothing.
  void LoadScene(const std::string& sceneName);
  // While a load is under way: the scene being loaded, its title, its style and its progress
  // (0..1), drawn by the window.
  bool loading() const { return !loadingScene_.empty(); }
  const std::string& loadingScene() const { return loadingScene_; }
  const std::string& loadingTitle() const { return TitleOf(loadingScene_); }
  const std::string& loadingStyle() const { return loadingStyle_; }
  float progress() const { return progress_; }
  const std::vector<std::string>& loads() const { return loads_; }

  void OnEndOfFrame() override;
  // "loading": {"loads": [scene names, in order], "loading": scene or null}
  void Report(Json& services) const override;

 private:
  std::string loadingScene_, loadingStyle_;
  float progress_ = 0;
  double secondsShown_ = 0;
  std::vector<std::string> loads_;
};

}  // namespace fc
