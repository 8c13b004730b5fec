// The notice on buttons of features that are not there yet, shown for a moment.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace fc {

class ComingSoonScript : public Component {
  FC_COMPONENT(ComingSoonScript, Component)
 public:
  static constexpr float kNoticeSeconds = 1.2f;
  Ref<GameObject> comingSoonText;
  Ref<AudioSource> clickSound;

  // Bound to buttons of features that are not available. A second press while the notice is
  // shown starts a second sequence; the first to finish hides the notice.
  void ComingSoon();

 private:
  Task ComingSoonWaiter();
};

}  // namespace fc
