/*
 * Draws the chapter selection screen and turns a click on a chapter into a screen change or a
 * short message. The backdrop, the route lines with their pins and the plates are stacked in the
 * order they are added, and both routes and plates take their positions from the chapter table, so
 * they stay aligned at any screen size. A click travels from the plate's signal to the map, which
 * asks the stage progress whether the chapter is open. An open chapter is stored in the tree's
 * globals before the fade to the stage map begins, while a closed one only puts its reason in the
 * toast. Every way out goes through the same fade, and chapter choices are ignored once it reports
 * leaving.
 */
#include "screens/adventure/world_map.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "data/stage_progress.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/kit/drawn_text.hpp"
#include "screens/kit/element_art.hpp"
#include "screens/kit/fill_text.hpp"
#include "screens/adventure/map_painting.hpp"
#include "screens/kit/scene_fade.hpp"
#include "screens/kit/tutorial_screen.hpp"
#include "services/lang.hpp"
#include "services/music_manager.hpp"
#include "services/ui_fonts.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/art_rect.hpp"
#include "ui_kit/back_medallion.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

// The two pairs that end each row are fractions of the screen size, not pixels: one places the
// plate's centre, the other the point its route line runs to. Moving a chapter therefore means
// editing only this table.
const std::array<ChapterRow, 6> WorldMap::CHAPTERS = {{
    {1, "Breezehold Meadow", "ทุ่งหญ้าสายลม", "wind", {0.14f, 0.79f}, {0.159f, 0.659f}},
    {2, "Cursed Ancient Forest", "ป่าโบราณต้องคำสาป", "earth", {0.147f, 0.262f}, {0.288f, 0.25f}},
    {3, "Ignis Desert", "ทะเลทรายเพลิง", "fire", {0.832f, 0.153f}, {0.707f, 0.224f}},
    {4, "Light Peak Sanctuary", "ทิวเขาแสงสถิต", "light", {0.698f, 0.452f}, {0.829f, 0.475f}},
    {5, "Abyssal Waters", "ทะเลสาบวารีลึก", "water", {0.561f, 0.942f}, {0.561f, 0.872f}},
    {6, "Rift Convergence", "จุดบรรจบรอยแยก", "dark", {0.4485f, 0.625f}, {0.4485f, 0.53f}},
}};

namespace {

constexpr Color OPEN_GOLD{1.0f, 0.82f, 0.35f, 1};
constexpr Color CLOSED_EDGE{0.55f, 0.6f, 0.72f, 1};
constexpr Color LINE_OPEN{1.0f, 0.84f, 0.38f, 1};
constexpr Color LINE_CLOSED{0.8f, 0.84f, 0.93f, 1};
constexpr Color ICON_CLOSED_TINT{0.8f, 0.82f, 0.9f, 0.95f};

// The shackle is the upper half circle, since y grows downwards and the arc runs from pi to two
// pi. It is stroked 5 wide in dark and then 3 wide in the body colour, which leaves a 1 pixel
// outline on both sides. The body gets its 1.5 pixel edge the same way, so the dark shape has to
// come first each time.
void draw_padlock(render::Canvas& canvas, Rect2 r) {
  const Color body{0.62f, 0.66f, 0.76f, 1}, dark{0.12f, 0.14f, 0.22f, 1};
  const float cx = r.position.x + r.size.x * 0.5f;
  canvas.draw_arc({cx, r.position.y + r.size.y * 0.42f}, r.size.x * 0.3f, float(M_PI), 2 * float(M_PI), 14, dark, 5,
                  true);
  canvas.draw_arc({cx, r.position.y + r.size.y * 0.42f}, r.size.x * 0.3f, float(M_PI), 2 * float(M_PI), 14, body, 3,
                  true);
  const Rect2 box{r.position.x + 1, r.position.y + r.size.y * 0.42f, r.size.x - 2, r.size.y * 0.56f};
  canvas.draw_rect(box, dark);
  canvas.draw_rect({box.position + Vec2{1.5f, 1.5f}, box.size - Vec2{3, 3}}, body);
  canvas.draw_circle({cx, box.position.y + box.size.y * 0.42f}, 2.4f, dark);
  canvas.draw_rect({cx - 1, box.position.y + box.size.y * 0.45f, 2, box.size.y * 0.35f}, dark);
}

// The route lines and pins under the plates, redrawn every frame for the pulsing rings.
class RouteDrawer : public ui::Control {
 public:
  explicit RouteDrawer(WorldMap* owner_map) : Control("RouteDrawer"), _map(owner_map) {
    set_mouse_filter(ui::MouseFilter::Ignore);
  }
  // Seconds since the drawer started. The ring phase is the fraction of clock * 0.6, so one pulse
  // lasts about 1.67 seconds; at 2.5 seconds the product is 1.5 and the phase 0.5.
  double clock = 0;

 protected:
  void _ready() override {
    set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    set_process(true);
  }
  void _process(double delta) override {
    clock += delta;
    queue_redraw();
  }
  void _draw(render::Canvas& canvas) override {
    const Vec2 screen = size();
    const float ring_phase = static_cast<float>(std::fmod(clock * 0.6, 1.0));
    for (const ChapterRow& ch : WorldMap::CHAPTERS) {
      // Asked again on every redraw, while a plate keeps the answer it was given in setup.
      const bool open = WorldMap::_chapter_open(ch.id);
      const Vec2 c = _map->plate_centre(ch.id);
      const Vec2 t = ch.tip * screen;
      const Vec2 d = t - c;
      // The line leaves from the plate's edge instead of its centre. A tip more than 108 pixels to
      // one side starts it at that side, otherwise it starts at the top or bottom edge: an offset
      // of (120, 40) starts at (108, 0) from the centre, and (24, -94) starts at (0, -30.5). These
      // distances are tied to the plate's size and must change with it.
      Vec2 start;
      if (std::fabs(d.x) > 108) start = c + Vec2{d.x > 0 ? 108.0f : -108.0f, 0};
      else start = c + Vec2{0, d.y > 0 ? 30.5f : -30.5f};
      // The wide dark stroke goes underneath, so the 2.2 wide coloured line keeps a 1.1 pixel
      // border on each side.
      canvas.draw_line(start, t, {0.08f, 0.04f, 0.02f, 0.9f}, 4.4f, true);
      canvas.draw_line(start, t, open ? LINE_OPEN : LINE_CLOSED, 2.2f, true);
      render::TexturePtr pin =
          render::TextureCache::shared().get(std::string("assets/ui/world_pin_") + (open ? "open" : "locked") + ".png");
      render::TexturePtr icon = element_picture(ch.element);
      const Color icon_tint = open ? Color::white() : ICON_CLOSED_TINT;
      if (pin) {
        // The height is fixed and the width follows the picture's proportions: a 30 by 60 picture
        // becomes 23 by 46. The lower bound of 1 keeps a zero height from dividing by zero.
        const float h = 46, w = h * pin->width() / std::max(1, pin->height());
        canvas.draw_circle(t, 9, {0, 0, 0, 0.35f}, true, -1, true);
        canvas.draw_texture_rect(pin, Rect2{t.x - w * 0.5f, t.y - h, w, h});
        // The pin stands with its foot on the tip, and the element icon sits 29.4 pixels above
        // that. This offset belongs to the pin height of 46, so scaling the pin means scaling it
        // too.
        const Vec2 socket = t - Vec2{0, 29.4f};
        if (icon) canvas.draw_texture_rect(icon, Rect2{socket - Vec2{10, 10}, {20, 20}}, false, icon_tint);
        else draw_element_orb(canvas, ch.element, socket, 10, icon_tint);
        if (open) {
          // The ring widens by up to 14 pixels while its alpha falls from 0.5 to 0, so the jump
          // back to the start of the phase is hidden. At phase 0.5 it is 7 pixels wider with alpha
          // 0.25.
          canvas.draw_arc(socket, w * 0.5f + 14 * ring_phase, 0, 2 * float(M_PI), 32,
                          Color{OPEN_GOLD.r, OPEN_GOLD.g, OPEN_GOLD.b, 0.5f * (1 - ring_phase)}, 2.5f, true);
        }
      } else {
        // Without the pin picture a medallion is centred on the tip itself. Its discs are painted
        // from large to small, so the 12.8 disc remains visible only as a 2.6 pixel rim around the
        // 10.2 one.
        const Color mid = open ? LINE_OPEN : LINE_CLOSED;
        canvas.draw_circle(t + Vec2{0, 2}, 15, {0, 0, 0, 0.35f}, true, -1, true);
        canvas.draw_circle(t, 14.5f, {0.06f, 0.04f, 0.03f, 1}, true, -1, true);
        canvas.draw_circle(t, 12.8f, mid, true, -1, true);
        canvas.draw_circle(t, 10.2f, {0.05f, 0.09f, 0.2f, 1}, true, -1, true);
        if (icon) canvas.draw_texture_rect(icon, Rect2{t - Vec2{10, 10}, {20, 20}}, false, icon_tint);
        else draw_element_orb(canvas, ch.element, t, 8.5f, icon_tint);
        canvas.draw_arc(t, 12.8f, 1.1f * float(M_PI), 1.6f * float(M_PI), 10, {1, 1, 1, 0.5f}, 1.5f, true);
        if (open) {
          canvas.draw_arc(t, 14 + 16 * ring_phase, 0, 2 * float(M_PI), 36,
                          Color{OPEN_GOLD.r, OPEN_GOLD.g, OPEN_GOLD.b, 0.55f * (1 - ring_phase)}, 2.5f, true);
        }
      }
    }
  }

 private:
  WorldMap* _map;
};

// The map picture stretched over the screen; without it the sky gradient and the drawn land.
class WorldBackdrop : public ui::Control {
 public:
  WorldBackdrop() : Control("Background") { set_mouse_filter(ui::MouseFilter::Ignore); }

 protected:
  void _ready() override { set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect); }
  void _on_resized() override { queue_redraw(); }
  void _draw(render::Canvas& canvas) override {
    const Rect2 r{{}, size()};
    if (render::TexturePtr pic = render::TextureCache::shared().get(WorldMap::BACKGROUND)) {
      canvas.draw_texture_rect(pic, r);
      return;
    }
    paint_world_map(canvas, r.size);
  }
};

}  // namespace

// =============================================================================================
// WorldMap

WorldMap::WorldMap() : Control("WorldMap") {}

bool WorldMap::_exists(int id) {
  return std::find(OPEN_CHAPTERS.begin(), OPEN_CHAPTERS.end(), id) != OPEN_CHAPTERS.end();
}

// The list of existing chapters is checked first, so progress is asked only for chapters in it.
// The chapter's first stage decides: chapter 3 is open once "3-1" is unlocked.
bool WorldMap::_chapter_open(int id) {
  return _exists(id) && data::StageProgress::is_unlocked(std::to_string(id) + "-1");
}

// Returns an empty text for an open chapter. A chapter that exists but is locked names the stage
// before it, so id 3 gives "Clear Hard 2-12 to open chapter 3."; an id outside the list is
// announced as coming soon.
std::string WorldMap::closed_text(int id) {
  if (_chapter_open(id)) return {};
  if (_exists(id))
    return fill(Lang::t("Clear Hard %d-12 to open chapter %d.", "ผ่านด่านยาก %d-12 เพื่อเปิดบทที่ %d"), id - 1, id);
  return fill(Lang::t("Chapter %d is coming soon.", "บทที่ %d จะเปิดให้เล่นเร็ว ๆ นี้"), id);
}

void WorldMap::_ready() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  if (auto* music = services::MusicManager::instance()) music->play_lobby();

  make_child<WorldBackdrop>();
  _routes = make_child<RouteDrawer>(this);
  for (std::size_t i = 0; i < CHAPTERS.size(); ++i) {
    auto* plate = make_child<ChapterPlate>();
    // Has to run before _layout, which finds each plate's position through the id stored here.
    plate->setup(CHAPTERS[i], _chapter_open(CHAPTERS[i].id));
    plate->chosen.connect(this, [this](int id) { _on_chapter_chosen(id); });
    _plates[i] = plate;
  }

  // Title on the dialog title plate, top left.
  auto* title_plate = add_child(screens::title_plate(Vec2{380, 76}));
  // The height follows from the picture's height-to-width ratio, so the title plate is not
  // distorted at its fixed width of 380.
  const float plate_h = 380 * title_plate->aspect();
  title_plate->set_position({14, 6});
  title_plate->set_size({380, plate_h});
  _title = title_plate->make_child<ui::Label>(Lang::t("THE WORLD OF TORLURIA", "โลกแห่งทอร์ลูเรีย"), "Title");
  // Thai text takes the body font because that one has the Thai glyphs.
  _title->set_font(Lang::is_thai() ? services::UIFonts::body() : services::UIFonts::heading());
  _title->set_font_size(22);
  _title->set_font_color(Color::hex(0xF6DDA0));
  _title->set_outline(4, UIKit::INK);
  _title->set_horizontal_alignment(ui::HAlign::Center);
  _title->set_vertical_alignment(ui::VAlign::Center);
  _title->set_position({3, 8 - plate_h * 0.08f});
  _title->set_size({380, plate_h});

  _back = make_child<ui_kit::BackMedallion>();
  _back->set_anchors_preset(ui::LayoutPreset::TopRight);
  _back->set_offset(ui::SIDE_LEFT, -14 - 78);
  _back->set_offset(ui::SIDE_RIGHT, -14);
  _back->set_offset(ui::SIDE_TOP, 12);
  _back->set_offset(ui::SIDE_BOTTOM, 12 + 78);
  _back->pressed.connect(this, [this] { _go(LOBBY); });

  _toast = make_child<FadingToast>(TOAST_HOLD, TOAST_FADE);
  _toast->set_anchors_preset(ui::LayoutPreset::CenterTop);
  _toast->set_offset(ui::SIDE_LEFT, -300);
  _toast->set_offset(ui::SIDE_RIGHT, 300);
  _toast->set_offset(ui::SIDE_TOP, 28);
  _toast->set_offset(ui::SIDE_BOTTOM, 28 + 40);
  _toast->set_font_size(22);
  _toast->set_font_color(UIKit::GOLD);
  _toast->set_outline(8, UIKit::INK);
  _toast->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  // Above the plates but below the fade at 100, so a message still showing is covered when the
  // screen changes.
  _toast->set_z_index(90);

  _fade = make_child<SceneFade>();
  _fade->set_z_index(100);
  // Placed after all plates exist and before the fade uncovers them.
  _layout();
  _fade->fade_in();
}

void WorldMap::_on_resized() { _layout(); }

// Rounded to whole pixels: a fraction of 0.14 on a 1280 wide screen gives 179.2, so 179. An id
// that is not in the table yields the origin.
Vec2 WorldMap::plate_centre(int id) const {
  for (const ChapterRow& ch : CHAPTERS)
    if (ch.id == id) return Vec2{std::round(ch.pos.x * size().x), std::round(ch.pos.y * size().y)};
  return {};
}

// Tolerates plates and routes that are not built yet, so a resize may arrive before _ready has
// finished. The pivot is put at the plate's centre so that the hover scaling grows evenly instead
// of from the corner.
void WorldMap::_layout() {
  for (ChapterPlate* p : _plates) {
    if (!p) continue;
    const Vec2 c = plate_centre(p->chapter_id());
    p->set_position(Vec2{std::round(c.x - ChapterPlate::SIZE.x * 0.5f), std::round(c.y - ChapterPlate::SIZE.y * 0.5f)});
    p->set_pivot_offset(ChapterPlate::SIZE * 0.5f);
  }
  if (_routes) _routes->queue_redraw();
}

ChapterPlate* WorldMap::plate(int id) const {
  for (ChapterPlate* p : _plates)
    if (p && p->chapter_id() == id) return p;
  return nullptr;
}

bool WorldMap::leaving() const { return _fade && _fade->leaving(); }

void WorldMap::_on_chapter_chosen(int id) {
  // A second click during the fade would otherwise overwrite the chapter that the next screen is
  // about to read.
  if (leaving()) return;
  if (_chapter_open(id)) {
    tree().set_global("stage_map_chapter", id);
    tree().set_global("stage_map_hard", false);
    AdventureFile::set_last_chapter(id);  // a failed write is not reported: the values carry the chapter
    _go(STAGE_MAP);
    return;
  }
  _say(closed_text(id));
}

void WorldMap::_say(const std::string& text) { _toast->say(text); }

bool WorldMap::_go(const std::string& screen) { return _fade && _fade->go(screen); }

// Key repeats are skipped, so holding Escape asks for the lobby once.
void WorldMap::_unhandled_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE) return;
  event.accept();
  _go(LOBBY);
}

// =============================================================================================
// ChapterPlate

ChapterPlate::ChapterPlate() : Control("ChapterPlate") {
  set_size(SIZE);
  set_custom_minimum_size(SIZE);
  set_default_cursor_shape(ui::CursorShape::PointingHand);
  set_mouse_filter(ui::MouseFilter::Stop);
}

// Meant to be called once per plate, since it adds the labels, groups and hover connections
// without removing earlier ones.
void ChapterPlate::setup(const ChapterRow& chapter, bool is_open) {
  _id = chapter.id;
  _open = is_open;
  _element = std::string(chapter.element);
  set_name("ChapterPlate" + std::to_string(_id));
  add_to_group("tut_chapter_" + std::to_string(_id));
  add_to_group(tutorial::TUT_KEEP_CLEAR);  // the lesson's panel leaves the map's chapters on view
  const ui::FontPtr font = services::UIFonts::body();  // Kanit: Thai-capable

  _caption = make_child<ui::Label>(fill(Lang::t("CHAPTER %d", "บทที่ %d"), _id), "Caption");
  _caption->set_font(font);
  _caption->set_font_size(11);
  _caption->set_font_color(_open ? OPEN_GOLD : CLOSED_EDGE);
  _caption->set_outline(4, UIKit::INK);
  _caption->set_position({58, 8});

  _name = make_child<ui::Label>(std::string(Lang::is_thai() ? chapter.th : chapter.en), "ChapterName");
  _name->set_font(font);
  _name->set_font_color(_open ? Color::white() : Color{0.78f, 0.82f, 0.9f, 1});
  _name->set_outline(4, UIKit::INK);
  _name->set_vertical_alignment(ui::VAlign::Center);
  _name->set_clip_text(false);
  // Shrinks the name one point at a time from 15 until it fits in 118 pixels. It stops at 9 even
  // if the name is still wider, and because clipping is off the text then runs past its box
  // instead of being cut.
  int font_size = 15;
  _name->set_font_size(font_size);
  while (font_size > 9 && _name->get_combined_minimum_size().x > 118) _name->set_font_size(--font_size);
  _name->set_position({58, 24});
  _name->set_size({120, 26});

  if (!_open) set_self_modulate({0.78f, 0.8f, 0.88f, 0.92f});
  // The labels let the mouse through so that a click on the text still reaches the plate.
  for (ui::Control* c : {_caption, _name}) c->set_mouse_filter(ui::MouseFilter::Ignore);
  // A closed plate gets no hover effect, yet it still emits its choice when clicked, which is how
  // the player gets to see why it is closed.
  if (_open) {
    mouse_entered.connect(this, [this] { _hover(true); });
    mouse_exited.connect(this, [this] { _hover(false); });
  }
  queue_redraw();
}

// The running tween is stopped first, and the new one starts from the current scale. If the
// pointer leaves at 1.03, the plate shrinks from 1.03 without jumping to 1.06.
void ChapterPlate::_hover(bool on) {
  tree().kill_tweens(this);
  auto& tween = tree().create_tween(this);
  tween.tween_method<float>([this](float s) { set_scale({s, s}); }, scale().x, on ? 1.06f : 1.0f, 0.12);
  set_modulate(on ? Color{1.15f, 1.12f, 1.0f, 1} : Color::white());
}

void ChapterPlate::gui_input(engine::InputEvent& event) {
  auto* button = event.as<engine::PointerButtonEvent>();
  if (!button || !button->pressed || button->button != engine::MouseButton::Left) return;
  event.accept();
  chosen.emit(_id);
}

void ChapterPlate::_draw(render::Canvas& canvas) {
  const Rect2 r{{}, SIZE};
  const std::string pic = _open ? "assets/ui/world_plate_open.png" : "assets/ui/world_plate_locked.png";
  if (render::TexturePtr bg = render::TextureCache::shared().get(pic)) {
    canvas.draw_texture_rect(bg, r);
  } else {
    auto box = ui::StyleBoxFlat::make(Color{0.05f, 0.08f, 0.18f, 0.92f});
    box->set_corner_radius_all(14);
    box->shadow_size = 6;
    box->shadow_color = {0, 0, 0, 0.45f};
    box->set_border_width_all(_open ? 3 : 2);
    box->border_color = _open ? OPEN_GOLD : CLOSED_EDGE;
    box->draw(canvas, r);
    // A soft sheen on the upper half so the plate reads as lacquered, not flat.
    canvas.draw_rect(Rect2{8, 5, SIZE.x - 16, 14}, Color{1, 1, 1, 0.05f});
  }
  const Rect2 icon_rect{12, 11, 38, 38};
  if (render::TexturePtr icon = element_picture(_element)) {
    // The smaller of the two ratios fits the whole icon into the 38 pixel square and keeps its
    // shape: a 76 by 38 picture gets 0.5 and is drawn 38 by 19, centred.
    const float k = std::min(38.0f / icon->width(), 38.0f / icon->height());
    const Vec2 s{icon->width() * k, icon->height() * k};
    canvas.draw_texture_rect(icon, Rect2{icon_rect.center() - s * 0.5f, s});
  } else {
    draw_element_orb(canvas, _element, icon_rect.center(), 17);
  }
  if (!_open) {
    const Rect2 lock{SIZE.x - 36, 17, 24, 26};
    if (render::TexturePtr pad = render::TextureCache::shared().get("assets/ui/padlock_locked.png"))
      canvas.draw_texture_rect(pad, lock);
    else draw_padlock(canvas, lock);
  }
}

}  // namespace torlune::screens
