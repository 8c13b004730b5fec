// N driven cars on a floor of 40 m box tiles, one fixed step of 1/60 s per frame: each car is a
// CarController on a 1,200 kg Rigidbody with four CarWheels, the peers' car (bench-peer/
// cars_bullet.cpp and cars_godot/cars.gd: the same chassis, wheels, suspension and grip, engine
// force up to 12 m/s, a slow slalom). Reports microseconds per car per step and the growth of
// that figure per tenfold N (linear cost: a growth near 1).
//
//   build/cars_bench                  (bench/cars_vs_peers.sh runs it beside the peers)
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/services/CarController.h"
#include "game/services/CarWheel.h"
#include "bench/BenchMain.h"

namespace fc {
namespace {

Json Car(int i, int cols) {
  Json wheels = Json::array(), children = Json::array();
  const std::string name = "Car" + std::to_string(i);
  struct Corner {
    const char* name;
    float x, z;
    bool front;
  };
  for (Corner c : {Corner{"FL", -0.8f, 1.35f, true}, Corner{"FR", 0.8f, 1.35f, true}, Corner{"RL", -0.8f, -1.35f, false},
                   Corner{"RR", 0.8f, -1.35f, false}}) {
    wheels.push_back(name + "/" + c.name);
    // The peers' wheel: its hard point 0.2 below the centre of mass, 0.3 of rest length below that.
    children.push_back({{"name", c.name},
                        {"tag", "Wheel"},
                        {"position", {c.x, -0.5, c.z}},
                        {"components",
                         {{"SphereCollider", {{"radius", 0.35}}},
                          {"CarWheel",
                           {{"radius", 0.35}, {"suspensionRestLength", 0.3}, {"suspensionStiffness", 40},
                            {"suspensionDamping", 3}, {"friction", 2.5}, {"steers", c.front}, {"driven", !c.front}}}}}});
  }
  return {{"name", name},
          {"position", {(i % cols) * 12.0f - cols * 6.0f, 0.85f, (i / cols) * 30.0f - cols * 15.0f}},
          {"components",
           {{"Rigidbody", {{"mass", 1200}}},
            {"BoxCollider", {{"size", {1.8, 0.8, 4.4}}, {"center", {0, 0.2, 0}}}},
            // 1,500 N at each rear wheel up to 12 m/s, as the peers drive.
            {"CarController", {{"wheels", wheels}, {"maxMotorTorque", 1500 * 0.35}, {"maxSpeed", 12 * 3.6}, {"canControl", true}}}}},
          {"children", children}};
}

std::unique_ptr<Engine> MakeScene(int n) {
  const int cols = int(std::ceil(std::sqrt(double(n))));
  Json objects = Json::array();
  for (float x = -cols * 6.0f - 40; x < cols * 6.0f + 40; x += 40)
    for (float z = -cols * 15.0f - 40; z < cols * 15.0f + 200; z += 40)
      objects.push_back({{"name", "Tile"}, {"position", {x, -0.5, z}}, {"components", {{"BoxCollider", {{"size", {40, 1, 40}}}}}}});
  for (int i = 0; i < n; i++) objects.push_back(Car(i, cols));
  auto e = std::make_unique<Engine>();
  e->time().fixedDeltaTime = 1.0f / 60;
  e->LoadSceneNow(Json{{"name", "Cars"}, {"objects", objects}}, "cars");
  Input::Of(*e).SetAxis(Axis::Vertical, 1);
  return e;
}

void Drive(Engine& e, long long frame) {
  // The peers' slalom: about 0.06 rad of steering either way, slowly.
  Input::Of(e).SetAxis(Axis::Horizontal, 0.2f * std::sin(float(frame) / 60 * 0.8f));
  e.Frame(1.0 / 60);
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_DrivenCars(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto e = MakeScene(n);
  long long frame = 0;
  for (; frame < 120; frame++) Drive(*e, frame);  // as the peers warm up
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) Drive(*e, frame++);
  const double perCar = static_cast<double>(state.iterations()) * n * 1e-6;
  state.counters["us_per_car"] = benchmark::Counter(perCar, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Process time as well: on a busy machine the wall clock also counts the waits for a core.
  state.counters["cpu_us_per_car"] = (ProcessCpuSeconds() - cpuBefore) / perCar;
  double speed = 0, contact = 0;
  for (CarController* c : e->FindObjectsOfType<CarController>()) {
    speed += c->speed() / 3.6;
    for (const auto& w : c->wheels) contact += w->grounded();
  }
  state.counters["avg_speed"] = speed / n;  // m/s, as the peers print it
  state.counters["wheels_in_contact"] = contact / (4.0 * n);
}
// 300 frames after 120 of warming up, as the peers: the cars stay on the floor. Wall-clock time,
// as the Godot peer measures it.
BENCHMARK(BM_DrivenCars)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

// Prints the per-car cost and its growth after the usual table.
class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      auto it = r.counters.find("us_per_car");
      if (it == r.counters.end() || r.run_type != Run::RT_Iteration) continue;
      const std::string name = r.benchmark_name();
      const int n = std::stoi(name.substr(name.find('/') + 1));
      perCar_[n] = it->second.value;
      cpuPerCar_[n] = r.counters.at("cpu_us_per_car").value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("cars: microseconds per car per step:");
    for (const auto& [n, us] : perCar_) std::printf("  n=%d %.2f (cpu %.2f)", n, us, cpuPerCar_[n]);
    if (perCar_.count(10) && perCar_.count(100) && perCar_.count(1000))
      std::printf("  growth 10->100 %.2fx, 100->1000 %.2fx", perCar_[100] / perCar_[10], perCar_[1000] / perCar_[100]);
    std::printf("\n");
  }

 private:
  std::map<int, double> perCar_, cpuPerCar_;
};

}  // namespace
}  // namespace fc

int main(int argc, char** argv) {
  fc::RegisterBenchTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  fc::GrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
