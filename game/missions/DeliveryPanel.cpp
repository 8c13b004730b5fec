/*
 * Shows or hides the panel by enabling components and leaves the objects' active state alone.
 * SetShown passes each piece to SetEnabled, which skips an empty reference or an absent component.
 */
#include "game/missions/DeliveryPanel.h"

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace fc::deliverypanel {

namespace {
// T selects the component to switch, which is why the button object is passed twice, once as Image
// and once as Button.
template <class T>
void SetEnabled(const Ref<GameObject>& object, bool on) {
  if (!object) return;
  if (T* c = object->GetComponent<T>()) c->setEnabled(on);
}
}  // namespace

void SetShown(const Ref<GameObject>& panel, const Ref<GameObject>& background, const Ref<GameObject>& message,
              const Ref<GameObject>& button, bool shown) {
  SetEnabled<Image>(panel, shown);
  SetEnabled<Image>(background, shown);
  SetEnabled<Image>(button, shown);
  SetEnabled<Button>(button, shown);
  if (button)
    if (Text* label = button->GetComponentInChildren<Text>(true)) label->setEnabled(shown);
  SetEnabled<Text>(message, shown);
}

}  // namespace fc::deliverypanel
