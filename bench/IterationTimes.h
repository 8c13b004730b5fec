// A console reporter that also keeps each benchmark's time per iteration, so that a benchmark's
// main can print its own figures and ratios after the usual table.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace fc {

class IterationTimes : public benchmark::ConsoleReporter {
 public:
  explicit IterationTimes(OutputOptions options = OO_Defaults) : ConsoleReporter(options) {}
  std::map<std::string, double> seconds;  // per iteration, by benchmark name
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        seconds[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace fc
