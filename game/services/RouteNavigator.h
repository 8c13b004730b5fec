// The route navigator: points the driver at a target; stops on request.
//
// Depends on engine/core.
#pragma once
#include <optional>

#include "engine/core/Engine.h"

namespace fc {

class RouteNavigator : public EngineModule {
 public:
  explicit RouteNavigator(Engine& engine) : EngineModule(engine) {}
  static RouteNavigator& Of(Engine& engine) { return engine.module<RouteNavigator>(); }
  void SetTarget(Vec3 point) { target_ = point; navigating_ = true; }
  void StopNavigation() { navigating_ = false; target_.reset(); }
  const std::optional<Vec3>& target() const { return target_; }
  bool navigating() const { return navigating_; }
  void Report(Json& services) const override {
    services["navigator"] = {{"target", target_ ? Json::array({target_->x, target_->y, target_->z}) : Json(nullptr)},
                             {"navigating", navigating_}};
  }

 private:
  std::optional<Vec3> target_;
  bool navigating_ = false;
};

}  // namespace fc
