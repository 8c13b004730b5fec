/*
 * Draws the current advert state and turns presses on its buttons into calls on the Advertising
 * module. LayoutFor supplies the same rectangles to drawing and hit testing, so what is seen is
 * what can be pressed. A press is remembered on pointer down and acted on at pointer up, through
 * Run. Advert state is read afresh from the module on each call; the pressed button is the one
 * thing kept here.
 */
#include "game/services/AdvertOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/script/InputRecorder.h"
#include "game/services/Advertising.h"

namespace fc {

namespace {
constexpr Color kButton{0.2f, 0.55f, 0.95f, 1};
constexpr Color kQuiet{0.32f, 0.34f, 0.4f, 1};
constexpr Color kWhite{1, 1, 1, 1};

void DrawButton(Painter& p, Font& font, Rect2 r, const char* label, Color c, bool pressed) {
  p.RoundedRect(r, r.h * 0.25f, pressed ? Color{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a} : c);
  p.Text(font, label, r, std::clamp(r.h * 0.42f, 12.0f, 26.0f), kWhite);
}
}  // namespace

// The y axis runs upward from the bottom edge. A 1280 by 720 screen gives a 560 by 340 panel at
// (360, 190), with buttons 256 wide and 56 high: countdown at x 376, Skip at 648, Close centred at
// 512.
AdvertOverlay::Layout AdvertOverlay::LayoutFor(Vec2 s) {
  Layout l;
  const float w = std::min(560.0f, s.x * 0.86f), h = std::min(340.0f, s.y * 0.8f);
  l.panel = {(s.x - w) / 2, (s.y - h) / 2, w, h};
  const float bh = std::clamp(h * 0.18f, 32.0f, 56.0f), gap = 16;
  const float bw = (w - 3 * gap) / 2;
  l.countdown = {l.panel.x + gap, l.panel.y + gap, bw, bh};
  l.skip = {l.panel.x + 2 * gap + bw, l.panel.y + gap, bw, bh};
  l.close = {l.panel.x + (w - bw) / 2, l.panel.y + gap, bw, bh};
  const float bannerW = std::min(468.0f, s.x * 0.6f), bannerH = std::clamp(s.y * 0.083f, 36.0f, 60.0f);
  l.banner = {(s.x - bannerW) / 2, 0, bannerW, bannerH};
  return l;
}

bool AdvertOverlay::modal() const {
  const Advertising* ads = engine_.findModule<Advertising>();
  return ads && (ads->rewardedShowing() || ads->interstitialShowing());
}

AdvertOverlay::Action AdvertOverlay::ButtonAt(Vec2 screenSize, Vec2 p) const {
  const Advertising* ads = engine_.findModule<Advertising>();
  if (!ads) return Action::None;
  const Layout l = LayoutFor(screenSize);
  // A rewarded advert takes precedence if both kinds are showing; Draw makes the same choice, so
  // the hidden Close cannot be hit.
  if (ads->rewardedShowing()) {
    if (l.skip.Contains(p)) return Action::Skip;
  } else if (ads->interstitialShowing()) {
    if (l.close.Contains(p)) return Action::Close;
  }
  return Action::None;
}

bool AdvertOverlay::Run(Action action) {
  Advertising* ads = engine_.findModule<Advertising>();
  if (!ads) return false;
  bool done = false;
  const char* line = "";  // as an input script writes it, for a recording
  switch (action) {
    case Action::Skip:
      done = ads->Skip();
      line = "ad skip";
      break;
    case Action::Close:
      // CloseInterstitial returns nothing, so whether there was one to close is read beforehand.
      done = ads->interstitialShowing();
      if (done) ads->CloseInterstitial();
      line = "ad close";
      break;
    case Action::None: break;
  }
  // An action that changed nothing is left out of the recording.
  if (done)
    if (InputRecorder* recorder = InputRecorder::Find(engine_)) recorder->Event(line);
  return done;
}

bool AdvertOverlay::PointerDown(Vec2 screenSize, Vec2 point) {
  pressed_ = ButtonAt(screenSize, point);
  // While an advert is modal, a press outside its buttons is taken too, so it does not reach the
  // game; a banner alone lets it through.
  return pressed_ != Action::None || modal();
}

void AdvertOverlay::PointerUp(Vec2 screenSize, Vec2 point) {
  const Action a = pressed_;
  pressed_ = Action::None;
  // The hit test is repeated because the finger may have moved or the advert ended meanwhile: if
  // the reward falls due while Skip is held, ButtonAt no longer returns Skip and nothing runs.
  if (a != Action::None && ButtonAt(screenSize, point) == a) Run(a);
}

void AdvertOverlay::Draw(Painter& p, Font& font, Vec2 s) const {
  const Layout l = LayoutFor(s);
  const Advertising* ads = engine_.findModule<Advertising>();

  if (ads && ads->bannerShowing()) {
    p.Rect(l.banner, Color{0.98f, 0.83f, 0.2f, 1});
    p.Rect({l.banner.x + 2, l.banner.y + 2, l.banner.w - 4, l.banner.h - 4}, Color{0.12f, 0.12f, 0.16f, 1});
    p.Text(font, "Advert  \xE2\x80\x94  your banner here", l.banner, std::clamp(l.banner.h * 0.38f, 12.0f, 22.0f),
           Color{0.98f, 0.83f, 0.2f, 1});
  }

  if (ads && (ads->rewardedShowing() || ads->interstitialShowing())) {
    const bool rewarded = ads->rewardedShowing();
    p.Rect({0, 0, s.x, s.y}, Color{0, 0, 0, 0.6f});
    p.RoundedRect(l.panel, 18, Color{0.1f, 0.11f, 0.14f, 0.97f});
    const Rect2 title{l.panel.x, l.panel.y + l.panel.h * 0.62f, l.panel.w, l.panel.h * 0.3f};
    p.Text(font, "Advert", title, std::clamp(l.panel.h * 0.16f, 20.0f, 48.0f), kWhite);
    const Rect2 line{l.panel.x + 20, l.panel.y + l.panel.h * 0.36f, l.panel.w - 40, l.panel.h * 0.24f};
    p.Text(font, rewarded ? "Watch to the end for your reward." : "A word from our sponsors.", line,
           std::clamp(l.panel.h * 0.07f, 12.0f, 22.0f), Color{0.8f, 0.82f, 0.88f, 1});
    if (rewarded) {
      // Rounded up, so 16.2 seconds reads 17 and the last fraction of a second still reads 1.
      const std::string left = "Reward in " + std::to_string(int(std::ceil(ads->rewardedLeft()))) + " s";
      p.RoundedRect(l.countdown, l.countdown.h * 0.25f, Color{0.16f, 0.18f, 0.24f, 1});
      p.Text(font, left.c_str(), l.countdown, std::clamp(l.countdown.h * 0.42f, 12.0f, 26.0f), kButton);
      DrawButton(p, font, l.skip, "Skip", kQuiet, pressed_ == Action::Skip);
    } else {
      DrawButton(p, font, l.close, "Close", kQuiet, pressed_ == Action::Close);
    }
  }
}

}  // namespace fc
