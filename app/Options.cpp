#include "app/Options.h"

#include <limits>
#include <type_traits>

#include "engine/core/Component.h"  // Reflection.h, whose number rule the options share, needs it
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace fc {

namespace {

// The fewest frames a second --fps takes: a frame of 1000 s (the engine cuts a step to a third of a second).
constexpr double kLeastFps = 0.001;

// An option's value as a number of type T from `min` to `most`, by the rule of every number read
// from outside (NumberFromText): a whole-number option takes whole numbers only, every digit kept.
template <class T>
T ParseNumber(const std::string& option, const std::string& text, T min, T most = std::numeric_limits<T>::max()) {
  const auto refuse = [&] {
    return UsageError{option + " expects " + (std::is_integral_v<T> ? "a whole number" : "a number") + " from " +
                      JsonText(min) + " to " + JsonText(most) + ", got '" + text + "'"};
  };
  T v{};
  try {
    v = NumberFromText<T>(text);
  } catch (const FieldError&) {
    throw refuse();
  }
  if (!(v >= min && v <= most)) throw refuse();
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
    // A name or a path: an empty one would be taken as not given at all.
    auto named = [&](const char* what) -> const std::string& {
      const std::string& v = value();
      if (v.empty()) throw UsageError{a + " needs " + what + ", got ''"};
      return v;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fps") {
      o.fps = ParseNumber<double>(a, value(), kLeastFps, 1 / kShortestFrameStep);
    } else if (a == "--scene") {
      o.scene = named("a scene name");
    } else if (a == "--scene-file") {
      o.sceneFile = named("a path");
    } else if (a == "--frames") {
      o.frames = ParseNumber<long long>(a, value(), 0);
    } else if (a == "--seconds") {
      o.seconds = ParseNumber<double>(a, value(), 0);
    } else if (a == "--input") {
      o.input = named("a path");
    } else if (a == "--record") {
      o.record = named("a path");
    } else if (a == "--seed") {
      o.seed = ParseNumber<unsigned long long>(a, value(), 0);
    } else if (a == "--store") {
      o.store = named("a path");
    } else if (a == "--width") {
      o.width = ParseNumber<int>(a, value(), 1, Input::kMostScreenPixels);
    } else if (a == "--height") {
      o.height = ParseNumber<int>(a, value(), 1, Input::kMostScreenPixels);
    } else if (a == "--report") {
      o.report = named("a path or -");
    } else if (a == "--screenshot") {
      o.screenshot = named("a path");
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      throw UsageError{"unknown option '" + a + "' (see farecity --help)"};
    }
  }
  if (!o.scene.empty() && !o.sceneFile.empty()) throw UsageError{"give --scene or --scene-file, not both"};
  return o;
}

// The defaults quoted here repeat the initialisers in Options (60, 1280 x 720) and must be changed
// with them.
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
         "  --record PATH       write what is played (in the window: what the player does) as an\n"
         "                      input script that --headless --input plays again, frame for frame\n"
         "  --seed N            seed all randomness\n"
         "  --store PATH        the settings store (default: the user's data folder)\n"
         "  --width W --height H  screen size in pixels (default 1280 x 720)\n"
         "  --report PATH       on exit write the report as JSON ('-' for standard output)\n"
         "  --screenshot PATH   save the last frame as PNG (windowed)\n";
}

}  // namespace fc
