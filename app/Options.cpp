/*
 * Turns the words after the program name into an Options value in one pass from left to right.
 * Each branch of ParseOptions sets a flag or pulls the next word through a local helper, and
 * numeric words go on to ParseNumber, which checks them before narrowing. Each refusal leaves as a
 * UsageError, so a caller gets a complete Options or a message. An option given twice keeps its
 * last value.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "engine/core/Component.h"  // Reflection.h, whose number checks the options share, needs it

namespace fc {

namespace {

// An option's value as a number of type T, at least `min`. Refused when it is not a number, not
// a whole one for a whole-number option, or more than T holds (a cast would be undefined).
template <class T>
T ParseNumber(const std::string& option, const std::string& text, T min) {
  constexpr bool whole = std::is_integral_v<T>;
  char* end = nullptr;
  // strtod sets errno on a range error but doesn't clear it on success, so an old value would
  // refuse a good number.
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  // The end test refuses trailing text such as "12x". strtod itself accepts "inf" and "nan", which
  // isfinite stops. A whole-number option takes "1e3" as 1000, and 2.5 fails against its floor of
  // 2.
  if (text.empty() || end != text.c_str() + text.size() || errno != 0 || !std::isfinite(v) ||
      (whole && v != std::floor(v)))
    throw UsageError{option + " expects " + (whole ? "a whole number" : "a number") + ", got '" + text + "'"};
  // The cast to long long makes a minimum of type double print as 0, not 0.000000.
  if (v < static_cast<double>(min)) throw UsageError{option + " must be at least " + std::to_string(static_cast<long long>(min))};
  try {
    // 3000000000 for --width passes the checks above but doesn't fit an int. The FieldError is
    // turned into a UsageError, the one type main catches.
    return NumberAs<T>(v);
  } catch (const FieldError&) {
    throw UsageError{option + " must be at most " + std::to_string(std::numeric_limits<T>::max()) + ", got '" + text + "'"};
  }
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& a = args[i];
    // Moves the loop's own index, so the next iteration starts after the value. The word is taken
    // whatever it looks like: "--scene --headless" asks for a scene called "--headless".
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
      o.fps = ParseNumber<double>(a, value(), 0);
      // ParseNumber's minimum is inclusive and lets 0 through, but RunGame divides 1.0 by this
      // value.
      if (o.fps <= 0) throw UsageError{"--fps must be above 0"};
    } else if (a == "--scene") {
      o.scene = named("a scene name");
    } else if (a == "--scene-file") {
      o.sceneFile = named("a path");
    } else if (a == "--frames") {
      // Held as an optional, so 0 differs from not given: "--frames 0" ends the run before its
      // first frame.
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
      o.width = ParseNumber<int>(a, value(), 1);
    } else if (a == "--height") {
      o.height = ParseNumber<int>(a, value(), 1);
    } else if (a == "--report") {
      o.report = named("a path or -");
    } else if (a == "--screenshot") {
      o.screenshot = named("a path");
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on, so a bad option after --help is still an error.
      o.help = true;
    } else {
      // Values are separate words here: "--fps=30" matches no branch and ends up in this one.
      throw UsageError{"unknown option '" + a + "' (see farecity --help)"};
    }
  }
  // Checked after the loop, so the order of the two options doesn't matter.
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
