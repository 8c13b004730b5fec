#include "game/inventory/InventoryItemBase.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Camera.h"

namespace fc {

namespace {
constexpr float kReach = 100;           // how far beyond the pointer the ground is looked for
constexpr float kNoGroundDistance = 2;  // where an item goes when the pointer shows sky
constexpr float kGroundSearch = 50;     // how far down from there
constexpr float kStepBack = 0.25f;      // a blocked spot is left this far toward the camera
constexpr int kTries = 40;
constexpr float kGap = 0.01f;  // above the ground, so the body starts untouched

// The first hit along the ray that is no trigger volume.
bool SolidHit(const PhysicsWorld& world, Vec3 from, Vec3 along, float reach, RaycastHit& hit) {
  for (int i = 0; i < kTries && reach > 0; i++) {
    if (!world.Raycast(from, along, hit, reach)) return false;
    if (!hit.collider->isTrigger) return true;
    const float passed = hit.distance + 0.001f;
    from = from + along * passed;
    reach -= passed;
  }
  return false;
}

// Half the item's size: from its first solid collider (else any), scaled; a small box without one.
Vec3 HalfSize(const GameObject& item) {
  const Collider* shape = nullptr;
  for (const Collider* c : item.GetComponents<Collider>())
    if (!shape || (shape->isTrigger && !c->isTrigger)) shape = c;
  const Vec3 scale = item.transform().lossyScale();
  Vec3 half{0.15f, 0.15f, 0.15f};
  if (const auto* box = dynamic_cast<const BoxCollider*>(shape)) half = box->size * 0.5f;
  if (const auto* ball = dynamic_cast<const SphereCollider*>(shape)) half = Vec3{1, 1, 1} * ball->radius;
  if (const auto* pill = dynamic_cast<const CapsuleCollider*>(shape))
    half = {pill->radius, std::max(pill->height * 0.5f, pill->radius), pill->radius};
  return {half.x * std::abs(scale.x), half.y * std::abs(scale.y), half.z * std::abs(scale.z)};
}
}  // namespace

void InventoryItemBase::Bind(ClassBuilder<InventoryItemBase>& c) {
  c.field("slot", &InventoryItemBase::slot)
      .field("pickPosition", &InventoryItemBase::pickPosition)
      .field("pickRotation", &InventoryItemBase::pickRotation)
      .field("dropRotation", &InventoryItemBase::dropRotation)
      .field("useAfterPickup", &InventoryItemBase::useAfterPickup)
      .op("OnUse", &InventoryItemBase::OnUse)
      .op("OnDrop", &InventoryItemBase::OnDropAtPointer)
      .op("OnPickup", &InventoryItemBase::OnPickup);
}

void InventoryItemBase::OnUse() {
  transform().SetLocalPosition(pickPosition);
  transform().SetLocalRotation(Quat::Euler(pickRotation));
}

void InventoryItemBase::OnDropAtPointer() { OnDrop(Input::Of(engine()).mousePosition); }

void InventoryItemBase::OnDrop(Vec2 screenPoint) {
  GameObject& item = gameObject();
  item.SetActive(false);  // out of the casts while its place is sought
  item.transform().SetParent(nullptr);
  const PhysicsWorld& world = engine().module<PhysicsWorld>();
  Vec3 eye = transform().position() + Vec3::up(), along = Vec3::down();
  if (const Camera* camera = Camera::Main(engine())) {
    eye = camera->transform().position();
    along = camera->ScreenPointToDirection(screenPoint, Input::Of(engine()).screenSize);
  }
  RaycastHit hit;
  Vec3 spot = SolidHit(world, eye, along, kReach, hit) ? hit.point : eye + along * kNoGroundDistance;
  Vec3 back = eye - spot;
  back.y = 0;
  back = back.sqrLength() > 1e-6f ? back.normalized() * kStepBack : Vec3{};

  const Vec3 half = HalfSize(item);
  const float radius = std::max(std::min({half.x, half.y, half.z}), 0.01f);
  const float reachUp = half.y * 2 + 0.5f;
  Vec3 place = eye;  // nowhere free on the way back: where the camera is, which is free
  for (int i = 0; i < kTries; i++, spot = spot + back) {
    // The ground under the spot, looked for from a little above it.
    if (!SolidHit(world, spot + Vec3::up() * reachUp, Vec3::down(), reachUp + kGroundSearch, hit)) continue;
    const Vec3 centre = hit.point + Vec3::up() * (half.y + kGap);
    const float rise = std::max(half.y - radius, 0.0f);
    if (world.CheckCapsule(centre - Vec3::up() * rise, centre + Vec3::up() * rise, radius)) continue;
    place = centre;
    break;
  }
  item.transform().SetPositionAndRotation(place, Quat::Euler(dropRotation));
  item.SetActive(true);
}

void InventoryItemBase::OnPickup() {
  if (auto* body = GetComponent<Rigidbody>()) engine().Destroy(body);
  gameObject().SetActive(false);
}

}  // namespace fc
