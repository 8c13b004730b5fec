/*
 * Waits for the character's death event, then shows the panel from a coroutine; the two buttons
 * leave through the loading screen. Start must run before the death, as it makes the subscription.
 */
#include "game/character/SurvivalDeathPanel.h"

#include "engine/core/Engine.h"
#include "game/services/LoadingScreen.h"

namespace fc {

void SurvivalDeathPanel::Bind(ClassBuilder<SurvivalDeathPanel>& c) {
  c.field("character", &SurvivalDeathPanel::character);
  c.field("deadPanel", &SurvivalDeathPanel::deadPanel);
  c.field("cause", &SurvivalDeathPanel::cause);
  c.field("delaySeconds", &SurvivalDeathPanel::delaySeconds);
  c.readOnly("shown", &SurvivalDeathPanel::shown_);
  c.op("Restart", &SurvivalDeathPanel::Restart);
  c.op("MainMenu", &SurvivalDeathPanel::MainMenu);
}

void SurvivalDeathPanel::Start() {
  if (deadPanel) deadPanel->SetActive(false);
  PlayerControllerLowPolly* c = character.get();
  if (!c) return;
  // The callback keeps a Ref instead of a bare pointer, because the character can outlive this
  // panel and still call it.
  Ref<SurvivalDeathPanel> self = this;
  c->SubscribePlayerDied([self](PlayerControllerLowPolly& sender) {
    SurvivalDeathPanel* panel = self.get();
    if (!panel || panel->shown_) return;
    panel->shown_ = true;  // a death is told once, however many blows follow
    // Food is read at the moment of death and passed on as a bool, so changes during the delay
    // can't alter the cause shown.
    panel->StartCoroutine(panel->Show(sender.Food == 0));
  });
}

Task SurvivalDeathPanel::Show(bool starved) {
  co_await WaitForSeconds{delaySeconds};
  if (Text* text = cause.get()) text->text = starved ? "You starved" : "Your wounds were too many";
  if (deadPanel) deadPanel->SetActive(true);
}

// Reloads whichever scene is running, so no scene name is fixed here.
void SurvivalDeathPanel::Restart() { LoadingScreen::Of(engine()).LoadScene(engine().sceneName()); }
void SurvivalDeathPanel::MainMenu() { LoadingScreen::Of(engine()).LoadScene("MainMenu"); }

}  // namespace fc
