// The game's window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 when built
// with FARECITY_GLES, as the web build is), as an engine module.
//
//   auto& window = engine.module<Window>();
//   if (!window.Open(1280, 720, "farecity", &error)) ...   // then each engine.Frame() does:
//     OnInput:  window events -> Input (touches, the mouse, keys), the keys -> the on-screen
//               controls (DesktopControls), pointers on an overlay -> the overlay; then the
//               pointers are routed to the controls (PointerRouter) in the same frame
//     OnRender: the scene (Renderer, at the resolution and samples of the engine's quality
//               level: RenderQuality.h), the controls (UiRenderer), the overlays (AddOverlay);
//               then the frame is shown, and held back to the engine's targetFrameRate when
//               one is set
//   window.SaveScreenshot("last.png");
//
// Pointers: each finger on a touch screen keeps one small id (0, 1, ...) while it is down; the
// mouse is one more finger, PointerRouter::kMouseFinger, while its primary button is held,
// besides being the mouse (buttons, position, and the "Mouse X" / "Mouse Y" axes, in tenths of
// a pixel's travel, while a button is held, or while the pointer is captured for mouse-look:
// see Input::mouseLooks; Escape or losing the focus releases it). Positions are pixels from the
// bottom-left corner.
// While an overlay is modal, new pointers go to it and the keys press no control.
// Closing the window quits (Engine::Quit); Escape does what DesktopControls says. Nothing of it
// runs headless.
//
// Depends on engine/core, engine/input, engine/ui, SDL2 and OpenGL.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Overlay.h"

union SDL_Event;

namespace fc {

class Window : public EngineModule {
 public:
  static constexpr ModuleOrder kOrder = ModuleOrder::Window;
  explicit Window(Engine& engine);
  ~Window() override;

  // Opens the window with a drawable of width x height pixels. False, with a reason, when there
  // is no display or no OpenGL 3.3 context.
  bool Open(int width, int height, const std::string& title, std::string* error);
  bool isOpen() const;
  void Close();
  // The size in pixels that Input and the controls use (the window's size).
  Vec2 size() const;

  // Writes the picture of the last frame as a PNG file (drawn again off screen: nothing has
  // changed since, so it is the picture shown).
  bool SaveScreenshot(const std::string& path);
  // The same picture, RGBA, top row first.
  bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height);

  // Adds an overlay over everything drawn so far (the executable adds the game's).
  void AddOverlay(std::unique_ptr<Overlay> overlay);
  // The debug overlay of the frame's phases and what was drawn (ProfileOverlay), over
  // everything; F3 shows and hides it.
  void ShowProfile(bool shown);
  bool profileShown() const;
  // Each input event the window applies, told as an input-script line without its time
  // ("key down W", "touch begin 1000 640 360"): how --record writes what a person did.
  void SetInputRecorder(std::function<void(const std::string&)> record);

  // Handles one window event as OnInput does (tests feed events through it).
  void HandleEvent(const SDL_Event& event);

  void OnInput() override;
  void OnRender() override;

  static constexpr float kMouseAxisPerPixel = Input::kMouseAxisPerPixel;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fc
