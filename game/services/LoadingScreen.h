// The loading-screen service: loads a scene by name behind a loading screen of a named style
// ("Basic"), with a progress bar, then shows the scene.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace fc {

class LoadingScreen : public EngineModule {
 public:
  explicit LoadingScreen(Engine& engine) : EngineModule(engine) {}
  static LoadingScreen& Of(Engine& engine) { return engine.module<LoadingScreen>(); }

  std::string styleName;
  void LoadScene(const std::string& sceneName);
  // While a load is under way: the scene being loaded and its progress (0..1), drawn by the window.
  bool loading() const { return !loadingScene_.empty(); }
  const std::string& loadingScene() const { return loadingScene_; }
  float progress() const { return progress_; }
  const std::vector<std::string>& loads() const { return loads_; }

  void OnEndOfFrame() override;
  void Report(Json& services) const override;

 private:
  std::string loadingScene_;
  float progress_ = 0;
  int framesShown_ = 0;
  std::vector<std::string> loads_;
};

}  // namespace fc
