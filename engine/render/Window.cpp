#include "engine/render/Window.h"

#include <cstdio>
#include <functional>

#include <SDL2/SDL.h>
#include <signal.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "engine/core/Paths.h"
#include "engine/core/Platform.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/GL.h"
#include "engine/render/Overlay.h"
#include "engine/render/Painter.h"
#include "engine/render/PngFile.h"
#include "engine/render/ProfileOverlay.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlKeys.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/DesktopControls.h"
#include "engine/ui/PointerRouter.h"

namespace fc {

namespace {
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMouseFinger = PointerRouter::kMouseFinger;
using Clock = std::chrono::steady_clock;

// SIGTERM and SIGINT end a windowed run as closing the window does (progress saved): the handler
// only sets a flag that the next input phase reads. It is armed once (SA_RESETHAND), so a second
// signal ends a program whose frame never ends; SDL's own handlers re-arm and are kept off.
volatile std::sig_atomic_t gQuitSignal = 0;
struct sigaction gSignalsBefore[2];
constexpr int kQuitSignals[2] = {SIGTERM, SIGINT};
void OnQuitSignal(int) { gQuitSignal = 1; }
void CatchQuitSignals(bool on) {
  for (int i = 0; i < 2; i++) {
    if (!on) {
      sigaction(kQuitSignals[i], &gSignalsBefore[i], nullptr);
      continue;
    }
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(kQuitSignals[i], &action, &gSignalsBefore[i]);
    if (gSignalsBefore[i].sa_handler == SIG_IGN) sigaction(kQuitSignals[i], &gSignalsBefore[i], nullptr);  // nohup
  }
}

// A point as an input script writes it, each float in full.
std::string Exact(Vec2 p) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.9g %.9g", p.x, p.y);
  return buffer;
}
}  // namespace

// An off-screen colour and depth buffer pair that the picture is drawn into.
struct RenderTarget {
  unsigned fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, samples = 0;

  // Keeps the buffers if they already have that size and sample count. False when the driver
  // cannot put them together.
  bool Ensure(int w, int h, int sampleCount) {
    if (fbo && w == width && h == height && sampleCount == samples) return true;
    if (!fbo) {
      gl::GenFramebuffers(1, &fbo);
      gl::GenRenderbuffers(1, &color);
      gl::GenRenderbuffers(1, &depth);
    }
    auto storage = [&](unsigned buffer, GLenum format) {
      gl::BindRenderbuffer(GL_RENDERBUFFER, buffer);
      if (sampleCount > 0) {
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, format, w, h);
      } else {
        gl::RenderbufferStorage(GL_RENDERBUFFER, format, w, h);
      }
    };
    storage(color, GL_RGBA8);
    storage(depth, GL_DEPTH_COMPONENT24);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    width = complete ? w : 0;
    height = complete ? h : 0;
    samples = sampleCount;
    return complete;
  }
  void Release() {
    if (fbo) gl::DeleteFramebuffers(1, &fbo);
    if (color) gl::DeleteRenderbuffers(1, &color);
    if (depth) gl::DeleteRenderbuffers(1, &depth);
    *this = RenderTarget{};
  }
};

struct Window::Impl {
  explicit Impl(Engine& e) : engine(e) {}
  Engine& engine;
  // Told of each input event as an input-script line (the recorder of --record).
  std::function<void(const std::string&)> record;
  void note(const std::string& line) {
    if (record) record(line);
  }
  void noteTouch(const char* phase, int id, Vec2 p) { note(std::string("touch ") + phase + " " + std::to_string(id) + " " + Exact(p)); }
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoStarted = false;
  int width = 0, height = 0;  // window size, as Input sees it
  // A frame to read back (a screenshot, a test) is drawn here; the window's own frames are drawn
  // straight into its back buffer, with no copy.
  RenderTarget frame;
  // The 3D scene's own buffer when the quality level draws it at a lower resolution or
  // multisampled; it is then copied into the frame, under the controls.
  RenderTarget scene;
  int maxSamples = 0;  // what the driver allows
  Renderer renderer;
  Painter painter;
  UiRenderer ui;
  Font font;
  std::vector<std::unique_ptr<Overlay>> overlays;  // drawn in this order; the last is on top
  ProfileOverlay profileOverlay{engine.profile()};  // over everything, while shown (F3)
  bool showProfile = false;
  Clock::time_point lastShown{};

  // Pointers: SDL finger ids -> our small ids; fingers and the mouse taken by an overlay.
  struct Finger {
    SDL_FingerID sdl;
    int id;
    Overlay* overlay;  // took the finger when it went down: its moves and lift stay there
  };
  std::vector<Finger> fingers;
  bool mouseDown = false;            // the primary button, as the mouse finger
  bool captured = false;             // the pointer is held for mouse-look
  bool signalsCaught = false;        // SIGTERM and SIGINT quit (CatchQuitSignals)
  bool mayCapture = false;           // the primary button went down on the view and has not dragged
  Vec2 pressedAt{}, capturedAt{};
  Overlay* mouseOverlay = nullptr;  // took the primary button when it went down
  std::vector<Key> keysHeld;

  Input& input() { return Input::Of(engine); }
  // The topmost overlay that takes a pointer going down there, if any.
  Overlay* overlayTaking(Vec2 point) {
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
      if ((*it)->PointerDown(screen(), point)) return it->get();
    return nullptr;
  }
  bool overlayModal() const {
    for (const auto& o : overlays)
      if (o->modal()) return true;
    return false;
  }
  Vec2 screen() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  Vec2 mousePoint(int x, int y) const {
    return {static_cast<float>(x), static_cast<float>(height - 1 - y)};
  }
  Vec2 touchPoint(float x, float y) const {
    return {x * static_cast<float>(width), (1 - y) * static_cast<float>(height)};
  }

  void releaseGl();
  bool ensureFramebuffer(std::string* error);
  // Into `target` (0: the window) of width x height: the scene at the quality level's resolution
  // and samples, then the controls and overlays.
  void drawScene(unsigned target, int width, int height);
  void drawFrame(unsigned target, int width, int height);
  void handle(const SDL_Event& e);
  void key(Key key, bool down);
  void releaseEverything();
  void capture(bool on);
  Finger* finger(SDL_FingerID sdl) {
    for (Finger& f : fingers)
      if (f.sdl == sdl) return &f;
    return nullptr;
  }
  int freeFingerId() const {
    for (int id = 0;; id++) {
      bool used = false;
      for (const Finger& f : fingers) used = used || f.id == id;
      if (!used) return id;
    }
  }
};

Window::Window(Engine& engine) : EngineModule(engine), impl_(std::make_unique<Impl>(engine)) {
  // Made before this module, so that its hold of the joystick comes before the pointers are routed.
  engine.module<DesktopControls>();
}

Window::~Window() { Close(); }

bool Window::isOpen() const { return impl_->window != nullptr; }
Vec2 Window::size() const { return impl_->screen(); }

bool Window::Open(int width, int height, const std::string& title, std::string* error) {
  Close();
  Impl& m = *impl_;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Close();
    return false;
  };
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse is not a touch screen
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // touches also move the pointer; ignored below
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // ours instead: see CatchQuitSignals
  // Without a display named, SDL would settle for a driver that shows nothing and run the game
  // unseen (after libraries print their own complaints): say so instead.
  const bool driverAsked = std::getenv("SDL_VIDEODRIVER") != nullptr;
#ifdef __EMSCRIPTEN__
  // Under node there is no page, and SDL's video would abort the program.
  if (!EM_ASM_INT({ return typeof document !== "undefined"; })) return fail("no page to draw in (not in a browser)");
#else
  if (!driverAsked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    return fail("no display (DISPLAY and WAYLAND_DISPLAY are not set)");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SDL_GetError());
  m.videoStarted = true;
  // A driver that shows nothing, taken when no display answered, would run the game unseen.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      !driverAsked && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    return fail("no display (only SDL's \"" + std::string(driver) + "\" video driver answered)");
#ifdef FARECITY_GLES
  const std::string wanted = "OpenGL ES 3.0";
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  const std::string wanted = "OpenGL 3.3 core";
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  m.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(width, 1),
                              std::max(height, 1), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m.window) return fail(std::string("cannot create the window: ") + SDL_GetError());
  m.context = SDL_GL_CreateContext(m.window);
  if (!m.context) return fail("no " + wanted + " context: " + SDL_GetError());
  SDL_GL_MakeCurrent(m.window, m.context);
  std::string why;
  if (!gl::Load(&why)) return fail(why);
  SDL_GL_SetSwapInterval(1);
  gl::GetIntegerv(GL_MAX_SAMPLES, &m.maxSamples);
  SDL_GetWindowSize(m.window, &m.width, &m.height);
  if (!m.renderer.Init(&why) || !m.painter.Init(&why)) return fail("cannot build the shaders: " + why);
  if (!m.ensureFramebuffer(&why)) return fail(why);

  const std::string shipped = DataPath("assets/fonts/DejaVuSans.ttf");
  std::error_code ec;
  if (!m.font.Load(std::filesystem::is_regular_file(shipped, ec) ? shipped : kSystemFont, &why))
    engine().log().Write("Window: no font, text is not drawn (" + why + ")");

  // The controls and the pointers they see (the router routes them after this module's events).
  Input& input = m.input();
  input.screenSize = m.screen();
  engine().module<PointerRouter>();
  m.lastShown = Clock::now();
  CatchQuitSignals(true);
  m.signalsCaught = true;
  return true;
}

void Window::Impl::releaseGl() {
  if (!context) return;
  SDL_GL_MakeCurrent(window, context);
  Painter::FreeFontTextures(font);
  ui.Release();
  painter.Release();
  renderer.Release();
  frame.Release();
  scene.Release();
}

void Window::Close() {
  Impl& m = *impl_;
  if (m.signalsCaught) CatchQuitSignals(false);
  m.signalsCaught = false;
  m.releaseGl();
  if (m.context) SDL_GL_DeleteContext(m.context);
  if (m.window) SDL_DestroyWindow(m.window);
  m.context = nullptr;
  m.window = nullptr;
  m.fingers.clear();
  m.keysHeld.clear();
  m.mouseDown = false;
  m.mouseOverlay = nullptr;
  if (m.captured) m.capture(false);
  if (m.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  m.videoStarted = false;
}

bool Window::Impl::ensureFramebuffer(std::string* error) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (frame.fbo && w == frame.width && h == frame.height) return true;
  if (!frame.Ensure(w, h, 0)) {
    if (error) *error = "the OpenGL frame buffer is incomplete";
    return false;
  }
  return true;
}

void Window::Impl::drawScene(unsigned target, int targetWidth, int targetHeight) {
  const RenderQuality& quality = RenderQualityOf(engine.time().qualityLevel);
  const int samples = std::min(quality.samples, maxSamples);
  const float scale = samples > 0 ? 1.0f : quality.renderScale;
  const int w = std::max(1, static_cast<int>(std::lround(targetWidth * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(targetHeight * scale)));
  if ((samples == 0 && w == targetWidth && h == targetHeight) || !scene.Ensure(w, h, samples)) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, target);
    renderer.Draw(engine, targetWidth, targetHeight);
    return;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
  renderer.Draw(engine, w, h);
  // Resolves the samples, or scales the smaller picture up. A browser's canvas has no alpha, and
  // WebGL resolves samples only into a buffer of their own format: there they resolve into the
  // frame buffer, which is then copied to the canvas.
  const bool throughFrame = kInBrowser && samples > 0 && target == 0 && ensureFramebuffer(nullptr) &&
                            frame.width == targetWidth && frame.height == targetHeight;
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, throughFrame ? frame.fbo : target);
  gl::BlitFramebuffer(0, 0, w, h, 0, 0, targetWidth, targetHeight, GL_COLOR_BUFFER_BIT,
                      samples > 0 ? GL_NEAREST : GL_LINEAR);
  if (throughFrame) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    gl::BlitFramebuffer(0, 0, targetWidth, targetHeight, 0, 0, targetWidth, targetHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, target);
  gl::Viewport(0, 0, targetWidth, targetHeight);
}

void Window::Impl::drawFrame(unsigned target, int targetWidth, int targetHeight) {
  drawScene(target, targetWidth, targetHeight);
  painter.Begin(static_cast<float>(width), static_cast<float>(height), static_cast<float>(targetWidth) / std::max(width, 1));
  for (const auto& o : overlays)
    if (o->underControls()) o->Draw(painter, font, screen());
  ui.Draw(engine, painter, font);
  for (const auto& o : overlays)
    if (!o->underControls()) o->Draw(painter, font, screen());
  if (showProfile) profileOverlay.Draw(painter, font, screen());
  painter.End();
  // The controls and overlays count with the scene's draws.
  RenderCounts& counts = engine.profile().render;
  counts.draws += painter.counts().draws;
  counts.triangles += painter.counts().triangles;
  counts.stateChanges += painter.counts().stateChanges;
}

void Window::OnRender() {
  Impl& m = *impl_;
  if (!m.window) return;
  SDL_GL_MakeCurrent(m.window, m.context);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(m.window, &w, &h);
  m.drawFrame(0, std::max(w, 1), std::max(h, 1));
  SDL_GL_SwapWindow(m.window);
  // Hold the frame rate to the target, if the game set one.
  // In a browser the page's animation frames keep the pace, and a sleep would stall the page.
  const int target = !kInBrowser ? engine().time().targetFrameRate : 0;
  if (target > 0) {
    const auto due = m.lastShown + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
    const auto now = Clock::now();
    if (now < due) std::this_thread::sleep_for(due - now);
  }
  m.lastShown = Clock::now();
}

bool Window::ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
  Impl& m = *impl_;
  if (!m.window) return false;
  SDL_GL_MakeCurrent(m.window, m.context);
  // Nothing has changed since the last frame was shown: drawing it again gives the same picture.
  if (!m.ensureFramebuffer(nullptr)) return false;
  m.drawFrame(m.frame.fbo, m.frame.width, m.frame.height);
  width = m.frame.width;
  height = m.frame.height;
  std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 4);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, m.frame.fbo);
  gl::ReadBuffer(GL_COLOR_ATTACHMENT0);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // OpenGL gives the bottom row first.
  rgba.resize(rows.size());
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; y++)
    std::copy_n(rows.data() + static_cast<size_t>(height - 1 - y) * stride, stride, rgba.data() + y * stride);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window shows no see-through pixels
  return true;
}

bool Window::SaveScreenshot(const std::string& path) {
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  return ReadPixels(rgba, w, h) && WritePng(path, rgba.data(), w, h);
}

// ---------------------------------------------------------------- input

void Window::Impl::key(Key key, bool down) {
  auto it = std::find(keysHeld.begin(), keysHeld.end(), key);
  if (down == (it != keysHeld.end())) return;  // no change (or an auto-repeat)
  if (down) {
    keysHeld.push_back(key);
  } else {
    keysHeld.erase(it);
  }
  input().SetKey(key, down);
  if (down && captured && key == Key::Escape) capture(false);
  if (down && key == Key::F3) showProfile = !showProfile;
  // Under an advert or the loading screen the keys press no control (Escape still quits).
  const bool pressesNoControl = down && overlayModal() && key != Key::Escape;
  note(std::string("key ") + (down ? "down " : "up ") + KeyName(key) + (pressesNoControl ? " under-overlay" : ""));
  if (pressesNoControl) return;
  DesktopControls::Of(engine).OnKey(key, down);
}

void Window::Impl::capture(bool on) {
  if (captured == on) return;
  captured = on;
  SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
  input().pointerCaptured = on;
  note(std::string("mouse capture ") + (on ? "on" : "off"));
  if (on) {
    capturedAt = input().mousePosition;
  } else if (window) {
    // The pointer comes back where it was captured, not where the hidden one drifted to.
    SDL_WarpMouseInWindow(window, static_cast<int>(capturedAt.x), height - 1 - static_cast<int>(capturedAt.y));
    input().mousePosition = capturedAt;
  }
}

// The window lost the keyboard or the pointer: let go of whatever is held.
void Window::Impl::releaseEverything() {
  capture(false);
  while (!keysHeld.empty()) key(keysHeld.back(), false);
  Input& in = input();
  for (int b = 0; b < 3; b++)
    if (in.GetMouseButton(b)) {
      in.SetMouseButton(b, false);
      note("mouse button " + std::to_string(b) + " up");
    }
  if (mouseDown) {
    in.SetTouch(kMouseFinger, TouchPhase::Canceled, in.mousePosition);
    noteTouch("cancel", kMouseFinger, in.mousePosition);
  }
  mouseDown = false;
  mouseOverlay = nullptr;
}

void Window::HandleEvent(const SDL_Event& e) { impl_->handle(e); }

void Window::SetInputRecorder(std::function<void(const std::string&)> record) { impl_->record = std::move(record); }

void Window::AddOverlay(std::unique_ptr<Overlay> overlay) { impl_->overlays.push_back(std::move(overlay)); }

void Window::ShowProfile(bool shown) { impl_->showProfile = shown; }
bool Window::profileShown() const { return impl_->showProfile; }

void Window::Impl::handle(const SDL_Event& e) {
  Input& in = input();
  switch (e.type) {
    case SDL_QUIT:
      engine.Quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) engine.Quit();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        width = std::max(e.window.data1, 1);
        height = std::max(e.window.data2, 1);
        in.screenSize = screen();
        note("screen " + Exact(in.screenSize));
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseEverything();
      // Back in with the next motion: an entering pointer's place comes with that.
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) in.mouseInWindow = false;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      if (const std::optional<Key> k = KeyOf(e.key.keysym.scancode)) key(*k, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a touch, handled as a finger
      const Vec2 p = mousePoint(e.motion.x, e.motion.y);
      in.mousePosition = p;
      in.mouseInWindow = true;
      note("mouse position " + Exact(p));
      if (e.motion.state != 0 || captured) {
        const Vec2 move{static_cast<float>(e.motion.xrel) * kMouseAxisPerPixel,
                        -static_cast<float>(e.motion.yrel) * kMouseAxisPerPixel};
        in.AddMouseMove(move.x, move.y);
        note("mouse move " + Exact(move));
      }
      // The finger follows the pointer while it is down, so that it and the mouse agree.
      if (mouseDown) {
        if ((p - pressedAt).length() > PointerRouter::kClickSlop) mayCapture = false;  // a drag looks, it does not capture
        in.SetTouch(kMouseFinger, TouchPhase::Moved, p);
        noteTouch("move", kMouseFinger, p);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (button < 0) break;
      const Vec2 p = mousePoint(e.button.x, e.button.y);
      in.mousePosition = p;
      note("mouse position " + Exact(p));
      if (captured) {
        // The hidden pointer looks around; a click gives it back where it was captured, so that the
        // next click can press what the player sees under it.
        if (button == 0 && down) capture(false);
        break;
      }
      if (button == 0) {
        if (down) {
          if (mouseDown || mouseOverlay) break;
          mouseOverlay = overlayTaking(p);
          if (mouseOverlay) break;
          PointerRouter* router = engine.findModule<PointerRouter>();
          mayCapture = !overlayModal() && router && router->CanCapture(p);
          pressedAt = p;
          mouseDown = true;
          in.SetMouseButton(0, true);
          in.SetTouch(kMouseFinger, TouchPhase::Began, p);
          note("mouse button 0 down");
          noteTouch("begin", kMouseFinger, p);
        } else {
          if (mouseOverlay) {
            std::exchange(mouseOverlay, nullptr)->PointerUp(screen(), p);
            break;
          }
          if (!mouseDown) break;
          mouseDown = false;
          in.SetTouch(kMouseFinger, TouchPhase::Ended, p);
          in.SetMouseButton(0, false);
          noteTouch("end", kMouseFinger, p);
          note("mouse button 0 up");
          // A click on the view, where no control is, starts mouse-look in a scene that has one.
          PointerRouter* router = engine.findModule<PointerRouter>();
          if (std::exchange(mayCapture, false) && !overlayModal() && router && router->CanCapture(p)) capture(true);
        }
        break;
      }
      if (down && overlayModal()) break;
      in.SetMouseButton(button, down);
      note("mouse button " + std::to_string(button) + (down ? " down" : " up"));
      break;
    }
    case SDL_FINGERDOWN: {
      if (finger(e.tfinger.fingerId)) break;
      const Vec2 p = touchPoint(e.tfinger.x, e.tfinger.y);
      Finger f{e.tfinger.fingerId, freeFingerId(), overlayTaking(p)};
      fingers.push_back(f);
      if (!f.overlay) {
        in.SetTouch(f.id, TouchPhase::Began, p);
        noteTouch("begin", f.id, p);
      }
      break;
    }
    case SDL_FINGERMOTION: {
      const Finger* f = finger(e.tfinger.fingerId);
      if (f && !f->overlay) {
        const Vec2 p = touchPoint(e.tfinger.x, e.tfinger.y);
        in.SetTouch(f->id, TouchPhase::Moved, p);
        noteTouch("move", f->id, p);
      }
      break;
    }
    case SDL_FINGERUP: {
      Finger* f = finger(e.tfinger.fingerId);
      if (!f) break;
      const Vec2 p = touchPoint(e.tfinger.x, e.tfinger.y);
      if (f->overlay) {
        f->overlay->PointerUp(screen(), p);
      } else {
        in.SetTouch(f->id, TouchPhase::Ended, p);
        noteTouch("end", f->id, p);
      }
      fingers.erase(fingers.begin() + (f - fingers.data()));
      break;
    }
    default:
      break;
  }
}

void Window::OnInput() {
  Impl& m = *impl_;
  if (!m.window) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) m.handle(e);
  if (gQuitSignal) {
    gQuitSignal = 0;
    engine().Quit();
  }
  // The view that turned with the mouse is gone (another scene, a car): the pointer is free.
  // An open panel gives the pointer back for its buttons.
  const PointerRouter* router = engine().findModule<PointerRouter>();
  if (m.captured && (m.input().mouseLooks <= 0 || m.overlayModal() || (router && router->PanelOpen()))) m.capture(false);
}

}  // namespace fc
