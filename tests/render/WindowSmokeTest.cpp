// The window under a real display (CI runs it under Xvfb; without a display each test is
// skipped): a frame of a small scene read back as a PNG, and window events reaching Input, the
// on-screen controls and an overlay.
#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/input/Input.h"
#include "engine/render/Overlay.h"
#include "engine/render/Painter.h"
#include "engine/ui/DesktopControls.h"
#include "engine/ui/Widgets.h"
#include "tests/ui/PointerProbe.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace fc {
namespace {

using Log = std::vector<std::string>;
constexpr int kWidth = 640, kHeight = 360;
constexpr double kFrame = 1.0 / 60;
constexpr int kMouse = PointerRouter::kMouseFinger;

// An overlay over the whole window while it shows: it takes every pointer and writes what it got.
struct Cover : Overlay {
  bool shown = false;
  bool modal() const override { return shown; }
  bool PointerDown(Vec2, Vec2) override {
    if (shown) ProbeLog().push_back("Cover.Down");
    return shown;
  }
  void PointerUp(Vec2, Vec2) override { ProbeLog().push_back("Cover.Up"); }
  void Draw(Painter& painter, Font&, Vec2 s) const override {
    if (shown) painter.Rect({0, 0, s.x, s.y}, Color{1, 0, 1, 1});
  }
};

// A floor, a cube in front of the camera, and controls: a title text at the top, the joystick
// bottom left, "Ok" (a probe) bottom right with a jump and a crouch button beside it, and a
// hidden panel "Offer" in the middle with its button "Accept" (a probe).
Json Scene() {
  return Json::parse(R"({"name": "Smoke", "objects": [
    {"name": "Floor", "components": {"MeshRenderer": {"mesh": "plane", "color": [0.3, 0.55, 0.3, 1]}}, "scale": [4, 1, 4]},
    {"name": "Cube", "position": [0, 0.5, 5], "rotation": [0, 35, 0], "components": {"MeshRenderer": {"mesh": "cube", "color": [0.85, 0.25, 0.2, 1]}}},
    {"name": "Player", "tag": "Player", "position": [0, 1, 0], "children": [
      {"name": "Camera", "position": [0, 0.6, 0], "rotation": [10, 0, 0], "components": {"Camera": {}}}]},
    {"name": "Canvas", "components": {"Canvas": {"screenMatchMode": "ConstantPixelSize"}, "RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]}}, "children": [
      {"name": "Title", "components": {"RectTransform": {"anchorMin": [0.5, 1, 0], "anchorMax": [0.5, 1, 0], "offset": [0, -30, 0], "size": [400, 50, 0]},
        "Text": {"text": "Hello, farecity", "fontSize": 30, "color": [1, 1, 1, 1]}}},
      {"name": "Stick", "tag": "Joystick", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "offset": [90, 90, 0], "size": [140, 140, 0]}, "Joystick": {}}},
      {"name": "Ok", "components": {"RectTransform": {"anchorMin": [1, 0, 0], "anchorMax": [1, 0, 0], "offset": [-60, 60, 0], "size": [80, 80, 0]}, "Button": {}, "IoPointerProbe": {}}},
      {"name": "JumpButton", "components": {"RectTransform": {"anchorMin": [1, 0, 0], "anchorMax": [1, 0, 0], "offset": [-160, 60, 0], "size": [80, 80, 0]}, "Button": {}, "IoPointerProbe": {}},
       "children": [{"name": "Label", "components": {"RectTransform": {"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]}, "Text": {"text": "Jump", "fontSize": 20}}}]},
      {"name": "CrouchButton", "components": {"RectTransform": {"anchorMin": [1, 0, 0], "anchorMax": [1, 0, 0], "offset": [-260, 60, 0], "size": [80, 80, 0]}, "Button": {}}},
      {"name": "Offer", "active": false, "components": {"RectTransform": {"size": [240, 140, 0]}, "Image": {"color": [0.1, 0.1, 0.1, 1]}}, "children": [
        {"name": "Accept", "components": {"RectTransform": {"offset": [0, -30, 0], "size": [120, 50, 0]}, "Button": {}, "IoPointerProbe": {}}}]}]}]})");
}

struct Windowed : ::testing::Test {
  Engine engine;
  Input& input = Input::Of(engine);
  Window& window = engine.module<Window>();

  void SetUp() override {
    // The game binds its own buttons' keys; this one stands in for them.
    DesktopControls::Bind(Key::F10, "JumpButton", DesktopControls::Press::Tap);
    ProbeLog().clear();
    std::string error;
    if (!window.Open(kWidth, kHeight, "farecity test", &error)) GTEST_SKIP() << "no window here: " << error;
    engine.LoadSceneNow(Scene(), "smoke");
    // Let the display's own first events (the window showing, the pointer entering) pass.
    for (int i = 0; i < 3; i++) {
      SDL_Delay(30);
      frame();
    }
    // Other tests' windows open and close on the same display meanwhile (ctest runs them side by
    // side under one Xvfb): the focus and the pointer they take must not reach this test, whose
    // events are the ones it hands the window itself.
    for (Uint32 type : kDisplayEvents) SDL_EventState(type, SDL_IGNORE);
    ProbeLog().clear();
  }
  void TearDown() override {
    for (Uint32 type : kDisplayEvents) SDL_EventState(type, SDL_ENABLE);
  }
  static constexpr Uint32 kDisplayEvents[] = {SDL_WINDOWEVENT,   SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP,
                                              SDL_MOUSEWHEEL,    SDL_KEYDOWN,     SDL_KEYUP,           SDL_TEXTINPUT,
                                              SDL_FINGERDOWN,    SDL_FINGERUP,    SDL_FINGERMOTION};
  void frame() { engine.Frame(kFrame); }
  // SDL counts y down from the top.
  void mouse(Uint32 type, int x, int yFromBottom) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = kHeight - 1 - yFromBottom;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = kHeight - 1 - yFromBottom;
    }
    window.HandleEvent(e);
  }
  void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    window.HandleEvent(e);
  }
  void finger(Uint32 type, SDL_FingerID id, float x, float yFromTop) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = yFromTop;
    window.HandleEvent(e);
  }
};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int yFromTop) const { return &rgb[(static_cast<size_t>(yFromTop) * width + x) * 3]; }
};

Picture LoadPng(const std::string& path) {
  Picture p;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &n, 3);
  if (data) {
    p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
  }
  return p;
}

int Difference(const unsigned char* a, const unsigned char* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST_F(Windowed, AScreenshotShowsTheSkyTheFloorTheCubeAndTheControls) {
  frame();
  frame();
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("farecity-smoke-" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(window.SaveScreenshot(path));
  const Picture shot = LoadPng(path);
  std::filesystem::remove(path);
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);

  // Not one colour.
  int distinct = 0;
  for (int y = 0; y < shot.height; y += 7)
    for (int x = 0; x < shot.width; x += 7) distinct += Difference(shot.at(x, y), shot.at(0, 0)) > 30;
  EXPECT_GT(distinct, 100);

  const Color sky = engine.renderSettings().skyColor;
  const unsigned char skyRgb[3] = {static_cast<unsigned char>(std::lround(sky.r * 255)),
                                   static_cast<unsigned char>(std::lround(sky.g * 255)),
                                   static_cast<unsigned char>(std::lround(sky.b * 255))};
  EXPECT_LE(Difference(shot.at(10, 60), skyRgb), 6) << "the top left corner is sky";
  EXPECT_GT(Difference(shot.at(320, 340), skyRgb), 60) << "the bottom middle is floor";
  EXPECT_GT(Difference(shot.at(320, 215), shot.at(320, 340)), 40) << "the cube stands on the floor";
  // The buttons' plates (bottom right, 80 x 80 around x 580 and 480, y 60 from the bottom).
  EXPECT_GT(Difference(shot.at(580, kHeight - 60), shot.at(320, 340)), 60);
  EXPECT_GT(Difference(shot.at(480, kHeight - 60), shot.at(320, 340)), 60);
  // The joystick's base lightens the floor under it.
  EXPECT_GT(Difference(shot.at(90, kHeight - 90 - 50), shot.at(320, 340)), 20);
  // The title: white glyphs over the sky.
  int bright = 0;
  for (int y = 12; y < 48; y++)
    for (int x = 200; x < 440; x++) bright += shot.at(x, y)[0] > 230 && shot.at(x, y)[2] > 230;
  EXPECT_GT(bright, 150);
  int skyLeft = 0;
  for (int y = 12; y < 48; y++)
    for (int x = 200; x < 440; x++) skyLeft += Difference(shot.at(x, y), skyRgb) <= 6;
  EXPECT_GT(skyLeft, 2000) << "text is glyphs, not a block";
}

TEST_F(Windowed, TheMouseIsOneFingerThatPressesAndClicksControls) {
  mouse(SDL_MOUSEBUTTONDOWN, 580, 60);
  EXPECT_TRUE(input.GetMouseButton(0));
  ASSERT_NE(input.FindTouch(kMouse), nullptr);
  EXPECT_EQ(input.FindTouch(kMouse)->position, (Vec2{580, 60}));
  EXPECT_EQ(input.FindTouch(kMouse)->phase, TouchPhase::Began);
  frame();
  EXPECT_EQ(ProbeLog(), (Log{"Ok.Enter", "Ok.Down"}));
  mouse(SDL_MOUSEMOTION, 585, 64);
  EXPECT_EQ(input.FindTouch(kMouse)->phase, TouchPhase::Moved);
  EXPECT_EQ(input.FindTouch(kMouse)->deltaPosition, (Vec2{5, 4}));
  frame();
  mouse(SDL_MOUSEBUTTONUP, 585, 64);
  EXPECT_EQ(input.FindTouch(kMouse)->phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(ProbeLog(), (Log{"Ok.Enter", "Ok.Down", "Ok.Drag", "Ok.Up", "Ok.Click", "Ok.Exit"}));
  EXPECT_EQ(input.FindTouch(kMouse), nullptr);
  EXPECT_FALSE(input.GetMouseButton(0));
}

// Mouse-look in a scene that has it: a click on the view captures the pointer and the mouse
// then turns without a button; a click gives it back, and the next click presses the control
// under it; a panel that opens gives it back too; a press that drags on the right half looks as
// a finger does and captures nothing. The recording tells the replay of each capture.
TEST_F(Windowed, CapturedMouseLookAndClicksOnControlsBothWork) {
  Log recorded;
  window.SetInputRecorder([&](const std::string& line) { recorded.push_back(line); });
  input.mouseLooks = 1;
  auto click = [&](int x, int y) {
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    frame();
    mouse(SDL_MOUSEBUTTONUP, x, y);
    frame();
  };
  auto capturedMove = [&](int dx) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 200;
    e.motion.y = 150;
    e.motion.xrel = dx;
    window.HandleEvent(e);
  };
  click(200, 200);
  ASSERT_TRUE(input.pointerCaptured);
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "mouse capture on"), recorded.end());
  capturedMove(12);
  EXPECT_FLOAT_EQ(input.GetAxisRaw(Axis::MouseX), 12 * Window::kMouseAxisPerPixel);
  frame();
  // A click while captured gives the pointer back where it was; then Ok takes its click.
  click(200, 200);
  EXPECT_FALSE(input.pointerCaptured);
  EXPECT_EQ(input.mousePosition, (Vec2{200, 200}));
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "mouse capture off"), recorded.end());
  ProbeLog().clear();
  click(580, 60);
  EXPECT_EQ(ProbeLog(), (Log{"Ok.Enter", "Ok.Down", "Ok.Up", "Ok.Click", "Ok.Exit"}));
  // Captured again, a panel opens: the pointer is free for its button at once.
  click(200, 200);
  ASSERT_TRUE(input.pointerCaptured);
  engine.FindByPath("Canvas/Offer")->SetActive(true);
  frame();
  EXPECT_FALSE(input.pointerCaptured);
  ProbeLog().clear();
  click(kWidth / 2, kHeight / 2 - 30);
  EXPECT_EQ(ProbeLog(), (Log{"Accept.Enter", "Accept.Down", "Accept.Up", "Accept.Click", "Accept.Exit"}));
  // While the panel is open a click on the view does not capture.
  click(100, 300);
  EXPECT_FALSE(input.pointerCaptured);
  engine.FindByPath("Canvas/Offer")->SetActive(false);
  frame();
  // A drag on the right half is a finger that looks, not a capture.
  mouse(SDL_MOUSEBUTTONDOWN, 450, 200);
  frame();
  mouse(SDL_MOUSEMOTION, 470, 205);
  EXPECT_EQ(input.FindTouch(kMouse)->deltaPosition, (Vec2{20, 5}));
  frame();
  mouse(SDL_MOUSEBUTTONUP, 470, 205);
  frame();
  EXPECT_FALSE(input.pointerCaptured);
  // Escape gives a captured pointer back as well.
  click(200, 200);
  ASSERT_TRUE(input.pointerCaptured);
  key(SDL_SCANCODE_ESCAPE, true);
  key(SDL_SCANCODE_ESCAPE, false);
  EXPECT_FALSE(input.pointerCaptured);
}

TEST_F(Windowed, MouseAxesMoveWhileAButtonIsHeld) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 300;
  e.motion.y = 100;
  e.motion.xrel = 10;
  e.motion.yrel = 20;
  window.HandleEvent(e);
  EXPECT_EQ(input.GetAxis(Axis::MouseX), 0);
  EXPECT_EQ(input.mousePosition, (Vec2{300, kHeight - 1 - 100}));
  e.motion.state = SDL_BUTTON_RMASK;
  window.HandleEvent(e);
  EXPECT_FLOAT_EQ(input.GetAxis(Axis::MouseX), 10 * Window::kMouseAxisPerPixel);
  EXPECT_FLOAT_EQ(input.GetAxis(Axis::MouseY), -20 * Window::kMouseAxisPerPixel);  // up is positive
}

TEST_F(Windowed, TouchesGetSmallIdsAndPixelsFromTheBottomLeft) {
  finger(SDL_FINGERDOWN, 9001, 0.75f, 0.25f);
  finger(SDL_FINGERDOWN, 42, 0.1f, 0.9f);
  ASSERT_EQ(input.touchCount(), 2);
  const Touch* first = input.FindTouch(0);
  const Touch* second = input.FindTouch(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->position, (Vec2{480, 270}));
  EXPECT_EQ(first->phase, TouchPhase::Began);
  EXPECT_NEAR(second->position.x, 64, 1e-3f);
  EXPECT_NEAR(second->position.y, 36, 1e-3f);
  frame();
  finger(SDL_FINGERMOTION, 9001, 0.8f, 0.25f);
  finger(SDL_FINGERUP, 42, 0.1f, 0.9f);
  ASSERT_NE(input.FindTouch(0), nullptr);
  ASSERT_NE(input.FindTouch(1), nullptr);
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(input.touchCount(), 1);
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);  // takes the free id 1
  ASSERT_NE(input.FindTouch(1), nullptr);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Began);
  EXPECT_EQ(input.FindTouch(1)->position, (Vec2{320, 180}));
}

TEST_F(Windowed, KeysReachInputAndTheDesktopControls) {
  key(SDL_SCANCODE_W, true);
  key(SDL_SCANCODE_W, true);  // a second press without a release (a repeat) changes nothing
  frame();
  EXPECT_TRUE(input.GetKey(Key::W));
  Joystick* stick = engine.FindActiveByName("Canvas/Stick")->GetComponent<Joystick>();
  EXPECT_FLOAT_EQ(stick->Vertical(), DesktopControls::kWalkReach);
  key(SDL_SCANCODE_F10, true);
  frame();
  EXPECT_EQ(ProbeLog(), (Log{"JumpButton.Down", "JumpButton.Up", "JumpButton.Click"}));
  key(SDL_SCANCODE_W, false);
  key(SDL_SCANCODE_F10, false);
  frame();
  EXPECT_FALSE(input.GetKey(Key::W));
  EXPECT_FLOAT_EQ(stick->Vertical(), 0);
  key(SDL_SCANCODE_ESCAPE, true);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(Windowed, ClosingTheWindowQuitsAndAResizeChangesTheScreenSize) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 800;
  e.window.data2 = 600;
  window.HandleEvent(e);
  EXPECT_EQ(input.screenSize, (Vec2{800, 600}));
  EXPECT_EQ(window.size(), (Vec2{800, 600}));
  EXPECT_FALSE(engine.quitRequested());
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  window.HandleEvent(e);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(Windowed, AModalOverlayTakesThePointersAndTheKeysPressNoControl) {
  auto owned = std::make_unique<Cover>();
  Cover& cover = *owned;
  window.AddOverlay(std::move(owned));
  cover.shown = true;
  frame();
  // A click on the control under the overlay goes to the overlay, down and up.
  mouse(SDL_MOUSEBUTTONDOWN, 580, 60);
  frame();
  EXPECT_FALSE(input.GetMouseButton(0));
  mouse(SDL_MOUSEBUTTONUP, 580, 60);
  frame();
  // So does a finger.
  finger(SDL_FINGERDOWN, 7, 0.9f, 0.8f);
  finger(SDL_FINGERUP, 7, 0.9f, 0.8f);
  frame();
  EXPECT_EQ(input.touchCount(), 0);
  // The keys that stand in for the controls press none.
  key(SDL_SCANCODE_F10, true);
  key(SDL_SCANCODE_F10, false);
  frame();
  EXPECT_EQ(ProbeLog(), (Log{"Cover.Down", "Cover.Up", "Cover.Down", "Cover.Up"}));
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(window.ReadPixels(rgba, w, h));
  EXPECT_EQ(rgba[(static_cast<size_t>(h / 2) * w + w / 2) * 4 + 1], 0);  // drawn over the scene: magenta
  // Gone, it takes nothing.
  cover.shown = false;
  ProbeLog().clear();
  mouse(SDL_MOUSEBUTTONDOWN, 580, 60);
  frame();
  mouse(SDL_MOUSEBUTTONUP, 580, 60);
  frame();
  EXPECT_EQ(ProbeLog(), (Log{"Ok.Enter", "Ok.Down", "Ok.Up", "Ok.Click", "Ok.Exit"}));
}

// An overlay of the scene's own (a route on the road) is drawn under the controls: a button
// shows over it, while the view around the button has the overlay's colour.
TEST_F(Windowed, AnOverlayUnderTheControlsLeavesThemOnTop) {
  struct Paint : Cover {
    bool under = false;
    bool modal() const override { return false; }
    bool underControls() const override { return under; }
  };
  auto owned = std::make_unique<Paint>();
  Paint& paint = *owned;
  paint.shown = true;
  window.AddOverlay(std::move(owned));
  auto magentaAt = [&](int x, int yFromBottom) {
    frame();
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(window.ReadPixels(rgba, w, h));
    const unsigned char* p = &rgba[(static_cast<size_t>(h - 1 - yFromBottom) * w + x) * 4];
    return p[0] == 255 && p[1] == 0 && p[2] == 255;
  };
  for (bool under : {false, true}) {
    SCOPED_TRACE(under);
    paint.under = under;
    EXPECT_EQ(magentaAt(kWidth - 160, 60), !under);  // the jump button's middle
    EXPECT_TRUE(magentaAt(kWidth / 2, kHeight / 2));
  }
}

// A picture first shown in a frame has its texture made while the layer is drawn, as the controls'
// sprites are: what was drawn before it keeps its own texture.
TEST_F(Windowed, ATextureMadeInTheMiddleOfALayerLeavesTheImagesBeforeItAlone) {
  struct Pictures : DrawingOverlay {
    mutable unsigned red = 0, green = 0;
    void Draw(Painter& painter, Font&, Vec2 s) const override {
      const unsigned char redPixel[4] = {255, 0, 0, 255}, greenPixel[4] = {0, 255, 0, 255};
      if (!red) red = Painter::MakeTexture(redPixel, 1, 1);
      painter.Image(red, {0, 0, s.x / 2, s.y}, Color{1, 1, 1, 1});
      if (!green) green = Painter::MakeTexture(greenPixel, 1, 1);
      painter.Image(green, {s.x / 2, 0, s.x / 2, s.y}, Color{1, 1, 1, 1});
    }
  };
  window.AddOverlay(std::make_unique<Pictures>());
  std::vector<unsigned char> rgba;  // the first layer with the pictures: read back as drawn
  int w = 0, h = 0;
  ASSERT_TRUE(window.ReadPixels(rgba, w, h));
  const unsigned char* left = &rgba[(static_cast<size_t>(h / 2) * w + w / 4) * 4];
  const unsigned char* right = &rgba[(static_cast<size_t>(h / 2) * w + 3 * w / 4) * 4];
  EXPECT_EQ((std::vector<int>{left[0], left[1], left[2]}), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ((std::vector<int>{right[0], right[1], right[2]}), (std::vector<int>{0, 255, 0}));
}

// A draw call ends only where the texture changes: solid shapes between a text and a picture go
// in the draw of the texture around them, and stay solid (the bound texture does not tint them).
TEST_F(Windowed, SolidShapesJoinTheDrawOfTheTextureAroundThemAndStaySolid) {
  struct Layer : DrawingOverlay {
    bool shapes = false;
    mutable unsigned red = 0;
    void Draw(Painter& painter, Font& font, Vec2 s) const override {
      const unsigned char redPixel[4] = {255, 0, 0, 255};
      if (!red) red = Painter::MakeTexture(redPixel, 1, 1);
      if (shapes) painter.Rect({0, 0, s.x / 4, s.y}, Color{0, 0, 1, 1});
      painter.Text(font, "Fare", {s.x / 4, 0, s.x / 4, s.y / 4}, 20, Color{1, 1, 1, 1});
      if (shapes) painter.Circle({s.x * 5 / 8, s.y / 2}, s.y / 8, Color{0, 1, 0, 1});
      painter.Image(red, {s.x * 3 / 4, 0, s.x / 8, s.y}, Color{1, 1, 1, 1});
      if (shapes) painter.Rect({s.x * 7 / 8, 0, s.x / 8, s.y}, Color{1, 1, 0, 1});
    }
  };
  auto owned = std::make_unique<Layer>();
  Layer& layer = *owned;
  window.AddOverlay(std::move(owned));
  frame();
  const int draws = engine.profile().render.draws;
  layer.shapes = true;
  frame();
  EXPECT_EQ(engine.profile().render.draws, draws);
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(window.ReadPixels(rgba, w, h));
  auto at = [&](int x) {
    const unsigned char* p = &rgba[(static_cast<size_t>(h / 2) * w + x) * 4];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(w / 8), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(at(w * 5 / 8), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(at(w * 13 / 16), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(at(w * 15 / 16), (std::vector<int>{255, 255, 0}));
}

TEST_F(Windowed, TheFrameRateIsHeldToTheTarget) {
  engine.time().targetFrameRate = 20;
  frame();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 4; i++) frame();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 4 / 20.0 - 0.01);
}

// A white card tilted on a black sky: only the quality level changes between the pictures.
TEST_F(Windowed, TheQualityLevelChangesThePicture) {
  engine.LoadSceneNow(Json::parse(R"({"name": "Card", "environment": {"skyColor": [0, 0, 0, 1]}, "objects": [
    {"name": "Camera", "components": {"Camera": {}}},
    {"name": "Card", "position": [0, 0, 4], "rotation": [0, 0, 23], "scale": [2, 2, 1],
     "components": {"SpriteRenderer": {"color": [1, 1, 1, 1]}}}]})"),
                      "card");
  struct Counts {
    int white = 0, grey = 0;  // grey: neither the card nor the sky, an edge drawn soft
  };
  auto picture = [&](int level) {
    engine.time().qualityLevel = level;
    frame();
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(window.ReadPixels(rgba, w, h));
    Counts c;
    for (size_t i = 0; i < rgba.size(); i += 4) {
      c.white += rgba[i] == 255;
      c.grey += rgba[i] > 8 && rgba[i] < 247;
    }
    return c;
  };
  const Counts medium = picture(1), high = picture(2), low = picture(0);
  ASSERT_GT(medium.white, kWidth * kHeight / 20);
  EXPECT_EQ(medium.grey, 0);             // full resolution, hard edges
  EXPECT_GT(high.grey, kHeight);         // multisampled edges
  EXPECT_GT(low.grey, high.grey * 3 / 2);  // half resolution scaled up: wider, blurred edges
  for (const Counts& c : {high, low}) EXPECT_NEAR(c.white + c.grey, medium.white, medium.white / 20);
  EXPECT_EQ(picture(7).grey, high.grey);  // past the last level: the last
}

// F3 shows the debug overlay of the frame's phases over the top left corner, and hides it again.
TEST_F(Windowed, F3ShowsAndHidesTheProfileOverlay) {
  auto corner = [&] {
    frame();
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(window.ReadPixels(rgba, w, h));
    const size_t at = (static_cast<size_t>(20) * w + 20) * 4;  // 20 pixels in from the top left
    return rgba[at] + rgba[at + 1] + rgba[at + 2];
  };
  const int sky = corner();
  EXPECT_FALSE(window.profileShown());
  key(SDL_SCANCODE_F3, true);
  key(SDL_SCANCODE_F3, false);
  EXPECT_TRUE(window.profileShown());
  EXPECT_LT(corner(), sky - 100);  // the overlay's dark panel
  key(SDL_SCANCODE_F3, true);
  key(SDL_SCANCODE_F3, false);
  EXPECT_FALSE(window.profileShown());
  EXPECT_EQ(corner(), sky);
}

TEST(WindowClosed, DoesNothingAndCannotSaveAScreenshot) {
  Engine engine;
  Window& window = engine.module<Window>();
  EXPECT_FALSE(window.isOpen());
  engine.Frame(kFrame);
  EXPECT_FALSE(window.SaveScreenshot("/tmp/never-written.png"));
}

}  // namespace
}  // namespace fc
