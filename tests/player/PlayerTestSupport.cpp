/*
 * Assembles a test level as JSON, loads it into an engine and drives it in fixed steps of kFrame.
 * Level joins the fixed ground and canvas, the test's own pieces and a patched copy of kPlayer
 * into one scene. Rig loads that scene and looks up the player's components once, so its other
 * methods work through stored pointers. Sounds are counted from the audio module's record of what
 * was played.
 */
#include "tests/player/PlayerTestSupport.h"

namespace fc::playertest {

// The start height of 1.08 is half the capsule's height plus its skin, 1 + 0.08. GroundLayer 257
// is 256 + 1, so it includes the ClimbingLayer bit as well as that of layer 0.
const char* const kPlayer = R"({
  "name": "Player", "tag": "Player", "position": [0, 1.08, 0],
  "components": {
    "CharacterMover": {"height": 2, "radius": 0.5, "skinWidth": 0.08, "slopeLimit": 45, "stepOffset": 0.3},
    "PlayerController": {"RunJoystickAngle": 90, "RunSpeed": 8, "WalkSpeed": 4, "StrafeSpeed": 3,
                         "CrouchSpeed": 2, "CrouchStrafeSpeed": 1.5, "JumpWhileCrouching": false,
                         "CrouchHeight": 1, "JumpVelocity": 7, "AirJumps": 1, "Gravity": -20,
                         "GroundLayer": 257},
    "InputManager": {},
    "PlayerState": {},
    "AudioSource": {},
    "MovementAudioManager": {"AudioSource": "Player", "TimeBetweenWalkingSteps": 0.5,
                             "TimeBetweenRunningSteps": 0.3, "WalkingAudioClips": ["footstep_1", "footstep_2"],
                             "RunningAudioClips": ["run_step_1"], "JumpAudioClips": ["jump"],
                             "LandAudioClips": ["land"], "SlidingAudioClip": "slide"},
    "Sliding": {"SlidingVelocity": 3.5, "SlideDuration": 1, "EndOfSlideCancelsCrouch": true},
    "Climbing": {"ClimbingSpeed": 3, "ClimbJumpVelocity": 4, "ClimbingLayer": 256}},
  "children": [{"name": "Camera", "position": [0, 0.9, 0], "components": {"CameraLook": {"Sensitivity": 0.2}}}]
})";

namespace {
// Centred at -0.5 and 1 thick, so its top lies at -0.5 + 0.5 = 0.
constexpr const char* kGround = R"({"name": "Ground", "position": [0, -0.5, 0], "scale": [200, 1, 200],
  "components": {"BoxCollider": {}}})";
constexpr const char* kCanvas = R"({"name": "Canvas", "children": [
  {"name": "Joystick", "tag": "Joystick", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0],
   "offset": [150, 150, 0], "size": [200, 200, 0]}, "Joystick": {}}}]})";
}  // namespace

Json Level(const std::string& pieces, const std::string& playerPatch) {
  Json scene = {{"name", "Level"}, {"objects", Json::array()}};
  scene["objects"].push_back(Json::parse(kGround));
  scene["objects"].push_back(Json::parse(kCanvas));
  for (const Json& piece : Json::parse(pieces)) scene["objects"].push_back(piece);
  Json player = Json::parse(kPlayer);
  // A merge patch goes into nested objects, so naming one component field keeps the others; an
  // array such as position is replaced whole, and a null removes its key.
  player.merge_patch(Json::parse(playerPatch));
  scene["objects"].push_back(player);
  return scene;
}

Rig::Rig(const Json& scene) {
  engine.LoadSceneNow(scene, "level.json");
  player = engine.FindWithTag("Player");
  // Returning here leaves every component pointer null, so Settle and Stick must not be called
  // afterwards.
  if (!player) {
    ADD_FAILURE() << "the level has no player";
    return;
  }
  controller = player->GetComponent<PlayerController>();
  input = player->GetComponent<InputManager>();
  state = player->GetComponent<PlayerState>();
  audio = player->GetComponent<MovementAudioManager>();
  sliding = player->GetComponent<Sliding>();
  climbing = player->GetComponent<Climbing>();
  mover = player->GetComponent<CharacterMover>();
  look = player->GetComponentInChildren<CameraLook>();
  if (GameObject* stick = engine.FindWithTag("Joystick")) joystick = stick->GetComponent<Joystick>();
}

void Rig::Frames(int n) {
  for (int i = 0; i < n; i++) engine.Frame(kFrame);
}

bool Rig::Settle(int limit) {
  for (int i = 0; i < limit; i++) {
    engine.Frame(kFrame);
    // Ground reported in the first three frames is not accepted, so success takes at least four
    // frames and a limit of 3 or less returns false.
    if (controller->IsGrounded && i > 2) return true;
  }
  return false;
}

// The comparison in PlayedSince is strict, so -1 also counts a sound started at time 0.
int Rig::Played(const std::string& clip) const { return PlayedSince(clip, -1); }

int Rig::PlayedSince(const std::string& clip, double time) const {
  const AudioSystem* audioSystem = engine.findModule<AudioSystem>();
  if (!audioSystem) return 0;
  int n = 0;
  for (const PlayedSound& s : audioSystem->played())
    if (s.clip == clip && s.time > time) n++;
  return n;
}

}  // namespace fc::playertest
