// Numbers from outside at their extremes: each input line is a number, put where the line's first
// byte says (a `call` or `set` line's argument, a screen size, a frame's step, a time, an option,
// a text's size to fit). The script is played headless on a small scene with the survival
// character, a touch-turned camera, a label, a bar and a joystick; an option that parses must say what its text says; a text
// fitted at any size must end in bounded steps. UBSan finds the overflows; the timeout, the loops.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/render/Font.h"
#include "fuzz/FuzzSupport.h"

using namespace fc;
using namespace fc::fuzz;

namespace {

constexpr const char* kScene = R"({"name": "Numbers", "objects": [
  {"name": "Character", "components": {"CharacterMover": {}, "PlayerControllerLowPolly": {}}},
  {"name": "Look", "components": {"Camera": {}, "CameraLook": {}}},
  {"name": "Canvas", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]}, "Canvas": {}},
   "children": [
    {"name": "Label", "components": {"RectTransform": {"size": [300, 80, 0]}, "Image": {}, "Text": {"text": "Welcome"},
                                     "HealthBar": {"TxtHealth": "Canvas/Label", "ImgHealthBar": "Canvas/Label", "Min": 0, "Max": 100}}},
    {"name": "Stick", "tag": "Joystick", "components": {"RectTransform": {"size": [200, 200, 0]}, "Joystick": {}}}]}]})";

// Where a number goes: "%" stands for it.
constexpr const char* kLines[] = {
    "0 call Character PlayerControllerLowPolly.Eat %",
    "0 call Character PlayerControllerLowPolly.TakeDamage %",
    "0 call Character PlayerControllerLowPolly.Rehab %",
    "0 set Character PlayerControllerLowPolly.Health %",
    "0 set Character PlayerControllerLowPolly.HungerRate %",
    "0 call Canvas/Label HealthBar.SetValue %",
    "0 set Canvas/Label HealthBar.Max %",
    "0 set Canvas/Label Text.fontSize %",
    "0 set Canvas/Label RectTransform.anchorMax [%, 1, 0]",
    "0 set Canvas/Label RectTransform.size [%, %, 0]",
    "0 set Canvas Canvas.referenceResolution [%, 720, 0]",
    "0 set Character CharacterMover.height %",
    "0 screen % 720",
    "0 frame %",
    "% key down A",
    "0 joystick % 0",
    "0 touch begin % 10 10",
    "0 mouse move % 0",
    "0 axis Horizontal %",
    "0 set Canvas/Label HealthBar.Min %",
    "0 set Character PlayerControllerLowPolly.Food %",
};
constexpr size_t kLineKinds = std::size(kLines);
// Past the lines: the options, then a text to fit at that size.
constexpr const char* kOptions[] = {"--seed", "--fps", "--frames", "--seconds", "--width", "--height"};
constexpr size_t kKinds = kLineKinds + std::size(kOptions) + 1;

std::string Put(const std::string& line, const std::string& number) {
  std::string out;
  for (char c : line) out += c == '%' ? number : std::string(1, c);
  return out;
}

// An option's value as parsed, checked against its text: a whole number keeps every digit.
void CheckOption(const std::string& option, const std::string& text) {
  Options o;
  try {
    o = ParseOptions({option, text});
  } catch (const UsageError& e) {
    Require(e.message.find(option) != std::string::npos, "the message does not name the option", e.message);
    return;
  }
  const std::string digits = text[0] == '+' ? text.substr(1) : text;
  if (option == "--seed") Require(std::to_string(*o.seed) == digits || digits.find_first_not_of('0') == std::string::npos ||
                                      digits[0] == '0', "--seed changed its digits", text + " -> " + std::to_string(*o.seed));
  if (option == "--fps") Require(o.fps >= 0.001 && o.fps <= 1e6, "--fps out of its range", text);
  if (option == "--seconds") Require(std::isfinite(*o.seconds) && *o.seconds >= 0, "--seconds out of its range", text);
  if (option == "--width" || option == "--height")
    Require(o.width >= 1 && o.width <= 16384 && o.height >= 1 && o.height <= 16384, "a screen size out of range", text);
}

void CheckFit(const std::string& text) {
  static Font font;
  static bool loaded = font.Load(DataPath("assets/fonts/DejaVuSans.ttf"), nullptr);
  if (!loaded) return;
  char* end = nullptr;
  const float size = std::strtof(text.c_str(), &end);
  std::vector<FontLine> lines;
  for (const float box : {80.0f, 3.4e38f, std::numeric_limits<float>::infinity()}) {
    const float fitted = font.FitSize("Welcome to the city", box * 4, box, size, std::min(size, 9.0f), lines);
    Require(!(fitted > Font::kLargestSize), "a fitted size beyond the largest", text);
  }
}

// How many scripts played and how many were refused, to show how far inputs get.
struct Tally {
  long played = 0, refused = 0;
  ~Tally() { std::fprintf(stderr, "stat::numbers_played: %ld\nstat::numbers_refused: %ld\n", played, refused); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder folder("numbers");
  static Tally tally;
  static const std::string scene = folder.Write("numbers.json", kScene);
  std::string script;
  int lines = 0;
  for (const std::string& piece : Split(Bytes(data, size), '\n')) {
    if (piece.empty() || ++lines > 16) continue;
    const size_t kind = static_cast<unsigned char>(piece[0]) % kKinds;
    const std::string number = piece.substr(1);
    if (number.empty() || number.find_first_of(" \t\r#\"") != std::string::npos) continue;
    if (kind < kLineKinds) {
      script += Put(kLines[kind], number) + "\n";
    } else if (kind < kKinds - 1) {
      CheckOption(kOptions[kind - kLineKinds], number);
    } else {
      CheckFit(number);
    }
  }
  if (script.empty()) return 0;
  Options options;
  options.sceneFile = scene;
  options.input = folder.Write("input.txt", script);
  options.fps = 20;
  options.frames = 6;
  options.seed = 1;
  options.report = "-";
  const Outcome run = RunHeadless(options, folder);
  CheckRun(run, folder);
  (run.status == 0 ? tally.played : tally.refused)++;
  return 0;
}
