// The pages of the guild window: find and create (outside a guild), overview, members, joins,
// log, shop, boss and settings (inside).
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>

#include "core/clock.hpp"
#include "core/text_util.hpp"
#include "data/equipment_db.hpp"
#include "data/team_roster.hpp"
#include "render/canvas.hpp"
#include "screens/kit/fill_text.hpp"
#include "screens/guild/guild_window.hpp"
#include "screens/kit/arena_parts.hpp"
#include "screens/kit/mode_window_parts.hpp"
#include "services/game_terms.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/grid_container.hpp"
#include "ui/option_button.hpp"
#include "ui/panel_container.hpp"
#include "ui/progress_bar.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/ui_kit.hpp"
#include "ui_kit/virtual_list.hpp"
#include "screens/kit/tab_plates.hpp"

namespace torlune::screens::guild {

using backend::Backend;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;
namespace mp = modes::mode_parts;

namespace {

constexpr Color CARD_FILL{0.06f, 0.07f, 0.15f, 0.92f};
// Fill of a shop product card whose guild level is not reached yet; _build_shop pairs it with a
// grey frame and a faded icon.
constexpr Color DIM_FILL{0.04f, 0.04f, 0.07f, 0.92f};
constexpr Color LIGHT_ORANGE{1.0f, 0.75f, 0.4f, 1};
constexpr Color LIGHT_GOLD{1.0f, 0.86f, 0.5f, 1};
constexpr Color LIGHT_BLUE{0.6f, 0.78f, 1.0f, 1};
// Tints for the strips BannerBack draws: NAVY_SHADE darkens the picture from the left so the text
// stays readable, BLUE_SHADE brightens the plain night sky towards the right when there is no
// picture.
constexpr Color NAVY_SHADE{0.02f, 0.04f, 0.1f, 1};
constexpr Color BLUE_SHADE{0.16f, 0.3f, 0.62f, 1};

// Builds a card that has no parent yet and hands over ownership. _guild_card needs this form
// because the virtual list takes its rows as unique_ptr; pages that attach a card at once use
// card() below.
std::unique_ptr<ui::PanelContainer> make_card(const std::string& name, Color fill = CARD_FILL,
                                              Color frame = UIKit::GOLD.with_alpha(0.4f), int width = 1) {
  auto c = std::make_unique<ui::PanelContainer>(name);
  c->add_theme_stylebox_override("panel", modes::arena_parts::flat_box(fill, frame, 10, 8, width));
  return c;
}

// Same card as make_card, but the parent takes ownership at once. The returned pointer is a plain
// reference for adding content and must not be deleted or kept beyond the parent's life.
ui::PanelContainer* card(ui::Control* parent, const std::string& name, Color fill = CARD_FILL,
                         Color frame = UIKit::GOLD.with_alpha(0.4f), int width = 1) {
  return parent->add_child(make_card(name, fill, frame, width));
}

ui::HBoxContainer* hrow(ui::Control* parent, const std::string& name, int separation = 10) {
  auto* r = parent->make_child<ui::HBoxContainer>(name);
  r->set_separation(separation);
  return r;
}

// The column takes the width left over in its row, so next to a fixed picture or badge it pushes
// the buttons added after it to the right edge.
ui::VBoxContainer* vcol(ui::Control* parent, const std::string& name, int separation = 4) {
  auto* c = parent->make_child<ui::VBoxContainer>(name);
  c->set_separation(separation);
  c->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  return c;
}

// Returns the label so a caller can still change it, as the banner and the guild title do with a
// larger font size.
ui::Label* heading(ui::Control* parent, const std::string& text, const std::string& name) {
  auto* l = mp::line(parent, text, name, 19, UIKit::GOLD);
  l->set_font(services::UIFonts::heading());
  return l;
}

// The text is set here, before the caller connects text_changed, so filling a field from a stored
// value on a rebuild cannot reach the caller's handler. `max` is the length limit given to the
// field itself, which is why the name checks further down test just the lower bound.
ui::LineEdit* text_field(ui::Control* parent, const std::string& name, const std::string& hint, int max, const std::string& text) {
  auto* f = parent->make_child<ui::LineEdit>(name);
  f->set_placeholder(hint);
  f->set_max_length(max);
  f->set_text(text);
  f->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  f->set_custom_minimum_size({0, 42});
  return f;
}

// Gives the array under `key`, or one shared empty array when the record is not an object, the key
// is missing or its value is no array. Callers can loop without checks. The result refers into
// `record`, so the record must outlive it; copy it when a callback needs it later, as _build_find
// does.
const json& list_of(const json& record, std::string_view key) {
  static const json empty = json::array();
  if (!record.is_object()) return empty;
  auto it = record.find(key);
  return it != record.end() && it->is_array() ? *it : empty;
}

// Returns a copy of the player's record, so it stays valid if the save changes afterwards. A save
// without a player object gives an empty object, and the callers' defaults then apply, such as
// level 1.
json player_of() {
  const json& save = Backend::instance().save();
  if (save.is_object() && save.contains("player") && save["player"].is_object()) return save["player"];
  return json::object();
}

// The portrait tile of a hero id.
std::unique_ptr<ui::Control> face(const std::string& hero_id, float side) {
  // An empty id falls back to "aiden", so a record with a blank avatar still gets a portrait. The
  // level is a fixed 1 because the tile stands for a player's picture, not for the strength of a
  // hero.
  data::HeroLoadout who;
  who.hero_id = hero_id.empty() ? std::string("aiden") : hero_id;
  who.level = 1;
  return modes::arena_parts::hero_tile(who, side, false);
}

// The find page's band: the banner picture cropped to cover it, under a shade of 24 strips.
class BannerBack : public ui::Control {
 public:
  // The band is decoration, so it ignores the mouse and leaves input to the controls around it.
  BannerBack() : Control("BannerBack") { set_mouse_filter(ui::MouseFilter::Ignore); }

 protected:
  void _draw(render::Canvas& canvas) override {
    const Vec2 s = size();
    render::TexturePtr pic = GuildWindow::art("banner.png");
    if (pic && pic->width() > 0 && pic->height() > 0) {
      // The larger of the two ratios makes the picture cover the band on both axes, and the
      // surplus is cut off equally on both sides. For a band of 800x200 and a picture of 1000x500
      // the scale is max(0.8, 0.4) = 0.8, the source region is 1000x250 and it starts at (0, 125).
      const float scale = std::max(s.x / pic->width(), s.y / pic->height());
      const Vec2 src{s.x / scale, s.y / scale};
      const Vec2 from{(pic->width() - src.x) * 0.5f, (pic->height() - src.y) * 0.5f};
      canvas.draw_texture_rect_region(pic, {{0, 0}, s}, {from, src});
    } else {
      // A night sky with a gold haze low on the band when no picture ships.
      canvas.draw_rect({{0, 0}, s}, Color{0.05f, 0.08f, 0.2f, 1});
      canvas.draw_rect({{0, s.y * 0.7f}, {s.x, s.y * 0.3f}}, UIKit::GOLD.with_alpha(0.08f));
    }
    // The strips imitate a horizontal gradient. Over the picture the shade fades from 0.86 at the
    // left to about 0.27 in the last strip; without a picture it grows from 0 to about 0.33.
    for (int i = 0; i < 24; ++i) {
      const float t = i / 24.0f;
      const Color c = pic ? NAVY_SHADE.with_alpha(0.86f - 0.62f * t) : BLUE_SHADE.with_alpha(0.34f * t);
      // Each strip is half a pixel wider than its share, so neighbours overlap and fractional
      // widths leave no gap between them.
      canvas.draw_rect({{s.x * t, 0}, {s.x / 24.0f + 0.5f, s.y}}, c);
    }
  }
};

std::string shop_name(const std::string& item_id) {
  // "hero_shard" stands for a shard of whichever hero the buyer picks, so it gets its own name
  // here instead of going through the general item names.
  if (item_id == "hero_shard") return Lang::t("Hero Shard (your pick)", "เศษฮีโร่ (เลือกเอง)");
  return services::item_name(item_id);
}

std::string shop_icon(const std::string& item_id) {
  // Gold and the pick-your-own shard have pictures of their own; any other id is looked up as a
  // material.
  if (item_id == "gold") return "lobby/icons/cur_gold.png";
  if (item_id == "hero_shard") return "assets/items/materials/hero_shard.png";
  return data::EquipmentDB::material_art(item_id);
}

}  // namespace

// ==== outside a guild ===========================================================================

void GuildWindow::_points_line(ui::Control* parent, const json& state) {
  // Shared by the find and create pages, so the points and the waiting time read the same on both.
  std::string text = screens::fill(Lang::t("Your guild points: %s", "แต้มกิลด์ของคุณ: %s"), kit::commas(whole(state, "points")));
  // Whole hours come first, then the minutes of the remainder: 5000 seconds give 1 h and 1400 / 60
  // = 23 min. Both divisions round down, so the last minute of the wait reads 0 h 0 min while the
  // line is still orange.
  const long long wait = whole(state, "wait_seconds");
  if (wait > 0)
    text += "     " + screens::fill(Lang::t("You can join a guild again in %d h %d min.", "คุณเข้ากิลด์ได้อีกครั้งใน %d ชม. %d นาที"), wait / 3600,
                          wait % 3600 / 60);
  mp::line(parent, text, "Points", 16, wait > 0 ? LIGHT_ORANGE : mp::GREY);
}

void GuildWindow::_build_banner(ui::Control* parent, const json& state) {
  auto* band = card(parent, "Banner", {0.05f, 0.08f, 0.2f, 1}, UIKit::GOLD.with_alpha(0.7f), 2);
  // Added before the text column so that it lies beneath the text.
  band->make_child<BannerBack>();
  auto* col = band->make_child<ui::VBoxContainer>("Text");
  col->set_separation(8);
  heading(col, Lang::t("Stronger together", "แข็งแกร่งไปด้วยกัน"), "BannerTitle")->set_font_size(24);
  auto* chips = hrow(col, "Chips", 8);
  // The two bonus figures come from the rules in `state`, so a change of the rules shows up here
  // without touching the texts.
  const std::string texts[] = {
      screens::fill(Lang::t("Max stamina +%d per level", "สเตมินาสูงสุด +%d ต่อเลเวล"), static_cast<long long>(rule(state, "stamina_per_level"))),
      screens::fill(Lang::t("Hero HP / ATK +%s%% per level", "HP / ATK ฮีโร่ +%s%% ต่อเลเวล"), percent(rule(state, "power_per_level"))),
      Lang::t("Guild shop", "ร้านค้ากิลด์"), Lang::t("Guild chat", "แชทกิลด์")};
  for (const std::string& t : texts) {
    // All chips share the node name "Chip", so code that looks one up by name cannot tell them
    // apart.
    auto* chip = card(chips, "Chip", {0.1f, 0.14f, 0.32f, 0.9f}, UIKit::GOLD.with_alpha(0.6f));
    mp::line(chip, t, "ChipText", 14, UIKit::CREAM, ui::HAlign::Center)->set_clip_text(false);
  }
  mp::wrapped(col,
              Lang::t("Up to 30 members. Check in and donate every day to raise the guild level (max 20).",
                      "สมาชิกได้สูงสุด 30 คน เช็คอินและบริจาคทุกวันเพื่อเพิ่มเลเวลกิลด์ (สูงสุด 20)"),
              "BannerNote", 15, UIKit::CREAM);
}

// Draws one of three states below the search row: loading, empty card or list. The row itself is
// built in all three, so the player can search again from any of them.
void GuildWindow::_build_find(ui::Control* parent, const json& state) {
  _build_banner(parent, state);
  _points_line(parent, state);
  auto* search = hrow(parent, "Search");
  auto* f = text_field(search, "SearchField", Lang::t("Guild name starts with...", "ชื่อกิลด์ขึ้นต้นด้วย..."), GUILD_NAME_MAX, _search);
  // Each keystroke is kept in _search, which also fills the field above. A rebuild makes a new
  // field, and without this it would lose the typed text. Typing sends no request; Enter or the
  // button starts _load_list, which reads _search.
  f->text_changed.connect(this, [this](const std::string& t) { _search = t; });
  f->text_submitted.connect(this, [this](const std::string&) { engine::start(this, _load_list()); });
  mp::button(search, Lang::t("Search", "ค้นหา"), "SearchButton", {130, 42}, true)->pressed.connect(this, [this] {
    engine::start(this, _load_list());
  });
  // _load_list clears this flag while it waits and sets it when the answer is in, so "not loaded"
  // and "loaded but empty" show different things.
  if (!_list_loaded) {
    mp::line(parent, Lang::t("Loading...", "กำลังโหลด..."), "Loading", 18, mp::GREY, ui::HAlign::Center);
    return;
  }
  if (_list.empty()) {
    auto* c = card(parent, "EmptyCard");
    auto* row = hrow(c, "Row", 14);
    // The guild picture is tried first, then the mascot; if neither loads, the card is built with
    // its text alone.
    render::TexturePtr pic = art("empty.png");
    if (!pic) pic = mp::picture("assets/mascot_game/orlu_smile.png");
    if (pic) {
      auto* t = row->make_child<ui::TextureRect>(pic, "EmptyPicture");
      t->set_expand(true);
      t->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
      t->set_custom_minimum_size({96, 96});
    }
    auto* text = vcol(row, "Text", 6);
    // With an empty search the answer covers all guilds, so the title says none exists; with a
    // search text it speaks just of this search.
    heading(text, _search.empty() ? Lang::t("No guild has been founded yet", "ยังไม่มีใครก่อตั้งกิลด์")
                                  : Lang::t("No guild here yet", "ยังไม่มีกิลด์ที่นี่"),
            "EmptyTitle");
    mp::line(text, Lang::t("Be the first to raise a banner.", "มาเป็นคนแรกที่ชูธงกันเถอะ"), "EmptyNote", 16, UIKit::CREAM);
    mp::button(text, Lang::t("Create a guild", "สร้างกิลด์"), "GoCreate", {200, 44}, true)->pressed.connect(this, [this] { _go("create"); });
    return;
  }
  // One card per guild of the answer, built as it scrolls into view: a list of any length opens
  // at once and every guild can be reached.
  const json applied = list_of(state, "applied");
  const long long my_level = whole(player_of(), "level", 1);
  // The list takes an int count, so the size is capped at INT_MAX before the cast instead of
  // wrapping to a negative number.
  const int count = static_cast<int>(std::min<std::size_t>(_list.size(), INT_MAX));
  auto* cards = parent->make_child<ui_kit::VirtualList>("CardList");
  cards->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  cards->setup(count, GUILD_CARD_HEIGHT, 8, [this, applied, my_level](int i) { return _guild_card(i, applied, my_level); });
}

// Builds one row on request of the virtual list. The guild is read from the current _list, whereas
// `applied` and `my_level` are the values from the time the page was built.
std::unique_ptr<ui::Control> GuildWindow::_guild_card(int index, const json& applied, long long my_level) {
  // _load_list replaces _list while an older list view may still ask for rows, so an index beyond
  // the new size has to end in "no row" rather than in a read past the end.
  if (index < 0 || static_cast<std::size_t>(index) >= _list.size()) return nullptr;
  // This reference points into _list and dies with the next load. The button handlers below
  // therefore capture `id` by value and not `g`.
  const json& g = _list[static_cast<std::size_t>(index)];
  const std::string id = core::text(g, "id");
  const std::string name = core::text(g, "name", "?");
  auto c = make_card("GuildCard" + std::to_string(index));
  auto* row = hrow(c.get(), "Row", 12);
  auto* badge = row->add_child(_emblem(static_cast<int>(whole(g, "emblem", 1)), name, 64));
  badge->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  auto* text = vcol(row, "Text", 2);
  text->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  mp::line(text, screens::fill(Lang::t("%s   Lv.%d", "%s   Lv.%d"), name, whole(g, "level", 1)), "Name", 18, UIKit::GOLD);
  // A missing mode counts as 1, by approval, and odd values are pulled into range: 7 becomes 2
  // (closed), -1 becomes 0 (open). The texts and the button below rely on 0 to 2.
  const long long mode = std::clamp(whole(g, "join_mode", 1), 0LL, 2LL);
  const std::string join_text = mode == 0   ? Lang::t("open", "เปิดรับ")
                                : mode == 1 ? Lang::t("by approval", "ต้องอนุมัติ")
                                            : Lang::t("closed", "ปิดรับ");
  const long long members = whole(g, "members"), slots = whole(g, "slots", 15), min_level = whole(g, "min_level", 1);
  std::string facts = screens::fill(Lang::t("%d/%d members   %s   leader %s", "สมาชิก %d/%d   %s   หัวหน้า %s"), members, slots, join_text,
                                    core::text(g, "leader", "?"));
  // A minimum of 1 shuts nobody out, so it is not mentioned.
  if (min_level > 1) facts += "   " + screens::fill(Lang::t("min Lv.%d", "ขั้นต่ำ Lv.%d"), min_level);
  mp::line(text, facts, "Facts", 15, UIKit::CREAM);
  if (const std::string notice = core::text(g, "notice"); !notice.empty()) mp::line(text, notice, "Notice", 14, mp::GREY);
  // The id is wrapped as json because `applied` holds json values; an entry matches when it is a
  // string with the same text.
  const bool is_applied = std::find(applied.begin(), applied.end(), json(id)) != applied.end();
  if (is_applied) {
    auto* b = mp::button(row, Lang::t("Cancel request", "ยกเลิกคำขอ"), "Cancel", {170, 44}, false, 16);
    b->pressed.connect(this, [this, id] {
      _act([id] { return Backend::instance().guild_cancel_apply(id); }, Lang::t("Request cancelled.", "ยกเลิกคำขอแล้ว"));
    });
  } else {
    auto* b = mp::button(row, mode == 0 ? Lang::t("Join", "เข้าร่วม") : Lang::t("Apply", "สมัคร"), "Apply", {170, 44}, true, 16);
    // Join or Apply is greyed out when the guild is closed, full or asks for a higher level. With
    // 15 of 15 members it is disabled even in open mode. The list can be out of date, so the reply
    // to the request still decides.
    b->set_disabled(mode == 2 || members >= slots || my_level < min_level);
    const std::string ok = mode == 0 ? Lang::t("Joined the guild!", "เข้าร่วมกิลด์แล้ว!")
                                     : Lang::t("Request sent. Wait for the leader's answer.", "ส่งคำขอแล้ว รอคำตอบจากหัวหน้ากิลด์");
    // The success text is chosen when the card is built, since an open guild is joined at once
    // while the other case just sends a request.
    b->pressed.connect(this, [this, id, ok] { _act([id] { return Backend::instance().guild_apply(id, ""); }, ok); });
  }
  return c;
}

// Started with engine::start from the search row. The old cards stay on screen until the answer
// arrives and the page is rebuilt, unless something else rebuilds it first and shows the loading
// line.
engine::Task GuildWindow::_load_list() {
  _list_loaded = false;
  json answer = co_await Backend::instance().guild_list(_search);
  // The window can leave the tree during the wait. Nothing after this point may run then, since it
  // writes to the page and rebuilds it.
  if (!is_inside_tree()) co_return;
  // Only maps are guilds.
  _list = json::array();
  if (answer.is_object() && answer.contains("data") && answer["data"].is_array()) {
    // Entries are moved out, which is fine because just "ok" and "error" of the answer are read
    // afterwards.
    for (json& g : answer["data"])
      if (g.is_object()) _list.push_back(std::move(g));
  }
  _list_loaded = true;
  // A missing "ok" counts as failure, just like false. The list was reset above, so a failed
  // search without data shows the red message together with the empty card, not the previous
  // result.
  if (!answer.is_object() || core::any(answer, "ok") != true) _say(core::text(answer, "error"), mp::ERROR_RED);
  // While waiting, the player may have changed the page or joined a guild; a rebuild would then
  // redraw a page that no longer depends on this list.
  if (_mode == "find" && !Backend::instance().in_guild()) _rebuild();
}

// The typed name and the chosen emblem live in _create_name and _create_emblem, not in the
// controls, so they survive the rebuild that picking an emblem causes.
void GuildWindow::_build_create(ui::Control* parent, const json& state) {
  _points_line(parent, state);
  auto* row = hrow(parent, "CreateRow", 16);
  auto* preview = card(row, "Preview", CARD_FILL, UIKit::GOLD.with_alpha(0.7f), 2);
  preview->set_custom_minimum_size({220, 0});
  auto* pcol = vcol(preview, "Col", 6);
  auto* badge = pcol->add_child(_emblem(_create_emblem, _create_name, 120));
  badge->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  // _preview and _preview_name point at nodes of this build of the page and are set anew by each
  // build. The cast is unchecked, so _emblem must go on returning an Emblem here.
  _preview = static_cast<Emblem*>(badge);
  // Trimming is just for the test: a name of nothing but spaces shows the placeholder, while any
  // other name is shown as typed.
  const std::string shown = trimmed(_create_name).empty() ? Lang::t("Your guild", "กิลด์ของคุณ") : _create_name;
  _preview_name = mp::line(pcol, shown, "PreviewName", 19, UIKit::GOLD, ui::HAlign::Center);
  mp::line(pcol, Lang::t("Guild Lv.1   15 members", "กิลด์ Lv.1   สมาชิก 15 คน"), "PreviewFacts", 14, mp::GREY, ui::HAlign::Center);

  auto* form = vcol(row, "Form", 6);
  mp::line(form, Lang::t("Guild name (3-16 characters)", "ชื่อกิลด์ (3-16 ตัวอักษร)"), "NameCaption", 16, UIKit::CREAM);
  auto* f = text_field(form, "NameField", Lang::t("Guild name", "ชื่อกิลด์"), GUILD_NAME_MAX, _create_name);
  f->set_h_size_flags(ui::size_flags::FILL);
  // The preview is updated in place. A rebuild on each key would replace the field the player is
  // typing in.
  f->text_changed.connect(this, [this](const std::string& t) {
    _create_name = t;
    if (_preview) _preview->set_guild_name(t);
    if (_preview_name) _preview_name->set_text(trimmed(t).empty() ? Lang::t("Your guild", "กิลด์ของคุณ") : t);
  });
  mp::line(form, Lang::t("Emblem", "ตราสัญลักษณ์"), "EmblemCaption", 16, UIKit::CREAM);
  auto* grid = form->make_child<ui::GridContainer>("Swatches");
  grid->set_columns(6);
  // Emblems are numbered from 1 to EMBLEM_COUNT; the same number goes to _emblem, to the node name
  // and to the guild_create call.
  for (int n = 1; n <= EMBLEM_COUNT; ++n) {
    const bool chosen = n == _create_emblem;
    auto* b = grid->make_child<ui::Button>("", "Swatch_" + std::to_string(n));
    b->set_custom_minimum_size({52, 52});
    b->set_focus_mode(ui::FocusMode::None);
    auto plate = modes::arena_parts::flat_box(chosen ? mp::AMBER : Color{0, 0, 0, 0}, chosen ? UIKit::GOLD : Color{0, 0, 0, 0}, 8, 2, 2);
    // The same plate is set for every listed state, so hovering or pressing does not hide which
    // emblem is chosen.
    for (const char* st : {"normal", "hover", "pressed", "hover_pressed"}) b->add_theme_stylebox_override(st, plate);
    auto* e = b->add_child(_emblem(n, "", 48));
    e->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    // Unlike typing a name, a click on a swatch may rebuild the whole page: the frame moves to the
    // new swatch and the preview is drawn with it.
    b->pressed.connect(this, [this, n] {
      _create_emblem = n;
      _rebuild();
    });
  }
  auto* needs = card(form, "Requirements");
  auto* ncol = vcol(needs, "Col", 2);
  // The requirement lines inform by colour and do not block the button. Level, gold and account
  // kind are left to the reply of guild_create; this page itself checks just the length of the
  // name.
  const json me = player_of();
  const long long need_level = static_cast<long long>(rule(state, "create_level"));
  const long long need_gold = static_cast<long long>(rule(state, "create_gold"));
  const long long level = whole(me, "level", 1), gold = whole(me, "gold");
  mp::line(ncol, screens::fill(Lang::t("Account level %d  (you: %d)", "เลเวลบัญชี %d  (คุณ: %d)"), need_level, level), "NeedLevel", 15,
           level >= need_level ? mp::OK_GREEN : mp::ERROR_RED);
  mp::line(ncol, screens::fill(Lang::t("Gold %s  (you: %s)", "ทอง %s  (คุณ: %s)"), kit::commas(need_gold), kit::commas(gold)), "NeedGold", 15,
           gold >= need_gold ? mp::OK_GREEN : mp::ERROR_RED);
  mp::line(ncol, Lang::t("Not a guest account", "ไม่ใช่บัญชีผู้เยี่ยมชม"), "NeedAccount", 15, UIKit::CREAM);
  mp::button(form, screens::fill(Lang::t("Create guild (%s gold)", "สร้างกิลด์ (%s ทอง)"), kit::commas(need_gold)), "CreateButton", {280, 48}, true)
      ->pressed.connect(this, [this] { _on_create(); });
}

// Path of a new guild: check the name, ask with the price, then send the request through _act.
void GuildWindow::_on_create() {
  const std::string name = trimmed(_create_name);
  // Length is counted with core::utf8_length after trimming, not in bytes. A Thai character takes
  // 3 bytes in UTF-8, so a name of two of them is 6 bytes long and still too short.
  if (core::utf8_length(name) < 3) {
    _say(Lang::t("A guild name has 3 to 16 characters.", "ชื่อกิลด์ต้องมี 3 ถึง 16 ตัวอักษร"), mp::ERROR_RED);
    return;
  }
  // There is no `state` parameter in a button handler, so the price is read from the guild record
  // the backend holds now.
  const long long cost = static_cast<long long>(rule(Backend::instance().guild, "create_gold"));
  // Name and emblem are copied before the question is shown, so a yes creates exactly the guild
  // named in the question even if the page's values change meanwhile.
  const int emblem = _create_emblem;
  _ask(screens::fill(Lang::t("Create the guild \"%s\" for %s gold?", "สร้างกิลด์ \"%s\" ด้วยทอง %s?"), name, kit::commas(cost)), [this, name, emblem] {
    _act([name, emblem] { return Backend::instance().guild_create(name, emblem); }, Lang::t("Guild created!", "สร้างกิลด์แล้ว!"));
  });
}

// ==== overview ==================================================================================

void GuildWindow::_build_main(ui::Control* parent, const json& state) {
  const std::string name = core::text(state, "name", "?");
  const long long level = whole(state, "level", 1), exp = whole(state, "exp"), need = whole(state, "need");
  auto* head = card(parent, "HeadCard", CARD_FILL, UIKit::GOLD.with_alpha(0.7f), 2);
  auto* row = hrow(head, "Row", 14);
  row->add_child(_emblem(static_cast<int>(whole(state, "emblem", 1)), name, 84))->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  auto* col = vcol(row, "Col", 4);
  heading(col, screens::fill("%s    %s %d", name, Lang::t("Guild Lv.", "กิลด์ Lv."), level), "Title")->set_font_size(22);
  auto* bar = col->make_child<ui::ProgressBar>("ExpBar");
  // The maximum is kept at 1 or more so the bar has a real range. When `need` is 0 or missing the
  // value is set to that same maximum and the bar is full; with exp 300 and need 1200 it stands at
  // 300 of 1200.
  bar->set_max(static_cast<double>(std::max(1LL, need)));
  bar->set_value(need <= 0 ? static_cast<double>(std::max(1LL, need)) : static_cast<double>(exp));
  bar->set_custom_minimum_size({0, 18});
  // At the top level there is no next level, so one line replaces both the EXP count and the
  // condition on active members.
  if (level >= static_cast<long long>(rule(state, "max_level"))) {
    mp::line(col, Lang::t("Maximum guild level.", "กิลด์ถึงเลเวลสูงสุดแล้ว"), "MaxLevel", 15, mp::OK_GREEN);
  } else {
    mp::line(col, screens::fill("EXP %s / %s", kit::commas(exp), kit::commas(need)), "Exp", 15, UIKit::CREAM);
    // A level up needs enough active members as well as EXP. The line is green once `active`
    // reaches `gate`: 8 of 10 is orange, 10 of 10 green.
    const long long active = whole(state, "active"), gate = whole(state, "gate");
    mp::wrapped(col,
                screens::fill(Lang::t("Active members (checked in during the last 7 days): %d of %d needed for Lv.%d",
                             "สมาชิกที่ใช้งาน (เช็คอินใน 7 วันล่าสุด): %d จาก %d ที่ต้องมีสำหรับ Lv.%d"),
                     active, gate, level + 1),
                "Gate", 15, active >= gate ? mp::OK_GREEN : LIGHT_ORANGE);
  }
  if (const std::string notice = core::text(state, "notice"); !notice.empty()) {
    auto* n = card(parent, "NoticeCard");
    mp::wrapped(n, notice, "Notice", 16, UIKit::CREAM);
  }
  heading(parent, Lang::t("Today", "วันนี้"), "TodayHead");
  auto* today = hrow(parent, "Today", 10);
  const long long checkin_exp = static_cast<long long>(rule(state, "checkin_exp"));
  // Taken from the state at build time; it sets the caption, the style and the disabled flag
  // together, so the button changes after the next rebuild.
  const bool checked = core::flag(state, "checked_in", false);
  auto* check = mp::button(today, checked ? Lang::t("Checked in", "เช็คอินแล้ว") : screens::fill(Lang::t("Guild check-in  +%d", "เช็คอินกิลด์  +%d"), checkin_exp),
                           "CheckIn", {260, 48}, !checked, 16);
  check->set_disabled(checked);
  check->pressed.connect(this, [this, checkin_exp] {
    _act([] { return Backend::instance().guild_checkin(); }, screens::fill(Lang::t("Checked in: guild EXP +%d", "เช็คอินแล้ว: EXP กิลด์ +%d"), checkin_exp));
  });
  // Gold and diamonds draw on the same daily count, so both buttons switch off together when it
  // reaches 0.
  const bool can_donate = whole(state, "donations_left") > 0;
  const long long gold_cost = static_cast<long long>(rule(state, "gold_cost")), gold_exp = static_cast<long long>(rule(state, "gold_exp"));
  const long long gem_cost = static_cast<long long>(rule(state, "gem_cost")), gem_exp = static_cast<long long>(rule(state, "gem_exp"));
  // Still a template: the %d is filled in when the press is handled, with the EXP of the chosen
  // kind of donation.
  const std::string donated = Lang::t("Donated: guild EXP +%d", "บริจาคแล้ว: EXP กิลด์ +%d");
  auto* gold = mp::button(today, screens::fill(Lang::t("Donate %s gold  +%d", "บริจาค %s ทอง  +%d"), kit::commas(gold_cost), gold_exp), "DonateGold",
                          {260, 48}, can_donate, 16);
  gold->set_disabled(!can_donate);
  gold->pressed.connect(this, [this, donated, gold_exp] {
    _act([] { return Backend::instance().guild_donate("gold"); }, screens::fill(donated, gold_exp));
  });
  auto* gems = mp::button(today, screens::fill(Lang::t("Donate %d diamonds  +%d", "บริจาค %d เพชร  +%d"), gem_cost, gem_exp), "DonateGems", {260, 48},
                          can_donate, 16);
  gems->set_disabled(!can_donate);
  // Diamonds ask for confirmation first, whereas gold above is donated on the press itself.
  gems->pressed.connect(this, [this, donated, gem_cost, gem_exp] {
    _ask(screens::fill(Lang::t("Donate %d diamonds to the guild?", "บริจาค %d เพชรให้กิลด์?"), gem_cost), [this, donated, gem_exp] {
      _act([] { return Backend::instance().guild_donate("gems"); }, screens::fill(donated, gem_exp));
    });
  });
  // Equal expand flags let the three buttons share the row's full width, whatever the length of
  // their captions in either language.
  for (ui::Button* b : std::array<ui::Button*, 3>{check, gold, gems}) b->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  mp::wrapped(parent,
              screens::fill(Lang::t("Donations left today: %d of %d (gold and diamonds together).   Your guild points: %s",
                           "บริจาคได้อีกวันนี้: %d จาก %d (ทองและเพชรรวมกัน)   แต้มกิลด์ของคุณ: %s"),
                   whole(state, "donations_left"), static_cast<long long>(rule(state, "donate_daily")), kit::commas(whole(state, "points"))),
              "DonationsLeft", 15, UIKit::CREAM);
  heading(parent, Lang::t("Guild bonuses", "โบนัสกิลด์"), "BonusHead");
  auto* bonus = card(parent, "BonusCard");
  auto* bcol = vcol(bonus, "Col", 2);
  mp::line(bcol, screens::fill(Lang::t("Max stamina +%d", "สเตมินาสูงสุด +%d"), whole(state, "stamina_bonus")), "Stamina", 15, UIKit::CREAM);
  mp::line(bcol,
           screens::fill(Lang::t("Hero HP and ATK +%s%%  (stages, dungeons, arena)", "HP และ ATK ฮีโร่ +%s%%  (ด่าน ดันเจี้ยน อารีน่า)"),
                percent(core::num(state, "power_bonus", 0.0))),
           "Power", 15, UIKit::CREAM);
  // The used slots are counted from the member list itself, so this number agrees with the heading
  // of the members page.
  mp::line(bcol,
           screens::fill(Lang::t("Member slots %d / %d", "ที่ว่างสมาชิก %d / %d"), static_cast<long long>(list_of(state, "members").size()),
                whole(state, "slots", 15)),
           "Slots", 15, UIKit::CREAM);
  // The shop exists now; the note names only the boss as still to come.
  mp::wrapped(bcol,
              screens::fill(Lang::t("Each guild level adds +%d max stamina and +%s%% hero HP / ATK. The guild boss comes in a later update.",
                           "กิลด์แต่ละเลเวลเพิ่มสเตมินาสูงสุด +%d และ HP / ATK ฮีโร่ +%s%% บอสกิลด์จะมาในอัปเดตถัดไป"),
                   static_cast<long long>(rule(state, "stamina_per_level")), percent(rule(state, "power_per_level"))),
              "BonusNote", 14, mp::GREY);
}

// ==== members, joins, log =======================================================================

void GuildWindow::_build_members(ui::Control* parent, const json& state) {
  // A reference into `state`, valid while the page is being built. Handlers must capture copies
  // such as `id` and `name`, not `m`.
  const json& members = list_of(state, "members");
  heading(parent, screens::fill(Lang::t("Members  %d / %d", "สมาชิก  %d / %d"), static_cast<long long>(members.size()), whole(state, "slots", 15)),
          "MembersHead");
  const long long my_role = whole(state, "my_role");
  // Without a saved game_id this is -1, so no member with an ordinary id is mistaken for the
  // player.
  const long long me = whole(player_of(), "game_id", -1);
  for (const json& m : members) {
    if (!m.is_object()) continue;
    // Roles are ordered numbers: 0 member, 1 deputy, 2 leader. The comparisons below depend on
    // this order.
    const long long role = whole(m, "role");
    const long long id = whole(m, "game_id");
    const std::string name = core::text(m, "name", "?");
    auto* c = card(parent, "MemberRow", CARD_FILL, role == 2 ? UIKit::GOLD : UIKit::GOLD.with_alpha(0.3f), role == 2 ? 2 : 1);
    auto* row = hrow(c, "Row", 10);
    row->add_child(face(core::text(m, "avatar", "aiden"), 48));
    auto* col = vcol(row, "Col", 2);
    mp::line(col, screens::fill("%s   [%s]", name, role_name(role)), "Who", 17, role >= 1 ? LIGHT_GOLD : UIKit::CREAM);
    const bool online = core::flag(m, "online", false);
    // Presence falls back in steps: online if flagged, else the time since last seen if a number
    // of 0 or more is given, else plain "offline".
    std::string presence = Lang::t("offline", "ออฟไลน์");
    if (online) presence = Lang::t("online", "ออนไลน์");
    else if (m.contains("seen_minutes") && m["seen_minutes"].is_number() && whole(m, "seen_minutes") >= 0) presence = _ago(whole(m, "seen_minutes"));
    const std::string checked = core::flag(m, "checked_in", false) ? "    " + Lang::t("checked in", "เช็คอินแล้ว") : std::string();
    mp::line(col,
             screens::fill("Lv.%d    %s %s    %s%s", whole(m, "level", 1), Lang::t("EXP given", "EXP ที่ให้"), kit::commas(whole(m, "contributed")),
                  presence, checked),
             "Facts", 14, online ? mp::OK_GREEN : LIGHT_BLUE);
    // The player's own row ends here, after the texts and before any button, so nobody can
    // promote, demote or kick themselves from this page.
    if (id == me) continue;
    // What a leader sees depends on the row: a member gets Promote, Lead and Kick, a deputy gets
    // Demote, Lead and Kick.
    if (my_role == 2 && role < 1) {
      mp::button(row, Lang::t("Promote", "เลื่อนยศ"), "Promote", {110, 40}, true, 15)->pressed.connect(this, [this, id] {
        _act([id] { return Backend::instance().guild_set_role(id, 1); }, Lang::t("Promoted to deputy.", "เลื่อนเป็นรองหัวหน้าแล้ว"));
      });
    } else if (my_role == 2 && role == 1) {
      mp::button(row, Lang::t("Demote", "ลดยศ"), "Demote", {110, 40}, false, 15)->pressed.connect(this, [this, id] {
        _act([id] { return Backend::instance().guild_set_role(id, 0); }, Lang::t("Now a member.", "กลับเป็นสมาชิกแล้ว"));
      });
    }
    if (my_role == 2) {
      auto* lead = mp::button(row, Lang::t("Lead", "มอบหัวหน้า"), "Lead", {110, 40}, false, 15);
      lead->set_tooltip_text(Lang::t("Make this member the guild leader", "ให้สมาชิกคนนี้เป็นหัวหน้ากิลด์"));
      // Handing over the guild costs the leader their own rank, so it goes through a question;
      // promoting and demoting can be undone and are sent at once.
      lead->pressed.connect(this, [this, id, name] {
        _ask(screens::fill(Lang::t("Hand the guild to %s? You become a member.", "มอบกิลด์ให้ %s? คุณจะกลายเป็นสมาชิก"), name), [this, id] {
          _act([id] { return Backend::instance().guild_transfer(id); }, Lang::t("Leadership handed over.", "มอบตำแหน่งหัวหน้าแล้ว"));
        });
      });
    }
    // Kicking needs a rank strictly above the target's. A deputy (1) can remove members (0) but
    // neither another deputy nor the leader; the leader (2) can remove both lower ranks.
    if (my_role >= 1 && my_role > role) {
      mp::button(row, Lang::t("Kick", "เตะออก"), "Kick", {100, 40}, false, 15)->pressed.connect(this, [this, id, name] {
        _ask(screens::fill(Lang::t("Remove %s from the guild?", "นำ %s ออกจากกิลด์?"), name), [this, id] {
          _act([id] { return Backend::instance().guild_kick(id); }, Lang::t("Removed from the guild.", "นำออกจากกิลด์แล้ว"));
        });
      });
    }
  }
}

// Draws what _load_requests last stored in _requests and does no loading itself. An empty list
// gives the same line whether the answer is still to come, held nothing or failed.
void GuildWindow::_build_requests(ui::Control* parent) {
  heading(parent, Lang::t("Players asking to join", "ผู้เล่นที่ขอเข้ากิลด์"), "RequestsHead");
  if (_requests.empty()) {
    mp::line(parent, Lang::t("No requests right now.", "ยังไม่มีคำขอในตอนนี้"), "NoRequests", 16, mp::GREY);
    return;
  }
  for (const json& r : _requests) {
    if (!r.is_object()) continue;
    // This is the id of the request, which guild_respond expects. The player's own number is
    // game_id, shown in the facts line below.
    const long long id = whole(r, "id");
    auto* c = card(parent, "RequestRow");
    auto* row = hrow(c, "Row", 10);
    row->add_child(face(core::text(r, "avatar", "aiden"), 48));
    auto* col = vcol(row, "Col", 2);
    mp::line(col, core::text(r, "name", "?"), "Name", 17, UIKit::CREAM);
    mp::line(col, screens::fill("Lv.%d    ID %d", whole(r, "level", 1), whole(r, "game_id")), "Facts", 14, LIGHT_BLUE);
    mp::button(row, Lang::t("Accept", "รับ"), "Accept", {110, 40}, true, 15)->pressed.connect(this, [this, id] {
      _act([id] { return Backend::instance().guild_respond(id, true); }, Lang::t("Accepted.", "รับเข้ากิลด์แล้ว"));
    });
    mp::button(row, Lang::t("Decline", "ปฏิเสธ"), "Decline", {110, 40}, false, 15)->pressed.connect(this, [this, id] {
      _act([id] { return Backend::instance().guild_respond(id, false); }, Lang::t("Declined.", "ปฏิเสธแล้ว"));
    });
  }
}

engine::Task GuildWindow::_load_requests() {
  const json answer = co_await Backend::instance().guild_applications();
  if (!is_inside_tree()) co_return;
  // A failed answer empties the list, so old requests cannot be accepted or declined after a
  // reload went wrong.
  _requests = core::any(answer, "ok") == true ? core::array(answer, "data") : json::array();
  // The answer is stored in any case, but the page is redrawn just when it is still the open one;
  // otherwise it shows the new data at its next build.
  if (_mode == "requests") _rebuild();
}

void GuildWindow::_build_log(ui::Control* parent) {
  heading(parent, Lang::t("Latest events", "เหตุการณ์ล่าสุด"), "LogHead");
  if (_log.empty()) {
    mp::line(parent, Lang::t("Nothing yet.", "ยังไม่มีอะไร"), "NoLog", 16, mp::GREY);
    return;
  }
  // Read once before the loop so that all ages on the page are measured from the same moment.
  const long long now = core::unix_seconds();
  for (const json& e : _log) {
    if (!e.is_object()) continue;
    // An event without a numeric time counts as happening now and gets age 0, instead of an age
    // reaching back to 1970.
    const long long at = e.contains("at") && e["at"].is_number() ? whole(e, "at") : now;
    // _ago takes minutes: an event 7200 seconds old is passed as 120.
    const std::string line = log_sentence(e) + "   (" + _ago((now - at) / 60) + ")";
    mp::wrapped(parent, line, "LogLine", 15, core::text(e, "kind") == "level" ? UIKit::GOLD : UIKit::CREAM);
  }
}

// Same pattern as _load_requests: wait, stop if the window is gone, store the list or an empty
// one, redraw if the log is still open.
engine::Task GuildWindow::_load_log() {
  const json answer = co_await Backend::instance().guild_log();
  if (!is_inside_tree()) co_return;
  _log = core::any(answer, "ok") == true ? core::array(answer, "data") : json::array();
  if (_mode == "log") _rebuild();
}

// ==== boss ======================================================================================

void GuildWindow::_build_boss(ui::Control* parent) {
  // A fixed announcement that reads no state, which is why this page has no loader.
  auto* c = card(parent, "BossCard", CARD_FILL, UIKit::GOLD.with_alpha(0.6f), 2);
  auto* col = vcol(c, "Col", 8);
  heading(col, Lang::t("Guild Boss", "บอสกิลด์"), "BossTitle");
  mp::wrapped(col,
              Lang::t("Coming in a later update: the whole guild fights one boss with full teams of 6 heroes, and everyone who joins "
                      "shares the rewards.",
                      "จะมาในอัปเดตถัดไป: ทั้งกิลด์ร่วมกันสู้กับบอสตัวเดียวด้วยทีมเต็ม 6 ฮีโร่ และทุกคนที่เข้าร่วมจะได้รับรางวัลร่วมกัน"),
              "BossText", 16, UIKit::CREAM);
}

// ==== shop ======================================================================================

engine::Task GuildWindow::_load_shop() {
  // Cleared before the wait, so a build of the page meanwhile shows the loading line and no
  // outdated prices.
  _shop_loaded = false;
  const json answer = co_await Backend::instance().guild_shop_get();
  if (!is_inside_tree()) co_return;
  // Set for failed answers too, otherwise the page would stay at "Loading..." for good.
  _shop_loaded = true;
  if (core::any(answer, "ok") == true && core::any(answer, "data").is_object()) {
    _shop = core::object(answer, "data");
  } else {
    // An empty object is the sign for "shop not open" that _build_shop tests for; the reason for
    // the failure is shown as a message.
    _shop = json::object();
    _say(core::text(answer, "error"), mp::ERROR_RED);
  }
  if (_mode == "shop") _rebuild();
}

// Three states again: loading, closed (empty _shop) or the product cards. All figures come from
// _shop, which _load_shop and a successful purchase replace.
void GuildWindow::_build_shop(ui::Control* parent) {
  if (!_shop_loaded) {
    mp::line(parent, Lang::t("Loading...", "กำลังโหลด..."), "Loading", 18, mp::GREY, ui::HAlign::Center);
    return;
  }
  if (!_shop.is_object() || _shop.empty()) {
    mp::line(parent, Lang::t("The guild shop is not open yet.", "ร้านค้ากิลด์ยังไม่เปิด"), "ShopClosed", 17, mp::GREY, ui::HAlign::Center);
    return;
  }
  // A negative remaining time is shown as 0. The rest is split into days and hours, rounded down:
  // 200000 seconds are 2 days and 27200 / 3600 = 7 hours.
  const long long points = whole(_shop, "points"), reset = std::max(0LL, whole(_shop, "reset_seconds"));
  const long long guild_level = whole(_shop, "guild_level", 1);
  mp::line(parent,
           screens::fill(Lang::t("Your guild points: %s        New stock in %d d %d h", "แต้มกิลด์ของคุณ: %s        ของใหม่ใน %d วัน %d ชม."),
                kit::commas(points), reset / 86400, reset % 86400 / 3600),
           "ShopHead", 16, UIKit::GOLD);
  const json& heroes = list_of(_shop, "heroes");
  // Picks the first hero until the player has chosen one. The picker reports just changes, so
  // without this a purchase with the picker untouched would be sent with no hero. A later choice
  // is kept across rebuilds.
  if (_shop_hero.empty() && !heroes.empty() && heroes.front().is_string()) _shop_hero = heroes.front().get<std::string>();
  for (const json& p : list_of(_shop, "products")) {
    if (!p.is_object()) continue;
    const std::string item = core::text(p, "item_id");
    // Each product can ask for a guild level of its own; a product without one counts as level 1
    // and is open to all guilds.
    const bool locked = guild_level < whole(p, "guild_level", 1);
    auto* c = card(parent, "ProductCard", locked ? DIM_FILL : CARD_FILL, locked ? mp::GREY.with_alpha(0.5f) : UIKit::GOLD.with_alpha(0.4f));
    auto* row = hrow(c, "Row", 12);
    // The item's picture, else its drawn material emblem or the kit's gem (no art ships for most goods).
    auto* icon = row->add_child(mp::reward_tile(shop_icon(item), "", shop_name(item), 56));
    icon->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
    if (locked) icon->set_modulate(Color{1, 1, 1, 0.45f});
    auto* col = vcol(row, "Col", 2);
    const std::string qty = kit::commas(whole(p, "qty", 1));
    mp::line(col, screens::fill("%s  x%s", shop_name(item), qty), "Name", 17, locked ? mp::GREY : UIKit::GOLD);
    const long long price = whole(p, "price"), weekly = whole(p, "weekly"), bought = whole(p, "bought");
    if (locked)
      mp::line(col, screens::fill(Lang::t("Opens at guild level %d", "เปิดที่กิลด์เลเวล %d"), whole(p, "guild_level", 1)), "Lock", 14, mp::GREY);
    else
      mp::line(col, screens::fill(Lang::t("%s points      this week %d / %d", "%s แต้ม      สัปดาห์นี้ %d / %d"), kit::commas(price), bought, weekly), "Price",
               14, UIKit::CREAM);
    // The picker appears just where a hero is needed and can be used: on an unlocked hero shard,
    // with heroes to choose from.
    if (item == "hero_shard" && !locked && !heroes.empty()) {
      auto* pick = row->make_child<ui::OptionButton>("HeroPick");
      pick->set_custom_minimum_size({170, 40});
      pick->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
      // `ids` runs parallel to the picker's items. Entries that are not strings are left out
      // before either is filled, so item i of the picker is always ids[i].
      std::vector<std::string> ids;
      for (const json& h : heroes)
        if (h.is_string()) ids.push_back(h.get<std::string>());
      for (const std::string& h : ids) pick->add_item(Backend::instance().hero_label(h));
      // If the remembered hero is no longer on offer, no item is selected here and _shop_hero
      // keeps its value.
      if (auto it = std::find(ids.begin(), ids.end(), _shop_hero); it != ids.end()) pick->select(static_cast<int>(it - ids.begin()));
      // The handler owns a copy of `ids`, because the local vector is gone when the player picks.
      // The choice is stored without a rebuild; Buy reads it at the press.
      pick->item_selected.connect(this, [this, ids](int i) {
        if (i >= 0 && i < static_cast<int>(ids.size())) _shop_hero = ids[static_cast<std::size_t>(i)];
      });
    }
    auto* buy = mp::button(row, Lang::t("Buy", "ซื้อ"), "Buy", {110, 42}, true, 16);
    // Buy is off while the product is locked, the weekly limit is used up or the points fall
    // short. With price 100, 100 points are enough.
    buy->set_disabled(locked || bought >= weekly || points < price);
    // Captures the product by value: `p` refers into _shop, which a purchase replaces.
    buy->pressed.connect(this, [this, p] { _on_buy(p); });
  }
}

void GuildWindow::_on_buy(const json& product) {
  // One purchase at a time: presses during a running request are dropped, so a double click does
  // not buy twice.
  if (_busy) return;
  const std::string item = core::text(product, "item_id");
  const std::string label = screens::fill("%s x%s", shop_name(item), kit::commas(whole(product, "qty", 1)));
  // The hero is sent just for hero shards; for other goods the argument stays empty, whatever was
  // picked before.
  engine::start(this, _buy_task(core::text(product, "id"), item == "hero_shard" ? _shop_hero : std::string(), label));
}

// The strings are taken by value because a coroutine outlives its caller's locals. References
// would point at temporaries of _on_buy by the time the answer arrives, and `label` is used after
// that.
engine::Task GuildWindow::_buy_task(std::string product, std::string hero, std::string label) {
  _busy = true;
  const json answer = co_await Backend::instance().guild_shop_buy(product, hero);
  // Reset before the check for the tree, so leaving early cannot keep _busy set and block later
  // purchases.
  _busy = false;
  if (!is_inside_tree()) co_return;
  if (answer.is_object() && core::any(answer, "ok") == true) {
    // The reply carries the shop with its new points and counts, which saves a second request.
    // Without such data the old _shop stays.
    if (core::any(answer, "data").is_object()) _shop = core::object(answer, "data");
    _say(Lang::t("Bought: ", "ซื้อแล้ว: ") + label, mp::OK_GREEN);
    Backend::instance().system_say(Lang::t("Guild shop: ", "ร้านค้ากิลด์: ") + label);
  } else {
    const std::string error = core::text(answer, "error");
    _say(error.empty() ? Lang::t("That did not work.", "ทำไม่สำเร็จ") : error, mp::ERROR_RED);
  }
  // Rebuilds after a failure as well as a success, so the cards match _shop either way.
  if (_mode == "shop") _rebuild();
}

// ==== settings ==================================================================================

void GuildWindow::_build_settings(ui::Control* parent, const json& state) {
  const long long my_role = whole(state, "my_role");
  // What is shown grows with the rank: everyone can leave, deputies and the leader also edit
  // notice, join mode, minimum level and emblem, and renaming is for the leader.
  if (my_role >= 1) {
    mp::line(parent, Lang::t("Guild notice (120 characters)", "ประกาศกิลด์ (120 ตัวอักษร)"), "NoticeCaption", 16, UIKit::GOLD);
    auto* row = hrow(parent, "NoticeRow");
    // An empty edit buffer is filled with the guild's current notice; text already typed is kept
    // when the page is rebuilt.
    if (_notice.empty()) _notice = core::text(state, "notice");
    auto* f = text_field(row, "NoticeField", Lang::t("A short notice for your members", "ประกาศสั้น ๆ ถึงสมาชิก"), NOTICE_MAX, _notice);
    f->text_changed.connect(this, [this](const std::string& t) { _notice = t; });
    mp::button(row, Lang::t("Save", "บันทึก"), "SaveNotice", {110, 42}, true, 16)->pressed.connect(this, [this] {
      // Copied at the press, so the request sends this text even if the field changes before it
      // runs.
      const std::string notice = _notice;
      _act([notice] { return Backend::instance().guild_settings(notice); }, Lang::t("Notice saved.", "บันทึกประกาศแล้ว"), "settings");
    });

    mp::line(parent, Lang::t("Who can join", "ใครเข้าร่วมได้"), "JoinCaption", 16, UIKit::GOLD);
    auto* modes_row = hrow(parent, "JoinModes");
    const long long current = whole(state, "join_mode", 1);
    const std::string names[] = {Lang::t("Open", "เปิดรับ"), Lang::t("By approval", "ต้องอนุมัติ"), Lang::t("Closed", "ปิดรับ")};
    for (int m = 0; m < 3; ++m) {
      // The loop index doubles as the join mode, so the order of `names` must stay 0 open, 1 by
      // approval, 2 closed, as in _guild_card. The current mode is the highlighted button.
      mp::button(modes_row, names[m], "JoinMode_" + std::to_string(m), {170, 42}, current == m, 16)->pressed.connect(this, [this, m] {
        // Settings are passed by position, with std::nullopt for those before the one being
        // changed, so this press gives just the join mode.
        _act([m] { return Backend::instance().guild_settings(std::nullopt, m); }, "", "settings");
      });
    }

    const long long min_level = std::max(1LL, whole(state, "min_level", 1));
    auto* level_row = hrow(parent, "MinLevel");
    mp::line(level_row, screens::fill(Lang::t("Minimum account level: %d", "เลเวลบัญชีขั้นต่ำ: %d"), whole(state, "min_level", 1)), "MinLevelText", 16,
             UIKit::CREAM)
        ->set_custom_minimum_size({300, 0});
    for (int step : {-5, -1, 1, 5}) {
      // to_string writes the minus itself but no plus, so the sign is added for positive steps:
      // "-5", "-1", "+1", "+5".
      const std::string label = (step > 0 ? "+" : "") + std::to_string(step);
      mp::button(level_row, label, "Step_" + label, {70, 40}, false, 16)->pressed.connect(this, [this, step] {
        // The guild's level at the moment of the press, not at drawing time.
        const long long now = whole(Backend::instance().guild, "min_level", 1);
        // The level cannot go below 1: from 3, a press on -5 gives max(1, -2) = 1.
        const int next = static_cast<int>(std::max(1LL, now + step));
        _act([next] { return Backend::instance().guild_settings(std::nullopt, std::nullopt, next); }, "", "settings");
      });
    }
    (void)min_level;

    mp::line(parent, Lang::t("Emblem colour", "สีตราสัญลักษณ์"), "EmblemCaption", 16, UIKit::GOLD);
    auto* swatches = hrow(parent, "EmblemSwatches", 6);
    // Brought into range first, so exactly one swatch gets the white frame even for a number
    // outside the known emblems.
    const int emblem = clamp_emblem(static_cast<int>(whole(state, "emblem", 1)));
    for (int n = 1; n <= EMBLEM_COUNT; ++n) {
      auto* b = swatches->make_child<ui::Button>("", "Swatch_" + std::to_string(n));
      b->set_custom_minimum_size({40, 40});
      b->set_focus_mode(ui::FocusMode::None);
      const Color frame = n == emblem ? Color::white() : Color{0.08f, 0.08f, 0.12f, 1};
      const Color c = emblem_color(n);
      // The plain state shows the true colour, the others add 0.12 to each channel, capped at 1,
      // so 0.95 becomes 1. The string_view makes this a comparison of text, not of pointers.
      for (const char* st : {"normal", "hover", "pressed", "hover_pressed"})
        b->add_theme_stylebox_override(st, modes::arena_parts::flat_box(std::string_view(st) == "normal" ? c : Color{std::min(1.0f, c.r + 0.12f), std::min(1.0f, c.g + 0.12f), std::min(1.0f, c.b + 0.12f), 1}, frame, 6, 2, 3));
      b->pressed.connect(this, [this, n] {
        _act([n] { return Backend::instance().guild_settings(std::nullopt, std::nullopt, std::nullopt, n); }, "", "settings");
      });
    }
  }
  if (my_role == 2) {
    mp::line(parent, screens::fill(Lang::t("Rename the guild (%s diamonds)", "เปลี่ยนชื่อกิลด์ (%s เพชร)"), kit::commas(static_cast<long long>(rule(state, "rename_gems")))),
             "RenameCaption", 16, UIKit::GOLD);
    auto* row = hrow(parent, "RenameRow");
    auto* f = text_field(row, "RenameField", Lang::t("New guild name", "ชื่อกิลด์ใหม่"), GUILD_NAME_MAX, _new_name);
    // Kept in _new_name so a rebuild restores the half-typed name; _on_rename reads it from there.
    f->text_changed.connect(this, [this](const std::string& t) { _new_name = t; });
    mp::button(row, Lang::t("Rename", "เปลี่ยนชื่อ"), "Rename", {130, 42}, false, 16)->pressed.connect(this, [this] { _on_rename(); });
  }
  mp::line(parent, Lang::t("Leave", "ออกจากกิลด์"), "LeaveCaption", 16, UIKit::GOLD);
  // A missing or empty member list also counts as alone, hence <= 1.
  const bool alone = list_of(state, "members").size() <= 1;
  const bool leader = my_role == 2;
  std::string note;
  // Three cases: a leader with other members must hand over first, a leader alone deletes the
  // guild by leaving, and anyone else just has to wait before joining another.
  if (leader && !alone)
    note = Lang::t("You are the leader: hand the guild to another member (Members tab) before you can leave.",
                   "คุณเป็นหัวหน้า: มอบกิลด์ให้สมาชิกคนอื่น (แท็บสมาชิก) ก่อนจึงจะออกได้");
  else if (leader)
    note = Lang::t("You are the only member: leaving deletes the guild.", "คุณเป็นสมาชิกคนเดียว: การออกจะลบกิลด์");
  else
    note = screens::fill(Lang::t("After leaving you wait %d hours before joining another guild. Your guild points stay with you.",
                        "หลังออกจากกิลด์ คุณต้องรอ %d ชั่วโมงก่อนเข้ากิลด์อื่น แต้มกิลด์ของคุณยังอยู่"),
                static_cast<long long>(rule(state, "rejoin_hours")));
  mp::wrapped(parent, note, "LeaveNote", 15, UIKit::CREAM);
  auto* leave = mp::button(parent, Lang::t("Leave the guild", "ออกจากกิลด์"), "Leave", {220, 44}, false, 16);
  // Matches the first case of the note: the button is off for a leader who still has members.
  leave->set_disabled(leader && !alone);
  // Chosen when the page is built and captured by value, so the question names the deletion when
  // the last member leaves.
  const std::string question = alone ? Lang::t("Leave and DELETE the guild?", "ออกและลบกิลด์?") : Lang::t("Leave the guild?", "ออกจากกิลด์?");
  leave->pressed.connect(this, [this, question] {
    _ask(question, [this] { _act([] { return Backend::instance().guild_leave(); }, Lang::t("You left the guild.", "คุณออกจากกิลด์แล้ว")); });
  });
}

// Same steps as _on_create: trim, check the length in characters, ask with the price, then send.
// The price is just for the question; the request carries the name alone.
void GuildWindow::_on_rename() {
  const std::string name = trimmed(_new_name);
  if (core::utf8_length(name) < 3) {
    _say(Lang::t("A guild name has 3 to 16 characters.", "ชื่อกิลด์ต้องมี 3 ถึง 16 ตัวอักษร"), mp::ERROR_RED);
    return;
  }
  const std::string cost = kit::commas(static_cast<long long>(rule(Backend::instance().guild, "rename_gems")));
  _ask(screens::fill(Lang::t("Rename the guild to \"%s\" for %s diamonds?", "เปลี่ยนชื่อกิลด์เป็น \"%s\" ด้วยเพชร %s?"), name, cost), [this, name] {
    _act([name] { return Backend::instance().guild_rename(name); }, Lang::t("Guild renamed.", "เปลี่ยนชื่อกิลด์แล้ว"), "settings");
  });
}

}  // namespace torlune::screens::guild
