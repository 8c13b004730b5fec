/*
 * Registers the engine's component types by folder, then the widgets added as pressable, then the
 * script verbs, all through one function that holds no state of its own.
 */
#include "engine/EngineTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Motion.h"
#include "engine/anim/StateEvent.h"
#include "engine/anim/StatePose.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/script/ScriptVerbs.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Widgets.h"

namespace fc {

void RegisterEngineTypes() {
  RegisterComponents<Animator, Motion, StateEvent, StatePose, TimelinePlayer>();
  RegisterComponents<AudioSource>();
  RegisterComponents<NavMeshAgent, NavMeshSurface>();
  RegisterComponents<CharacterMover, Collider, BoxCollider, SphereCollider, CapsuleCollider, Rigidbody>();
  RegisterComponents<Camera, Light, MeshRenderer, SpriteRenderer>();
  RegisterComponents<Button, Canvas, Dropdown, HorizontalLayoutGroup, Image, Joystick, Panel, RectTransform, Slider,
                     Text>();

  // Being a registered component does not make a widget pressable: Image and Panel are in the list
  // above but not here. A new control that takes presses needs its line here as well as its place
  // in that list.
  PointerRouter::AddPressable<Button>();
  PointerRouter::AddPressable<Dropdown>();
  PointerRouter::AddPressable<Joystick>();
  PointerRouter::AddPressable<Slider>();

  AddEngineVerbs();
}

}  // namespace fc
