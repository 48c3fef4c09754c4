// The lobby's top bar: the profile card (face, name, level, account EXP), the back medallion and
// the fold-out currency panel with its plus buttons into the item mall.
#include <algorithm>
#include <cmath>

#include "backend/backend.hpp"
#include "core/json.hpp"
#include "data/level_caps.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/kit/lobby_top_bar.hpp"
#include "screens/kit/tutorial_screen.hpp"
#include "screens/lobby/lobby_widgets.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/kit/visuals/stand_in_art.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/game_settings.hpp"
#include "services/lang.hpp"
#include "services/player_profile.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/margin_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/back_medallion.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;
namespace tb = lobby_top_bar;

namespace {

constexpr Color TEXT_LIGHT{0.95f, 0.96f, 1.0f, 1};
constexpr Color LEVEL_GOLD{1.0f, 0.84f, 0.4f, 1};
constexpr Color AMOUNT_WHITE = Color::hex(0xFFF6D8);
constexpr Color OUTLINE_DARK{0.04f, 0.03f, 0.08f, 1};

// Slots of the card, in frame-art pixels.
constexpr Rect2 FACE_SLOT{38, 35, 550, 556};
// Like the slots around it, measured on the full-size frame picture; scaled() turns it into card
// pixels.
constexpr Rect2 NAME_SLOT{679, 146, 1413, 189};
constexpr Rect2 LEVEL_SLOT{698, 387, 137, 137};
constexpr Rect2 EXP_SLOT{844, 419.5f, 1246 - 7.8f, 62.5f};

// One factor, shown width over art width, serves both axes, so the slots keep their shape. If the
// card were shown at a fifth of the art, the name slot of 1413 x 189 would become 282.6 x 37.8.
Rect2 scaled(Rect2 slot) {
  const float k = MainLobby::PROFILE_SIZE.x / MainLobby::PROFILE_SOURCE_WIDTH;
  return {slot.position * k, slot.size * k};
}

// Read-only look at the save's player record; nullptr when the save is not an object or holds no
// such object, and callers then keep the values they have.
const json* player_map() {
  const json& save = Backend::instance().save();
  if (!save.is_object()) return nullptr;
  auto it = save.find("player");
  return it != save.end() && it->is_object() ? &*it : nullptr;
}

// A whole number from the save (numbers and numeric texts), else `def`.
std::int64_t whole(const json& m, const char* key, std::int64_t def) {
  auto it = m.find(key);
  if (it == m.end()) return def;
  // Floats are rounded to the nearest whole number: 99.6 gives 100, where a plain cast would give
  // 99. Integers are taken directly, so large amounts do not pass through a double.
  if (it->is_number()) return it->is_number_float() ? std::int64_t(std::llround(it->get<double>())) : it->get<std::int64_t>();
  return def;
}

// Sets the look of one button state, named as the theme knows it. The content margin is 0 so that
// the box adds nothing to the small button's minimum size.
void flat_state(ui::Button* b, const char* state, Color fill, Color border) {
  auto box = ui::StyleBoxFlat::make(fill);
  box->border_color = border;
  box->set_border_width_all(1);
  box->set_corner_radius_all(12);
  box->set_content_margin_all(0);
  b->add_theme_stylebox_override(state, box);
}

}  // namespace

std::string MainLobby::_format_number(std::int64_t value) { return tb::format_number(value); }

// Gives nullptr for a kind without a row. _refresh_currencies relies on this, since it already
// runs while the rows are still being built.
ui::Label* MainLobby::amount_label(const std::string& kind) const {
  auto it = _amount_labels.find(kind);
  return it == _amount_labels.end() ? nullptr : it->second;
}

// Fills the lobby's fields from the save or the backend client and touches no widget; the callers
// write the labels. Values missing from a signed-in player's record mostly keep what the lobby had
// before.
void MainLobby::_apply_server_save() {
  auto* profile = services::PlayerProfile::instance();
  // A starting value: a signed-in player's record may replace it below, while offline it stands.
  _display_name = profile ? profile->player_name() : services::PlayerProfile::DEFAULT_NAME;
  auto& be = Backend::instance();
  if (!be.is_signed_in()) {
    // Offline the backend client holds the one local amount of each currency (the gold that the
    // forge and the hero page spend, the diamonds and rubies the mall and the market read): the
    // panel shows those amounts, not figures of its own.
    _gold = be.gold();
    _gems = be.gems();
    _rubies = core::integer(core::object(be.save(), "player"), "rubies", 0);
    // Offline, the level, EXP, stamina and picture are left as they are.
    return;
  }
  const json* p = player_map();
  // Signed in but without a player record: apart from the name set above, the former figures stay.
  if (!p) return;
  _display_name = core::text(*p, "name", _display_name);
  _player_level = int(whole(*p, "level", _player_level));
  // Unlike its neighbours this falls back to 0 and not to the former value.
  _player_exp = whole(*p, "exp", 0);
  _gold = whole(*p, "gold", _gold);
  _gems = whole(*p, "gems", _gems);
  _rubies = whole(*p, "rubies", _rubies);
  _stamina = whole(*p, "stamina", _stamina);
  // The upper limit comes from the backend client, not from the player record as the current
  // stamina does.
  _stamina_max = be.stamina_max();
  if (auto it = p->find("avatar"); it != p->end() && it->is_string()) {
    // The id goes through the hero table and the row's own id is kept, so what is stored here is
    // the id of the row that profile_info picked, not the raw text of the save.
    _avatar_id = std::string(tb::profile_info(it->get<std::string>()).id);
  }
}

// Builds the bar from left to right and ends with the currency panel. The face, name and level are
// taken from the fields as they stand, so the save has to be applied before this for them to be
// current; the currency refresh at the end updates fields and amounts, not these widgets.
void MainLobby::_build_top_bar() {
  auto* strip = make_child<ui::MarginContainer>("TopBar");
  // The layout nodes ignore the mouse so that the empty parts of the bar do not swallow clicks
  // meant for what lies under it.
  strip->set_mouse_filter(ui::MouseFilter::Ignore);
  lobby_draw::apply_rect(strip, 0, 0, 1, 0.13f);
  strip->add_theme_constant_override("margin_left", 14);
  strip->add_theme_constant_override("margin_right", 14);
  strip->add_theme_constant_override("margin_top", 6);
  strip->add_theme_constant_override("margin_bottom", 6);
  auto* row = strip->make_child<ui::HBoxContainer>("Row");
  row->set_separation(6);
  row->set_mouse_filter(ui::MouseFilter::Ignore);
  // The row lays out this holder, not the card. Inside a plain control the card keeps its own
  // position and size, which a container would overwrite.
  auto* holder = row->make_child<ui::Control>("CardHolder");
  holder->set_custom_minimum_size({360, 84});
  holder->set_mouse_filter(ui::MouseFilter::Ignore);
  // Takes up the spare width and so pushes the back medallion to the right end.
  auto* gap = row->make_child<ui::Control>("Gap");
  gap->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  gap->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* back = row->make_child<ui_kit::BackMedallion>();
  back->set_custom_minimum_size({ui_kit::Medallion::SIZE, ui_kit::Medallion::SIZE});
  back->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  back->set_tooltip_text(Lang::t("Back", "กลับ"));
  back->pressed.connect(this, [this] { _go(START_SCENE); });

  // The card: the frame picture (or its drawn stand-in) with the slots laid over it.
  auto* card = holder->make_child<ui::Control>("ProfileCard");
  card->set_mouse_filter(ui::MouseFilter::Ignore);
  card->set_rect({{2, 10}, PROFILE_SIZE});
  if (auto frame = render::TextureCache::shared().get(PROFILE_FRAME)) {
    auto* art = card->make_child<ui::TextureRect>(frame, "Frame");
    art->set_mouse_filter(ui::MouseFilter::Ignore);
    art->set_texture_filter(render::ItemTextureFilter::Linear);
    lobby_draw::apply_rect(art, 0, 0, 1, 1);
  } else {
    lobby_draw::apply_rect(card->make_child<ProfileCardPlate>(), 0, 0, 1, 1);
  }
  // Shared by the picture and by the button over it, so the two cover the same area.
  const Rect2 face_slot = scaled(FACE_SLOT);
  _avatar_face = card->add_child(_make_face(_avatar_id, 0.5f));
  _avatar_face->set_rect(face_slot);
  _name = _slot_label(card, _display_name, scaled(NAME_SLOT), 21, TEXT_LIGHT);
  _name->set_name("Name");
  _level = _slot_label(card, std::to_string(_player_level), scaled(LEVEL_SLOT), 14, LEVEL_GOLD);
  _level->set_name("Level");
  _exp = card->make_child<ExpFill>();
  _exp->set_rect(scaled(EXP_SLOT));
  // The bar's fill and tooltip are worked out together from level, EXP and the account cap. The
  // unlock hint is passed on unless the EXP is negative.
  const tb::ExpBar bar = tb::exp_bar(_player_level, _player_exp, data::LevelCaps::account_cap(),
                                     _player_exp >= 0 ? data::LevelCaps::unlock_hint() : std::string());
  _exp->set_value(bar.fill);
  _exp->set_tooltip_text(bar.tooltip);
  // Without a tooltip there is nothing to hover for, so the bar lets the mouse through.
  _exp->set_mouse_filter(bar.tooltip.empty() ? ui::MouseFilter::Ignore : ui::MouseFilter::Pass);

  // The two buttons come after the picture and the labels so that they lie on top and receive the
  // clicks.
  auto* name_press = card->make_child<ui::Button>("", "NamePress");
  make_drawn_button(name_press);
  name_press->set_rect(scaled(NAME_SLOT));
  name_press->set_tooltip_text(Lang::t("My profile", "โปรไฟล์ของฉัน"));
  name_press->pressed.connect(this, [this] { _open_my_profile(); });
  auto* face_press = card->make_child<ui::Button>("", "FacePress");
  make_drawn_button(face_press);
  face_press->set_rect(face_slot);
  face_press->set_tooltip_text(Lang::t("Change profile picture", "เปลี่ยนรูปโปรไฟล์"));
  // The hover is shown on the picture under the button, since the button itself carries neither
  // text nor image.
  face_press->mouse_entered.connect(this, [this] { _avatar_face->set_modulate({1.2f, 1.2f, 1.25f, 1}); });
  face_press->mouse_exited.connect(this, [this] { _avatar_face->set_modulate({1, 1, 1, 1}); });
  face_press->pressed.connect(this, [this] { _open_profile_dialog(); });

  _build_currency_panel();
}

// Lays a centred, outlined label over a slot of the card. The text gets the slot's width less 8
// pixels and the largest size that fits between `size` and 9; what is still too long ends in an
// ellipsis.
ui::Label* MainLobby::_slot_label(ui::Control* card, const std::string& text, Rect2 slot, int size, Color color) {
  auto* label = card->make_child<ui::Label>(text);
  label->set_font_role("button");
  label->set_font_color(color);
  label->set_outline(3, OUTLINE_DARK);
  label->set_horizontal_alignment(ui::HAlign::Center);
  label->set_vertical_alignment(ui::VAlign::Center);
  label->set_clip_text(true);
  label->set_ellipsis(true);
  label->set_mouse_filter(ui::MouseFilter::Ignore);
  label->set_rect(slot);
  // Fitted once, here: a name written later keeps this size and relies on the ellipsis.
  label->set_font_size(UIKit::fit_size(label->font(), text, slot.size.x - 8, 1, size, 9));
  return label;
}

// The panel is a strip fixed to the right screen edge, holding the plate with the rows and the tab
// that folds it. The rows go in first, because the height of plate and panel is taken from them.
void MainLobby::_build_currency_panel() {
  _currency_panel = make_child<ui::Control>("CurrencyPanel");
  _currency_panel->set_mouse_filter(ui::MouseFilter::Ignore);
  // Left and right both hang on the right screen edge, so the two offsets alone decide where the
  // panel stands. _apply_currency_panel slides it by changing just those.
  for (ui::Side side : {ui::SIDE_LEFT, ui::SIDE_RIGHT}) _currency_panel->set_anchor(side, 1, false);
  _currency_panel->set_anchor(ui::SIDE_TOP, 0, false);
  _currency_panel->set_anchor(ui::SIDE_BOTTOM, 0, false);
  _currency_panel->set_offset(ui::SIDE_TOP, CURRENCY_PANEL_TOP);
  auto* plate = _currency_panel->make_child<CurrencyPlate>();
  plate->add_to_group(tutorial::TUT_KEEP_CLEAR);  // Orlu's invitation below it stays off its rows
  auto* frame = plate->make_child<ui::MarginContainer>("Frame");
  frame->set_mouse_filter(ui::MouseFilter::Ignore);
  for (const char* m : {"margin_left", "margin_right", "margin_top", "margin_bottom"}) frame->add_theme_constant_override(m, 4);
  frame->set_custom_minimum_size({CURRENCY_PANEL_WIDTH, 0});
  auto* column = frame->make_child<ui::VBoxContainer>("Rows");
  column->set_separation(2);
  column->set_mouse_filter(ui::MouseFilter::Ignore);
  for (std::size_t i = 0; i < tb::CURRENCY_ROWS.size(); ++i) {
    // A thin line goes before each row except the first, so the lines stand between rows and not
    // at the ends.
    if (i) {
      auto* line = column->make_child<ui::ColorRect>(Color{0.82f, 0.68f, 0.36f, 0.22f}, "Line");
      line->set_custom_minimum_size({0, 1});
      line->set_mouse_filter(ui::MouseFilter::Ignore);
    }
    _currency_pill(column, i);
  }
  // The plate always takes the frame's size: 190 wide, as tall as the rows.
  const Vec2 need = frame->get_combined_minimum_size();
  frame->set_rect({{0, 0}, {CURRENCY_PANEL_WIDTH, need.y}});
  plate->set_rect({{0, 0}, {CURRENCY_PANEL_WIDTH, need.y}});
  // Gives the panel the height of its plate: from CURRENCY_PANEL_TOP down by the height the rows
  // need.
  _currency_panel->set_offset(ui::SIDE_BOTTOM, CURRENCY_PANEL_TOP + need.y);
  _currency_tab = _currency_panel->make_child<CurrencyTab>();
  // The negative x puts the tab outside the panel's left edge. When the panel is folded away past
  // the screen edge, the tab is the part that still reaches into view and can open it again.
  _currency_tab->set_rect({{-CurrencyPlate::TAB_WIDTH, CurrencyPlate::TAB_TOP}, {CurrencyPlate::TAB_WIDTH, CurrencyPlate::TAB_HEIGHT}});
  _currency_tab->set_tooltip_text(Lang::t("Hide / show", "ซ่อน / แสดง"));
  _currency_tab->pressed.connect(this, [this] { _toggle_currency_panel(); });
  _currency_open = LobbyHudFile::is_open("currency");
  // Placed without a slide, so the lobby opens with the panel already in the state that was stored
  // last.
  _apply_currency_panel(false);
}

// Builds one row: icon, amount and either a plus button or a gap of the same size. The row's
// `kind` ties it together: it picks the icon file (gold gives cur_gold.png) and is the key of the
// amount label.
void MainLobby::_currency_pill(ui::Container* column, std::size_t index) {
  const tb::CurrencyRow& row = tb::CURRENCY_ROWS[index];
  const std::string kind = row.kind;
  auto* pill = column->make_child<ui::MarginContainer>("Row_" + kind);
  pill->add_theme_constant_override("margin_left", 6);
  // The same right margin on every row, so that with the gap in place of the plus button every
  // amount ends on one line.
  pill->add_theme_constant_override("margin_right", 6);
  pill->add_theme_constant_override("margin_top", 2);
  pill->add_theme_constant_override("margin_bottom", 2);
  pill->set_tooltip_text(Lang::t(row.tooltip_en, row.tooltip_th));
  // Pass lets the row show its tooltip while its children ignore the mouse.
  pill->set_mouse_filter(ui::MouseFilter::Pass);
  auto* line = pill->make_child<ui::HBoxContainer>("Line");
  line->set_separation(8);
  line->set_mouse_filter(ui::MouseFilter::Ignore);
  if (auto art = render::TextureCache::shared().get("lobby/icons/cur_" + kind + ".png")) {
    auto* box = line->make_child<ui::Control>("IconBox");
    box->set_custom_minimum_size({37, 34});
    box->set_mouse_filter(ui::MouseFilter::Ignore);
    auto* icon = box->make_child<ui::TextureRect>(art, "Icon");
    icon->set_expand(true);
    icon->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
    icon->set_mouse_filter(ui::MouseFilter::Ignore);
    lobby_draw::apply_rect(icon, 0, 0, 1, 1);
    auto* settings = services::GameSettings::instance();
    // The shine needs the settings service and a light_fx above 0; without either the icon is
    // drawn plainly.
    if (settings && settings->get_int("light_fx") > 0) icon->set_material(IconFx::shine_material(kind));
    auto* fx = box->make_child<IconFx>();
    fx->kind = kind;
    lobby_draw::apply_rect(fx, 0, 0, 1, 1);
  } else {
    // Without the icon picture the row falls back to a drawn icon, so it is not left blank.
    auto* icon = line->make_child<CurrencyIcon>();
    icon->kind = kind;
    icon->set_custom_minimum_size({30, 30});
    icon->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
    icon->set_mouse_filter(ui::MouseFilter::Ignore);
  }
  auto* amount = line->make_child<ui::Label>("", "Amount");
  amount->set_font_role("button");
  amount->set_font_color(AMOUNT_WHITE);
  amount->set_outline(6, OUTLINE_DARK);
  amount->set_horizontal_alignment(ui::HAlign::Right);
  amount->set_vertical_alignment(ui::VAlign::Center);
  // The same 100 pixels that _refresh_currencies takes as the least room when it fits the text.
  amount->set_custom_minimum_size({100, 0});
  amount->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  amount->set_clip_text(true);
  amount->set_mouse_filter(ui::MouseFilter::Ignore);
  // Must be registered before the refresh at the end of this method, which finds the label by its
  // kind.
  _amount_labels[kind] = amount;
  // A row without a mall tab has nothing to open, so it gets an empty 20 x 20 gap instead of the
  // button.
  if (row.mall_tab) {
    auto* plus = line->make_child<ui::Button>("", "Plus");
    plus->set_custom_minimum_size({20, 20});
    plus->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
    plus->set_focus_mode(ui::FocusMode::None);
    plus->set_default_cursor_shape(ui::CursorShape::PointingHand);
    flat_state(plus, "normal", row.plus, Color{1, 1, 1, 0.55f});
    flat_state(plus, "hover", lobby_draw::shade(row.plus, 0.3f), Color{1, 1, 1, 1});
    flat_state(plus, "pressed", lobby_draw::shade(row.plus, -0.2f), Color{1, 1, 1, 1});
    flat_state(plus, "hover_pressed", lobby_draw::shade(row.plus, -0.2f), Color{1, 1, 1, 1});
    plus->add_theme_stylebox_override("focus", ui::StyleBoxEmpty::make());
    lobby_draw::apply_rect(plus->make_child<PlusMark>(), 0, 0, 1, 1);
    // Copied into a string that the handler below then owns.
    const std::string tab = row.mall_tab;
    plus->pressed.connect(this, [this, tab] { _on_plus_pressed(tab); });
  } else {
    auto* gap = line->make_child<ui::Control>("PlusGap");
    gap->set_custom_minimum_size({20, 20});
    gap->set_mouse_filter(ui::MouseFilter::Ignore);
  }
  // Runs after each row. Kinds whose rows do not exist yet are skipped, and the last call finds
  // them all.
  _refresh_currencies();
}

// Both values are put into the tree's globals before the scene changes, because the lobby has no
// other hold on the mall: the tab to open and the screen to come back to.
void MainLobby::_on_plus_pressed(const std::string& mall_tab) {
  tree().set_global("mall_tab", mall_tab);
  tree().set_global("mall_back", SCREEN);
  _go(ITEM_MALL);
}

void MainLobby::_toggle_currency_panel() {
  _currency_open = !_currency_open;
  // The new state is stored straight away, before the slide, so it is kept even if the lobby is
  // left halfway through.
  LobbyHudFile::set_open("currency", _currency_open);
  _apply_currency_panel(true);
}

// Brings the panel to the place that _currency_open asks for, sliding or at once. With a width of
// 190 and a margin of 10, open would mean offsets -200 to -10 and folded 0 to 190, just past the
// screen edge.
void MainLobby::_apply_currency_panel(bool animate) {
  _currency_tab->open = _currency_open;
  _currency_tab->queue_redraw();
  const float left = _currency_open ? -(CURRENCY_PANEL_WIDTH + CURRENCY_PANEL_MARGIN) : 0.0f;
  // A slide still running would go on writing the offsets and fight the new target, so it is
  // stopped first.
  _currency_tween.kill();
  // Moves both edges together, so the width stays the same all through the slide.
  auto place = [this](float x) {
    _currency_panel->set_offset(ui::SIDE_LEFT, x);
    _currency_panel->set_offset(ui::SIDE_RIGHT, x + CURRENCY_PANEL_WIDTH);
  };
  // Outside the tree there is nothing to run a tween on, so the panel is placed directly.
  if (!animate || !is_inside_tree()) {
    place(left);
    return;
  }
  auto& tw = tree().create_tween(this);
  // Starts from the present offset, not from the far end, so a press during a slide turns the
  // panel round without a jump.
  tw.tween_method<float>(place, _currency_panel->offset(ui::SIDE_LEFT), left, CURRENCY_SECONDS)
      .trans(engine::Trans::Cubic)
      .ease(engine::Ease::Out);
  _currency_tween = tw;
}

// Updates the diamonds alone, straight from the save, for callers such as _send_rename that have
// just changed them there. Without a player record the former amount is shown again.
void MainLobby::_refresh_gems_label() {
  if (const json* p = player_map()) _gems = whole(*p, "gems", _gems);
  if (ui::Label* l = amount_label("diamond")) l->set_text(_format_number(_gems));
}

// Rereads the save and then rewrites the amounts. As the save is applied first, a change made only
// in the lobby's fields and not in the save is lost here for a signed-in player.
void MainLobby::_refresh_currencies() {
  // A window may have spent or earned: the save's player record first.
  _apply_server_save();
  // Used for the soul power, which is asked from the client directly; the other amounts come from
  // the fields just filled.
  auto& be = Backend::instance();
  auto set = [this](const char* kind, const std::string& text) {
    ui::Label* l = amount_label(kind);
    if (!l) return;
    l->set_text(text);
    // Fitted from 21 down to 11; what still does not fit is clipped.
    const float room = std::max(100.0f, l->size().x);
    // The room is at least 100 because a label that has not been laid out yet can still report a
    // width of 0, which would push the text down to the smallest size.
    l->set_font_size(UIKit::fit_size(l->font(), text, room, 1, 21, 11));
  };
  set("diamond", _format_number(_gems));
  set("ruby", _format_number(_rubies));
  set("gold", _format_number(_gold));
  set("stamina", std::to_string(_stamina) + "/" + std::to_string(_stamina_max));
  set("soul", _format_number(be.soul_power()));
}

// Finds a hero's face in three steps: the painted portrait, else the head cut from the first idle
// frame, else a drawn face. The result is cached by hero id, so the crop or drawing is made once
// per hero.
render::TexturePtr MainLobby::_face_texture(const std::string& hero_id) {
  if (auto it = _face_cache.find(hero_id); it != _face_cache.end()) return it->second;
  render::TexturePtr picture = data::TeamRoster::portrait_profile(hero_id);
  if (!picture) {
    const tb::ProfileHero& row = tb::profile_info(hero_id);
    const std::string path = "characters/" + std::string(row.id) + "/anim/idle/f0.png";
    auto frame = render::TextureCache::shared().get(path);
    // A frame without pixels cannot be cropped; `picture` stays empty and the drawn face takes
    // over. The same happens when the region turns out empty.
    if (frame && !frame->image().empty()) {
      const render::Image& image = frame->image();
      render::PixelRect region = row.region;
      // The table's crops fit the heroes' own frames; a stand-in figure stands its own way, so
      // its head is found in the frame.
      if (visuals::StandInPack::drew(path, image)) region = tb::head_box(image);
      if (!region.empty()) picture = render::Texture::from_image(image.cropped(region), path + "#head");
    }
  }
  // Neither a portrait nor an idle frame: the drawn face of the hero.
  if (!picture) picture = render::Texture::from_image(tb::drawn_face(tb::profile_info(hero_id).id), "lobby/face/" + hero_id);
  // Stored under the id that was asked for, not the table row's id, because _make_face looks it up
  // by that same id.
  _face_cache[hero_id] = picture;
  return picture;
}

// Makes a new picture node around the shared texture and hands it to the caller, who adds it to
// the tree. `radius` goes to the rounding material: the card passes 0.5, the dialog's tiles 0.17.
std::unique_ptr<ui::TextureRect> MainLobby::_make_face(const std::string& hero_id, float radius) {
  // This call also fills _face_cache for the hero, which the filter choice below reads.
  auto face = std::make_unique<ui::TextureRect>(_face_texture(hero_id), "Face");
  face->set_expand(true);
  face->set_stretch_mode(ui::StretchMode::Scale);
  face->set_mouse_filter(ui::MouseFilter::Ignore);
  // A 2D portrait or a small bust picture on hand marks the face as painted, not as a crop from
  // the pixel figure.
  const bool smooth = data::TeamRoster::portrait_2d(hero_id) != nullptr ||
                      render::TextureCache::shared().get("characters/" + hero_id + "/profile_bust_small.png") != nullptr;
  // The pixel crop stays sharp; painted portraits (and the drawn face) are filtered smoothly.
  const bool drawn = _face_cache[hero_id] && _face_cache[hero_id]->name().rfind("lobby/face/", 0) == 0;
  // Drawn faces are recognised by their texture name starting with "lobby/face/", the prefix
  // _face_texture gives them. Changing it there without changing it here would turn their filter
  // to Nearest.
  face->set_texture_filter(smooth || drawn ? render::ItemTextureFilter::LinearMipmaps : render::ItemTextureFilter::Nearest);
  face->set_material(tb::rounded_material(radius));
  return face;
}

}  // namespace torlune::screens
