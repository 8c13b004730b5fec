// The farecity command line.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace fc {

struct Options {
  bool headless = false;
  double fps = 60;
  std::string scene;      // a registered scene name
  std::string sceneFile;  // or a scene read from JSON
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::string input;
  std::string record;  // write what is played as an input script
  std::optional<unsigned long long> seed;
  std::string store;
  int width = 1280, height = 720;
  std::string report;  // "-" for standard output
  std::string screenshot;
  bool help = false;
};

// Parses the arguments after the program name. Throws UsageError with one clear message.
Options ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

struct UsageError {
  std::string message;
};

}  // namespace fc
