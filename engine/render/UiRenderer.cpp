/*
 * Draws the controls of the scene with Painter in three steps: collect walks the object tree into
 * entries_, Draw sorts them by canvas order, and drawControl paints each from the components it
 * carries. Hover, press and toggle state comes from PointerRouter and is only read here. Sprite
 * loads textures on first use and keeps them by name until Release, which needs the OpenGL context
 * current.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Paths.h"
#include "engine/ui/Widgets.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

namespace fc {

namespace {

Rect2 RectOf(const RectTransform& rt) {
  const ScreenRectangle s = rt.screenRect();
  return {s.x, s.y, s.width, s.height};
}

// Scales the colour's own alpha instead of replacing it, so a faint colour stays faint.
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

constexpr Color kPlate{0.14f, 0.16f, 0.2f, 0.88f};
constexpr Color kAccent{0.33f, 0.68f, 1.0f, 1.0f};
constexpr Color kHover{1, 1, 1, 0.18f};
constexpr Color kPressed{0, 0, 0, 0.45f};

// The frame lies inside the rectangle. The side strips stop short of the top and bottom ones, so
// that no corner is painted twice, which would show in a see-through colour.
void Frame(Painter& painter, const Rect2& r, float thickness, Color c) {
  painter.Rect({r.x, r.y, r.w, thickness}, c);
  painter.Rect({r.x, r.y + r.h - thickness, r.w, thickness}, c);
  painter.Rect({r.x, r.y + thickness, thickness, r.h - 2 * thickness}, c);
  painter.Rect({r.x + r.w - thickness, r.y + thickness, thickness, r.h - 2 * thickness}, c);
}

}  // namespace

// Frees no textures: Release has to be called before the context is deleted.
UiRenderer::~UiRenderer() = default;

// Also forgets the names that were not found, so the next Sprite call looks for them again.
void UiRenderer::Release() {
  for (auto& [name, texture] : sprites_) Painter::FreeTexture(texture);
  sprites_.clear();
}

unsigned UiRenderer::Sprite(const std::string& name) {
  if (name.empty()) return 0;
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  unsigned texture = 0;
  std::error_code ec;
  // The first candidate that exists and decodes wins: "coin" tries coin, coin.png,
  // sprites/coin.png and sprites/coin under assets/.
  for (const std::string& candidate : {name, name + ".png", "sprites/" + name + ".png", "sprites/" + name}) {
    const std::string path = DataPath("assets/" + candidate);
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count
    // and is not used.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) continue;
    texture = Painter::MakeTexture(pixels, w, h);
    stbi_image_free(pixels);
    break;
  }
  // A failure is stored as 0 too, or a missing sprite would search the disk on every frame.
  sprites_[name] = texture;
  return texture;
}

// Parents are entered before their children. An inactive or dying object hides its whole subtree,
// while one that merely lacks a RectTransform is passed through.
void UiRenderer::collect(GameObject& object, int sort) {
  if (!object.activeInHierarchy() || object.destroying()) return;
  // A nested canvas replaces the inherited order, it does not add to it. As sort is a copy,
  // siblings outside that canvas keep theirs.
  if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled()) sort = canvas->sortOrder;
  if (const RectTransform* rt = object.GetComponent<RectTransform>(); rt && rt->enabled())
    entries_.push_back({sort, static_cast<int>(entries_.size()), &object});
  for (Transform* child : object.transform().children()) collect(child->gameObject(), sort);
}

void UiRenderer::Draw(Engine& engine, Painter& painter, Font& font) {
  // The entries hold plain object pointers, so they are gathered afresh for each frame.
  entries_.clear();
  for (const auto& o : engine.objects())
    if (!o->transform().parent()) collect(*o, 0);
  // std::sort does not keep equal elements in order, so the sequence decides ties: (0,0), (5,1),
  // (0,2) become (0,0), (0,2), (5,1).
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.sort != b.sort ? a.sort < b.sort : a.sequence < b.sequence; });
  for (const Entry& e : entries_) drawControl(engine, *e.object, painter, font);
}

// Paints from back to front: the base, then the state tint, then slider or dropdown parts, and the
// text on top. The object must have a RectTransform, as collect ensures.
void UiRenderer::drawControl(Engine& engine, GameObject& object, Painter& painter, Font& font) {
  const RectTransform* rt = object.GetComponent<RectTransform>();
  const Rect2 r = RectOf(*rt);
  if (r.w <= 0 || r.h <= 0) return;
  // A disabled component counts as absent, so the fallbacks below apply to it as well.
  auto live = [](auto* c) { return c && c->enabled() ? c : nullptr; };
  const Image* image = live(object.GetComponent<Image>());
  const Button* button = live(object.GetComponent<Button>());
  const Slider* slider = live(object.GetComponent<Slider>());
  const Dropdown* dropdown = live(object.GetComponent<Dropdown>());
  const Joystick* joystick = live(object.GetComponent<Joystick>());
  const Text* text = live(object.GetComponent<Text>());
  const float corner = std::min(r.w, r.h) * 0.18f;
  PointerRouter::ControlState state;
  if (const PointerRouter* router = engine.findModule<PointerRouter>()) state = router->StateOf(object);
  // Drops hover, press and toggle state together, so a greyed button shows none of them.
  if (button && !button->interactable) state = {};
  const bool handled = slider || joystick;  // their handles show the state

  if (joystick) {
    // Base and handle; an Image on the joystick tints the base instead of drawing a rectangle.
    const float radius = std::min(r.w, r.h) / 2;
    const Vec2 c = r.center();
    const Color base = image ? WithAlpha(image->color, 0.35f) : Color{1, 1, 1, 0.22f};
    painter.Circle(c, radius, base);
    painter.Ring(c, radius, std::max(2.0f, radius * 0.05f), Color{1, 1, 1, 0.55f});
    // With a 200 x 200 rectangle, a handleRange of 1 and Horizontal() at 1, the handle's centre
    // moves 100 to the right, onto the rim of the base.
    const Vec2 handle{c.x + joystick->Horizontal() * r.w / 2 * joystick->handleRange,
                      c.y + joystick->Vertical() * r.h / 2 * joystick->handleRange};
    const float handleRadius = radius * (state.pressed ? 0.46f : 0.42f);
    painter.Circle(handle, handleRadius, state.pressed || state.hovered ? Color{1, 1, 1, 0.92f} : Color{1, 1, 1, 0.75f});
    painter.Ring(handle, handleRadius, std::max(1.5f, radius * 0.03f),
                 state.pressed ? kAccent : Color{0.2f, 0.2f, 0.25f, 0.6f});
  } else if (image) {
    const float fill = image->fill();
    // A sprite that cannot be loaded falls back to the plain coloured rectangle.
    if (unsigned tex = Sprite(image->sprite)) {
      // The texture is cut at the same fraction as the rectangle, so a partly filled sprite is
      // cropped and not squeezed: at 0.25, a width of 200 draws 50 with the left quarter of the
      // picture.
      painter.Image(tex, {r.x, r.y, r.w * fill, r.h}, image->color, 0, 0, fill, 1);
    } else {
      painter.Rect({r.x, r.y, r.w * fill, r.h}, image->color);
    }
  } else if (button) {
    painter.RoundedRect(r, corner, kPlate);
  }

  if (button && !button->interactable) painter.RoundedRect(r, image ? 0 : corner, Color{0.5f, 0.5f, 0.5f, 0.45f});
  if (state.pressable && !handled) {
    // An Image has square corners, so tints over it must be square too.
    const float round = image ? 0 : corner;
    const float edge = std::clamp(std::min(r.w, r.h) * 0.04f, 2.0f, 6.0f);
    // Drawn before the press and hover tints, so that a toggle that is on still shows them.
    if (state.on) {
      painter.RoundedRect(r, round, WithAlpha(kAccent, 0.3f));
      Frame(painter, r, edge * 1.5f, kAccent);
    }
    if (state.pressed) {
      painter.RoundedRect(r, round, kPressed);
    } else if (state.hovered) {
      painter.RoundedRect(r, round, kHover);
      // Left out for a toggle that is on, as it would paint over the accent frame.
      if (!state.on && round == 0) Frame(painter, r, edge / 2, Color{1, 1, 1, 0.6f});
    }
  }

  if (slider) {
    const float span = slider->maxValue - slider->minValue;
    // An empty range puts the knob at the left end and avoids a division by zero. With limits 10
    // and 20, a value of 15 gives 0.5.
    const float t = span != 0 ? Clamp01((slider->value - slider->minValue) / span) : 0;
    const float trackH = std::clamp(r.h * 0.28f, 4.0f, 14.0f);
    const Rect2 track{r.x, r.y + (r.h - trackH) / 2, r.w, trackH};
    painter.RoundedRect(track, trackH / 2, Color{0, 0, 0, 0.45f});
    painter.RoundedRect({track.x, track.y, track.w * t, track.h}, trackH / 2, kAccent);
    const float knob = std::clamp(r.h * 0.42f, 6.0f, 22.0f) * (state.pressed ? 1.2f : state.hovered ? 1.1f : 1.0f);
    painter.Circle({r.x + r.w * t, r.y + r.h / 2}, knob, Color{0.96f, 0.96f, 0.98f, 1});
    painter.Ring({r.x + r.w * t, r.y + r.h / 2}, knob, state.pressed || state.hovered ? 3.0f : 2.0f,
                 state.pressed ? kAccent : Color{0.2f, 0.3f, 0.45f, 0.8f});
  }

  if (dropdown) {
    if (!image) painter.RoundedRect(r, std::min(corner, 8.0f), Color{0.95f, 0.95f, 0.96f, 0.95f});
    const Color ink = image ? Color{1, 1, 1, 1} : Color{0.1f, 0.1f, 0.12f, 1};
    const float arrow = std::min(r.h * 0.22f, 10.0f);
    const Vec2 a{r.x + r.w - arrow * 2.2f, r.y + r.h / 2};
    // The third corner is the lowest, y running upwards, so the arrow points down.
    painter.Triangle({a.x - arrow, a.y + arrow * 0.5f}, {a.x + arrow, a.y + arrow * 0.5f}, {a.x, a.y - arrow * 0.6f},
                     ink);
    // An index outside the options shows no label, and a Text on the same object takes the label's
    // place.
    if (dropdown->value >= 0 && dropdown->value < static_cast<int>(dropdown->options.size()) && !text) {
      const float size = std::clamp(r.h * 0.5f, 10.0f, 28.0f * rt->scaleFactor());
      // The label ends 4.5 arrow units from the right edge, clear of the arrow, whose left corner
      // is at 3.2.
      painter.Text(font, dropdown->options[static_cast<size_t>(dropdown->value)],
                   {r.x + 10, r.y, r.w - arrow * 4.5f - 10, r.h}, size, ink, TextAlign::Left);
    }
  }

  // Font sizes are in the canvas's reference pixels, as the rectangle's size is.
  if (text && !text->text.empty()) painter.Text(font, text->text, r, text->fontSize * rt->scaleFactor(), text->color);
}

}  // namespace fc
