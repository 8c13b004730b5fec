/*
 * Draws a fading veil and a running clock, both worked out from elapsed_ alone. OnEnable zeroes it
 * and hides the controls, Update advances it and redraws, and OnDisable brings the controls back.
 */
#include "game/missions/CutsceneScreen.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace fc {

void CutsceneScreen::Bind(ClassBuilder<CutsceneScreen>& c) {
  c.field("veil", &CutsceneScreen::veil);
  c.field("darkness", &CutsceneScreen::darkness);
  c.field("fadeSeconds", &CutsceneScreen::fadeSeconds);
  c.field("clock", &CutsceneScreen::clock);
  c.field("fromHour", &CutsceneScreen::fromHour);
  c.field("toHour", &CutsceneScreen::toHour);
  c.field("seconds", &CutsceneScreen::seconds);
  c.field("hide", &CutsceneScreen::hide);
  c.readOnly("elapsed", &CutsceneScreen::elapsed_);
}

std::string CutsceneScreen::ClockText(float hour) {
  // Adding 24 brings negative hours into range: -1 becomes 23, or 1380 minutes, "23:00". The floor
  // drops part minutes, so 7.99 shows "07:59".
  const int minutes = static_cast<int>(std::floor(std::fmod(std::fmod(hour, 24) + 24, 24) * 60));
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", (minutes / 60) % 24, minutes % 60);
  return text;
}

void CutsceneScreen::OnEnable() {
  elapsed_ = 0;
  hidden_.clear();
  for (const Ref<GameObject>& o : hide)
    if (GameObject* g = o.get(); g && g->activeSelf()) {
      g->SetActive(false);
      hidden_.push_back(o);
    }
  if (AudioSource* sound = GetComponent<AudioSource>()) sound->Play();
  // Draws the start at once, so the last run's veil and clock do not linger until Update.
  Show(0);
}

void CutsceneScreen::OnDisable() {
  for (const Ref<GameObject>& o : hidden_)
    if (GameObject* g = o.get()) g->SetActive(true);
  hidden_.clear();
  if (AudioSource* sound = GetComponent<AudioSource>()) sound->Stop();
}

void CutsceneScreen::Update() {
  elapsed_ += time().deltaTime;
  Show(elapsed_);
}

void CutsceneScreen::Show(float elapsed) {
  if (Image* v = veil.get()) v->color.a = darkness * (fadeSeconds > 0 ? std::fmin(elapsed / fadeSeconds, 1.0f) : 1.0f);
  if (Text* t = clock.get()) {
    // From 23 to 7 the span is 8 hours; halfway the sum is 27, which ClockText wraps to "03:00".
    const float span = std::fmod(toHour - fromHour + 24, 24);
    const float share = seconds > 0 ? std::fmin(elapsed / seconds, 1.0f) : 1.0f;
    t->text = ClockText(fromHour + span * share);
  }
}

}  // namespace fc
