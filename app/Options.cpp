#include "app/Options.h"

#include <cmath>
#include <cstdlib>

namespace fc {

namespace {

double ParseNumber(const std::string& option, const std::string& text, bool whole) {
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || errno != 0 || !std::isfinite(v) ||
      (whole && v != std::floor(v)))
    throw UsageError{option + " expects " + (whole ? "a whole number" : "a number") + ", got '" + text + "'"};
  return v;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
      return args[++i];
    };
    auto positive = [&](double v, double min) {
      if (v < min) throw UsageError{a + " must be at least " + std::to_string(static_cast<long long>(min))};
      return v;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fps") {
      o.fps = ParseNumber(a, value(), false);
      if (o.fps <= 0) throw UsageError{"--fps must be above 0"};
    } else if (a == "--scene") {
      o.scene = value();
    } else if (a == "--scene-file") {
      o.sceneFile = value();
    } else if (a == "--frames") {
      o.frames = static_cast<long long>(positive(ParseNumber(a, value(), true), 0));
    } else if (a == "--seconds") {
      o.seconds = positive(ParseNumber(a, value(), false), 0);
    } else if (a == "--input") {
      o.input = value();
    } else if (a == "--seed") {
      o.seed = static_cast<unsigned long long>(positive(ParseNumber(a, value(), true), 0));
    } else if (a == "--store") {
      o.store = value();
      if (o.store.empty()) throw UsageError{"--store needs a path"};
    } else if (a == "--width") {
      o.width = static_cast<int>(positive(ParseNumber(a, value(), true), 1));
    } else if (a == "--height") {
      o.height = static_cast<int>(positive(ParseNumber(a, value(), true), 1));
    } else if (a == "--report") {
      o.report = value();
    } else if (a == "--screenshot") {
      o.screenshot = value();
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      throw UsageError{"unknown option '" + a + "' (see farecity --help)"};
    }
  }
  if (!o.scene.empty() && !o.sceneFile.empty()) throw UsageError{"give --scene or --scene-file, not both"};
  return o;
}

const char* UsageText() {
  return "usage: farecity [options]\n"
         "       farecity store list|get KEY|set KEY int|float|text VALUE|erase [--store PATH]\n"
         "\n"
         "  --headless          no window or audio device; a fixed clock of --fps frames a second\n"
         "  --fps F             frames per second of the headless clock (default 60)\n"
         "  --scene NAME        start in a registered scene (default: the intro)\n"
         "  --scene-file PATH   start in a scene read from a JSON file\n"
         "  --frames N          stop after N frames\n"
         "  --seconds S         stop after S seconds of unscaled time\n"
         "  --input PATH        play an input script\n"
         "  --seed N            seed all randomness\n"
         "  --store PATH        the settings store (default: the user's data folder)\n"
         "  --width W --height H  screen size in pixels (default 1280 x 720)\n"
         "  --report PATH       on exit write the report as JSON ('-' for standard output)\n"
         "  --screenshot PATH   save the last frame as PNG (windowed)\n";
}

}  // namespace fc
