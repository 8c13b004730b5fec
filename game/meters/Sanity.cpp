/*
 * Runs the sanity meter on the shared stored-meter functions and adds a face picture. The bar and
 * label follow the store in each Update, while the face is chosen only in Start and on drain
 * ticks.
 */
#include "game/meters/Sanity.h"

#include "game/meters/MeterDisplay.h"
#include "game/flow/SaveKeys.h"

namespace fc {

void Sanity::Bind(ClassBuilder<Sanity>& c) {
  c.field("decreaseRate", &Sanity::decreaseRate);
  c.field("sanityText", &Sanity::sanityText);
  c.field("sanityBar", &Sanity::sanityBar);
  c.field("sanityImage", &Sanity::sanityImage);
  c.field("veryHappy", &Sanity::veryHappy);
  c.field("happy", &Sanity::happy);
  c.field("normal", &Sanity::normal);
  c.field("sad", &Sanity::sad);
  c.field("dead", &Sanity::dead);
  c.op("GetInsane", &Sanity::GetInsane);
}

void Sanity::Awake() { StartStoredMeter(Store(*this), SaveKeys::Sanity); }

void Sanity::Start() {
  InvokeRepeating("GetInsane", kTickSeconds, kTickSeconds);
  // Passing true lets a value already at or below 0 start with the dead face.
  ChooseFace(true);
}

void Sanity::GetInsane() {
  // False means the value was no longer above 0 before this tick, so nothing was drained.
  if (!DrainStoredMeter(Store(*this), SaveKeys::Sanity, decreaseRate)) {
    ShowFace(dead);
    return;
  }
  ChooseFace(false);  // a new value at or below 0 keeps the face until the next tick
}

void Sanity::ChooseFace(bool includingDead) {
  const SettingsStore& store = Store(*this);
  // Open below and closed above: 90 is happy, 90.1 veryHappy. A value over 100, not capped yet,
  // matches no band.
  auto in = [&](float above, float atMost) {
    float v = Read(store, SaveKeys::Sanity);  // each band tests a fresh read
    return v > above && v <= atMost;
  };
  if (in(90, 100)) {
    ShowFace(veryHappy);
  } else if (in(70, 90)) {
    ShowFace(happy);
  } else if (in(40, 70)) {
    ShowFace(normal);
  } else if (in(0, 40)) {
    ShowFace(sad);
  } else if (includingDead && Read(store, SaveKeys::Sanity) <= 0) {
    ShowFace(dead);
  }
}

void Sanity::ShowFace(const std::string& picture) {
  if (sanityImage) sanityImage->sprite = picture;
}

void Sanity::Update() {
  RefreshStoredMeter(Store(*this), SaveKeys::Sanity, sanityBar.get(), sanityText.get());
}

}  // namespace fc
