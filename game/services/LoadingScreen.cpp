#include "game/services/LoadingScreen.h"

#include <algorithm>
#include <map>

namespace fc {

const std::string& LoadingScreen::TitleOf(const std::string& sceneName) {
  static const std::map<std::string, std::string, std::less<>> kTitles = {
      {"HouseScene", "Home"},   {"ShopScene", "Shop"},       {"GameScene", "City"},
      {"WorkScene", "Downtown"}, {"CarDealer", "Car Dealer"}, {"Camp", "Camp"},
      {"MainMenu", "Main Menu"}, {"Playground", "Playground"}, {"PrivacyScene", "Privacy"},
      {"Intro", "farecity"},    {"Logo", "farecity"}};
  static const std::string kNone;
  auto it = kTitles.find(sceneName);
  return it != kTitles.end() ? it->second : kNone;
}

void LoadingScreen::LoadScene(const std::string& sceneName) {
  if (loading()) return;
  if (!engine().HasScene(sceneName)) {
    engine().LoadScene(sceneName);  // writes why it cannot
    return;
  }
  loadingScene_ = sceneName;
  loadingStyle_ = styleName;
  progress_ = 0;
  secondsShown_ = 0;
  loads_.push_back(sceneName);
}

void LoadingScreen::OnEndOfFrame() {
  if (!loading()) return;
  // A frame counts at most as long as the longest step the clock takes, so that one slow frame
  // does not take the screen away before it was seen.
  const Time& clock = engine().time();
  secondsShown_ += std::min(static_cast<double>(clock.unscaledDeltaTime), static_cast<double>(clock.maximumDeltaTime));
  constexpr double kRounding = 1e-6;  // 30 steps of 1/60 s make half a second
  progress_ = static_cast<float>(std::min(1.0, secondsShown_ / kSecondsShown));
  if (secondsShown_ + kRounding < kSecondsShown) return;
  progress_ = 1;
  engine().LoadScene(loadingScene_);
  loadingScene_.clear();
}

void LoadingScreen::Report(Json& services) const {
  services["loading"] = {{"loads", loads_}, {"loading", loading() ? Json(loadingScene_) : Json(nullptr)}};
}

}  // namespace fc
