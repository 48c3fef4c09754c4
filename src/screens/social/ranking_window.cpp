/*
 * Builds a leaderboard window and fills it from the backend, drawing a trophy for the first three
 * ranks. _ready creates the fixed parts once and ends by starting _load, and _select stores
 * another board key and starts _load again. _load rebuilds the tabs and the list around one
 * awaited request, then hands the entries to a virtual list that calls _make_row for a row when it
 * needs one. A search runs beside this through _find and _find_task, uses the board selected at
 * that moment and writes only to _result. Both coroutines check after their wait that the window
 * is still in the tree before they touch its controls.
 */
#include "screens/social/ranking_window.hpp"

#include <climits>
#include <cstdio>
#include <memory>

#include "core/clock.hpp"
#include "core/text_util.hpp"
#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/fill_text.hpp"
#include "screens/kit/overlay_draw.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/panel_container.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"
#include "ui_kit/virtual_list.hpp"

namespace torlune::screens::social {

using backend::Backend;
using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

namespace {

// Border of a plain row; the player's own row and ranks 1 to 3 take gold instead.
constexpr Color BRONZE{0.45f, 0.3f, 0.16f, 1};

Color darker(Color c, float by) { return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a}; }
Color lighter(Color c, float by) { return {c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by, c.a}; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Trophy

Trophy::Trophy(int r) : Control("Trophy"), rank(r) {
  set_custom_minimum_size({52, 52});
  set_mouse_filter(ui::MouseFilter::Ignore);
  char path[64];
  // Only the picture is limited to 1 to 3; `rank` keeps the value passed in and is the number
  // drawn. Rank 7 would load the third picture and still show 7. The clamp also holds the path to
  // 31 bytes with its terminator, well inside the buffer.
  std::snprintf(path, sizeof path, ART, std::clamp(rank, 1, 3));
  // The texture cache keeps one picture per path, shared by every trophy of that rank.
  _art = render::TextureCache::shared().get(path);
}

// Every rank other than 1 and 2 gets the third colour, so no rank is without one.
Color Trophy::rank_color(int rank) {
  if (rank == 1) return {1.0f, 0.82f, 0.25f, 1};
  if (rank == 2) return {0.82f, 0.87f, 0.94f, 1};
  return {0.85f, 0.52f, 0.28f, 1};
}

void Trophy::_draw(render::Canvas& canvas) {
  // The trophy fills the largest centred square of the control, so a size that isn't square adds
  // empty space and doesn't distort it.
  const float side = std::min(size().x, size().y);
  const Vec2 origin = (size() - Vec2{side, side}) * 0.5f;
  const std::string number = std::to_string(rank);
  if (_art) {
    canvas.draw_texture_rect(_art, {origin, {side, side}});
    auto st = overlay::style(services::UIFonts::heading(), int(side * 0.44f), {0.25f, 0.14f, 0.05f, 1}, 5, {1, 1, 1, 0.55f});
    overlay::draw_line_text(canvas, number, st, origin + Vec2{side * 0.5f, side * 0.52f}, overlay::Align::Center);
    return;
  }
  // The cup is laid out on a 44 x 44 grid and `at` turns grid points into pixels. At a side of 52,
  // k is about 1.18.
  const float k = side / 44.0f;
  auto at = [&](float x, float y) { return origin + Vec2{x * k, y * k}; };
  const Color c = rank_color(rank), dark = darker(c, 0.45f), light = lighter(c, 0.45f);
  // Handles come first because the bowl has to cover their inner halves: the left one reaches x =
  // 13, while the bowl starts at about x = 10 there. The wide dark arc under the narrow coloured
  // one leaves a rim on both sides.
  for (const Vec2 centre : {Vec2{7, 14}, Vec2{37, 14}}) {
    canvas.draw_arc(at(centre.x, centre.y), 6 * k, 0, 6.2832f, 32, dark, 4.5f * k, true);
    canvas.draw_arc(at(centre.x, centre.y), 6 * k, 0, 6.2832f, 32, c, 2.2f * k, true);
  }
  auto rect = [&](float x, float y, float w, float h, Color col) { canvas.draw_rect({at(x, y), {w * k, h * k}}, col); };
  // Stem and foot are each a dark block with a smaller coloured one on top, which leaves the dark
  // edge as an outline. The bowl below does the same with two polygons.
  rect(19, 29, 6, 8, dark);
  rect(20, 29, 4, 8, c);
  rect(11, 37, 22, 5, dark);
  rect(12, 38, 20, 3, c);
  const Vec2 bowl[] = {at(9, 4), at(35, 4), at(33, 19), at(27, 29), at(17, 29), at(11, 19)};
  canvas.draw_colored_polygon(bowl, dark);
  const Vec2 inner[] = {at(11, 6), at(33, 6), at(31, 18.5f), at(26, 27), at(18, 27), at(13, 18.5f)};
  canvas.draw_colored_polygon(inner, c);
  const Vec2 gleam[] = {at(13, 8), at(15, 17), at(19, 24)};
  canvas.draw_polyline(gleam, light, 2 * k, true);
  auto st = overlay::style(services::UIFonts::heading(), std::max(6, int(18 * k)), darker(dark, 0.5f));
  overlay::draw_line_text(canvas, number, st, at(22, 20), overlay::Align::Center);
}

// ---------------------------------------------------------------------------------------------
// Texts

std::string RankingWindow::caption(const std::string& board) {
  // A key that isn't in BOARDS comes back unchanged, so the caller still has some text to show.
  for (const Board& b : BOARDS) {
    if (board == b.key) return Lang::t(b.en, b.th);
  }
  return board;
}

std::int64_t RankingWindow::refresh_minutes(std::int64_t updated, std::int64_t now) {
  // Refreshes fall on whole multiples of REFRESH_STEP, not a fixed time after `updated`. With
  // updated = 1250 and now = 1300, next is (2 + 1) * 600 = 1800, left is 500 and the result is 559
  // / 60 = 9 minutes. An `updated` of exactly 1200 also gives 1800.
  const std::int64_t next = (updated / REFRESH_STEP + 1) * REFRESH_STEP;
  const std::int64_t left = next - now;
  if (left <= 0) return 0;
  return (left + 59) / 60;
}

std::string RankingWindow::value_text(std::int64_t value) { return num(value < 0 ? -value : value); }

std::string RankingWindow::footer_text(const std::string& board, const json& answer, std::int64_t now) {
  std::string text;
  // An answer without a "me" object means the player has no place here, which leads to the other
  // first line. A missing "updated" counts as 0, so the minutes then come out as 0.
  const json me = answer.is_object() ? core::any(answer, "me") : json();
  if (me.is_object()) {
    text = screens::fill(Lang::t("Your rank: #%d   -   %s %s", "อันดับของคุณ: #%d   -   %s %s"), core::integer(me, "rank", 0),
                caption(board), value_text(core::integer(me, "value", 0)));
  } else {
    text = Lang::t("You are not on this board yet.", "คุณยังไม่อยู่ในกระดานนี้");
  }
  const std::int64_t updated = core::integer(answer, "updated", 0);
  text += screens::fill(Lang::t("\nUpdates every 10 minutes (next in ~%d min).", "\nอัปเดตทุก 10 นาที (ครั้งถัดไปในอีก ~%d นาที)"),
               refresh_minutes(updated, now));
  if (board == "power") text += Lang::t("  Power = main team.", "  พลัง = ทีมหลัก");
  return text;
}

// ---------------------------------------------------------------------------------------------
// The window

RankingWindow::RankingWindow() : SocialWindow("RankingWindow") {}

ui::Button* RankingWindow::tab_button(const std::string& board) const {
  // Relies on the "Tab_" + key names given in _load. Before _ready there is no tab row and the
  // result is null.
  return _tabs ? _tabs->find_child<ui::Button>("Tab_" + board, false) : nullptr;
}

void RankingWindow::_ready() {
  _open_frame(Lang::t("RANKING", "อันดับ"), 0.7f, {860, 620}, ORDER, false);
  auto* content = _dialog->content();
  _tabs = content->make_child<ui::HBoxContainer>("Tabs");
  _tabs->set_alignment(ui::BoxAlignment::Center);
  _tabs->set_separation(10);
  // Moves the tabs in front of whatever the frame has already put into the content; the parts made
  // after this are appended below in the order of creation.
  content->move_child(_tabs, 0);
  _close_room->set_visible(false);
  auto* search_row = content->make_child<ui::HBoxContainer>("SearchRow");
  search_row->set_separation(10);
  _search = text_field(search_row, "Search", Lang::t("Find a player by ID or exact name", "ค้นหาผู้เล่นด้วยไอดีหรือชื่อที่ตรงกัน"),
                       SEARCH_CHARS);
  _search->text_submitted.connect(this, [this](const std::string&) { _find(); });
  kit_button(search_row, Lang::t("Search", "ค้นหา"), "SearchButton", true)->pressed.connect(this, [this] { _find(); });
  _result = content->make_child<ui::VBoxContainer>("Result");
  _list = scroll_column(content, "ListScroll");
  _footer = text_line(content, "", "Footer", 15, UIKit::CREAM, true);
  _footer->set_horizontal_alignment(ui::HAlign::Center);
  _footer->set_custom_minimum_size({0, 44});
  // Started last because _load writes to the tabs, the list and the footer.
  engine::start(this, _load());
}

void RankingWindow::_select(const std::string& board) {
  // Must be set before the load starts, since _load reads it both to highlight a tab and to choose
  // the request.
  _board = board;
  engine::start(this, _load());
}

engine::Task RankingWindow::_load() {
  // Tabs are made anew on each load, as the highlight is passed in when a button is created.
  // Pointers from tab_button shouldn't be kept across a load.
  clear_children(_tabs);
  for (const Board& b : BOARDS) {
    auto* tab = kit_button(_tabs, Lang::t(b.en, b.th), std::string("Tab_") + b.key, _board == b.key, 17);
    const std::string key = b.key;
    tab->pressed.connect(this, [this, key] { _select(key); });
  }
  clear_children(_list);
  _footer->set_text("");
  auto& be = Backend::instance();
  if (!be.is_signed_in()) {
    text_line(_list, Lang::t("Sign in to see the ranking.", "เข้าสู่ระบบเพื่อดูอันดับ"), "SignIn", 17, GREY);
    co_return;
  }
  text_line(_list, Lang::t("Loading...", "กำลังโหลด..."), "Loading", 16, GREY);
  // Each request takes its own number. If another load starts during the wait, _serial moves on
  // and the older answer returns without clearing or filling the list.
  const int serial = ++_serial;
  // Copied before the wait so the request and the footer refer to the same board.
  const std::string board = _board;
  json answer = co_await be.fetch_ranking(board);
  if (serial != _serial || !is_inside_tree()) co_return;
  clear_children(_list);
  if (core::has(answer, "error")) {
    load_failed_line(_list);
    _footer->set_text("");
    co_return;
  }
  const json& top = core::array(answer, "top");
  // Stays 0 when the save holds no game id. The `own > 0` test below then keeps entries that also
  // lack an id from being marked as the player's.
  const std::int64_t own = core::integer(core::object(be.save(), "player"), "game_id", 0);
  if (!top.is_array() || top.empty()) {
    text_line(_list, Lang::t("Nobody is on this board yet.", "ยังไม่มีใครอยู่ในกระดานนี้"), "Empty", 16, GREY);
  } else {
    // One row per entry, built as it scrolls into view; the board's answer stays with its rows.
    auto entries = std::make_shared<const json>(std::move(answer["top"]));
    const int count = int(std::min<std::size_t>(entries->size(), INT_MAX));
    row_list(_list, "Rows", count, ROW_HEIGHT, [this, entries, own](int i) -> std::unique_ptr<ui::Control> {
      const json& entry = (*entries)[size_t(i)];
      return _make_row(entry, own > 0 && core::integer(entry, "game_id", 0) == own);
    });
  }
  // `answer` is still usable here although its "top" was moved out, because the footer reads only
  // "me" and "updated".
  _footer->set_text(footer_text(board, answer, core::unix_seconds()));
}

ui::Control* RankingWindow::_row(ui::Control* parent, const json& entry, bool own) {
  return parent->add_child(_make_row(entry, own));
}

std::unique_ptr<ui::Control> RankingWindow::_make_row(const json& entry, bool own) {
  const std::int64_t rank = core::integer(entry, "rank", 0);
  const bool top3 = rank >= 1 && rank <= 3;
  auto owned = std::make_unique<ui::PanelContainer>(own ? "OwnRow" : "Row");
  // `owned` holds the row until it is returned; `card` is just a handle for filling it.
  ui::PanelContainer* card = owned.get();
  auto box = ui::StyleBoxFlat::make(own ? Color{0.2f, 0.24f, 0.38f, 0.98f} : Color{0.09f, 0.12f, 0.22f, 0.92f});
  box->border_color = own || top3 ? UIKit::GOLD : BRONZE;
  box->set_border_width_all(2);
  box->set_corner_radius_all(10);
  box->set_content_margin_all(6);
  box->anti_aliased = true;
  card->add_theme_stylebox_override("panel", box);
  card->set_meta("gold_frame", own || top3);
  auto* line = card->make_child<ui::HBoxContainer>("Line");
  line->set_separation(12);
  auto* cell = line->make_child<ui::Control>("RankCell");
  // The cell has the same size for a trophy and for a number, which keeps portraits aligned from
  // row to row. A 52 wide trophy at x = 2 sits centred in 56.
  cell->set_custom_minimum_size({56, 52});
  if (top3) {
    auto* t = cell->make_child<Trophy>(int(rank));
    t->set_position({2, 0});
    t->set_size({52, 52});
  } else {
    auto* l = text_line(cell, screens::fill("#%d", rank), "Rank", 18, UIKit::CREAM);
    l->set_horizontal_alignment(ui::HAlign::Center);
    l->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  }
  portrait(line, avatar_of(entry), 46);
  auto* text = line->make_child<ui::VBoxContainer>("Text");
  // The text column takes the spare width and so pushes the value to the right end of the row.
  text->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  text->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  text_line(text, core::text(entry, "name", "?"), "Name", 17, LIGHT_GOLD)->set_clip_text(true);
  text_line(text, screens::fill(Lang::t("Lv.%d    ID %d", "Lv.%d    ID %d"), core::integer(entry, "level", 1), core::integer(entry, "game_id", 0)),
            "Second", 14, BLUE);
  auto* value = text_line(line, value_text(core::integer(entry, "value", 0)), "Value", 22, UIKit::GOLD);
  value->set_font(services::UIFonts::display());
  value->set_horizontal_alignment(ui::HAlign::Right);
  value->set_custom_minimum_size({140, 0});
  return owned;
}

void RankingWindow::_find() {
  // Clearing comes before the checks, so submitting an empty field removes the previous result.
  clear_children(_result);
  const std::string query = core::trim(_search->text());
  if (query.empty() || !Backend::instance().is_signed_in()) return;
  engine::start(this, _find_task(query));
}

// `query` is taken by value because the coroutine outlives the local string in _find.
engine::Task RankingWindow::_find_task(std::string query) {
  const json answer = co_await Backend::instance().ranking_find(_board, query);
  if (!is_inside_tree()) co_return;
  // Cleared again after the wait, otherwise two overlapping searches would put their results one
  // below the other.
  clear_children(_result);
  // "not found" must be tested before the general error branch, which would otherwise report it as
  // a failed load. An answer that isn't an object is treated as no player too.
  if (!answer.is_object() || core::text_is(answer, "error", "not found")) {
    text_line(_result, Lang::t("No player found.", "ไม่พบผู้เล่น"), "NotFound", 16, RED);
  } else if (answer.contains("error")) {
    // The search itself failed (no connection, a server error): not an answer about the player.
    load_failed_line(_result);
  } else if (core::any(answer, "rank").is_null()) {
    text_line(_result, screens::fill(Lang::t("%s is not on this board.", "%s ไม่อยู่ในกระดานนี้"), core::text(answer, "name", "?")),
              "NotRanked", 16, RED);
  } else {
    // Passing true gives the found player the highlighted row, whoever it is.
    _row(_result, answer, true);
  }
}

}  // namespace torlune::screens::social
