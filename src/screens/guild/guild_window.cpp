/*
 * Runs the guild window's frame (tab row, page switching, changing calls, confirmation dialog),
 * draws the guild badge and holds static helpers that turn state into text. `_rebuild` is where
 * state becomes controls: it replaces the body's column, corrects `_mode` against guild membership
 * and hands the column to one page builder. Tab clicks arrive through `_go`, changes through
 * `_act` and timed updates through `_refresh`, and each of these can end in `_rebuild`. The window
 * may leave the tree while a call is under way, so the tasks test `is_inside_tree` after waiting
 * and before they touch controls.
 */
#include "screens/guild/guild_window.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cctype>
#include <map>

#include "core/text_util.hpp"
#include "render/image.hpp"
#include "render/texture.hpp"
#include "screens/kit/fill_text.hpp"
#include "screens/kit/mode_window_parts.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/hi_res_box.hpp"
#include "ui_kit/ui_kit.hpp"
#include "screens/kit/tab_plates.hpp"

namespace torlune::screens::guild {

using backend::Backend;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;
namespace mp = modes::mode_parts;

namespace {

constexpr Vec2 PANEL_SIZE{940, 610};
constexpr Color SHIELD_GOLD{0.95f, 0.78f, 0.35f, 1};
constexpr Color SHIELD_LINE{0.25f, 0.16f, 0.05f, 1};
constexpr Color LETTER_OUTLINE{0.05f, 0.06f, 0.12f, 1};

// Emblem numbers start at 1, so emblem 1 is entry 0 and emblem 12 is entry 11. The length comes
// from EMBLEM_COUNT, so another emblem needs both a larger count and a colour here.
constexpr std::array<Color, GuildWindow::EMBLEM_COUNT> EMBLEM_COLORS = {{
    {0.85f, 0.3f, 0.28f, 1}, {0.9f, 0.55f, 0.2f, 1},  {0.92f, 0.78f, 0.25f, 1}, {0.45f, 0.78f, 0.35f, 1},
    {0.25f, 0.7f, 0.6f, 1},  {0.3f, 0.6f, 0.9f, 1},   {0.4f, 0.42f, 0.9f, 1},   {0.65f, 0.4f, 0.88f, 1},
    {0.88f, 0.42f, 0.7f, 1}, {0.6f, 0.62f, 0.68f, 1}, {0.25f, 0.3f, 0.45f, 1},  {0.95f, 0.95f, 0.9f, 1},
}};

struct RuleDefault {
  std::string_view key;
  double value;
};
// `rule` reads this table when the state gives no usable number. A key that is not listed falls
// back to 0, so a new rule needs an entry here unless 0 suits it. The written length has to grow
// with the list.
constexpr std::array<RuleDefault, 13> RULE_DEFAULTS = {{{"create_gold", 100000},
                                                        {"create_level", 10},
                                                        {"max_level", 20},
                                                        {"gold_cost", 10000},
                                                        {"gold_exp", 30},
                                                        {"gem_cost", 200},
                                                        {"gem_exp", 100},
                                                        {"checkin_exp", 20},
                                                        {"donate_daily", 3},
                                                        {"stamina_per_level", 5},
                                                        {"power_per_level", 0.0025},
                                                        {"rename_gems", 2000},
                                                        {"rejoin_hours", 24}}};

}  // namespace

// ==== emblem ====================================================================================

Emblem::Emblem(int index, const std::string& guild_name, float side) : Control("Emblem") {
  // Clamped first so that the picture's file name and the drawn colour use the same valid number:
  // 0 becomes 1 and 40 becomes 12.
  _index = GuildWindow::clamp_emblem(index);
  _picture = GuildWindow::art("emblem_" + std::to_string(_index) + ".png");
  set_custom_minimum_size({side, side});
  set_mouse_filter(ui::MouseFilter::Ignore);
  _letter = make_child<ui::Label>("", "Initial");
  _letter->set_font(services::UIFonts::heading());
  _letter->set_horizontal_alignment(ui::HAlign::Center);
  _letter->set_vertical_alignment(ui::VAlign::Center);
  _letter->set_outline(6, LETTER_OUTLINE);
  _letter->set_font_color(Color::white());
  _letter->set_mouse_filter(ui::MouseFilter::Ignore);
  // Comes last because it writes to `_letter` and looks at `_picture` to decide whether the letter
  // shows.
  set_guild_name(guild_name);
}

Color Emblem::color() const { return GuildWindow::emblem_color(_index); }

// Only a first character of one byte is upper-cased, so "wolves" gives "W", while a Thai letter,
// several bytes long in UTF-8, is kept as it is. The cast to unsigned char matters because
// `toupper` is undefined for negative char values.
void Emblem::set_guild_name(const std::string& guild_name) {
  std::string first = mp::first_char(guild_name);
  if (first.size() == 1) first[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
  _initial = first;
  _letter->set_text(_initial);
  // With a picture the letter is hidden, yet `_initial` is still stored, so `initial()` answers
  // the same either way.
  _letter->set_visible(!_initial.empty() && !_picture);
  _place_letter();
}

void Emblem::_on_resized() { _place_letter(); }

void Emblem::_place_letter() {
  // The constructor sets a minimum size before it makes the label, so a resize at that moment
  // would find no letter.
  if (!_letter) return;
  const Vec2 sz = size();
  // Before layout the size may still be zero; the custom minimum width then stands in, so a side
  // of 64 gets a font of 64 * 0.44, cut to 28. A later resize places the letter again.
  const float s = std::min(sz.x, sz.y) > 0 ? std::min(sz.x, sz.y) : custom_minimum_size().x;
  const Vec2 o{(sz.x - s) * 0.5f, (sz.y - s) * 0.5f};
  _letter->set_font_size(std::max(1, static_cast<int>(s * 0.44f)));
  // The letter's middle sits a little above the shield's middle, on the wide part.
  _letter->set_position({o.x, o.y});
  // Centred in a box of 0.86 of the side, the letter has its middle at 0.43 of the side instead of
  // 0.5.
  _letter->set_size({s, s * 0.86f});
}

// Corners run top left, top right, right shoulder, tip, left shoulder, and `_draw` picks them by
// index, so the order must hold. `toward_centre` scales about (0.5, 0.45): with side 100 and 0.84,
// the top left corner moves from (12, 8) to about (18.1, 13.9).
std::vector<Vec2> Emblem::shield(Vec2 origin, float s, float toward_centre) {
  static constexpr std::array<Vec2, 5> POINTS = {{{0.12f, 0.08f}, {0.88f, 0.08f}, {0.88f, 0.55f}, {0.5f, 0.96f}, {0.12f, 0.55f}}};
  const Vec2 c{0.5f, 0.45f};
  std::vector<Vec2> out;
  for (const Vec2& p : POINTS) {
    const Vec2 q{c.x + (p.x - c.x) * toward_centre, c.y + (p.y - c.y) * toward_centre};
    out.push_back(origin + Vec2{q.x * s, q.y * s});
  }
  return out;
}

void Emblem::_draw(render::Canvas& canvas) {
  const Vec2 sz = size();
  const float s = std::min(sz.x, sz.y);
  if (s <= 0) return;
  const Vec2 o{(sz.x - s) * 0.5f, (sz.y - s) * 0.5f};
  if (_picture) {
    canvas.draw_texture_rect(_picture, {o, {s, s}});
    return;
  }
  const auto outer = shield(o, s, 1.0f);
  const auto inner = shield(o, s, 0.84f);
  // Painting order makes the rim: the gold shield goes down at full size and the smaller coloured
  // one covers all but its edge.
  canvas.draw_colored_polygon(outer, SHIELD_GOLD);
  canvas.draw_colored_polygon(inner, color());
  // A soft light over the upper half of the field.
  const std::array<Vec2, 4> sheen = {inner[0], inner[1], inner[1] + Vec2{0, (inner[2].y - inner[1].y) * 0.45f},
                                     inner[0] + Vec2{0, (inner[4].y - inner[0].y) * 0.45f}};
  // The light ends 45% of the way from the top corners to the shoulders. For side 100 the inner
  // sides run from about 13.9 to 53.4, so it stops near 31.7.
  canvas.draw_colored_polygon(sheen, Color{1, 1, 1, 0.14f});
  // A polyline does not close itself, so the first corner is added again at the end.
  std::vector<Vec2> ring = outer;
  ring.push_back(outer.front());
  canvas.draw_polyline(ring, SHIELD_LINE, 2.0f, true);
}

// ==== shared pieces =============================================================================

Color GuildWindow::emblem_color(int index) { return EMBLEM_COLORS[static_cast<std::size_t>(clamp_emblem(index) - 1)]; }

// Keeps the `index - 1` lookup in `emblem_color` inside the table for any int.
int GuildWindow::clamp_emblem(int index) { return std::clamp(index, 1, EMBLEM_COUNT); }

std::unique_ptr<Emblem> GuildWindow::_emblem(int index, const std::string& guild_name, float side) {
  return std::make_unique<Emblem>(index, guild_name, side);
}

// The lookup asks whether the name is present, not whether its texture is non-null, which is how a
// failed load is kept as well. Entries are never dropped, so a file added while the program runs
// is not seen if its name was already asked for.
render::TexturePtr GuildWindow::art(const std::string& file) {
  static std::map<std::string, render::TexturePtr> cache;
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  render::TexturePtr tex = mp::picture("assets/ui/guild/" + file);
  cache[file] = tex;
  return tex;
}

// ==== text forms ================================================================================

long long GuildWindow::whole(const json& record, std::string_view key, long long fallback) {
  // The fallback covers only a record that is no object or lacks the key. A key that is present
  // with null, text or another non-number gives 0, whatever the fallback.
  if (!record.is_object()) return fallback;
  auto it = record.find(key);
  if (it == record.end()) return fallback;
  if (it->is_number_integer()) return it->get<long long>();
  if (it->is_number_float()) {
    const double d = it->get<double>();
    // Casting a double beyond the range of long long is undefined, hence the clamp just inside it.
    // The cast cuts toward zero, so 2.9 becomes 2 and -2.9 becomes -2.
    return std::isfinite(d) ? static_cast<long long>(std::clamp(d, -9.0e18, 9.0e18)) : 0;
  }
  return 0;
}

// Gives the number without a percent sign, rounded to two decimals with closing zeros dropped.
// 0.0025 is 25 hundredths and gives "0.25"; 0.125 gives "12.5"; 0.0105 is 105 hundredths and gives
// "1.05", the tens digit being written even when it is 0.
std::string GuildWindow::percent(double fraction) {
  if (!std::isfinite(fraction)) return "0";
  const long long hundredths = std::llround(fraction * 10000.0);
  const long long mag = std::llabs(hundredths);
  std::string out = std::to_string(mag / 100);
  const long long cents = mag % 100;
  if (cents != 0) {
    out += '.';
    out += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) out += static_cast<char>('0' + cents % 10);
  }
  // The sign is added last because the whole part of a small negative is 0 and would lose it:
  // -0.0025 gives "-0.25". It follows the rounded value, so a tiny negative prints "0", not "-0".
  return hundredths < 0 ? "-" + out : out;
}

// Units round down: 119 minutes is 1 h and 2879 minutes is 1 day. Zero and negative minutes read
// as 1.
std::string GuildWindow::_ago(long long minutes) {
  if (minutes < 60) return screens::fill(Lang::t("%d min ago", "%d นาทีที่แล้ว"), std::max(1LL, minutes));
  if (minutes < 1440) return screens::fill(Lang::t("%d h ago", "%d ชม. ที่แล้ว"), minutes / 60);
  return screens::fill(Lang::t("%d days ago", "%d วันที่แล้ว"), minutes / 1440);
}

std::string GuildWindow::role_name(long long role) {
  if (role == 2) return Lang::t("Leader", "หัวหน้า");
  if (role == 1) return Lang::t("Deputy", "รองหัวหน้า");
  return Lang::t("Member", "สมาชิก");
}

// A finite number in the state wins even when it is 0 or negative; text, null and non-finite
// values leave the default in place.
double GuildWindow::rule(const json& state, std::string_view key) {
  double fallback = 0;
  for (const RuleDefault& r : RULE_DEFAULTS)
    if (r.key == key) fallback = r.value;
  if (!state.is_object()) return fallback;
  auto rules = state.find("rules");
  if (rules == state.end() || !rules->is_object()) return fallback;
  auto it = rules->find(key);
  if (it == rules->end() || !it->is_number()) return fallback;
  const double v = it->get<double>();
  return std::isfinite(v) ? v : fallback;
}

std::string GuildWindow::trimmed(const std::string& text) {
  // A fixed ASCII list does not depend on the locale and cannot match a byte of a multi-byte UTF-8
  // character, so Thai text is never cut. Text of blanks alone ends with both indexes equal and
  // gives an empty string.
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  std::size_t a = 0, b = text.size();
  while (a < b && blank(static_cast<unsigned char>(text[a]))) ++a;
  while (b > a && blank(static_cast<unsigned char>(text[b - 1]))) --b;
  return text.substr(a, b - a);
}

// The fields change meaning with `kind`: `amount` is the new role for "role", the EXP gained for
// "donate" and the level reached for "level", while `target` is the currency for "donate" and the
// new name for "rename".
std::string GuildWindow::log_sentence(const json& entry) {
  const std::string kind = core::text(entry, "kind");
  const std::string actor = core::text(entry, "actor");
  const std::string target = core::text(entry, "target");
  const long long amount = whole(entry, "amount");
  if (kind == "create") return screens::fill(Lang::t("%s founded the guild.", "%s ก่อตั้งกิลด์"), actor);
  if (kind == "join") return screens::fill(Lang::t("%s joined.", "%s เข้าร่วมกิลด์"), actor);
  if (kind == "leave") return screens::fill(Lang::t("%s left.", "%s ออกจากกิลด์"), actor);
  if (kind == "kick") return screens::fill(Lang::t("%s removed %s.", "%s นำ %s ออกจากกิลด์"), actor, target);
  if (kind == "role")
    return amount == 1 ? screens::fill(Lang::t("%s became a deputy.", "%s ได้เป็นรองหัวหน้า"), actor)
                       : screens::fill(Lang::t("%s is a member again.", "%s กลับเป็นสมาชิก"), actor);
  if (kind == "transfer") return screens::fill(Lang::t("%s handed the guild to %s.", "%s มอบกิลด์ให้ %s"), actor, target);
  if (kind == "donate")
    return target == "gold" ? screens::fill(Lang::t("%s donated gold: EXP +%d", "%s บริจาคทอง: EXP +%d"), actor, amount)
                            : screens::fill(Lang::t("%s donated diamonds: EXP +%d", "%s บริจาคเพชร: EXP +%d"), actor, amount);
  if (kind == "level") return screens::fill(Lang::t("The guild reached level %d!", "กิลด์ขึ้นถึงเลเวล %d!"), amount);
  if (kind == "rename") return screens::fill(Lang::t("%s renamed the guild to %s.", "%s เปลี่ยนชื่อกิลด์เป็น %s"), actor, target);
  // An unknown kind is shown as its raw word, so such an entry still has something to display.
  return kind;
}

// Each key serves as the tab's node name after "Tab_" and as the `_mode` that `_go` sets. A new
// key therefore needs a branch in `_rebuild`, or its tab shows the overview.
std::vector<std::pair<std::string, std::string>> GuildWindow::tabs_for(const json& state) {
  if (!core::flag(state, "in_guild", false))
    return {{"find", Lang::t("Find a guild", "ค้นหากิลด์")}, {"create", Lang::t("Create a guild", "สร้างกิลด์")}};
  std::vector<std::pair<std::string, std::string>> out = {{"main", Lang::t("Overview", "ภาพรวม")},
                                                          {"members", Lang::t("Members", "สมาชิก")}};
  if (whole(state, "my_role") >= 1) {
    std::string label = Lang::t("Joins", "คำขอเข้า");
    if (const long long n = whole(state, "applications"); n > 0) label += screens::fill(" (%d)", n);
    out.emplace_back("requests", label);
  }
  out.emplace_back("shop", Lang::t("Shop", "ร้านค้า"));
  out.emplace_back("boss", Lang::t("Boss", "บอส"));
  out.emplace_back("log", Lang::t("Log", "บันทึก"));
  out.emplace_back("settings", Lang::t("Settings", "ตั้งค่า"));
  return out;
}

// A rebuild replaces the whole column, along with any text field in it and what was being typed.
// The four modes named here are left alone when the timer's answer arrives and show the newer
// state at their next rebuild.
bool GuildWindow::refresh_redraws(const std::string& mode) {
  return mode != "create" && mode != "settings" && mode != "find" && mode != "shop";
}

// ==== frame =====================================================================================

GuildWindow::GuildWindow() : Control("GuildWindow") {}

void GuildWindow::_ready() {
  // The pointers taken from this window must be stored before `_rebuild`, which fills `_body`. The
  // page is drawn at once from the state the backend already holds, and the fetch follows.
  const mp::ScrollWindow w = mp::open_scroll_window(this, Lang::t("GUILD", "กิลด์"), "GuildDialog", PANEL_SIZE, ORDER);
  _dialog = w.dialog;
  _scroll = w.scroll;
  _body = w.body;
  _message = w.message;
  _rebuild();
  engine::start(this, _refresh_task());
  engine::start(this, _timer());
}

void GuildWindow::_unhandled_input(engine::InputEvent& event) {
  // The early return keeps one Escape press from closing both the question and the window behind
  // it.
  if (_confirm && mp::hide_on_escape(event, _confirm)) return;
  mp::hide_on_escape(event, _dialog);
}

engine::Task GuildWindow::_timer() {
  for (;;) {
    // Waits before its first refresh because `_ready` starts one itself.
    co_await engine::wait(this, REFRESH_SECONDS);
    _refresh();
  }
}

// Starts the fetch without waiting for it, so a slow answer does not stretch the timer's interval.
// A tick that falls in a busy moment is dropped, not made up later.
void GuildWindow::_refresh() {
  if (_busy || !is_inside_tree()) return;
  engine::start(this, _refresh_task());
}

engine::Task GuildWindow::_refresh_task() {
  // Tested here as well because `_ready` starts this task without passing through `_refresh`.
  if (_busy) co_return;
  co_await Backend::instance().fetch_guild();
  if (!is_inside_tree()) co_return;
  if (refresh_redraws(_mode)) _rebuild();
}

void GuildWindow::_say(const std::string& text, Color color) {
  _message->set_text(text);
  _message->set_font_color(color);
}

void GuildWindow::_rebuild() {
  ++_builds;
  // Both pointers lead into the column that is about to be replaced and would dangle if they were
  // kept.
  _preview = nullptr;
  _preview_name = nullptr;
  auto* col = mp::fresh_column(_body, 8);
  Backend& be = Backend::instance();
  if (!be.is_signed_in()) {
    mp::wrapped(col, Lang::t("Sign in to use guilds.", "เข้าสู่ระบบเพื่อใช้งานกิลด์"), "SignIn", 18, UIKit::CREAM, ui::HAlign::Center);
    return;
  }
  // A copy, so the tab row and the page are built from one and the same state.
  const json state = be.guild;
  if (!be.in_guild()) {
    // Reached with a mode that belongs inside a guild, for example after leaving one. The list
    // load starts only on this switch, so later rebuilds of the find page do not ask again.
    if (_mode != "find" && _mode != "create") {
      _mode = "find";
      engine::start(this, _load_list());
    }
    _tab_row(col, state);
    if (_mode == "create") _build_create(col, state);
    else _build_find(col, state);
    return;
  }
  if (_mode == "find" || _mode == "create") _mode = "main";
  _tab_row(col, state);
  if (_mode == "members") _build_members(col, state);
  else if (_mode == "requests") _build_requests(col);
  else if (_mode == "log") _build_log(col);
  else if (_mode == "settings") _build_settings(col, state);
  else if (_mode == "boss") _build_boss(col);
  else if (_mode == "shop") _build_shop(col);
  else _build_main(col, state);
}

void GuildWindow::_tab_row(ui::Control* parent, const json& state) {
  auto* row = parent->make_child<ui::HBoxContainer>("Tabs");
  row->set_separation(6);
  for (const auto& [key, label] : tabs_for(state)) {
    auto* b = row->make_child<ui::Button>(label, "Tab_" + key);
    b->set_custom_minimum_size({0, 40});
    kit::style_tab(b, _mode == key);
    // The key is copied into the handler because the pairs live in a temporary vector that is gone
    // once the loop ends.
    b->pressed.connect(this, [this, mode = key] { _go(mode); });
  }
  // Room for the dialog's close button at the row's right end.
  row->make_child<ui::Control>("CloseRoom")->set_custom_minimum_size({38, 0});
}

void GuildWindow::_go(const std::string& mode) {
  _mode = mode;
  _say("", mp::ERROR_RED);
  // Draws the page before its load starts, so the click shows at once with the data already in
  // hand.
  _rebuild();
  if (mode == "requests") engine::start(this, _load_requests());
  else if (mode == "log") engine::start(this, _load_log());
  else if (mode == "find") engine::start(this, _load_list());
  else if (mode == "shop") engine::start(this, _load_shop());
}

// A second call during a running one is dropped, not queued. `call` is a function so that the
// request is made inside the task, once the flag is up.
void GuildWindow::_act(Call call, std::string ok_message, std::string next_mode) {
  if (_busy) return;
  engine::start(this, _act_task(std::move(call), std::move(ok_message), std::move(next_mode)));
}

// The parameters are taken by value because the coroutine goes on after its caller has returned;
// references to the caller's strings would dangle by then.
engine::Task GuildWindow::_act_task(Call call, std::string ok_message, std::string next_mode) {
  _busy = true;
  _say("", mp::ERROR_RED);
  const json answer = co_await call();
  // Lowered before the checks below, so the failed, successful and closed-window paths all leave
  // the window free for the next call.
  _busy = false;
  if (!is_inside_tree()) co_return;
  // Success needs an object whose `ok` is true; an answer of another shape gets the general
  // message.
  if (!answer.is_object() || core::any(answer, "ok") != true) {
    std::string error = answer.is_object() ? core::text(answer, "error") : std::string();
    _say(error.empty() ? Lang::t("That did not work.", "ทำไม่สำเร็จ") : error, mp::ERROR_RED);
    // A failure does not rebuild the page, so typed text stays. The join requests are fetched
    // again, since the ones on screen may no longer match the server.
    if (_mode == "requests") engine::start(this, _load_requests());
    co_return;
  }
  _say(ok_message, mp::OK_GREEN);
  // An empty `next_mode` keeps the current page. `_rebuild` may still override either one, as when
  // the change ended the membership.
  if (!next_mode.empty()) _mode = next_mode;
  _rebuild();
  if (_mode == "requests") engine::start(this, _load_requests());
}

void GuildWindow::_ask(const std::string& question, std::function<void()> yes) {
  if (ui_kit::DialogLayer* old = _confirm) {
    // Cleared before hiding, because `hide` can fire the visibility handler connected below, which
    // frees the dialog if `_confirm` still points to it. This order leaves the freeing to one
    // place.
    _confirm = nullptr;
    old->hide();
    old->queue_free();
  }
  ui_kit::DialogLayer* d = UIKit::make_dialog(this, Lang::t("CONFIRM", "ยืนยัน"), 0.55f, false);
  d->set_name("GuildConfirm");
  _confirm = d;
  auto* content = d->content();
  content->set_separation(14);
  auto* q = mp::wrapped(content, question, "Question", 18, UIKit::CREAM, ui::HAlign::Center);
  q->set_custom_minimum_size({420, 0});
  auto* row = content->make_child<ui::HBoxContainer>("Buttons");
  row->set_alignment(ui::BoxAlignment::Center);
  row->set_separation(16);
  // Captures its own dialog and compares it with `_confirm`, so closing this one cannot clear the
  // pointer to a newer one.
  auto close = [this, d] {
    if (_confirm == d) _confirm = nullptr;
    d->hide();
    d->queue_free();
  };
  // The dialog closes before `yes` runs, so `yes` may call `_ask` again without meeting this
  // question. An empty `yes` just closes it.
  mp::button(row, Lang::t("Yes", "ใช่"), "Yes", {140, 46}, true)->pressed.connect(this, [close, yes = std::move(yes)] {
    close();
    if (yes) yes();
  });
  mp::button(row, Lang::t("Cancel", "ยกเลิก"), "Cancel", {140, 46}, false)->pressed.connect(this, close);
  // Handles hiding that did not come from the buttons, such as Escape. `queue_free` puts the
  // deletion off, as the dialog is still sending this signal. Showing the dialog also fires it,
  // but the visibility test then does nothing.
  d->visibility_changed.connect(this, [this, d] {
    if (!d->is_visible() && _confirm == d) {
      _confirm = nullptr;
      d->queue_free();
    }
  });
  d->show();
}

// ==== reading back ==============================================================================

ui_kit::DialogLayer* GuildWindow::confirmation() const { return _confirm; }

// Gives null when the state offers no such tab, for instance "requests" to a plain member.
ui::Button* GuildWindow::tab(const std::string& mode) const {
  for (engine::Node* n : _body->find_children("Tab_" + mode))
    if (mp::live(n, _body)) return dynamic_cast<ui::Button*>(n);
  return nullptr;
}

ui::Button* GuildWindow::button(const std::string& text) const {
  // The open question is searched before the page, so its button wins when both have one of the
  // same text. The match is on the exact label in the current language.
  for (const engine::Node* top : {static_cast<const engine::Node*>(_confirm), static_cast<const engine::Node*>(_body)}) {
    if (!top) continue;
    for (engine::Node* n : top->find_children("*"))
      if (auto* b = dynamic_cast<ui::Button*>(n); b && b->text() == text && mp::live(n, top)) return b;
  }
  return nullptr;
}

// Liveness is judged against `_body`, so `parent` should be a control inside the body, and it must
// not be null.
std::vector<ui::Button*> GuildWindow::buttons_in(ui::Control* parent) const {
  std::vector<ui::Button*> out;
  for (engine::Node* n : parent->find_children("*"))
    if (auto* b = dynamic_cast<ui::Button*>(n); b && mp::live(n, _body)) out.push_back(b);
  return out;
}

// Other controls whose names begin the same way are returned too, so the prefix has to be one that
// only the wanted rows share.
std::vector<ui::Control*> GuildWindow::rows(const std::string& name) const {
  std::vector<ui::Control*> out;
  // Siblings of one name are told apart by a number after it.
  for (engine::Node* n : _body->find_children(name + "*"))
    if (auto* c = dynamic_cast<ui::Control*>(n); c && mp::live(n, _body)) out.push_back(c);
  return out;
}

ui::LineEdit* GuildWindow::field(const std::string& name) const {
  for (engine::Node* n : _body->find_children(name))
    if (auto* f = dynamic_cast<ui::LineEdit*>(n); f && mp::live(n, _body)) return f;
  return nullptr;
}

// "Initial" is the name the Emblem constructor gives its letter label; the two strings must stay
// the same.
std::vector<std::string> GuildWindow::body_texts() const { return mp::label_texts(_body, {"Initial"}); }

}  // namespace torlune::screens::guild
