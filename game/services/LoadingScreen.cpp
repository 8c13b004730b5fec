#include "game/services/LoadingScreen.h"

#include <algorithm>

namespace fc {

void LoadingScreen::LoadScene(const std::string& sceneName) {
  if (loading()) return;
  if (!engine().HasScene(sceneName)) {
    engine().LoadScene(sceneName);  // writes why it cannot
    return;
  }
  loadingScene_ = sceneName;
  loadingStyle_ = styleName;
  progress_ = 0;
  framesShown_ = 0;
  loads_.push_back(sceneName);
}

void LoadingScreen::OnEndOfFrame() {
  if (!loading()) return;
  framesShown_++;
  progress_ = std::min(1.0f, static_cast<float>(framesShown_) / kFramesShown);
  if (framesShown_ < kFramesShown) return;
  engine().LoadScene(loadingScene_);
  loadingScene_.clear();
}

void LoadingScreen::Report(Json& services) const {
  services["loading"] = {{"loads", loads_}, {"loading", loading() ? Json(loadingScene_) : Json(nullptr)}};
}

}  // namespace fc
