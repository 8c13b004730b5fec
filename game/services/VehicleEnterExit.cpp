#include "game/services/VehicleEnterExit.h"

#include <algorithm>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Camera.h"
#include "game/services/CarController.h"
#include "game/services/CarWheel.h"
#include "game/services/VehicleCamera.h"

namespace fc {

namespace {
// How far from the car's side the player stands, and how far the ground is looked for.
constexpr float kStepAway = 0.35f;
constexpr float kGroundSearch = 4;

// Switches off every camera riding in the car (not one on the car's own object, which would take
// the car with it).
void EndShotsInside(const GameObject& car) {
  for (Transform* child : car.transform().children()) {
    GameObject& part = child->gameObject();
    if (part.GetComponent<Camera>()) part.SetActive(false);
    EndShotsInside(part);
  }
}
}  // namespace

void VehicleEnterExit::Bind(ClassBuilder<VehicleEnterExit>& c) {
  c.field("enterDistance", &VehicleEnterExit::enterDistance)
      .property("player", &VehicleEnterExit::player)
      .property("vehicle", &VehicleEnterExit::vehicle)
      .property("target", &VehicleEnterExit::target)
      .field("walkingControls", &VehicleEnterExit::walkingControls)
      .field("drivingControls", &VehicleEnterExit::drivingControls)
      .field("carCamera", &VehicleEnterExit::carCamera)
      .op("Interact", &VehicleEnterExit::Interact);
}

VehicleEnterExit& VehicleEnterExit::Of(Engine& engine) {
  if (auto* found = engine.FindObjectOfType<VehicleEnterExit>()) return *found;
  return *engine.CreateObject("VehicleEnterExit")->AddComponent<VehicleEnterExit>();
}

void VehicleEnterExit::Register(GameObject& walkingPlayer) { player_ = &walkingPlayer; }
// Clears only its own registration: if another player has registered since, the destruction of the
// earlier one leaves the newer in place.
void VehicleEnterExit::Unregister(GameObject& walkingPlayer) {
  if (player_.get() == &walkingPlayer) player_.reset();
}

Ref<CarController> VehicleEnterExit::target() const {
  GameObject* p = player_.get();
  if (!p || vehicle_ || !p->activeInHierarchy()) return nullptr;
  const Vec3 at = p->transform().position();
  CarController* nearest = nullptr;
  float best = enterDistance;
  engine().ForEachObjectOfType<CarController>([&](CarController& car) {
    const float d = Distance(at, car.transform().position());
    if (d <= best) {
      best = d;
      nearest = &car;
    }
  });
  return nearest;
}

void VehicleEnterExit::Interact() {
  if (vehicle_) {
    Leave();
  } else if (CarController* car = target().get()) {
    Enter(*car);
  }
}

void VehicleEnterExit::ShowDriving(bool driving) {
  if (GameObject* w = walkingControls.get()) w->SetActive(!driving);
  if (GameObject* d = drivingControls.get()) d->SetActive(driving);
}

void VehicleEnterExit::Enter(CarController& car) {
  GameObject* p = player_.get();
  if (!p) return;
  p->SetActive(false);
  ShowDriving(true);
  car.canControl = true;
  vehicle_ = &car;
  // The camera made here is kept in carCamera, so later entries find it and only switch it on
  // again.
  if (!carCamera) {
    GameObject* made = engine().CreateObject("CarCamera");
    made->AddComponent<Camera>()->depth = 1;
    made->AddComponent<VehicleCamera>();
    carCamera = made;
  }
  GameObject* camera = carCamera.get();
  camera->SetActive(true);
  if (auto* follow = camera->GetComponent<VehicleCamera>()) {
    follow->target = &car.gameObject();
    // Without this the view would glide in from wherever the camera was last left.
    follow->Snap();
  }
}

void VehicleEnterExit::Leave() {
  CarController* car = vehicle_.get();
  GameObject* p = player_.get();
  Vec3 at;
  // Asked before anything changes, so a refusal leaves the driving state whole.
  if (car && p && !ExitPoint(*car, at)) return;  // nowhere to stand: stays in
  if (car) {
    car->canControl = false;
    for (const auto& w : car->wheels)
      if (CarWheel* wheel = w.get()) wheel->ApplyBrakeTorque(car->maxBrakeTorque);
  }
  vehicle_.reset();
  if (GameObject* camera = carCamera.get()) camera->SetActive(false);
  // A shot riding in the car (the opening of an arrival) would go on being drawn while the player
  // walks off unseen: getting out ends it, and the view goes with the player.
  if (car) EndShotsInside(car->gameObject());
  ShowDriving(false);
  if (!p) return;
  if (car) {
    // Facing the way the car faces, upright.
    Vec3 ahead = car->transform().forward();
    ahead.y = 0;
    // Yaw 0 faces +z and 90 faces +x; a car pointing straight up or down gives 0.
    const float yaw = ahead.sqrLength() > 1e-6f ? std::atan2(ahead.x, ahead.z) * kRad2Deg : 0;
    p->transform().SetPositionAndRotation(at, Quat::Euler(0, yaw, 0));
  }
  p->SetActive(true);
}

bool VehicleEnterExit::ExitPoint(const CarController& car, Vec3& at) const {
  const GameObject& p = *player_.get();
  // The player's capsule: its mover's, or a person's size.
  float height = 2, radius = 0.5f, skin = 0.08f;
  Vec3 center;
  if (const auto* mover = p.GetComponent<CharacterMover>()) {
    height = mover->height;
    radius = mover->radius;
    skin = mover->skinWidth;
    center = mover->center;
  }
  // The car's body: its box collider, else a car's size.
  Vec3 half{0.9f, 0.7f, 2.2f}, middle;
  if (const auto* box = car.GetComponent<BoxCollider>()) {
    half = box->size * 0.5f;
    middle = box->center;
  }
  const Transform& t = car.transform();
  // With the default sizes, side = 0.9 + 0.5 + 0.35 = 1.75 and end = 2.2 + 0.5 + 0.35 = 3.05, so
  // the player's capsule clears the body by kStepAway.
  const float side = half.x + radius + kStepAway, end = half.z + radius + kStepAway;
  const float door = middle.z + half.z * 0.2f;  // the front seats
  const Vec3 spots[] = {{-side, 0, door}, {side, 0, door}, {0, 0, middle.z - end}, {0, 0, middle.z + end}};
  const PhysicsWorld& world = engine().module<PhysicsWorld>();
  for (Vec3 spot : spots) {
    Vec3 above = t.TransformPoint(spot + Vec3{0, middle.y + half.y, 0});
    RaycastHit ground;
    if (!world.Raycast(above, Vec3::down(), ground, kGroundSearch)) continue;
    if (ground.object == &car.gameObject()) continue;
    // The centre of the capsule's lower ball, lifted by the skin so that level ground does not
    // count as an obstacle. With the defaults it is 0.58 above the ground and the upper ball's
    // centre 1.58.
    const float bottom = ground.point.y + skin + radius;
    const Vec3 foot{above.x, bottom, above.z};
    const Vec3 head = foot + Vec3::up() * std::max(height - 2 * radius, 0.0f);
    if (world.CheckCapsule(foot, head, radius)) continue;
    // From the lower ball up to the capsule's middle, 0.58 + 0.5 = 1.08 above the ground with the
    // defaults, then back by the mover's centre offset to get the object's position.
    at = foot + Vec3::up() * (height * 0.5f - radius) - center;
    return true;
  }
  return false;
}

void VehiclePlayer::Bind(ClassBuilder<VehiclePlayer>&) {}

void VehiclePlayer::Awake() { VehicleEnterExit::Of(engine()).Register(gameObject()); }

void VehiclePlayer::OnDestroy() {
  // Looks the service up instead of calling Of(), which would create a new one while objects are
  // being destroyed.
  if (auto* service = engine().FindObjectOfType<VehicleEnterExit>()) service->Unregister(gameObject());
}

}  // namespace fc
