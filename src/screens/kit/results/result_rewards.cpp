/*
 * Turns a reward record into what the result window shows: picture tiles, an account line, a
 * joined line, or three shortcuts after a defeat. Plain functions in result_rewards read the
 * record and give paths, texts and gear pieces; the window's methods place them on _panel.
 * _build_rewards lays out the large view and _build_reward_strip a one-row view, both taking
 * unparented tiles from _reward_items. The shortcut buttons end in _open_shortcut, which resets
 * the battle's state before it changes the screen. The methods share the window's rewards record,
 * and the tiles are sized by _tile_side.
 */
#include "screens/kit/results/result_rewards.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "backend/line_text.hpp"
#include "core/json.hpp"
#include "core/text_util.hpp"
#include "data/asset_id.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "render/text/text_shaper.hpp"
#include "screens/kit/results/battle_result_window.hpp"
#include "screens/kit/results/result_art.hpp"
#include "screens/kit/item_icon.hpp"
#include "services/game_terms.hpp"
#include "services/lang.hpp"
#include "services/music_manager.hpp"
#include "services/ui_fonts.hpp"
#include "ui/panel.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box.hpp"
#include "render/texture_cache.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Vec2;
using services::Lang;

namespace result_rewards {

namespace {

using backend::line_text::fill;

std::string num(std::int64_t v) { return std::to_string(v); }

bool is_whole_list(const json& v) { return v.is_array(); }

}  // namespace

// Maps a tile key to its picture path. Two record keys differ from their material ids: "soul"
// shows the exp_potion art and "stone" the enchant_stone art. Keys not listed here, such as
// "torlite", are used as the material id unchanged, so a new material tile needs a line here if
// its id differs from its key.
std::string tile_picture(std::string_view key) {
  if (key == "gold") return "assets/items/materials/gold_2000.png";
  if (key == "rubies") return "lobby/icons/cur_ruby.png";
  if (key == "soul") return data::EquipmentDB::material_art("exp_potion");
  if (key == "stone") return data::EquipmentDB::material_art("enchant_stone");
  if (key == "hero_shard") return "assets/items/materials/hero_shard.png";
  return data::EquipmentDB::material_art(key);
}

// The amount is read from the record again under the tile's key, so the hover text shows the same
// number as the tile. A key without a branch gives an empty text, so a kind added to TILE_KINDS
// needs its own line here.
std::string tile_hover(std::string_view key, const json& rewards) {
  const std::string n = num(core::integer(rewards, key, 0));
  const auto named = [&n](std::string_view item) { return services::item_name(item) + "  +" + n; };
  if (key == "gold") return named("gold");
  // The values in the braces stand in the order of the placeholders, amount first and new stars
  // second, in both languages.
  if (key == "rubies")
    return fill(Lang::t("Rubies  +%d  (new stars %d)", "รูบี้  +%d  (ดาวใหม่ %d)"),
                {n, num(core::integer(rewards, "new_stars", 0))});
  if (key == "soul") return fill(Lang::t("EXP (Soul Power)  +%d", "EXP (พลังวิญญาณ)  +%d"), {n});
  if (key == "stone") return named("enchant_stone");
  if (key == "torlite") return named("torlite");
  if (key == "soul_fragment") return named("soul_fragment");
  if (key == "awaken_shard") return named("awaken_shard");
  if (key == "hero_shard")
    return fill(Lang::t("Hero Shard (%s)  +%d", "เศษฮีโร่ (%s)  +%d"),
                {id_in_words(core::text(rewards, "hero_shard_hero")), n});
  return {};
}

std::vector<std::string> line_parts(const json& rewards) {
  std::vector<std::string> parts;
  if (core::has(rewards, "exp"))
    parts.push_back(fill(Lang::t("Player EXP  +%d", "EXP ผู้เล่น  +%d"), {num(core::integer(rewards, "exp", 0))}));
  // The level-up gold and rubies are worked out from the level, not read from the record, so these
  // formulas must agree with what is really paid. Level 7 gives "+3500 gold"; level 20 gives
  // "+10000 gold  +1,000 rubies". A level-up without a level counts as level 1 and shows 500 gold.
  if (core::flag(rewards, "level_up", false)) {
    const std::int64_t level = core::has(rewards, "level") ? core::integer(rewards, "level", 1) : 1;
    parts.push_back(fill(Lang::t("Level up!  Lv.%d", "เลเวลอัป!  Lv.%d"), {num(level)}));
    std::string gold = fill(Lang::t("+%d gold", "+%d ทอง"), {num(level * 500)});
    if (level % 10 == 0) gold += Lang::t("  +1,000 rubies", "  +1,000 รูบี้");
    parts.push_back(std::move(gold));
  }
  return parts;
}

// The id is looked up in the roster for its display name; an id the roster doesn't know is shown
// as it stands, so the line still appears for a hero this build has no entry for.
std::string joined_text(const json& rewards) {
  if (!core::has(rewards, "hero") || rewards["hero"].is_null()) return {};
  const std::string id = core::to_text(rewards["hero"]);
  std::string name = id;
  for (const auto& entry : data::TeamRoster::HEROES) {
    if (entry.id == id) name = std::string(entry.name);
  }
  if (core::flag(rewards, "hero_copy", false)) return fill(Lang::t("Another copy of %s joined!", "%s อีกตัวเข้าร่วมทีม!"), {name});
  return fill(Lang::t("%s joined the team!", "%s เข้าร่วมทีมแล้ว!"), {name});
}

// Walks the id once, with `start` marking that the next character begins a word: "fire_mage"
// becomes "Fire Mage". Two underscores in a row give two spaces, and letters inside a word keep
// their case.
std::string id_in_words(std::string_view id) {
  std::string out;
  bool start = true;
  for (char ch : id) {
    if (ch == '_') {
      out += ' ';
      start = true;
      continue;
    }
    // The cast to unsigned char is required: toupper is undefined for negative values, which the
    // bytes of non-ASCII text can have where char is signed.
    out += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
    start = ch == ' ';
  }
  return out;
}

data::GearPiece gear_record(const json& drop) {
  data::GearPiece piece;
  piece.slot = core::text(drop, "slot");
  // The fallback is a temporary, and binding the conditional's result to a const reference keeps
  // it alive to the end of the function.
  const json& rarity = core::has(drop, "rarity") ? drop["rarity"] : json(nullptr);
  // An absent or null rarity becomes 1, and a number out of range is pulled to the nearer end, so
  // 0 gives 1 and 99 gives MAX_RARITY.
  piece.rarity = std::clamp(static_cast<int>(rarity.is_null() ? 1 : core::to_int(rarity, 1)), 1,
                            data::EquipmentDB::MAX_RARITY);
  const json& tier = core::has(drop, "tier") ? drop["tier"] : json(nullptr);
  // Tiers index TIER_NAMES directly and start at 1, so the highest one is the size less one: six
  // names give a top tier of 5.
  const int max_tier = static_cast<int>(data::EquipmentDB::TIER_NAMES.size()) - 1;
  piece.tier = std::clamp(static_cast<int>(tier.is_null() ? 1 : core::to_int(tier, 1)), 1, max_tier);
  piece.weapon_type = core::text(drop, "weapon_type");
  return piece;
}

// Keeps the order of the record. The object check comes first, so a null or list record returns an
// empty result before its "gear" is read.
std::vector<data::GearPiece> gear_list(const json& rewards) {
  std::vector<data::GearPiece> out;
  if (!rewards.is_object() || !is_whole_list(core::array(rewards, "gear"))) return out;
  for (const json& drop : core::array(rewards, "gear")) {
    if (drop.is_object()) out.push_back(gear_record(drop));
  }
  return out;
}

// "enchant" has no test of its own: a kind other than "level" or "upgrade" gets the Enchant
// caption, so a new shortcut must be added above the last return.
std::string shortcut_caption(std::string_view kind) {
  if (kind == "level") return Lang::t("Level up heroes", "อัปเลเวลฮีโร่");
  if (kind == "upgrade") return Lang::t("Upgrade gear", "ตีบวกอุปกรณ์");
  return Lang::t("Enchant", "เอนชานต์");
}

}  // namespace result_rewards

namespace {

using Window = BattleResultWindow;
namespace rr = result_rewards;

constexpr Color AMOUNT{1.0f, 0.95f, 0.7f};
constexpr Color EXP_TAG{0.75f, 0.9f, 1.0f};
constexpr Color LINE{0.7f, 0.9f, 1.0f};
constexpr Color JOINED{1.0f, 0.95f, 0.5f};
constexpr Color NOTE_ERROR{1.0f, 0.8f, 0.6f};
constexpr Color DEFEAT_HEAD{1.0f, 0.824f, 0.784f};
constexpr Color BOX_FILL{0.06f, 0.1f, 0.22f};
constexpr Color BOX_BORDER{0.55f, 0.6f, 0.78f};
constexpr Color PRESS_FILL{1.0f, 0.85f, 0.4f, 0.14f};
constexpr Color PRESS_BORDER{1.0f, 0.85f, 0.4f, 0.9f};
// A full row is seven ICON widths and six gaps of 12 px, 72 px in total. It fits the 620 px scroll
// area while ICON is at most 78, and horizontal scrolling is disabled there.
constexpr int GRID_COLUMNS = 7;
constexpr float GRID_GAP = 12;
constexpr float STRIP_X = 160;
constexpr float STRIP_GAP = 8;
// The width the strip's tiles may fill, from STRIP_X at 160 to 684.
constexpr float STRIP_ROW = 524;

// The text is clipped to its box, so a long amount can't run over the neighbouring tile.
ui::Label* tile_label(ui::Control* parent, const std::string& text, int size, Color color, Vec2 at, Vec2 box) {
  auto* label = Window::make_label(parent, text, size, color, at, box);
  label->set_horizontal_alignment(ui::HAlign::Center);
  label->set_vertical_alignment(ui::VAlign::Center);
  label->set_clip_text(true);
  return label;
}

// The plain box of the rubies tile and of the shortcut fallback, with its picture inset 14 px
// and raised 4 px.
void plain_box_picture(ui::Control* parent, float side, const std::string& path, std::string_view emblem) {
  // On a 72 px side the picture is 44 px, with 14 px to its left and right, 10 px above and 18 px
  // below. Both children go straight into `parent`, so the caller must already have given it the
  // same side.
  auto* plate = parent->make_child<ui::Panel>("Box");
  plate->set_mouse_filter(ui::MouseFilter::Ignore);
  plate->add_theme_stylebox_override("panel", result_art::box(BOX_FILL, 2, BOX_BORDER, 12));
  plate->set_size({side, side});
  auto* pic = parent->make_child<ResultPicture>(path, std::string(emblem), "Picture");
  pic->set_position({14, 10});
  pic->set_size({side - 28, side - 28});
}

bool has_error(const json& rewards) { return !core::text(rewards, "error").empty(); }
// True for a null record, another non-object or an object without keys. Both reward views then
// show the sign-in note instead of tiles.
bool record_empty(const json& rewards) { return !rewards.is_object() || rewards.empty(); }

std::string join(const std::vector<std::string>& parts, const std::string& sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
  return out;
}

// Builds a see-through button that lights up on hover and press. The caption is used as the
// tooltip only, as the visible text is a separate label. The button comes back without a parent or
// size; the caller adds it to a holder, sizes it to the whole entry and connects `pressed`.
std::unique_ptr<ui::Button> press_area(const std::string& caption, float radius) {
  auto b = std::make_unique<ui::Button>("", "PressArea");
  b->set_flat(true);
  b->set_focus_mode(ui::FocusMode::None);
  b->set_default_cursor_shape(ui::CursorShape::PointingHand);
  b->set_tooltip_text(caption);
  auto lit = result_art::box(PRESS_FILL, 2, PRESS_BORDER, radius);
  b->add_theme_stylebox_override("normal", std::make_shared<ui::StyleBoxEmpty>());
  b->add_theme_stylebox_override("focus", std::make_shared<ui::StyleBoxEmpty>());
  b->add_theme_stylebox_override("hover", lit);
  b->add_theme_stylebox_override("pressed", lit);
  return b;
}

}  // namespace

// Builds the tiles at full _tile_side, number keys first in TILE_KINDS order and then the gear in
// record order. The tiles have no parent or position yet; each caller lays them out and moves them
// into the tree. An empty list is a valid result.
std::vector<Window::RewardItem> Window::_reward_items() {
  std::vector<RewardItem> items;
  const float side = _tile_side;
  for (const auto& kind : rr::TILE_KINDS) {
    const std::int64_t amount = core::integer(rewards, kind.key, 0);
    // An absent amount reads as 0, so missing, zero and negative amounts give no tile.
    if (amount <= 0) continue;
    auto tile = std::make_unique<ui::Control>("Tile_" + std::string(kind.key));
    tile->set_size({side, side});
    tile->set_mouse_filter(ui::MouseFilter::Pass);
    const std::string path = rr::tile_picture(kind.key);
    if (kind.plain_box) {
      plain_box_picture(tile.get(), side, path, kind.emblem);
    } else {
      auto* pic = tile->make_child<ResultPicture>(path, std::string(kind.emblem), "Picture");
      if (!pic->texture()) {
        // The framed art brings its own frame; while it is missing, the tile gets the plain box.
        tile->free_child(pic);
        plain_box_picture(tile.get(), side, "", kind.emblem);
      } else {
        pic->set_size({side, side});
      }
    }
    if (kind.key == "hero_shard") {
      const std::string hero = core::text(rewards, "hero_shard_hero");
      // The id comes from the server and names a folder: only a plain name is looked up.
      if (!hero.empty() && data::is_safe_asset_id(hero)) {
        // Without a portrait the shard tile stays as it is, with its picture and amount but no
        // face.
        if (auto head = data::TeamRoster::portrait_shard(hero)) {
          auto* face = tile->make_child<ui::TextureRect>(head, "ShardHead");
          face->set_expand(true);
          face->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
          face->set_material(data::TeamRoster::shard_head_material());
          // The face follows the portrait's own filter: nearest keeps hard pixel edges, while
          // other portraits use mipmaps because they are drawn small.
          face->set_texture_filter(data::TeamRoster::portrait_filter(hero) == render::TextureFilter::Nearest
                                       ? render::ItemTextureFilter::Nearest
                                       : render::ItemTextureFilter::LinearMipmaps);
          face->set_mouse_filter(ui::MouseFilter::Ignore);
          // The margins are 0.19 left and right, 0.12 above and 0.26 below, which leaves the
          // bottom to the amount. On a 100 px tile the face covers 12 to 74 vertically and the
          // amount box starts at 76.
          face->set_position({0.19f * side, 0.12f * side});
          face->set_size({0.62f * side, 0.62f * side});
        }
      }
    }
    const std::string amount_text = "+" + std::to_string(amount);
    // The soul tile has its text at the top, the EXP tag above the amount; the other kinds have
    // the amount along the bottom edge.
    if (kind.key == "soul") {
      tile_label(tile.get(), "EXP", 12, EXP_TAG, {5, 4}, {side - 10, 16});
      tile_label(tile.get(), amount_text, 15, AMOUNT, {5, 17}, {side - 10, 20});
    } else {
      tile_label(tile.get(), amount_text, 15, AMOUNT, {5, side - 24}, {side - 10, 20});
    }
    items.push_back({std::move(tile), rr::tile_hover(kind.key, rewards)});
  }
  for (const data::GearPiece& piece : rr::gear_list(rewards)) {
    auto holder = std::make_unique<ui::Control>("Tile_gear");
    holder->set_size({side, side});
    holder->set_mouse_filter(ui::MouseFilter::Pass);
    // The icon is made larger than the tile so that its middle 87% covers it. For a side of 87 the
    // icon is 100 px and sits at -6.5, hanging 6.5 px over each edge, so the layout must go by the
    // holder's size and not the icon's.
    const float icon_side = side / 0.87f;
    auto icon = ItemIcon::make(piece, icon_side, false);
    icon->set_mouse_filter(ui::MouseFilter::Ignore);
    icon->set_position({(side - icon_side) / 2, (side - icon_side) / 2});
    holder->add_child(std::move(icon));
    items.push_back({std::move(holder), data::EquipmentDB::title(piece)});
  }
  for (auto& item : items) item.tile->set_tooltip_text(item.hover);
  return items;
}

std::vector<std::string> Window::_reward_line_parts() const { return rr::line_parts(rewards); }

std::string Window::_joined_text() const { return rr::joined_text(rewards); }

// Fills the large view by one of three paths: a defeat shows the headline and shortcuts without
// looking at the record, an empty or failed record shows a note, and anything else gets the
// scrolling grid with the account and joined lines beneath.
void Window::_build_rewards() {
  if (!won) {
    auto* head = _label(Lang::t("Your squad has fallen.", "ทีมของคุณพ่ายแพ้แล้ว"), 32, DEFEAT_HEAD, {60, 158}, {640, 44}, 6);
    head->set_name("DefeatHeadline");
    head->set_horizontal_alignment(ui::HAlign::Center);
    auto* hint = _label(Lang::t("Try another team, level your heroes up or upgrade your gear.",
                                "ลองจัดทีมใหม่ อัปเลเวลฮีโร่ หรือตีบวกอุปกรณ์"),
                        20, CREAM, {50, 208}, {660, 28}, 5);
    hint->set_name("DefeatHint");
    hint->set_font_role("heading_soft");
    hint->set_horizontal_alignment(ui::HAlign::Center);
    ui_kit::UIKit::fit_label(hint, 640, 1, 14);
    _build_shortcuts();
    return;
  }
  _label(Lang::t("Rewards", "รางวัล"), 20, GOLD, {82, 156}, {300, 28}, 5)->set_name("RewardsHeading");
  if (record_empty(rewards) || has_error(rewards)) {
    // The record's own error text takes precedence; the sign-in note covers the record that is
    // simply empty.
    const bool error = has_error(rewards);
    auto* note = _label(error ? core::text(rewards, "error")
                              : Lang::t("Rewards are paid when you are signed in.", "จะได้รับรางวัลเมื่อเข้าสู่ระบบแล้ว"),
                        17, error ? NOTE_ERROR : CREAM, {60, 190}, {640, 160});
    note->set_name("RewardsNote");
    note->set_horizontal_alignment(ui::HAlign::Center);
    note->set_vertical_alignment(ui::VAlign::Center);
    note->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    return;
  }
  auto* scroll = _panel->make_child<ui::ScrollContainer>("RewardScroll");
  scroll->set_position({70, 194});
  scroll->set_size({620, 160});
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  ui_kit::UIKit::style_scrollbar(scroll, "navy");
  auto* grid = scroll->make_child<ui::Control>("RewardGrid");
  grid->set_mouse_filter(ui::MouseFilter::Pass);
  std::vector<RewardItem> items = _reward_items();
  const int n = static_cast<int>(items.size());
  // Fewer than seven tiles are centred as one short row: three tiles at an ICON of 70 take 234 px
  // and start at 193. With more, the last row starts at the same left edge as the full ones. The
  // max() calls keep the gap total from turning negative when there are no tiles.
  const int cols = std::min(n, GRID_COLUMNS);
  // Rounds up: 7 tiles take one row, 8 take two and 0 take none.
  const int rows = (n + GRID_COLUMNS - 1) / GRID_COLUMNS;
  const float row_w = cols * ICON + std::max(0, cols - 1) * GRID_GAP;
  const float x0 = (620 - row_w) / 2;
  grid->set_custom_minimum_size({620, rows * ICON + std::max(0, rows - 1) * GRID_GAP});
  for (int i = 0; i < n; ++i) {
    // The pitch comes from ICON while the tiles were sized from _tile_side, so the two must agree
    // in this view or the gaps change and tiles may overlap.
    items[i].tile->set_position({x0 + (i % GRID_COLUMNS) * (ICON + GRID_GAP), (i / GRID_COLUMNS) * (ICON + GRID_GAP)});
    grid->add_child(std::move(items[i].tile));
  }
  const std::string joined = _joined_text();
  // The line moves up 10 px to make room when a joined line follows: it then ends at 424 and the
  // joined line starts at 432.
  auto* line = _label(join(_reward_line_parts(), "      "), 17, LINE, {60, joined.empty() ? 412.0f : 402.0f}, {640, 22});
  line->set_name("AccountLine");
  line->set_horizontal_alignment(ui::HAlign::Center);
  if (!joined.empty()) {
    auto* j = _label(joined, 19, JOINED, {60, 432}, {640, 24}, 5);
    j->set_name("JoinedLine");
    j->set_horizontal_alignment(ui::HAlign::Center);
  }
}

// Fills the one-row view, with `y` as its top edge. There is no scrolling here, so the tiles
// shrink until they fit the row.
void Window::_build_reward_strip(float y) {
  _label(Lang::t("Rewards", "รางวัล"), 17, GOLD, {78, y + 12}, {80, 24})->set_name("RewardsHeading");
  if (record_empty(rewards) || has_error(rewards)) {
    const bool error = has_error(rewards);
    auto* note = _label(error ? core::text(rewards, "error")
                              : Lang::t("Rewards are paid when you are signed in.", "จะได้รับรางวัลเมื่อเข้าสู่ระบบแล้ว"),
                        15, error ? NOTE_ERROR : CREAM, {160, y}, {520, 50});
    note->set_name("RewardsNote");
    note->set_vertical_alignment(ui::VAlign::Center);
    note->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    ui_kit::UIKit::fit_label(note, 520, 2, 11);
    return;
  }
  const float s = _tile_side;
  std::vector<RewardItem> items = _reward_items();
  // Counting at least one tile avoids a division by zero when the record holds nothing to show.
  const int n = std::max<int>(1, static_cast<int>(items.size()));
  // The largest whole-pixel side that fits, never above full size. Eight tiles leave 524 - 56 =
  // 468 px, so 58 px each, and the row takes 520.
  const float shown = std::min(s, std::floor((STRIP_ROW - STRIP_GAP * (n - 1)) / n));
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto& tile = items[i].tile;
    tile->set_pivot_offset({0, 0});
    // Tiles are scaled, not resized, because their labels and pictures were placed for the full
    // side. The pivot at the top left keeps the scaled tile's corner on the position set below.
    tile->set_scale({shown / s, shown / s});
    // Half the lost height is added on top, so shrunken tiles stay centred on the strip: from 74
    // down to 58 they move down 8 px.
    tile->set_position({STRIP_X + static_cast<float>(i) * (shown + STRIP_GAP), y + (s - shown) / 2});
    _panel->add_child(std::move(tile));
  }
  std::vector<std::string> parts = _reward_line_parts();
  // The joined text shares the account line here, so that line can get long and is fitted to its
  // width below. Its height of 433 is fixed in the panel and doesn't follow `y`.
  if (const std::string joined = _joined_text(); !joined.empty()) parts.push_back(joined);
  if (parts.empty()) return;
  auto* line = _label(join(parts, "\t  "), 15, LINE, {60, 433}, {640, 20});
  line->set_name("AccountLine");
  line->set_horizontal_alignment(ui::HAlign::Center);
  ui_kit::UIKit::fit_label(line, 640, 1, 11);
}

void Window::_build_shortcuts() {
  constexpr float TOP = 242;
  // One centre for each entry of SHORTCUTS, read by the same index; a fourth shortcut needs a
  // fourth centre. At 200 px apart, the 176 px holders leave 24 px between them.
  constexpr float CENTRES[3] = {180, 380, 580};
  for (std::size_t i = 0; i < rr::SHORTCUTS.size(); ++i) {
    const auto& sc = rr::SHORTCUTS[i];
    const float cx = CENTRES[i];
    const std::string kind(sc.kind);
    const std::string caption = rr::shortcut_caption(sc.kind);
    auto* holder = _panel->make_child<ui::Control>("Shortcut_" + kind);
    holder->set_mouse_filter(ui::MouseFilter::Ignore);
    holder->set_position({cx - 88, TOP});
    holder->set_size({176, 134});
    auto* own = holder->make_child<ResultPicture>(std::string(sc.own_art), kind, "Medallion");
    if (own->texture()) {
      own->set_position({88 - 49, 4});
      own->set_size({98, 98});
    } else {
      // The medallion without a texture is removed before the fallback box is built, so the two
      // are never in the holder together.
      holder->free_child(own);
      auto* tile = holder->make_child<ui::Control>("Fallback");
      tile->set_mouse_filter(ui::MouseFilter::Ignore);
      tile->set_position({88 - 36, 20});
      tile->set_size({72, 72});
      plain_box_picture(tile, 72, std::string(sc.fallback_art), sc.kind);
    }
    // The caption is 190 px wide and so reaches 7 px past the holder on both sides; neighbouring
    // captions still keep 10 px apart.
    auto* cap = tile_label(holder, caption, 18, GOLD, {88 - 95, 106}, {190, 26});
    cap->set_font_role("heading_soft");
    cap->set_outline(5, INK);
    auto* press = holder->add_child(press_area(caption, 14));
    press->set_size({176, 134});
    // `kind` is captured by value because the loop's string is gone by the time the button is
    // pressed.
    press->pressed.connect(this, [this, kind] { _open_shortcut(kind); });
  }
}

// Places the shortcuts side by side in one row, picture left and caption right, with the pair
// centred in its 200 px entry. XS is read by the index of SHORTCUTS and needs as many values.
void Window::_build_shortcut_strip(float y) {
  constexpr float ENTRY_W = 200;
  constexpr float XS[3] = {72, 280, 488};
  const auto font = services::UIFonts::heading_soft();
  for (std::size_t i = 0; i < rr::SHORTCUTS.size(); ++i) {
    const auto& sc = rr::SHORTCUTS[i];
    const std::string kind(sc.kind);
    const std::string caption = rr::shortcut_caption(sc.kind);
    const float text_w = font ? render::TextShaper::measure(caption, *font, 16) : 120.0f;
    // The cap keeps picture, gap and caption within 194 of the 200 px. A 90 px text gives a 94 px
    // box and a total of 150, so the pair starts 25 px into the entry. Without a font the text
    // counts as 120 px wide.
    const float box_w = std::min(text_w + 4, 138.0f);
    const float total = 48 + 8 + box_w;
    // This x is in panel coordinates; the children below take XS[i] off again because they are
    // placed inside the holder.
    const float x = XS[i] + (ENTRY_W - total) / 2;
    auto* holder = _panel->make_child<ui::Control>("ShortcutStrip_" + kind);
    holder->set_mouse_filter(ui::MouseFilter::Ignore);
    holder->set_position({XS[i], y - 2});
    holder->set_size({ENTRY_W, 54});
    const bool own = render::TextureCache::shared().get(std::string(sc.own_art)) != nullptr;
    auto* pic = holder->make_child<ResultPicture>(std::string(own ? sc.own_art : sc.fallback_art), kind, "Picture");
    pic->set_position({x - XS[i], 3});
    pic->set_size({48, 48});
    auto* cap = holder->make_child<ui::Label>(caption, "Caption");
    cap->set_font_role("heading_soft");
    cap->set_font_size(16);
    cap->set_font_color(GOLD);
    cap->set_outline(4, INK);
    cap->set_mouse_filter(ui::MouseFilter::Ignore);
    cap->set_vertical_alignment(ui::VAlign::Center);
    cap->set_clip_text(true);
    cap->set_position({x - XS[i] + 56, 2});
    cap->set_size({box_w, 50});
    ui_kit::UIKit::fit_label(cap, box_w, 1, 11);
    auto* press = holder->add_child(press_area(caption, 12));
    press->set_size({ENTRY_W, 54});
    press->pressed.connect(this, [this, kind] { _open_shortcut(kind); });
  }
}

// Leaves the battle for the hero page or the forge. The order matters: before_shortcut runs first,
// while the window and its tree are still in place, and the screen change comes last, once speed,
// music and the forge tab are set.
void Window::_open_shortcut(const std::string& kind) {
  // The shortcut leaves the battle: the fight's hand-over state is reset as leaving does, so the
  // page it opens never sees a stale stage, mode record or repeat run.
  if (before_shortcut) before_shortcut();
  engine::SceneTree& t = tree();
  t.set_time_scale(1.0);
  if (auto* music = services::MusicManager::instance()) music->play_lobby();
  if (kind == "level") {
    t.change_screen(rr::HERO_PAGE);
  } else {
    // The kind itself, "upgrade" or "enchant", is stored as the forge tab, and it must be set
    // before the screen changes so the page can find it when it opens.
    t.set_global("forge_tab", kind);
    t.change_screen(rr::FORGE_PAGE);
  }
}

}  // namespace torlune::screens
