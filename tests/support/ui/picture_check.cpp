#include "ui/picture_check.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "render/animated_sprite_2d.hpp"
#include "render/canvas_layer.hpp"
#include "render/recording_canvas.hpp"
#include "render/sprite_2d.hpp"
#include "render/texture.hpp"
#include "ui/button.hpp"
#include "ui/color_rect.hpp"
#include "ui/label.hpp"
#include "ui/popup_menu.hpp"
#include "ui/rich_text_label.hpp"
#include "ui/scroll_container.hpp"

namespace torlune::test {

namespace {

constexpr float SLACK = 1.5f;
constexpr float FIGURE_MIN_HEIGHT = 80;  // on the screen

std::string describe(const engine::Node* n) {
  std::string path;
  for (const engine::Node* p = n; p && p->get_parent(); p = p->get_parent()) path = "/" + p->name() + path;
  return path;
}

// The rectangle a control covers on the screen, the scale of its ancestors included (a page that
// grows with the window scales its children).
engine::Rect2 shown_rect(const ui::Control* c) {
  const engine::Vec2 a = c->to_global({0, 0}), b = c->to_global(c->size());
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

// True when a clipping ancestor cuts the control away wholly (a row scrolled out of its list):
// nothing of it is drawn, so nothing of it can overflow.
bool clipped_away(const ui::Control* c) {
  const engine::Rect2 r = shown_rect(c);
  for (const engine::Node* p = c->get_parent(); p; p = p->get_parent()) {
    auto* pc = dynamic_cast<const ui::Control*>(p);
    if (pc && pc->is_clipping_children() && !r.intersects(shown_rect(pc))) return true;
  }
  return false;
}

// The nearest ancestor that clips what it holds, or null.
const ui::Control* clipping_ancestor(const ui::Control* c) {
  for (const engine::Node* p = c->get_parent(); p; p = p->get_parent()) {
    auto* pc = dynamic_cast<const ui::Control*>(p);
    if (pc && pc->is_clipping_children()) return pc;
  }
  return nullptr;
}

bool inside(const engine::Rect2& a, const engine::Rect2& b) {
  return a.position.x >= b.position.x - SLACK && a.position.y >= b.position.y - SLACK && a.end().x <= b.end().x + SLACK &&
         a.end().y <= b.end().y + SLACK;
}

// What the check keeps readable: texts, buttons drawn as pictures, scroll bars, a unit's bars, the
// boxes of speech bubbles (a hero's line, Orlu's invitation) and of passing message lines (which
// must also lie wholly in the window), and the unit figures.
enum class Kind { Text, Button, ScrollBar, UnitBars, Bubble, Toast, Figure };

const char* kind_name(Kind k) {
  switch (k) {
    case Kind::Text: return "text";
    case Kind::Button: return "button";
    case Kind::UnitBars: return "unit's bars";
    case Kind::ScrollBar: return "scroll bar";
    case Kind::Bubble: return "bubble";
    case Kind::Toast: return "toast";
    case Kind::Figure: return "figure";
  }
  return "piece";
}

std::optional<Kind> box_kind(const ui::Control* c) {
  if (c->name() == "Box" && c->get_parent() && c->get_parent()->name() == "SpeechBubble") return Kind::Bubble;
  if (c->name() == "BubbleBox") return Kind::Bubble;
  if (c->name() == "Toast" && !dynamic_cast<const ui::Label*>(c)) return Kind::Toast;
  return std::nullopt;
}

// A button drawn as a picture of its own (a close button, a stage's medal), not a captioned one.
bool is_picture_button(const engine::Node* n) {
  return dynamic_cast<const ui::BaseButton*>(n) && !dynamic_cast<const ui::Button*>(n);
}

// The health and gauge bars over a unit on the field.
bool is_unit_bars(const ui::Control* c) {
  return c->name() == "BarsFrame" && c->get_parent() && c->get_parent()->get_parent() &&
         c->get_parent()->get_parent()->name() == "OverheadHUD";
}

// The opacity a node is drawn with: its own and its ancestors' modulation.
float shown_alpha(const engine::Node* n) {
  float a = 1;
  for (const engine::Node* p = n; p; p = p->get_parent())
    if (auto* item = dynamic_cast<const render::CanvasItem*>(p)) a *= item->modulate().a * (p == n ? item->self_modulate().a : 1.0f);
  return a;
}

}  // namespace

std::vector<std::string> layout_faults(engine::Node& root, engine::Vec2 window) {
  std::vector<std::string> faults;
  const engine::Rect2 screen{{0, 0}, window};
  std::vector<engine::Node*> stack{&root};
  while (!stack.empty()) {
    engine::Node* n = stack.back();
    stack.pop_back();
    auto* c = dynamic_cast<ui::Control*>(n);
    if (c && (!c->is_visible_in_tree() || clipped_away(c))) continue;
    if (auto* item = dynamic_cast<render::CanvasItem*>(n); item && !c && !item->is_visible()) continue;
    for (engine::Node* child : n->get_children()) stack.push_back(child);
    if (!c || c->size().x <= 0 || c->size().y <= 0) continue;
    const engine::Rect2 r = shown_rect(c);
    if (!r.intersects(screen)) faults.push_back("outside the window: " + describe(c));
    // A bubble or a passing line cut by the window's edge loses its first or last words.
    if (auto kind = box_kind(c); kind && shown_alpha(c) > 0.05f && !inside(r, screen)) {
      faults.push_back(std::string(kind_name(*kind)) + " leaves the window: " + describe(c));
    }
    auto* parent = dynamic_cast<ui::Control*>(c->get_parent());
    if (auto* label = dynamic_cast<ui::Label*>(c); label && !label->text().empty() && !label->is_truncated()) {
      const engine::Vec2 need = label->paragraph().size();
      // A rich text that follows its last line (a chat log) shows the end of longer text.
      auto* rich = dynamic_cast<ui::RichTextLabel*>(c);
      const bool follows = rich && rich->is_scroll_following();
      if (!follows && (need.x > c->size().x + SLACK || need.y > c->size().y + SLACK)) {
        std::ostringstream s;
        s << "text overflows (" << need.x << "x" << need.y << " in " << c->size().x << "x" << c->size().y
          << "): " << describe(c) << " \"" << label->text() << "\"";
        faults.push_back(s.str());
      }
      // Where the text stands by its alignment must lie inside the parent (unless it clips) and
      // inside the window.
      const float fx = label->horizontal_alignment() == ui::HAlign::Left     ? 0.0f
                       : label->horizontal_alignment() == ui::HAlign::Right ? 1.0f
                                                                             : 0.5f;
      const float fy = label->vertical_alignment() == ui::VAlign::Top      ? 0.0f
                       : label->vertical_alignment() == ui::VAlign::Bottom ? 1.0f
                                                                            : 0.5f;
      const engine::Vec2 k{r.size.x / c->size().x, r.size.y / c->size().y};
      const engine::Vec2 shown{need.x * k.x, need.y * k.y};
      const engine::Rect2 t = follows ? r
                                      : engine::Rect2{r.position + engine::Vec2{(r.size.x - shown.x) * fx, (r.size.y - shown.y) * fy}, shown};
      if (parent && !parent->is_clipping_children() && !inside(t, shown_rect(parent))) {
        faults.push_back("text sticks out of its parent: " + describe(c) + " \"" + label->text() + "\"");
      }
      // Text in a scrolling view is cut by the view: only the view must lie in the window.
      const ui::Control* view = clipping_ancestor(c);
      if (!inside(view ? shown_rect(view) : t, screen)) {
        faults.push_back("text leaves the window: " + describe(c) + " \"" + label->text() + "\"");
      }
    }
    if (auto* button = dynamic_cast<ui::Button*>(c); button && !button->text().empty()) {
      const engine::Vec2 need = button->get_combined_minimum_size();
      if (need.x > c->size().x + SLACK) faults.push_back("button text overflows: " + describe(c) + " \"" + button->text() + "\"");
    }
  }
  return faults;
}

namespace {

// What may lie over other pieces by design, by a part of its node path, and why. A window's title
// ("Title") is never to be covered, by these either.
struct Exempt {
  const char* cover;
  const char* reason;
  const char* covered = nullptr;     // only over a piece whose path holds this, when given
  bool figures_only = false;         // only over the unit figures
};
constexpr Exempt COVERS_BY_DESIGN[] = {
    {"/TutorialManager/Overlay/Panel",
     "the lesson's panel lies over the screen it explains; it keeps clear of the control it points at, of what "
     "its words name and of the window's title"},
    {"/TutorialManager/Overlay/Ring", "the lesson's ring and arrow mark the control it points at"},
    {"/ArenaPage/Page/RivalPanel", "the rival list slides over the arena's stage while the player has it open"},
    {"/ChatBox/Frame/Column/Log/NoteStrip",
     "a chat note sits for a moment on the log's lower edge so that it takes no line of the log in the panel's low height"},
    {"/Count",
     "a material's count stands over its box's lower corner, over the letters that take the place of a missing picture "
     "as over the picture itself",
     "/Letters"},
    {"/HeroPage/Content/Stage/",
     "the hero page's preview sets its header (level and name, stars, role) over the top of the painted figure, "
     "outlined to be read over the art", nullptr, true},
    {"/OverheadHUD", "a unit's bars and badges stand on the field over the figures", nullptr, true},
    {"/LobbyAmbience/", "the town's life (birds, leaves, lights) passes over the walkers", nullptr, true},
    {"/StatusVisuals", "a status shows on the figure it holds", nullptr, true},
    {"/DamagePopup", "a number or a word flies up for a moment from the unit it hit, over the field and its bars",
     "/battle_test/"},
    {"/SpeechBubble", "a voice line stands for its two seconds above the field: over the figures", nullptr, true},
    {"/SpeechBubble", "a voice line stands for its two seconds above the numbers that fly up for a moment", "/DamagePopup/"},
};

bool by_design(const std::string& cover, const engine::Node* cover_node, const engine::Node* covered, Kind kind) {
  if (covered->name() == "Title") return false;
  // A menu the player opens lies over the buttons and pictures beside it until it closes.
  if (kind == Kind::Button || kind == Kind::Figure)
    for (const engine::Node* p = cover_node; p; p = p->get_parent())
      if (dynamic_cast<const ui::PopupMenu*>(p)) return true;
  const std::string path = describe(covered);
  for (const Exempt& e : COVERS_BY_DESIGN) {
    if (cover.find(e.cover) == std::string::npos) continue;
    if (e.figures_only && kind != Kind::Figure) continue;
    if (e.covered && path.find(e.covered) == std::string::npos) continue;
    return true;
  }
  return false;
}

// The screen rectangle of a local rectangle drawn under `xf`, cut by `clip` when there is one.
engine::Rect2 on_screen(const render::Transform2D& xf, const engine::Rect2& local, const std::optional<engine::Rect2>& clip) {
  engine::Rect2 r{xf.xform(local.position), {0, 0}};
  for (engine::Vec2 p : {engine::Vec2{local.end().x, local.position.y}, engine::Vec2{local.position.x, local.end().y}, local.end()})
    r = r.expand_to(xf.xform(p));
  return clip ? r.intersection(*clip) : r;
}

// Where a label's text stands inside its rectangle by its alignment (local units).
engine::Rect2 text_box(ui::Label* label) {
  const engine::Vec2 size = label->size();
  const engine::Vec2 need{std::min(label->paragraph().size().x, size.x), std::min(label->paragraph().size().y, size.y)};
  const float fx = label->horizontal_alignment() == ui::HAlign::Left ? 0.0f : label->horizontal_alignment() == ui::HAlign::Right ? 1.0f : 0.5f;
  const float fy = label->vertical_alignment() == ui::VAlign::Top ? 0.0f : label->vertical_alignment() == ui::VAlign::Bottom ? 1.0f : 0.5f;
  return {{(size.x - need.x) * fx, (size.y - need.y) * fy}, need};
}

// The solid parts of the pictures met in one check, by picture and source rectangle.
using SolidMemo = std::map<std::tuple<const render::Texture*, std::uint64_t, int, int, int, int>, engine::Rect2>;

// The part of a picture's source rectangle that is solid (alpha at half or more), in texels, or
// the whole source when the picture keeps no pixels.
engine::Rect2 solid_source(const render::Texture& tex, const engine::Rect2& src, SolidMemo& memo) {
  const engine::Rect2 s{{std::min(src.position.x, src.end().x), std::min(src.position.y, src.end().y)},
                        {std::abs(src.size.x), std::abs(src.size.y)}};
  if (!tex.has_image()) return s;
  const auto key = std::make_tuple(&tex, tex.revision(), int(s.position.x), int(s.position.y), int(s.size.x), int(s.size.y));
  if (auto it = memo.find(key); it != memo.end()) return it->second;
  const render::Image& img = tex.image();
  const int x0 = std::max(0, int(s.position.x)), y0 = std::max(0, int(s.position.y));
  const int x1 = std::min(img.width(), int(std::ceil(s.end().x))), y1 = std::min(img.height(), int(std::ceil(s.end().y)));
  int lx = x1, ly = y1, hx = x0 - 1, hy = y0 - 1;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (img.pixel(x, y).a >= 128) {
        lx = std::min(lx, x), hx = std::max(hx, x);
        ly = std::min(ly, y), hy = std::max(hy, y);
      }
  const engine::Rect2 r = hx < lx ? engine::Rect2{} : engine::Rect2{{float(lx), float(ly)}, {float(hx - lx + 1), float(hy - ly + 1)}};
  memo.emplace(key, r);
  return r;
}

// The part of `rect` that shows the solid part of the picture drawn from `src` over it.
engine::Rect2 solid_picture(const render::DrawCommand& c, SolidMemo& memo) {
  if (!c.texture || c.tile || c.transpose || c.src.size.x == 0 || c.src.size.y == 0) return c.rect;
  const engine::Rect2 solid = solid_source(*c.texture, c.src, memo);
  if (!solid.has_area()) return {};
  // Texel to rectangle, mirrored where the source's size is negative.
  const engine::Vec2 k{c.rect.size.x / c.src.size.x, c.rect.size.y / c.src.size.y};
  auto map = [&](engine::Vec2 t) { return c.rect.position + engine::Vec2{(t.x - c.src.position.x) * k.x, (t.y - c.src.position.y) * k.y}; };
  const engine::Vec2 a = map(solid.position), b = map(solid.end());
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

// Whether a picture is a frame of a hero's or monster's animations.
bool is_frame(const render::TexturePtr& texture) {
  if (!texture) return false;
  const std::string& name = texture->name();
  return (name.find("characters/") != std::string::npos || name.find("monsters/") != std::string::npos) &&
         name.find("/anim") != std::string::npos;
}

// A unit's figure: a sprite node, or a picture control that draws a whole frame of a hero's or
// monster's animations uncut (the hero page's preview). A portrait cut from a frame (by its
// source rectangle or a clipping box) is no figure.
bool is_figure(const render::CanvasDrawer::Entry& e) {
  if (dynamic_cast<const render::AnimatedSprite2D*>(e.item) || dynamic_cast<const render::Sprite2D*>(e.item)) return true;
  for (const render::DrawCommand& c : e.item->draw_cache()) {
    if (c.kind != render::DrawKind::TextureRect || !is_frame(c.texture)) continue;
    const engine::Rect2 src{{std::min(c.src.position.x, c.src.end().x), std::min(c.src.position.y, c.src.end().y)},
                            {std::abs(c.src.size.x), std::abs(c.src.size.y)}};
    if (src.position.x > 0.5f || src.position.y > 0.5f || src.size.x < c.texture->size().x - 1 || src.size.y < c.texture->size().y - 1)
      continue;
    const engine::Rect2 whole = on_screen(e.transform * c.state.transform, c.rect, {});
    if (e.clip && whole.intersection(*e.clip).area() < 0.98f * whole.area()) continue;
    return true;
  }
  return false;
}

// The rectangles an item covers with what it draws solidly (filled shapes, the solid part of
// pictures, glyph runs at half opacity or more), in screen units.
std::vector<engine::Rect2> solid_rects(const render::CanvasDrawer::Entry& e, SolidMemo& memo) {
  using render::DrawKind;
  std::vector<engine::Rect2> out;
  const bool figure = is_figure(e);  // drawn through its outline shader, the picture stays
  if (e.item->effective_material() && !figure) return out;  // a shader decides what shows (the tutorial's veil)
  if (e.item->blend_mode() == render::BlendMode::Add) return out;  // light added over a text hides nothing
  for (const render::DrawCommand& c : e.item->draw_cache()) {
    if ((c.state.material && !figure) || c.state.blend == render::BlendMode::Add) continue;
    float alpha = c.color.a;
    if (!c.colors.empty()) {
      alpha = 0;
      for (const render::Color& k : c.colors) alpha = std::max(alpha, k.a);
    }
    if (c.kind == DrawKind::Triangles && !c.vertices.empty()) {
      alpha = 0;
      for (const render::Vertex& v : c.vertices) alpha = std::max(alpha, v.color.a * c.color.a);
    }
    if (alpha * c.state.modulate.a * e.modulate.a < 0.5f) continue;
    engine::Rect2 local;
    switch (c.kind) {
      case DrawKind::Rect:
        if (!c.filled) continue;
        local = c.rect;
        break;
      case DrawKind::NineSliceBox:
        if (!c.nine.draw_center) continue;
        local = c.rect;
        break;
      case DrawKind::TextureRect:
        local = solid_picture(c, memo);
        if (!local.has_area()) continue;
        break;
      case DrawKind::Circle:
      case DrawKind::Ellipse:
        if (!c.filled) continue;
        local = {c.center - c.radii, c.radii * 2};
        break;
      case DrawKind::Triangles:
        // Each triangle by itself: a frame's border is a ring of thin ones around what it frames.
        for (std::size_t i = 0; i + 2 < (c.indices.empty() ? c.vertices.size() : c.indices.size()); i += 3) {
          auto at = [&](std::size_t k) { return c.vertices[c.indices.empty() ? k : c.indices[k]]; };
          if (std::max({at(i).color.a, at(i + 1).color.a, at(i + 2).color.a}) * c.color.a * c.state.modulate.a * e.modulate.a < 0.5f)
            continue;
          engine::Rect2 tri{at(i).pos, {0, 0}};
          tri = tri.expand_to(at(i + 1).pos).expand_to(at(i + 2).pos);
          std::optional<engine::Rect2> clip = e.clip;
          if (c.state.clip) clip = clip ? clip->intersection(on_screen(e.transform, *c.state.clip, {})) : on_screen(e.transform, *c.state.clip, {});
          const engine::Rect2 r = on_screen(e.transform * c.state.transform, tri, clip);
          if (r.size.x > 0.5f && r.size.y > 0.5f) out.push_back(r);
        }
        continue;
      case DrawKind::Polygon: {
        bool first = true;
        auto add = [&](engine::Vec2 p) {
          local = first ? engine::Rect2{p, {0, 0}} : local.expand_to(p);
          first = false;
        };
        for (engine::Vec2 p : c.points) add(p);
        if (first) continue;
        break;
      }
      default:
        continue;
    }
    std::optional<engine::Rect2> clip = e.clip;
    if (c.state.clip) clip = clip ? clip->intersection(on_screen(e.transform, *c.state.clip, {})) : on_screen(e.transform, *c.state.clip, {});
    const engine::Rect2 r = on_screen(e.transform * c.state.transform, local, clip);
    if (r.size.x > 0.5f && r.size.y > 0.5f) out.push_back(r);
  }
  return out;
}

bool is_ancestor(const engine::Node* a, const engine::Node* n) {
  for (const engine::Node* p = n ? n->get_parent() : nullptr; p; p = p->get_parent())
    if (p == a) return true;
  return false;
}

// The items of one bubble, or of one unit's bars and badges, are one piece.
const engine::Node* piece_root(const engine::Node* n) {
  for (const engine::Node* p = n; p; p = p->get_parent())
    if (p->name() == "SpeechBubble" || p->name() == "OverheadHUD") return p;
  return n;
}

}  // namespace

// Pieces drawn over by a later drawing, in drawing order. What covers most of the window (a
// window's shade, a full page, a big window) puts everything before it out of play: it is meant
// to be behind.
std::vector<std::string> overlap_faults(const render::CanvasDrawer& drawer, engine::Vec2 window) {
  struct Shown {
    const engine::Node* node;
    engine::Rect2 rect;
    std::string text;
    Kind kind;
  };
  std::vector<Shown> shown;
  std::vector<std::string> faults;
  SolidMemo memo;
  for (const render::CanvasDrawer::Entry& e : drawer.entries()) {
    const engine::Node* node = e.item;
    auto* c = dynamic_cast<const ui::Control*>(e.item);
    const std::vector<engine::Rect2> solid = solid_rects(e, memo);
    for (const engine::Rect2& r : solid) {
      // A window's shade over a page kept at the reference size counts too.
      const bool shade = dynamic_cast<const ui::ColorRect*>(c) && r.area() >= 0.3f * window.x * window.y;
      if (shade || r.area() >= 0.6f * window.x * window.y) shown.clear();
    }
    auto* cover_label = dynamic_cast<const ui::Label*>(c);
    const bool cover_figure = is_figure(e);
    for (const Shown& t : shown) {
      if (t.node == node || is_ancestor(node, t.node) || is_ancestor(t.node, node) || piece_root(t.node) == piece_root(node))
        continue;
      if (cover_label && !t.text.empty() && cover_label->text() == t.text) continue;  // a text's own shadow or outline copy
      // A figure hides only behind what stands on the field with it: texts, panels and bubbles.
      if (t.kind == Kind::Figure && cover_figure) continue;
      float hidden = 0;
      engine::Rect2 hit;
      for (const engine::Rect2& r : solid) {
        const engine::Rect2 part = t.rect.intersection(r);
        if (!part.has_area()) continue;
        hidden += part.area();
        hit = hit.has_area() ? hit.merge(part) : part;
      }
      // A text may lose a sliver, a figure a little more; a bar, a bubble or a toast nothing.
      const float share = t.kind == Kind::Text ? 0.1f : t.kind == Kind::Figure || t.kind == Kind::Button ? 0.03f : 0.0f;
      if (hit.size.x < 4 || hit.size.y < 4 || hidden < share * t.rect.area()) continue;
      const std::string cover = describe(node);
      if (by_design(cover, node, t.node, t.kind)) continue;
      std::string line = std::string(kind_name(t.kind)) + " covered by " + cover + ": " + describe(t.node);
      if (!t.text.empty()) line += " \"" + t.text + "\"";
      if (std::find(faults.begin(), faults.end(), line) == faults.end()) faults.push_back(std::move(line));
    }
    // What is dimmed (a window behind a question) still shows; what is fading in or out hardly does.
    if (e.modulate.a < 0.3f) continue;
    if (cover_figure) {
      // A figure standing on a field or a stage; a small picture cut from a frame is an icon.
      engine::Rect2 body;
      for (const engine::Rect2& r : solid) body = body.has_area() ? body.merge(r) : r;
      if (body.size.y >= FIGURE_MIN_HEIGHT) shown.push_back({node, body, {}, Kind::Figure});
      continue;
    }
    if (!c) {
      // The bars of a scrolling view, drawn above its rows.
      if (auto* view = dynamic_cast<const ui::ScrollContainer*>(e.item->get_parent()); view && e.item->name() == "ScrollBars") {
        for (const engine::Rect2& bar : {view->v_bar_rect(), view->h_bar_rect()}) {
          const engine::Rect2 r = on_screen(e.transform, bar, e.clip);
          if (r.has_area()) shown.push_back({node, r, {}, Kind::ScrollBar});
        }
      }
      continue;
    }
    if (auto kind = box_kind(c)) {
      const engine::Rect2 r = on_screen(e.transform, {{0, 0}, c->size()}, e.clip);
      if (r.has_area()) shown.push_back({node, r, {}, *kind});
    }
    if (is_unit_bars(c)) {
      const engine::Rect2 r = on_screen(e.transform, {{0, 0}, c->size()}, e.clip);
      if (r.has_area()) shown.push_back({node, r, {}, Kind::UnitBars});
    }
    if (auto* label = dynamic_cast<ui::Label*>(e.item); label && !label->text().empty()) {
      const engine::Rect2 r = on_screen(e.transform, text_box(label), e.clip);
      if (r.has_area()) shown.push_back({c, r, label->text(), Kind::Text});
    } else if (auto* button = dynamic_cast<const ui::Button*>(c); button && !button->text().empty()) {
      const engine::Vec2 need = button->get_combined_minimum_size();
      const engine::Vec2 size = c->size();
      const engine::Vec2 box{std::min(need.x, size.x) * 0.8f, std::min(need.y, size.y) * 0.6f};
      const engine::Rect2 r = on_screen(e.transform, {(size - box) * 0.5f, box}, e.clip);
      if (r.has_area()) shown.push_back({c, r, button->text(), Kind::Text});
    } else if (is_picture_button(c) || (!dynamic_cast<const ui::Label*>(c) && is_picture_button(c->get_parent()))) {
      // A button drawn as a picture (a close button, a stage's medal and the face it holds): what it
      // draws solidly.
      engine::Rect2 body;
      for (const engine::Rect2& r : solid) body = body.has_area() ? body.merge(r) : r;
      if (body.has_area()) shown.push_back({c, body, {}, Kind::Button});
    }
  }
  return faults;
}

std::vector<std::string> picture_faults(engine::SceneTree& tree, engine::Vec2 window) {
  render::RecordingCanvas canvas;
  render::CanvasDrawer drawer;
  drawer.draw(tree.root(), canvas, engine::Transform2D::translation(render::canvas_offset(tree)));
  std::vector<std::string> faults = layout_faults(tree.root(), window);
  for (std::string& f : overlap_faults(drawer, window)) faults.push_back(std::move(f));
  return faults;
}

}  // namespace torlune::test
