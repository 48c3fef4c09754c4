/*
 * Plays the reveal of a summon over the page that opened it. The results JSON becomes a list of
 * cards, the layer fades in, and only then are the cards laid out face down and dealt. Item cards
 * turn over one after another by themselves, while hero cards wait, glowing, for a tap or a key;
 * once all are open, the end buttons appear. The steps run as coroutines that share the flags
 * _skipping, _armed, _finishing, _finished and _done, so code that resumes after a wait must check
 * them again before it goes on. A skip opens the remaining cards at once, and closing or summoning
 * again ends with the layer freeing itself.
 */
#include "screens/summon/summon_result.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "backend/json_int.hpp"
#include "backend/line_text.hpp"
#include "data/equipment_db.hpp"
#include "data/team_roster.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas.hpp"
#include "render/cpu_particles_2d.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/speech_bubble.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "screens/summon/summon_art.hpp"
#include "services/game_settings.hpp"
#include "services/game_terms.hpp"
#include "services/lang.hpp"
#include "services/sfx.hpp"
#include "services/ui_fonts.hpp"
#include "ui/check_box.hpp"
#include "ui/color_rect.hpp"
#include "ui/panel.hpp"
#include "ui/style_box_texture.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/screen_fit.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::summon {

using backend::line_text::fill;
using data::TeamRoster;
using services::Lang;
using ui_kit::UIKit;

namespace {

// Note text shown under an item's icon, in English and Thai. Both are string literals, so a row
// can be handed around by pointer.
struct ItemText {
  const char* id;
  const char* note_en;  // empty: the caller's fallback
  const char* note_th;
};
// A row with empty notes behaves like an id that is not listed: item_note returns the caller's
// fallback, usually the amount.
constexpr ItemText ITEMS[] = {
    {"gold_2000", "+2,000 Gold", "+2,000 ทอง"},
    {"gold_10000", "+10,000 Gold", "+10,000 ทอง"},
    {"exp_potion", "", ""},
    {"awaken_shard", "Awakens heroes", "ใช้ปลุกพลังฮีโร่"},
    {"soul_fragment", "", ""},
    {"soul_crystal", "", ""},
    {"enchant_stone", "", ""},
};

// Linear search by id. Returns a pointer into the constant table, or null for an unknown id, which
// callers must check.
const ItemText* item_row(const std::string& id) {
  for (const ItemText& row : ITEMS)
    if (id == row.id) return &row;
  return nullptr;
}

std::string num(std::int64_t v) { return std::to_string(v); }

// A cached Node2D at a point, for the spoken line.
class Anchor : public render::Node2D {
 public:
  // The node draws nothing itself; the layer also uses it as the parent of all voice bubbles and
  // of all spark bursts.
  Anchor() : Node2D("VoiceAnchor") {}
};

// The flat tap area over a card.
std::unique_ptr<ui::Button> tap_button() {
  // It has no text and is flat, so the card below stays visible. It takes no keyboard focus: Enter
  // and Space are handled in _unhandled_input instead.
  auto b = std::make_unique<ui::Button>("", "Tap");
  b->set_flat(true);
  b->set_focus_mode(ui::FocusMode::None);
  b->set_default_cursor_shape(ui::CursorShape::PointingHand);
  return b;
}

// The drawn tick box of the skip setting, 26 x 26.
render::TexturePtr box_icon(bool ticked) {
  // Each of the two states is drawn once and then shared by every later reveal, so the returned
  // texture must not be altered.
  static std::map<bool, render::TexturePtr> cache;
  if (auto it = cache.find(ticked); it != cache.end()) return it->second;
  render::Image img(26, 26);
  const auto gold = render::Rgba8::from({1.0f, 0.82f, 0.35f, 1});
  const auto navy = render::Rgba8::from({0.05f, 0.08f, 0.2f, 1});
  const auto cream = render::Rgba8::from(UIKit::CREAM);
  // Distance from a point to the segment a-b. Clamping t to 0..1 keeps the nearest point on the
  // segment, which gives the stroke round ends. a and b must differ, or the division is by zero.
  auto near_segment = [](float px, float py, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = Vec2{px, py} - a;
    const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    const Vec2 d = ap - ab * t;
    return std::sqrt(d.x * d.x + d.y * d.y);
  };
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < 26; ++x) {
      // A frame two pixels wide: columns and rows 0, 1, 24 and 25 are gold and the rest is navy.
      const bool edge = x < 2 || y < 2 || x >= 24 || y >= 24;
      img.set_pixel(x, y, edge ? gold : navy);
      if (!ticked || edge) continue;
      // Measured from the pixel's centre. Pixel (11, 18) has its centre at (11.5, 18.5), about
      // 0.07 from the long stroke of the tick and so within 1.5, and turns cream.
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      const float d = std::min(near_segment(px, py, {6, 13}, {11, 19}), near_segment(px, py, {11, 19}, {21, 7}));
      if (d <= 1.5f) img.set_pixel(x, y, cream);
    }
  }
  return cache[ticked] = render::Texture::from_image(std::move(img), ticked ? "summon/box_on" : "summon/box_off");
}

}  // namespace

// ==== tables and static helpers =================================================================

bool SummonResult::skip_enabled() {
  // Without a settings service the animation plays.
  auto* s = services::GameSettings::instance();
  return s && s->get_flag("skip_summon");
}

std::string SummonResult::item_name(const std::string& item_id) { return services::item_name(item_id); }

// The fallback is used both for an unknown id and for a listed one without a note. "gold_2000"
// gives "+2,000 Gold", while "soul_crystal" with the fallback "x3" gives "x3".
std::string SummonResult::item_note(const std::string& item_id, const std::string& fallback) {
  const ItemText* row = item_row(item_id);
  if (!row || !*row->note_en) return fallback;
  return Lang::t(row->note_en, row->note_th);
}

// Keeps the order of the results. Anything but an array gives no cards, and entries that are not
// objects are dropped, so there can be fewer cards than entries.
std::vector<RevealCard> SummonResult::cards_of(const json& results) {
  std::vector<RevealCard> cards;
  if (!results.is_array()) return cards;
  for (const json& e : results) {
    if (!e.is_object()) continue;
    RevealCard c;
    const std::string kind = core::text(e, "kind", "hero");
    std::string id = core::text(e, "id");
    // A hero entry may carry its id under "hero_id" instead; "id" wins when both are filled.
    if (id.empty() && kind == "hero") id = core::text(e, "hero_id");
    c.id = id;
    c.amount = backend::int_of(e, "amount", 1);
    c.kind = core::text(e, "item_kind", "material");
    // Covers an "item_kind" that is present but empty, so the icon factory gets a usable kind.
    if (c.kind.empty()) c.kind = "material";
    if (kind == "hero") {
      c.type = "hero";
      c.is_new = core::flag(e, "new", false);
      const data::HeroEntry* hero = TeamRoster::hero(id);
      // A hero missing from the roster still gets a card, labelled with its raw id.
      c.name = hero ? std::string(hero->name) : id;
    } else {
      c.type = "item";
      c.name = item_name(id);
      const std::string amount = num(c.amount);
      // The potion's note is built from the amount: 500 gives "+500 EXP". Other items pass "x" and
      // the amount as the fallback, which a note of their own replaces.
      c.note = id == "exp_potion" ? fill(Lang::t("+%d EXP", "+%d EXP"), {amount}) : item_note(id, "x" + amount);
    }
    cards.push_back(std::move(c));
  }
  return cards;
}

// Card size and grid by count: one large card, up to five in a single row, and more than that in
// rows of five small cards. Seven cards give 5 columns and (7 + 4) / 5 = 2 rows. A count of zero
// or less is treated as 0 and gives 1 column and 0 rows, so the division stays valid.
SummonResult::Layout SummonResult::layout(int count) {
  Layout l;
  const int n = std::max(0, count);
  l.width = n <= 1 ? 330.0f : n <= 5 ? 190.0f : 150.0f;
  l.height = l.width * CARD_RATIO;
  l.columns = n <= 1 ? 1 : n <= 5 ? n : 5;
  l.rows = (n + l.columns - 1) / l.columns;
  const float board_w = float(l.columns) * l.width + float(l.columns - 1) * GAP;
  const float board_h = float(l.rows) * l.height + float(std::max(0, l.rows - 1)) * GAP;
  l.left = (SCREEN.x - board_w) / 2;
  // A single card has no title above it and may start at 44. Several cards are centred, moved down
  // by 18, and never start above 104, which leaves room for the title.
  l.top = n <= 1 ? 44.0f : std::max(104.0f, (SCREEN.y - board_h) / 2 + 18);
  return l;
}

// The host owns the new layer. The returned pointer is only borrowed and dangles once the layer
// has freed itself after Exit or another summon. Without a host nothing is created and the result
// is null.
SummonResult* SummonResult::open(ui::Control* host, const json& results, IconFactory icon_factory, Again again) {
  if (!host) return nullptr;
  auto* layer = host->add_child(std::make_unique<SummonResult>(cards_of(results), std::move(icon_factory), std::move(again)));
  return layer;
}

SummonResult::SummonResult(std::vector<RevealCard> cards, IconFactory icon_factory, Again again)
    : Control("SummonResult"), _icons(std::move(icon_factory)), _again(std::move(again)) {
  // _cards is filled here and never resized afterwards. The coroutines hold references to its
  // slots across waits, so adding or removing cards later would break them.
  for (RevealCard& c : cards) _cards.push_back({std::move(c)});
  set_z_index(LAYER);
}

SummonResult::~SummonResult() = default;

// The glow is null until _build_board has run, which is after the fade-in, so the pointer is
// tested first. The index must be in range.
bool SummonResult::card_glowing(int i) const {
  const Slot& s = _cards[size_t(i)];
  return s.glow && s.glow->is_visible();
}

bool SummonResult::face_shown(int i) const {
  const Slot& s = _cards[size_t(i)];
  return s.face && s.face->is_visible();
}

// ==== building ==================================================================================

void SummonResult::_ready() {
  // A second _ready must not build the controls and start the board again.
  if (_started) return;
  _started = true;
  _start();
}

void SummonResult::_start() {
  // Builds everything except the cards, then starts the fade that leads to them.
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_theme(UIKit::theme());
  auto* bg = make_child<CoverPicture>(BACKGROUND, "Background");
  bg->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  auto* shade = make_child<ui::ColorRect>(Color{0, 0.02f, 0.08f, 0.35f}, "Shade");
  shade->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  shade->set_mouse_filter(ui::MouseFilter::Stop);  // the page below takes no presses meanwhile

  auto* motes = make_child<render::CPUParticles2D>("Motes");
  motes->set_amount(46);
  motes->lifetime = 4.0f;
  motes->preprocess = 3.0f;
  motes->emission_shape = render::EmissionShape::Box;
  motes->emission_rect_extents = {300, 20};
  motes->set_position({576, 0.74f * 648});
  motes->direction = {0, -1};
  motes->spread = 12;
  motes->gravity = {0, 0};
  motes->initial_velocity_min = 24;
  motes->initial_velocity_max = 70;
  motes->scale_amount_min = 1.5f;
  motes->scale_amount_max = 3.4f;
  motes->color = {0.75f, 0.9f, 1.0f, 0.7f};
  motes->texture = soft_dot();

  _board = make_child<ui::Control>("Board");
  _board->set_mouse_filter(ui::MouseFilter::Ignore);
  _board->set_size(SCREEN);
  _voice_layer = make_child<Anchor>();
  _voice_layer->set_name("Voices");
  _spark_layer = make_child<Anchor>();
  _spark_layer->set_name("Sparks");

  auto* box = make_child<ui::CheckBox>(Lang::t("Skip animation", "ข้ามแอนิเมชัน"), "SkipBox");
  box->add_theme_icon_override("checked", box_icon(true));
  box->add_theme_icon_override("unchecked", box_icon(false));
  box->add_theme_font_size_override("font_size", 19);
  box->add_theme_color_override("font_color", UIKit::CREAM);
  box->add_theme_color_override("font_hover_color", Color::white());
  box->add_theme_color_override("font_pressed_color", UIKit::CREAM);
  box->add_theme_color_override("font_outline_color", UIKit::INK);
  box->add_theme_constant_override("outline_size", 4);
  box->set_focus_mode(ui::FocusMode::None);
  box->set_default_cursor_shape(ui::CursorShape::PointingHand);
  box->set_toggle_mode(true);
  // The state is set before the handler below is connected, so opening the layer cannot write the
  // setting back.
  box->set_pressed(skip_enabled(), false);
  box->set_position({22, 598});
  box->set_size(box->get_combined_minimum_size());
  // Only stores the choice. _run_board reads it once, after the fade-in: a tick during the fade
  // still applies to this reveal, a later one to the next.
  box->toggled.connect(this, [](bool on) {
    if (auto* s = services::GameSettings::instance()) s->set_value("skip_summon", on);
  });
  _skip_box = box;

  // A single card gets neither title nor Skip button, so code that uses _skip has to allow for
  // null.
  const bool many = _cards.size() > 1;
  if (many) {
    if (auto plate = heroes::picture(TITLE_PLATE)) {
      auto* p = make_child<ui::TextureRect>(plate, "TitlePlate");
      p->set_stretch_mode(ui::StretchMode::Scale);
      p->set_mouse_filter(ui::MouseFilter::Ignore);
      // The height follows the picture's proportions at a width of 340; the max avoids dividing by
      // a width of zero.
      const float h = 340.0f * plate->size().y / std::max(1.0f, plate->size().x);
      p->set_position({576 - 170, -4});
      p->set_size({340, h});
    }
    _title = make_child<ui::Label>(Lang::t("Summon Results", "ผลการอัญเชิญ"), "Title");
    _title->set_font(services::UIFonts::heading());
    _title->set_font_size(30);
    _title->set_font_color(UIKit::GOLD);
    _title->set_outline(5, UIKit::INK);
    _title->set_horizontal_alignment(ui::HAlign::Center);
    _title->set_mouse_filter(ui::MouseFilter::Ignore);
    _title->set_position({0, 14});
    _title->set_size({SCREEN.x, 44});
  }

  _hint = make_child<ui::Label>("", "Hint");
  _hint->set_font_size(20);
  _hint->set_font_color({0.85f, 0.9f, 1.0f});
  _hint->set_outline(4, UIKit::INK);
  _hint->set_horizontal_alignment(ui::HAlign::Center);
  _hint->set_vertical_alignment(ui::VAlign::Center);
  _hint->set_mouse_filter(ui::MouseFilter::Ignore);
  _hint->set_position({0, 592});
  _hint->set_size({SCREEN.x, 36});
  _hint->hide();
  {
    // The pulse loops from the start, even while the hint is hidden, so _arm_rares only has to set
    // the text and show it.
    auto& tw = tree().create_tween(this).set_loops();
    tw.tween_method<float>([h = _hint](float a) { h->set_self_modulate({1, 1, 1, a}); }, 1.0f, 0.35f, 0.8);
    tw.tween_method<float>([h = _hint](float a) { h->set_self_modulate({1, 1, 1, a}); }, 0.35f, 1.0f, 0.8);
  }

  if (many) {
    auto skip = _button(Lang::t("Skip >>", "ข้าม >>"), 130);
    skip->set_name("Skip");
    skip->set_position({1002, 12});
    skip->pressed.connect(this, [this] { _skip_all(); });
    _skip = add_child(std::move(skip));
  }

  ui_kit::ScreenFit::center(this, {bg, shade});
  // The board is built and run only when the 0.35 s fade has ended. Until then no slot has any
  // controls, and a skip can only set _skipping for _run_board to find.
  set_modulate({1, 1, 1, 0});
  auto& fade = tree().create_tween(this);
  fade.tween_method<float>([this](float a) { set_modulate({1, 1, 1, a}); }, 0.0f, 1.0f, 0.35);
  fade.tween_callback([this] {
    _build_board();
    engine::start(this, _run_board());
  });
}

std::unique_ptr<ui::Button> SummonResult::_button(const std::string& text, float width) {
  auto b = std::make_unique<ui::Button>(text);
  b->set_focus_mode(ui::FocusMode::None);
  b->set_default_cursor_shape(ui::CursorShape::PointingHand);
  b->set_font_role("button");
  b->add_theme_font_size_override("font_size", 20);
  // Height of the flat style. With a plate picture it is recalculated from the picture's
  // proportions, so buttons of different widths also differ in height.
  float height = 48;
  if (auto plate = heroes::picture(BUTTON_PLATE)) {
    height = width * plate->size().y / std::max(1.0f, plate->size().x);
    style_plate_button(b.get(), plate);
  } else {
    style_flat_button(b.get(), 10);
  }
  b->set_custom_minimum_size({width, height});
  b->set_size({width, height});
  return b;
}

// ==== the board =================================================================================

void SummonResult::_build_board() {
  // Creates the controls of every slot. It must run before _run_board, which uses the holders
  // without checking them.
  const Layout l = layout(card_count());
  const Vec2 size{l.width, l.height};
  for (int i = 0; i < card_count(); ++i) {
    Slot& s = _cards[size_t(i)];
    // Fills row by row: with 5 columns, card 7 lands in row 1, column 2, both counted from 0.
    const int row = i / l.columns, col = i % l.columns;
    auto* holder = _board->make_child<ui::Control>("Card" + std::to_string(i));
    holder->set_mouse_filter(ui::MouseFilter::Ignore);
    holder->set_position({l.left + float(col) * (l.width + GAP), l.top + float(row) * (l.height + GAP)});
    holder->set_size(size);
    // The pivot is the card's middle, so the flip narrows towards the centre line and not towards
    // the left edge.
    holder->set_pivot_offset(size * 0.5f);
    // Transparent until the deal in _run_board, or _flip_now, makes it visible.
    holder->set_modulate({1, 1, 1, 0});
    s.holder = holder;

    s.glow = holder->add_child(std::make_unique<CardGlow>(l.width));
    s.glow->set_position({-2, -2});
    s.glow->set_size(size + Vec2{4, 4});
    s.glow->hide();

    s.back = holder->add_child(std::make_unique<CardBack>());
    s.back->set_size(size);
    // The face is fully built now and hidden, so turning a card only swaps which side is visible.
    s.face = holder->add_child(_make_card(s.card, size));
    s.face->hide();

    // Hidden until _arm_rares shows it for the cards still closed. The handler captures the index
    // by value, as the loop variable is gone when it runs.
    auto tap = tap_button();
    tap->set_size(size);
    tap->hide();
    tap->pressed.connect(this, [this, i] { _tap_rare(i); });
    s.tap = holder->add_child(std::move(tap));
  }
}

// All positions are fractions of the card's size, so the same code serves each width that layout
// picks. At width 150 the picture area starts at 9 and is 132 wide.
std::unique_ptr<ui::Control> SummonResult::_make_card(const RevealCard& card, Vec2 size) {
  const float w = size.x;
  auto face = std::make_unique<CardFace>(card.type == "hero");
  face->set_size(size);
  const engine::Rect2 inner{{0.06f * w, 0.05f * size.y}, {0.88f * w, 0.77f * size.y}};
  const engine::Rect2 plate{{0.19f * w, 0.83f * size.y}, {0.62f * w, 0.09f * size.y}};
  if (card.type == "hero") {
    auto* art = face->make_child<HeroArt>(card.id);
    art->set_position(inner.position);
    art->set_size(inner.size);
  } else {
    const float side = 0.66f * inner.size.x;
    const Vec2 at{inner.position.x + (inner.size.x - side) / 2, inner.position.y + 0.18f * inner.size.y};
    const std::string path = data::EquipmentDB::material_art(card.id);
    // The material's own picture comes first, then the icon factory. If neither gives anything,
    // the card keeps its note and name without an icon.
    if (auto pic = path.empty() ? nullptr : heroes::picture(path)) {
      auto* icon = face->make_child<ui::TextureRect>(pic, "Icon");
      icon->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
      icon->set_expand(true);
      icon->set_mouse_filter(ui::MouseFilter::Ignore);
      icon->set_position(at);
      icon->set_size({side, side});
    } else if (_icons) {
      if (auto made = _icons(card.id, card.kind)) {
        made->set_name("Icon");
        made->set_mouse_filter(ui::MouseFilter::Ignore);
        made->set_position(at);
        made->set_scale({side / 84.0f, side / 84.0f});
        face->add_child(std::move(made));
      }
    }
    auto* note = face->make_child<ui::Label>(card.note, "Note");
    // Scales with the card between 13 and 22: width 150 gives 13, 190 gives 16, and 330 would give
    // 28 and is held at 22.
    note->set_font_size(std::clamp(int(0.087f * w), 13, 22));
    note->set_font_color(UIKit::GOLD);
    note->set_outline(3, UIKit::INK);
    note->set_horizontal_alignment(ui::HAlign::Center);
    note->set_autowrap_mode(render::WrapMode::WordSmart);
    note->set_mouse_filter(ui::MouseFilter::Ignore);
    const float top = at.y + side + 8;
    note->set_position({inner.position.x + 4, top});
    // The note gets what is left below the icon inside the picture area, and at least 10 in
    // height.
    note->set_size({inner.size.x - 8, std::max(10.0f, inner.end().y - top)});
    UIKit::fit_label(note, inner.size.x - 8, 2, 11);
  }
  auto* name = face->make_child<ui::Label>(card.name, "Name");
  name->set_font(services::UIFonts::heading());
  // Largest size tried for the name: 15 at width 150, 33 at 330. fit_size starts from it to fit
  // the name on one line.
  const int start = std::clamp(int(0.1f * w), 12, 36);
  name->set_font_size(UIKit::fit_size(services::UIFonts::heading(), card.name, plate.size.x - 8, 1, start, 9));
  name->set_font_color(UIKit::CREAM);
  name->set_outline(3, UIKit::INK);
  name->set_horizontal_alignment(ui::HAlign::Center);
  name->set_vertical_alignment(ui::VAlign::Center);
  name->set_clip_text(true);
  name->set_mouse_filter(ui::MouseFilter::Ignore);
  name->set_position(plate.position);
  name->set_size(plate.size);
  if (card.type == "hero") {
    const std::string text = card.is_new ? Lang::t("NEW", "ใหม่") : Lang::t("DUPLICATE", "ซ้ำ");
    auto* ribbon = face->make_child<Ribbon>(card.is_new, text);
    const float rw = 0.78f * w;
    // Only the proportions of the region matter here. At width 150 a NEW ribbon is 117 wide and
    // about 40 high, and the negative y lets it stick out about 9 above the card.
    const engine::Rect2 region = card.is_new ? engine::Rect2{550, 20, 944, 324} : engine::Rect2{40, 390, 946, 324};
    const float rh = rw * region.size.y / region.size.x;
    ribbon->set_position({(w - rw) / 2, -0.22f * rh});
    ribbon->set_size({rw, rh});
  }
  return face;
}

engine::Task SummonResult::_run_board() {
  const int n = card_count();
  if (skip_enabled() || _skipping) {
    // The setting, or a skip pressed while the layer was still fading in.
    for (int i = 0; i < n; ++i) _flip_now(i);
    // Must be set before _finish, which leaves out its short pause when a skip is in force.
    _skipping = true;
    co_await _finish();
    co_return;
  }
  // Deals the cards in, each starting 0.06 s after the one before, fading in while it grows from
  // 0.7 to full size.
  for (int i = 0; i < n; ++i) {
    ui::Control* holder = _cards[size_t(i)].holder;
    holder->set_scale({0.7f, 0.7f});
    auto& tw = tree().create_tween(this);
    tw.tween_interval(0.06 * i);
    tw.tween_method<float>([holder](float a) { holder->set_modulate({1, 1, 1, a}); }, 0.0f, 1.0f, 0.22);
    tw.parallel()
        .tween_method<float>([holder](float k) { holder->set_scale({k, k}); }, 0.7f, 1.0f, 0.3)
        .trans(engine::Trans::Back)
        .ease(engine::Ease::Out);
  }
  // Outlasts the deal: with ten cards the last one starts at 0.54 s and is done at 0.84 s, and the
  // wait is 1.15 s.
  co_await engine::wait(this, 0.06 * n + 0.55);
  for (int i = 0; i < n; ++i) {
    // Checked again for each card, because a skip can arrive during the waits. On a dealt board
    // _skip_all starts _finish itself, so this run just stops.
    if (_skipping || _done) co_return;
    // Heroes are left for the player. An item takes about 0.62 s: 0.13 to close, 0.35 to open and
    // settle, then a pause of 0.14.
    if (_cards[size_t(i)].card.type == "hero" || _cards[size_t(i)].flipped) continue;
    co_await _flip(i);
    co_await engine::wait(this, 0.14);
  }
  if (_skipping || _done) co_return;
  _arm_rares();
}

// Runs when the items are open, so the cards still closed are heroes. With none left, the reveal
// goes straight to its end.
void SummonResult::_arm_rares() {
  int waiting = 0;
  for (Slot& s : _cards) {
    if (s.flipped) continue;
    ++waiting;
    s.glow->show();
    s.tap->show();
    auto& tw = tree().create_tween(this).set_loops();
    ui::Control* glow = s.glow;
    tw.tween_method<float>([glow](float a) { glow->set_modulate({1, 1, 1, a}); }, 1.0f, 0.35f, 0.7);
    tw.tween_method<float>([glow](float a) { glow->set_modulate({1, 1, 1, a}); }, 0.35f, 1.0f, 0.7);
    // The pulse loops without end; the slot keeps the reference so that the flip can stop it.
    s.pulse = tw;
  }
  if (waiting == 0) {
    engine::start(this, _finish());
    return;
  }
  // Lets taps and the Enter and Space keys through; _finish clears it again.
  _armed = true;
  _hint->set_text(card_count() > 1 ? Lang::t("Tap a glowing card to reveal it", "แตะการ์ดที่เรืองแสงเพื่อเปิด")
                                   : Lang::t("Tap the card to reveal it", "แตะการ์ดเพื่อเปิด"));
  _hint->show();
}

void SummonResult::_tap_rare(int index) {
  // The card may have been opened by another route since the tap area was shown, so its state is
  // tested here as well.
  if (_done || !_armed || index < 0 || index >= card_count() || _cards[size_t(index)].flipped) return;
  engine::start(this, _tap_flow(index));
}

engine::Task SummonResult::_tap_flow(int index) {
  co_await _flip(index);
  // With two heroes tapped quickly, both flows can get here with all cards open; _finish ignores
  // the second call.
  if (!_done && _all_open()) co_await _finish();
}

bool SummonResult::_all_open() const {
  return std::all_of(_cards.begin(), _cards.end(), [](const Slot& s) { return s.flipped; });
}

// Turns one card with sound and light, and returns when the light has faded.
engine::Task SummonResult::_flip(int index) {
  Slot& s = _cards[size_t(index)];
  if (s.flipped) co_return;
  // Set before the first wait, so a second tap or a skip during the turn leaves this card alone. A
  // card therefore counts as open from the start of its turn.
  s.flipped = true;
  s.glow->hide();
  s.tap->hide();
  s.pulse.kill();
  const bool hero = s.card.type == "hero";
  services::SFX::play(this, "card_flip", 0.0, hero ? -8.0 : -10.0);
  ui::Control* holder = s.holder;
  {
    auto& tw = tree().create_tween(this);
    tw.tween_method<float>([holder](float k) { holder->set_scale({k, 1}); }, holder->scale().x, 0.0f, 0.13)
        .trans(engine::Trans::Quad)
        .ease(engine::Ease::In);
  }
  // The sides are swapped when the card has zero width, so the change is not seen.
  co_await engine::wait(this, 0.13);
  if (_done) co_return;
  s.back->hide();
  s.face->show();
  // Values above 1 overexpose the face; the tween below brings it back to white, over 0.6 s for a
  // hero and 0.35 s for an item.
  const Color bright = hero ? Color{3.0f, 2.8f, 2.1f, 1} : Color{1.9f, 1.9f, 2.1f, 1};
  holder->set_modulate(bright);
  if (hero) {
    services::SFX::play(this, "card_rare", 0.0, -5.0);
    _burst(holder->position() + holder->size() * 0.5f);
    _say_obtained(index);
  }
  const double light = hero ? 0.6 : 0.35;
  auto& tw = tree().create_tween(this);
  tw.tween_method<float>([holder](float k) { holder->set_scale({k, 1}); }, 0.0f, 1.0f, 0.18)
      .trans(engine::Trans::Back)
      .ease(engine::Ease::Out);
  tw.parallel().tween_method<Color>([holder](Color c) { holder->set_modulate(c); }, bright, Color::white(), light);
  // Waits for the longer of the opening and the light, so the next item does not start while this
  // one still shines.
  co_await engine::wait(this, std::max(0.18, light));
}

// Opens a card in one step, without sound, sparks or voice line. It ends in the same state as
// _flip, including full scale and opacity, since the card may not have been dealt in yet. The
// slot's controls must exist.
void SummonResult::_flip_now(int index) {
  Slot& s = _cards[size_t(index)];
  s.flipped = true;
  s.glow->hide();
  s.tap->hide();
  s.pulse.kill();
  s.back->hide();
  s.face->show();
  s.holder->set_scale({1, 1});
  s.holder->set_modulate(Color::white());
}

void SummonResult::_burst(Vec2 at) {
  auto* sparks = _spark_layer->make_child<render::CPUParticles2D>("Burst");
  sparks->set_amount(36);
  sparks->lifetime = 0.9f;
  sparks->one_shot = true;
  sparks->explosiveness = 1.0f;
  sparks->direction = {0, -1};
  sparks->spread = 180;
  sparks->initial_velocity_min = 120;
  sparks->initial_velocity_max = 300;
  sparks->gravity = {0, 220};
  sparks->scale_amount_min = 2.0f;
  sparks->scale_amount_max = 4.5f;
  sparks->color = {1.0f, 0.88f, 0.5f, 0.95f};
  sparks->texture = soft_dot();
  sparks->set_position(at);
  sparks->set_blend_mode(render::BlendMode::Add);
  // The tween belongs to the burst itself and frees it after 1.4 s, when the 0.9 s particles are
  // gone.
  auto& tw = tree().create_tween(sparks);
  tw.tween_interval(1.4);
  tw.tween_callback([sparks] { sparks->queue_free(); });
}

void SummonResult::_say_obtained(int index) {
  const Slot& s = _cards[size_t(index)];
  // Only a hero that is new speaks; duplicates and items stay silent, as does a hero without a
  // line.
  if (s.card.type != "hero" || !s.card.is_new || !s.holder) return;
  const std::string line = TeamRoster::voice_line(s.card.id, "obtained");
  if (line.empty()) return;
  auto* anchor = _voice_layer->make_child<Anchor>();
  anchor->set_position(s.holder->position() + Vec2{s.holder->size().x / 2, 40});
  SpeechBubble::say(anchor, line, 3.6, 0.0, false);
}

// ==== the end ===================================================================================

engine::Task SummonResult::_finish() {
  // Several routes lead here: the board's run, the last tap and a skip. The first one sets the
  // flag before any wait, and the others return, so the buttons are built once.
  if (_finishing) co_return;
  _finishing = true;
  _armed = false;
  _hint->hide();
  if (_skip) _skip->hide();
  if (!_skipping) {
    // Leaves the last card on view for a moment. The layer may be closed with Escape meanwhile,
    // hence the test after it.
    co_await engine::wait(this, 0.35);
    if (_done) co_return;
  }
  _show_buttons();
  _finished = true;
}

void SummonResult::_show_buttons() {
  if (_buttons) _buttons->queue_free();
  _again_button = nullptr;
  _buttons = make_child<ui::Control>("EndButtons");
  _buttons->set_mouse_filter(ui::MouseFilter::Ignore);
  std::vector<ui::Button*> row;
  // Without an action to repeat, only Exit is shown and _again_button stays null.
  if (!_again.empty()) {
    auto again = _button(_again.label.empty() ? Lang::t("Summon again", "อัญเชิญอีกครั้ง") : _again.label, 270);
    again->set_name("Again");
    again->pressed.connect(this, [this] { _press_again(); });
    _again_button = _buttons->add_child(std::move(again));
    row.push_back(_again_button);
  }
  auto exit = _button(Lang::t("Exit", "ออก"), 200);
  exit->set_name("Exit");
  exit->pressed.connect(this, [this] { _close(); });
  _exit_button = _buttons->add_child(std::move(exit));
  row.push_back(_exit_button);
  float total = 0;
  // The row is centred as a whole. Both buttons give 270 + 20 + 200 = 490, so the row starts 245
  // left of the middle.
  for (ui::Button* b : row) total += b->size().x;
  total += 20.0f * float(row.size() - 1);
  float x = (SCREEN.x - total) / 2;
  for (ui::Button* b : row) {
    // Centred on y = 610 whatever the button's height, which depends on the plate picture.
    b->set_position({x, 610 - b->size().y / 2});
    x += b->size().x + 20;
  }
}

void SummonResult::_press_again() {
  if (_done || _again.empty()) return;
  // Blocks a second press, Exit and the keys while the next summon runs. It is never cleared, so
  // from here on the layer must end by freeing itself.
  _done = true;
  if (_buttons) _buttons->hide();
  engine::start(this, _run_again());
}

// The layer stays up until the action has finished and another 0.45 s have passed. It owns _again,
// so it must not be freed before the run returns.
engine::Task SummonResult::_run_again() {
  co_await _again.run();
  co_await engine::wait(this, 0.45);
  queue_free();
}

void SummonResult::_close() {
  if (_done) return;
  // Set before the fade, so that waiting coroutines stop and a second close does nothing.
  _done = true;
  auto& tw = tree().create_tween(this);
  const float from = modulate().a;
  tw.tween_method<float>([this](float a) { set_modulate({1, 1, 1, a}); }, from, 0.0f, 0.25);
  tw.tween_callback([this] { queue_free(); });
}

void SummonResult::_skip_all() {
  if (_done || _finishing) return;
  // Set before any card is opened, so that _run_board stops at its next check. A card in the
  // middle of its turn already counts as flipped and finishes its own animation.
  _skipping = true;
  for (int i = 0; i < card_count(); ++i)
    if (!_cards[size_t(i)].flipped && _cards[size_t(i)].holder) _flip_now(i);
  // Before the board is built (the fade-in) the board's run opens the cards itself.
  if (_board && !_board->get_children().empty()) engine::start(this, _finish());
}

void SummonResult::_unhandled_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Repeats of a held key are ignored, so holding Escape does not skip and then close at once.
  if (!key || !key->pressed || key->echo || _done) return;
  if (key->keycode == engine::keys::ESCAPE) {
    event.accept();
    // The first Escape skips to the end and the next one closes. During the pause in _finish it
    // already closes.
    if (_finishing || _finished) _close();
    else _skip_all();
  } else if ((key->keycode == engine::keys::ENTER || key->keycode == engine::keys::KP_ENTER ||
              key->keycode == engine::keys::SPACE) &&
             _armed) {
    event.accept();
    // Opens one card per press, the first still closed: with heroes at 2 and 7, the first Space
    // opens 2 and the next opens 7.
    for (int i = 0; i < card_count(); ++i) {
      if (!_cards[size_t(i)].flipped) {
        _tap_rare(i);
        break;
      }
    }
  }
}

}  // namespace torlune::screens::summon
