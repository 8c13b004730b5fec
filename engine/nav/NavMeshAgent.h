// Walks its object over a NavMeshSurface's mesh to a destination, in the surface's crowd, so that
// agents steer round each other. The object's position is the agent's feet on the mesh; it turns
// towards where it walks at `angularSpeed`. Moving the object from outside puts the agent there.
//
// Depends on engine/core, engine/nav.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class NavMeshSurface;

class NavMeshAgent : public Component {
  FC_COMPONENT(NavMeshAgent, Component)
 public:
  // Tunables: set by the scene.
  float speed = 3.5f;          // m/s
  float angularSpeed = 120;    // degrees/s
  float acceleration = 8;      // m/s²
  float radius = 0.5f;
  float stoppingDistance = 0;  // it stops this far short of the destination

  // Run-time state, written by the agent and its surface's crowd.
  Vec3 destination;
  bool hasPath = false;
  float remainingDistance = 0;  // along the path
  Vec3 velocity;

  // Walks to the point of the mesh nearest to it. The same destination again changes nothing,
  // so a caller may set it every frame.
  void SetDestination(Vec3 point);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // For NavMeshSurface: the agent's crowd index (-1 when it is in no crowd), and the crowd's
  // move written back to the object.
  int crowdIndex() const { return crowdIndex_; }
  void Joined(NavMeshSurface* surface, int index);
  void Moved(float dt);

 private:
  void join();
  void leave();
  void requestTarget();
  NavMeshSurface* surface_ = nullptr;
  int crowdIndex_ = -1;
  bool started_ = false, wantsTarget_ = false;
  Vec3 placed_;  // where the agent last put its object
};

}  // namespace fc
