/*
 * Draws the advert banner, the advert panel and the loading screen, and turns pointer presses on
 * the panel's buttons into calls on Advertising. Draw and ButtonAt both take their rectangles from
 * LayoutFor, so a button is hit exactly where it is drawn. PointerDown keeps the button in
 * pressed_, which Draw darkens and PointerUp runs. What is showing is asked of the service modules
 * at each call and never stored here; a module that is absent counts as showing nothing.
 */
#include "engine/render/ServiceOverlays.h"

#include <algorithm>

#include "game/services/Advertising.h"
#include "game/services/LoadingScreen.h"

namespace fc {

namespace {
constexpr Color kButton{0.2f, 0.55f, 0.95f, 1};
constexpr Color kQuiet{0.32f, 0.34f, 0.4f, 1};
constexpr Color kWhite{1, 1, 1, 1};

void DrawButton(Painter& p, Font& font, Rect2 r, const char* label, Color c, bool pressed) {
  // Pressing darkens the colour to 70 % and leaves its alpha alone.
  p.RoundedRect(r, r.h * 0.25f, pressed ? Color{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a} : c);
  p.Text(font, label, r, std::clamp(r.h * 0.42f, 12.0f, 26.0f), kWhite);
}
}  // namespace

// Positions count from the bottom left with y upwards. On a 1280 x 720 screen the panel is 560 x
// 340 at (360, 190), and the buttons are 256 x 56 with their lower edge at y 206.
ServiceOverlays::Layout ServiceOverlays::LayoutFor(Vec2 s) {
  Layout l;
  const float w = std::min(560.0f, s.x * 0.86f), h = std::min(340.0f, s.y * 0.8f);
  l.panel = {(s.x - w) / 2, (s.y - h) / 2, w, h};
  const float bh = std::clamp(h * 0.18f, 32.0f, 56.0f), gap = 16;
  // Two buttons and three gaps fill the panel's width: (560 - 48) / 2 = 256.
  const float bw = (w - 3 * gap) / 2;
  l.watch = {l.panel.x + gap, l.panel.y + gap, bw, bh};
  l.skip = {l.panel.x + 2 * gap + bw, l.panel.y + gap, bw, bh};
  // Centred, so it overlaps both watch and skip; ButtonAt must test it only when those two are not
  // on show.
  l.close = {l.panel.x + (w - bw) / 2, l.panel.y + gap, bw, bh};
  const float bannerW = std::min(468.0f, s.x * 0.6f), bannerH = std::clamp(s.y * 0.083f, 36.0f, 60.0f);
  l.banner = {(s.x - bannerW) / 2, 0, bannerW, bannerH};
  return l;
}

// The banner is left out on purpose of the result: pointers pass through it to the game.
bool ServiceOverlays::Modal(Engine& engine) {
  if (const LoadingScreen* ls = engine.findModule<LoadingScreen>(); ls && ls->loading()) return true;
  const Advertising* ads = engine.findModule<Advertising>();
  return ads && (ads->rewardedShowing() || ads->interstitialShowing());
}

ServiceOverlays::Action ServiceOverlays::ButtonAt(Engine& engine, Vec2 screenSize, Vec2 p) {
  const Advertising* ads = engine.findModule<Advertising>();
  if (!ads) return Action::None;
  // The loading screen is drawn over the advert, so the hidden buttons must not answer. Modal
  // still makes PointerDown take the pointer.
  if (const LoadingScreen* ls = engine.findModule<LoadingScreen>(); ls && ls->loading()) return Action::None;
  const Layout l = LayoutFor(screenSize);
  // A rewarded advert goes before an interstitial if both show, in the same order as in Draw.
  if (ads->rewardedShowing()) {
    if (l.watch.Contains(p)) return Action::WatchToEnd;
    if (l.skip.Contains(p)) return Action::Skip;
  } else if (ads->interstitialShowing()) {
    if (l.close.Contains(p)) return Action::Close;
  }
  return Action::None;
}

bool ServiceOverlays::Run(Engine& engine, Action action) {
  Advertising* ads = engine.findModule<Advertising>();
  if (!ads) return false;
  switch (action) {
    case Action::WatchToEnd: return ads->Complete();
    case Action::Skip: return ads->Skip();
    case Action::Close:
      // Checked here so that the result tells whether there was an interstitial to close; the
      // other two actions pass on the service's own answer.
      if (!ads->interstitialShowing()) return false;
      ads->CloseInterstitial();
      return true;
    case Action::None: break;
  }
  return false;
}

bool ServiceOverlays::PointerDown(Engine& engine, Vec2 screenSize, Vec2 point) {
  pressed_ = ButtonAt(engine, screenSize, point);
  // A press beside the buttons is taken too while an overlay is modal, but leaves pressed_ at
  // None, so its release runs nothing.
  return pressed_ != Action::None || Modal(engine);
}

void ServiceOverlays::PointerUp(Engine& engine, Vec2 screenSize, Vec2 point) {
  const Action a = pressed_;
  pressed_ = Action::None;
  // The button is looked up again at the release point. Sliding off it cancels the press, and so
  // does an advert that ended, or a load that began, while the pointer was down.
  if (a != Action::None && ButtonAt(engine, screenSize, point) == a) Run(engine, a);
}

// Painted from back to front: banner, advert, loading screen. The last has an opaque background
// and hides the other two.
void ServiceOverlays::Draw(Engine& engine, Painter& p, Font& font, Vec2 s) const {
  const Layout l = LayoutFor(s);
  const Advertising* ads = engine.findModule<Advertising>();

  if (ads && ads->bannerShowing()) {
    p.Rect(l.banner, Color{0.98f, 0.83f, 0.2f, 1});
    // Inset by 2 on each side, which leaves the yellow rectangle beneath as a border.
    p.Rect({l.banner.x + 2, l.banner.y + 2, l.banner.w - 4, l.banner.h - 4}, Color{0.12f, 0.12f, 0.16f, 1});
    p.Text(font, "Advert  \xE2\x80\x94  your banner here", l.banner, std::clamp(l.banner.h * 0.38f, 12.0f, 22.0f),
           Color{0.98f, 0.83f, 0.2f, 1});
  }

  if (ads && (ads->rewardedShowing() || ads->interstitialShowing())) {
    const bool rewarded = ads->rewardedShowing();
    p.Rect({0, 0, s.x, s.y}, Color{0, 0, 0, 0.6f});
    p.RoundedRect(l.panel, 18, Color{0.1f, 0.11f, 0.14f, 0.97f});
    // With y upwards, the title takes 62 % to 92 % of the panel's height and the line below it 36
    // % to 60 %, above the buttons at the foot.
    const Rect2 title{l.panel.x, l.panel.y + l.panel.h * 0.62f, l.panel.w, l.panel.h * 0.3f};
    p.Text(font, "Advert", title, std::clamp(l.panel.h * 0.16f, 20.0f, 48.0f), kWhite);
    const Rect2 line{l.panel.x + 20, l.panel.y + l.panel.h * 0.36f, l.panel.w - 40, l.panel.h * 0.24f};
    p.Text(font, rewarded ? "Watch to the end for your reward." : "A word from our sponsors.", line,
           std::clamp(l.panel.h * 0.07f, 12.0f, 22.0f), Color{0.8f, 0.82f, 0.88f, 1});
    if (rewarded) {
      DrawButton(p, font, l.watch, "Watch to the end", kButton, pressed_ == Action::WatchToEnd);
      DrawButton(p, font, l.skip, "Skip", kQuiet, pressed_ == Action::Skip);
    } else {
      DrawButton(p, font, l.close, "Close", kQuiet, pressed_ == Action::Close);
    }
  }

  if (const LoadingScreen* ls = engine.findModule<LoadingScreen>(); ls && ls->loading()) {
    // "Basic", and any other style, for there is one look.
    p.Rect({0, 0, s.x, s.y}, Color{0.06f, 0.07f, 0.09f, 1});
    const float nameSize = std::clamp(s.y * 0.07f, 18.0f, 56.0f);
    p.Text(font, "Loading", {0, s.y * 0.56f, s.x, s.y * 0.1f}, nameSize * 0.5f, Color{0.6f, 0.63f, 0.7f, 1});
    p.Text(font, ls->loadingScene(), {0, s.y * 0.44f, s.x, s.y * 0.12f}, nameSize, kWhite);
    const float bw = s.x * 0.6f, bh = std::clamp(s.y * 0.02f, 8.0f, 18.0f);
    const Rect2 bar{(s.x - bw) / 2, s.y * 0.34f, bw, bh};
    p.RoundedRect(bar, bh / 2, Color{1, 1, 1, 0.15f});
    // Clamped so that the fill stays within its track whatever progress is reported.
    p.RoundedRect({bar.x, bar.y, bar.w * Clamp01(ls->progress()), bar.h}, bh / 2, kButton);
  }
}

}  // namespace fc
