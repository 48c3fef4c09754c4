// The hero page's list: the sorted copies, the sort field and its option list, the grid view,
// thumbnails and empty cells, and the collection overlay.
#include <algorithm>
#include <cmath>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/json.hpp"
#include "data/power_score.hpp"
#include "data/team_roster.hpp"
#include "screens/heroes/hero_page.hpp"
#include "screens/heroes/hero_page_names.hpp"
#include "screens/kit/page_parts.hpp"
#include "screens/heroes/hero_sort.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/color_rect.hpp"
#include "ui/panel.hpp"
#include "ui/texture_rect.hpp"
#include "render/canvas.hpp"
#include "ui_kit/art_box.hpp"
#include "ui_kit/close_button.hpp"
#include "ui_kit/ui_kit.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace torlune::screens {

namespace {


// A small filled triangle pointing up: the sort field's arrow while its art is missing.
class SortArrow : public ui::Control {
 public:
  // The arrow lies on top of the sort field as its child, so it ignores the mouse; otherwise a tap
  // on it would not reach the button.
  SortArrow() : Control("SortArrow") { set_mouse_filter(ui::MouseFilter::Ignore); }

 protected:
  void _draw(render::Canvas& c) override {
    // Offsets are taken from the control's centre and y grows downwards, so the two points at +3
    // form the base and the one at -4 the tip. In the 16 by 40 box that _build_sort_menu gives it,
    // the centre is (8, 20) and the corners are (3, 23), (13, 23) and (8, 16).
    const engine::Vec2 o = size() * 0.5f;
    const engine::Vec2 pts[] = {o + engine::Vec2{-5, 3}, o + engine::Vec2{5, 3}, o + engine::Vec2{0, -4}};
    c.draw_colored_polygon(pts, {0.93f, 0.8f, 0.45f});
  }
};

// A stand-in portrait: a bust in the hero's element colour.
class PortraitDisc : public ui::Control {
 public:
  explicit PortraitDisc(engine::Color tint) : Control("PortraitDisc"), _tint(tint) {
    set_mouse_filter(ui::MouseFilter::Ignore);
  }

 protected:
  void _draw(render::Canvas& c) override {
    const engine::Vec2 s = size();
    const engine::Vec2 o{s.x * 0.5f, s.y * 0.5f};
    // The radius follows the shorter side, so the disc stays round and inside a box that is not
    // square: 100 by 80 gives 35.2, which leaves room for the rim line.
    const float r = std::min(s.x, s.y) * 0.44f;
    // Later shapes paint over earlier ones: the dark backing comes first, then head and shoulders,
    // and the rim last so that it stays visible over the shoulders.
    c.draw_circle(o, r, heroes::scaled(_tint, 0.32f), true, -1, true);
    c.draw_circle(o + engine::Vec2{0, -r * 0.25f}, r * 0.34f, heroes::scaled(_tint, 0.9f), true, -1, true);
    c.draw_ellipse(o + engine::Vec2{0, r * 0.6f}, {r * 0.66f, r * 0.4f}, heroes::scaled(_tint, 0.7f), true, -1, true);
    c.draw_circle(o, r, _tint.with_alpha(0.8f), false, 1.5f, true);
  }

 private:
  engine::Color _tint;
};

}  // namespace

// ==== the listed copies =========================================================================

const std::vector<std::string>& HeroPage::_listed_copies() {
  // The sorted list is kept until _listed_valid is cleared. A change to the owned copies, their
  // levels or stars, or the sort has to clear the flag before the next call, or the old order is
  // returned. Callers get a reference to the member, so its contents change under them when the
  // list is built again.
  if (_listed_valid) return _listed;
  auto& be = Backend::instance();
  std::vector<heroes::CopyEntry> entries;
  int index = 0;
  for (const std::string& hero : TeamRoster::owned_ids()) {
    for (const json& c : be.copies_of(hero)) {
      heroes::CopyEntry e;
      e.id = core::text(c, "id");
      e.hero = hero;
      e.level = be.copy_level(e.id);
      // A running number over the whole walk, not per hero: two copies of the first hero and one
      // of the second get 0, 1 and 2. It records the order before sorting.
      e.index = index++;
      // Power and stars are looked up only for the sort that needs them; otherwise the entry keeps
      // its default. A new sort that compares either value must also fill it here, or it would
      // compare defaults.
      if (_sort == 0) e.power = data::PowerScore::for_copy(e.id);
      if (_sort == 2) e.stars = _hero_stars(e.id);
      entries.push_back(std::move(e));
    }
  }
  _listed = heroes::sort_copies(std::move(entries), _sort);
  _listed_valid = true;
  return _listed;
}

// Runs parallel to _listed_copies(): entry i is the hero of copy i, so a hero with three copies
// appears three times. The grid and the strip rely on this, because one slot number indexes both
// lists.
std::vector<std::string> HeroPage::_listed_ids() {
  auto& be = Backend::instance();
  std::vector<std::string> ids;
  for (const std::string& c : _listed_copies()) ids.push_back(be.copy_hero(c));
  return ids;
}

// Gives one entry per owned hero, however many copies there are. Level and stars are asked for by
// hero id here, while _listed_copies() asks by copy id. The result is built anew on each call.
std::vector<std::string> HeroPage::_unique_ids() const {
  auto& be = Backend::instance();
  std::vector<heroes::HeroKey> keys;
  for (const std::string& hero : TeamRoster::owned_ids()) {
    heroes::HeroKey k;
    k.hero = hero;
    k.level = _hero_level(hero);
    k.stars = _hero_stars(hero);
    // A hero stands for all its copies here, so it is ranked by the power of its best one.
    if (_sort == 0) k.power = data::PowerScore::for_copy(be.best_copy(hero));
    keys.push_back(std::move(k));
  }
  return heroes::sort_heroes(std::move(keys), _sort);
}

// Finds where the selected copy stands in the current order. The remembered _slot is used only if
// it lies inside both lists and still holds that copy. Otherwise a search finds the new place: a
// copy remembered at 4 that a new sort moved to 2 gives 2. A copy that is not listed gives -1,
// which equals no cell index, so no thumbnail is framed. _slot itself is not updated.
int HeroPage::_chosen_slot(const std::vector<std::string>& ids) {
  const auto& copies = _listed_copies();
  if (_slot >= 0 && _slot < int(ids.size()) && _slot < int(copies.size()) && copies[size_t(_slot)] == _selected_copy)
    return _slot;
  const auto it = std::find(copies.begin(), copies.end(), _selected_copy);
  return it == copies.end() ? -1 : int(it - copies.begin());
}

// ==== sort field and option list ================================================================

void HeroPage::_build_sort_menu() {
  // _sort is used as an index without a check, so it must already lie within SORT_OPTIONS;
  // _set_sort keeps it there by clamping.
  auto field = std::make_unique<ui::Button>(_tr(heroes::SORT_OPTIONS[size_t(_sort)]));
  field->set_name("SortField");
  field->set_focus_mode(ui::FocusMode::None);
  field->set_default_cursor_shape(ui::CursorShape::PointingHand);
  field->set_clip_contents(true);
  const bool art = heroes::picture(FIELD_ART) != nullptr;
  if (art) {
    for (const char* state : {"normal", "hover", "pressed", "disabled", "focus"}) {
      // Each state gets its own box because the tint below is set on the box itself; one shared
      // box would tint all five states alike.
      auto box = ui_kit::ArtBox::make(FIELD_ART, 0, 0, 1, nullptr);
      box->set_content_margin(ui::SIDE_LEFT, 16);
      // The wide right margin ends the text at x 106 of the 140 wide field, clear of the arrow's
      // end of the plate.
      box->set_content_margin(ui::SIDE_RIGHT, 34);
      box->set_content_margin(ui::SIDE_TOP, 2);
      box->set_content_margin(ui::SIDE_BOTTOM, 2);
      // The string_view makes this compare characters; == on two plain char pointers would compare
      // addresses.
      if (std::string_view(state) == "hover") box->modulate_color = {1.15f, 1.15f, 1.15f, 1};
      if (std::string_view(state) == "pressed") box->modulate_color = {0.85f, 0.85f, 0.85f, 1};
      field->add_theme_stylebox_override(state, box);
    }
  } else {
    UIKit::_plate_styles(field.get(), UIKit::ROW_PLATE, 40, 10);
  }
  field->add_theme_font_size_override("font_size", 15);
  field->add_theme_color_override("font_color", CREAM);
  field->add_theme_color_override("font_hover_color", Color::white());
  field->add_theme_color_override("font_pressed_color", GOLD);
  field->add_theme_color_override("font_outline_color", INK);
  field->add_theme_constant_override("outline_size", 3);
  place(field.get(), {824, 555}, {140, 40});
  field->set_custom_minimum_size({140, 40});
  // add_child takes the button over and leaves field empty, so everything after this goes through
  // _sort_field. The button hangs on the page itself and not on _content, and _set_sort changes
  // its text in place.
  _sort_field = add_child(std::move(field));
  if (!art) {
    auto* arrow = _sort_field->make_child<SortArrow>();
    place(arrow, {116, 0}, {16, 40});
  }
  _sort_field->pressed.connect(this, [this] { _toggle_sort_list(); });
}

void HeroPage::_close_sort_list() {
  // This runs inside press handlers of buttons that belong to the list, so the layer is queued for
  // deletion instead of being destroyed under them. The handle is cleared at once, so the next
  // toggle opens a new list and does not mistake the dying one for an open one.
  if (auto* l = _sort_list.get()) l->queue_free();
  _sort_list = nullptr;
}

void HeroPage::_toggle_sort_list() {
  if (_sort_list) {
    _close_sort_list();
    return;
  }
  auto* layer = make_child<ui::Control>("SortList");
  layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  layer->set_mouse_filter(ui::MouseFilter::Ignore);
  // Above the page, but below the collection overlay, which uses 50.
  layer->set_z_index(40);
  _sort_list = layer;
  // Any tap outside the option panel (the field included) closes the list.
  auto* outside = layer->make_child<ui::Button>("", "Outside");
  // The button reaches from -2000 to 4000 on both axes, so it also catches taps in areas beyond
  // the page's own layout. It is created before the option panel, which therefore lies above it
  // and gets its own taps first.
  outside->set_flat(true);
  outside->set_focus_mode(ui::FocusMode::None);
  place(outside, {-2000, -2000}, {6000, 6000});
  outside->pressed.connect(this, [this] { _close_sort_list(); });

  auto* panel = layer->make_child<ui::Panel>("OptionPanel");
  panel->add_theme_stylebox_override(
      "panel", kit::has_frame_art() ? kit::frame_style() : kit::box({0.07f, 0.11f, 0.26f, 0.98f}, {0.8f, 0.64f, 0.3f}, 10, 2));
  const engine::Vec2 psize{176, 248};
  // Centres the panel over the field and leaves a gap of 6: the field's middle is 824 + 70 = 894,
  // so the left edge is 806; the top is 555 - 6 - 248 = 301 and the bottom 549.
  place(panel, {824 + 70 - psize.x / 2, 555 - 6 - psize.y}, psize);
  // The loop index is the sort value itself: it is compared with _sort, handed to _set_sort and
  // written to the user's file. Reordering SORT_OPTIONS would therefore change what a stored
  // choice means, and would break the tests for 0 and 2 in _listed_copies().
  for (int i = 0; i < int(heroes::SORT_OPTIONS.size()); ++i) {
    const bool current = i == _sort;
    auto* b = panel->make_child<ui::Button>(_tr(heroes::SORT_OPTIONS[size_t(i)]), "Option" + std::to_string(i));
    b->set_focus_mode(ui::FocusMode::None);
    b->set_default_cursor_shape(ui::CursorShape::PointingHand);
    b->add_theme_font_size_override("font_size", 15);
    b->add_theme_color_override("font_color", current ? Color{1.0f, 0.9f, 0.55f} : CREAM);
    b->add_theme_color_override("font_hover_color", Color::white());
    auto flat = [](Color c) {
      auto s = ui::StyleBoxFlat::make(c);
      s->set_corner_radius_all(4);
      return s;
    };
    const Color normal = current ? Color{0.6f, 0.42f, 0.14f, 0.5f} : Color{0, 0, 0, 0};
    const Color hover = current ? Color{0.7f, 0.5f, 0.18f, 0.6f} : Color{0.2f, 0.32f, 0.6f, 0.55f};
    b->add_theme_stylebox_override("normal", flat(normal));
    b->add_theme_stylebox_override("focus", flat(normal));
    b->add_theme_stylebox_override("hover", flat(hover));
    b->add_theme_stylebox_override("pressed", flat(hover));
    // Rows are 34 high and start at 22. Six rows end at 226, which leaves the same 22 below in the
    // 248 high panel; a seventh would end at 260, outside it.
    place(b, {24, 22 + 34.0f * float(i)}, {128, 34});
    // The divider sits on the top edge of each row but the first. It overlaps the button there, so
    // it must let the mouse through.
    if (i > 0) {
      auto* line = panel->make_child<ui::ColorRect>(Color{0.93f, 0.78f, 0.4f, 0.28f}, "Line");
      line->set_mouse_filter(ui::MouseFilter::Ignore);
      place(line, {30, 22 + 34.0f * float(i)}, {116, 1});
    }
    b->pressed.connect(this, [this, i] { _set_sort(i); });
  }
}

void HeroPage::_set_sort(int sort) {
  // An index out of range is pulled to the nearest option, so -1 becomes 0. Everything below, and
  // the next _build_sort_menu, can then index SORT_OPTIONS with it.
  _sort = std::clamp(sort, 0, int(heroes::SORT_OPTIONS.size()) - 1);
  heroes::HeroSortFile::write(Backend::instance().session.user_id, _sort);
  _close_sort_list();
  if (_sort_field) _sort_field->set_text(_tr(heroes::SORT_OPTIONS[size_t(_sort)]));
  // Comes last, because the rebuilt page reads the new _sort. Choosing the option that is already
  // current still writes the file and rebuilds.
  _rebuild();
}

// ==== grid view =================================================================================

void HeroPage::_build_grid_left() {
  const std::vector<std::string> ids = _listed_ids();
  const int n = int(ids.size());
  // Rounds the hero count up to full rows and adds one spare row of empty cells, with GRID_ROWS as
  // the minimum. With 5 columns, say, 12 copies need (12 + 4) / 5 = 3 rows and get 4.
  const int rows = std::max(GRID_ROWS, (n + GRID_COLUMNS - 1) / GRID_COLUMNS + 1);
  // The frame goes by slot and not by hero, so among several copies of the selected hero only one
  // is framed.
  const int chosen = _chosen_slot(ids);
  auto* grid = _content->make_child<ui_kit::VirtualGrid>("Grid");
  place(grid, WINDOW.position + Vec2{24, 72}, {GRID_COLUMNS * GRID_PITCH + 14, GRID_ROWS * GRID_PITCH - 8});
  kit::style_scroll(grid);
  // The cell builder can run after this method has returned, so it holds its own copies of ids and
  // chosen. The slot number i goes to _thumb too, which uses it to show and select that very copy.
  grid->setup(
      n, GRID_COLUMNS, {GRID_PITCH, GRID_PITCH},
      [this, ids, chosen](int i) -> std::unique_ptr<ui::Control> { return _thumb(ids[size_t(i)], GRID_CELL, i == chosen, i); },
      rows, [this](int) { return _empty_slot(GRID_CELL); });
  // The kept offset is applied after setup, once the grid knows how many rows it has to scroll
  // through.
  if (_kept_grid_scroll) grid->set_v_scroll(*_kept_grid_scroll);
  _grid = grid;
}

// Serves the grid, the strip and the collection cards. The first two pass a slot in
// _listed_copies(); the collection passes none, and the thumbnail then stands for the hero's best
// copy. The frame needs both the selected hero and show_selected, since the hero id alone would
// match each of its copies.
std::unique_ptr<ui::Button> HeroPage::_thumb(const std::string& hero_id, float size, bool show_selected, int slot) {
  const bool owned = TeamRoster::is_owned(hero_id);
  const bool framed = hero_id == _selected && show_selected;
  auto b = std::make_unique<ui::Button>("");
  b->set_name("Thumb_" + hero_id);
  b->set_focus_mode(ui::FocusMode::None);
  b->set_default_cursor_shape(ui::CursorShape::PointingHand);
  auto style = framed ? kit::box({0.18f, 0.13f, 0.1f}, {1.0f, 0.92f, 0.6f}, 6, 3) : kit::box({0.18f, 0.13f, 0.1f}, {0.5f, 0.38f, 0.22f}, 6, 2);
  for (const char* state : {"normal", "hover", "pressed", "focus"}) b->add_theme_stylebox_override(state, style);
  b->set_custom_minimum_size({size, size});
  b->set_size({size, size});
  if (framed) b->add_to_group("hero_thumb_selected");
  // The capture copies hero_id, because the parameter refers to a string of the caller that may be
  // gone by the time of the tap.
  b->pressed.connect(this, [this, hero_id, slot] { _select(hero_id, slot); });

  // Owned heroes give up a strip at the bottom for the stars. The portrait keeps its full size and
  // moves up by half the strip, so it loses the same amount above and below. With size 96 and a
  // band of 20, the window is 88 by 68 and the 88 high portrait starts at -10.
  const float band = owned ? IconStars::band_height(size) : 0;
  auto* clip = b->make_child<ui::Control>("PortraitClip");
  clip->set_mouse_filter(ui::MouseFilter::Ignore);
  clip->set_clip_contents(true);
  place(clip, {4, 4}, {size - 8, size - 8 - band});
  ui::Control* portrait = clip->add_child(_portrait(hero_id));
  place(portrait, {0, -band / 2}, {size - 8, size - 8});
  // An unowned hero becomes a black shape under a dark cover and returns early: there is no copy
  // to take a level or stars from.
  if (!owned) {
    portrait->set_modulate({0, 0, 0, 1});
    auto* dark = clip->make_child<ui::ColorRect>(Color{0, 0, 0, 0.85f}, "Dark");
    dark->set_mouse_filter(ui::MouseFilter::Ignore);
    place(dark, {0, 0}, {size - 8, size - 8});
    return b;
  }
  auto& be = Backend::instance();
  const auto& copies = _listed_copies();
  // The slot must come from the same listing as hero_id; with an order that has changed since,
  // this would show another copy's level and stars. An absent or out-of-range slot falls back to
  // the best copy.
  const std::string shown = slot >= 0 && slot < int(copies.size()) ? copies[size_t(slot)] : be.best_copy(hero_id);
  auto* level = b->add_child(kit::label(std::to_string(be.copy_level(shown)), int(size * 0.24f), Color::white(), 3));
  level->set_name("Level");
  place(level, {4, 0}, {size - 8, size * 0.24f + 8});
  auto* stars = b->make_child<IconStars>(_hero_stars(shown), size);
  stars->band = true;
  stars->set_position({0, 0});
  return b;
}

std::unique_ptr<ui::Control> HeroPage::_portrait(const std::string& hero_id) {
  std::unique_ptr<ui::Control> out;
  // Ids from outside the catalogue never reach the portrait lookup (it builds a path from them).
  if (render::TexturePtr art = kit::hero_info(hero_id) ? TeamRoster::portrait(hero_id) : nullptr) {
    auto rect = std::make_unique<ui::TextureRect>();
    rect->set_texture(art);
    // With expand and the centred aspect mode the picture scales to the box the caller sets,
    // without distortion and whatever its own size.
    rect->set_expand(true);
    rect->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
    // Translates the portrait's filter into the drawing item's own type; any value other than
    // Nearest becomes smooth with mipmaps, for large art shown small.
    rect->set_texture_filter(TeamRoster::portrait_filter(hero_id) == render::TextureFilter::Nearest
                                 ? render::ItemTextureFilter::Nearest
                                 : render::ItemTextureFilter::LinearMipmaps);
    out = std::move(rect);
  } else {
    // Also reached by a catalogue hero whose portrait lookup returned nothing, so callers get a
    // control in either case.
    out = std::make_unique<PortraitDisc>(element_color(heroes::hero_element(hero_id)));
  }
  out->set_mouse_filter(ui::MouseFilter::Ignore);
  return out;
}

std::unique_ptr<ui::Control> HeroPage::_empty_slot(float size) {
  auto p = std::make_unique<ui::Panel>("EmptySlot");
  p->add_theme_stylebox_override("panel", kit::box({0.16f, 0.12f, 0.09f, 0.8f}, {0.3f, 0.22f, 0.14f}, 6, 2));
  p->set_mouse_filter(ui::MouseFilter::Ignore);
  p->set_custom_minimum_size({size, size});
  p->set_size({size, size});
  return p;
}

// ==== collection ================================================================================

void HeroPage::_close_collection() {
  // Called from the close button and the cards, which are children of this layer, so the deletion
  // is queued as in _close_sort_list().
  if (auto* c = _collection.get()) c->queue_free();
  _collection = nullptr;
}

void HeroPage::_open_collection() {
  if (_collection) return;
  auto& be = Backend::instance();
  auto* layer = make_child<ui::Control>("Collection");
  layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  layer->set_mouse_filter(ui::MouseFilter::Ignore);
  layer->set_z_index(50);
  _collection = layer;
  // The shade keeps clicks from the page beneath; a click on it does nothing.
  auto* shade = layer->make_child<ui::Button>("", "Shade");  // not flat: a flat button draws no box
  shade->set_focus_mode(ui::FocusMode::None);
  // All three states share one colour, so the shade does not flicker when the pointer enters or
  // presses it.
  shade->add_theme_stylebox_override("normal", ui::StyleBoxFlat::make({0.01f, 0.02f, 0.07f, 0.72f}));
  shade->add_theme_stylebox_override("hover", ui::StyleBoxFlat::make({0.01f, 0.02f, 0.07f, 0.72f}));
  shade->add_theme_stylebox_override("pressed", ui::StyleBoxFlat::make({0.01f, 0.02f, 0.07f, 0.72f}));
  place(shade, {-1000, -1000}, {3200, 2700});

  auto* panel = layer->make_child<ui::Panel>("CollectionPanel");
  panel->add_theme_stylebox_override("panel", kit::frame_style());
  place(panel, {176, 86}, {800, 476});
  if (!kit::has_frame_art()) _add_ornament(panel, {0, 0}, {800, 476});

  std::vector<std::string> listed;
  int owned = 0;
  // Walks the catalogue in its own order. An unreleased hero is listed only when the player has
  // it, and then counts in both numbers: with 20 heroes, 3 of them unreleased and 1 of those
  // owned, the total is 18.
  for (const auto& h : TeamRoster::HEROES) {
    const std::string id(h.id);
    const bool have = TeamRoster::is_owned(id);
    const bool unreleased = std::find(TeamRoster::UNRELEASED.begin(), TeamRoster::UNRELEASED.end(), h.id) != TeamRoster::UNRELEASED.end();
    if (unreleased && !have) continue;
    listed.push_back(id);
    if (have) ++owned;
  }
  const int total = int(listed.size());

  auto* title = panel->add_child(kit::label("COLLECTION", 28, Color::hex(0xF6DDA0), 5));
  title->set_text(Lang::t("COLLECTION", "คอลเลกชัน"));
  title->set_font(services::UIFonts::heading());
  title->set_horizontal_alignment(ui::HAlign::Center);
  place(title, {0, 28}, {800, 40});

  auto* bar = panel->make_child<ExpBar>();
  place(bar, {200, 74}, {300, 20});
  // The max avoids a division by zero for an empty list, which then shows 0. Owned heroes are a
  // subset of the listed ones, so the value does not pass 1.
  bar->setup(double(owned) / double(std::max(1, total)));
  auto* count = panel->add_child(kit::label(fill("%d / %d heroes", {std::to_string(owned), std::to_string(total)}), 18,
                                        {1.0f, 0.9f, 0.6f}, 4));
  count->set_name("CollectionCount");
  place(count, {200 + 312, 74 - 2 - 4}, {200, 28});

  auto* close = panel->make_child<ui_kit::CloseButton>("Close");
  place(close, {724, 24}, {ui_kit::CloseButton::SIZE, ui_kit::CloseButton::SIZE});
  close->pressed.connect(this, [this] { _close_collection(); });

  auto* scroll = panel->make_child<ui::ScrollContainer>("Cards");
  place(scroll, {44, 112}, {712, 270});
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  kit::style_scroll(scroll);
  auto* holder = scroll->make_child<ui::Control>("Holder");
  holder->set_mouse_filter(ui::MouseFilter::Ignore);
  // The cards are placed by hand, so the holder must state its own height for the scroll range.
  // The integer division rounds up to full rows of six: 13 heroes give 18 / 6 = 3 rows, or 414.
  holder->set_custom_minimum_size({700, float((total + 5) / 6) * 138});
  for (int i = 0; i < total; ++i) {
    const std::string hero = listed[size_t(i)];
    const bool have = TeamRoster::is_owned(hero);
    // Six columns inside the holder, clear of the scroll bar.
    const Vec2 at{float(i % 6) * 116 + 12, float(i / 6) * 138 + 4};
    auto card = _thumb(hero, 96);
    // _thumb has already connected a tap that selects the hero. It has to go first, or an unowned
    // card would select its hero.
    card->pressed.disconnect_all();
    // The overlay closes before the page changes. Closing only queues the deletion, so this
    // handler and its captured hero still exist for the _select call.
    card->pressed.connect(this, [this, hero, have] {
      if (!have) return;
      _close_collection();
      _select(hero);
    });
    card->set_position(at);
    // The card has been moved into the holder, so the count label below is added through the
    // returned pointer.
    auto* c = holder->add_child(std::move(card));
    const int copies = be.copy_count(hero);
    if (have && copies > 1) {
      auto* x = c->add_child(kit::label(fill("x%d", {std::to_string(copies)}), 15, Color::white(), 3));
      x->set_name("CopyCount");
      place(x, {62, 2}, {32, 22});
    }
    // The name is a child of the holder, since it is wider than the 96 wide card. Its box runs
    // from -10 to 106 around the card, which keeps both on the same middle, and the 112 limit
    // keeps it from touching its neighbour at the 116 column pitch.
    auto* name = holder->add_child(kit::label(have ? hero_name_text(hero) : "???", 16, have ? CREAM : Color{0.6f, 0.62f, 0.7f}, 3));
    name->set_horizontal_alignment(ui::HAlign::Center);
    place(name, at + Vec2{-10, 100}, {116, 22});
    UIKit::fit_label(name, 112);
  }

  auto* footer = panel->add_child(
      kit::label("Collection bonuses are coming soon: complete sets to earn rewards.", 15, {0.72f, 0.76f, 0.9f}, 3));
  footer->set_horizontal_alignment(ui::HAlign::Center);
  place(footer, {0, 476 - 62}, {800, 24});
}

std::string HeroPage::hero_name_text(const std::string& hero_id) { return heroes::hero_name(hero_id); }

}  // namespace torlune::screens
