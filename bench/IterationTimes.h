// A console reporter that also keeps each benchmark's time per iteration, so that a benchmark's
// main can print its own figures and ratios after the usual table.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace fc {

class IterationTimes : public benchmark::ConsoleReporter {
 public:
  explicit IterationTimes(OutputOptions options = OO_Defaults) : ConsoleReporter(options) {}
  std::map<std::string, double> seconds;  // per iteration, by benchmark name: the median of its repetitions
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
        std::vector<double>& times = repetitions_[r.benchmark_name()];
        times.push_back(r.real_accumulated_time / static_cast<double>(r.iterations));
        std::vector<double> sorted = times;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        seconds[r.benchmark_name()] = sorted[sorted.size() / 2];
      }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  std::map<std::string, std::vector<double>> repetitions_;
};

}  // namespace fc
