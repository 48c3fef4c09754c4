// The market page's shell: tabs, balance, sign-in text, the trading gate, the shared number,
// time and title texts, the drawn buttons and their kept boxes, the confirmation dialog, and the
// two history tabs.
#include "screens/items/market_page.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/clock.hpp"
#include "core/text_util.hpp"
#include "engine/input_event.hpp"
#include "render/image.hpp"
#include "render/text/text_paragraph.hpp"
#include "render/texture.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/item_detail.hpp"
#include "screens/kit/item_icon.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/color_rect.hpp"
#include "ui/panel.hpp"
#include "ui/panel_container.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/hi_res_box.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::line_text::fill;
using data::EquipmentDB;
using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

namespace {

// One colour scheme for a drawn button. Fill and rim each run from a top colour to a bottom
// colour, and _btn_box blends between the two row by row.
struct Palette {
  const char* name;
  Color fill_top, fill_bottom, rim_top, rim_bottom;
};

// Order matters here: palette() falls back on the second entry, so "navy" has to stay at index 1.
const Palette BTN_COLORS[] = {
    {"gold", {0.95f, 0.78f, 0.42f}, {0.8f, 0.6f, 0.26f}, {1.0f, 0.92f, 0.62f}, {0.62f, 0.44f, 0.16f}},
    {"navy", {0.15f, 0.23f, 0.45f}, {0.07f, 0.11f, 0.25f}, {0.9f, 0.7f, 0.34f}, {0.58f, 0.42f, 0.2f}},
    {"wash", {0.3f, 0.24f, 0.1f}, {0.18f, 0.14f, 0.05f}, {0.95f, 0.75f, 0.36f}, {0.7f, 0.5f, 0.2f}},
    {"off", {0.11f, 0.17f, 0.34f}, {0.06f, 0.09f, 0.2f}, {0.38f, 0.46f, 0.7f}, {0.22f, 0.28f, 0.45f}},
    {"dead", {0.1f, 0.13f, 0.24f}, {0.07f, 0.09f, 0.17f}, {0.32f, 0.38f, 0.54f}, {0.2f, 0.25f, 0.38f}},
};

// An unknown name gives navy instead of failing. The reference points into the static table, so it
// stays valid for the whole run.
const Palette& palette(const std::string& name) {
  for (const auto& p : BTN_COLORS)
    if (name == p.name) return p;
  return BTN_COLORS[1];
}

// The same step is added to each channel and capped at 1, so bright colours lose a little hue:
// gold's top red of 0.95 raised by 0.14 stops at 1.0. Alpha is kept.
Color lighten(Color c, float by) { return {std::min(1.0f, c.r + by), std::min(1.0f, c.g + by), std::min(1.0f, c.b + by), c.a}; }
Color darken(Color c, float by) { return {std::max(0.0f, c.r - by), std::max(0.0f, c.g - by), std::max(0.0f, c.b - by), c.a}; }

// The table is created on the first call and shared by all pages. It holds shared ownership, so a
// box outlives the buttons that wear it and is ready for the next rebuild.
std::map<std::string, std::shared_ptr<ui::StyleBox>>& box_table() {
  static std::map<std::string, std::shared_ptr<ui::StyleBox>> table;
  return table;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as the last months of the year before, which puts the leap day at
  // the very end of the shifted year.
  y -= m <= 2;
  // Integer division truncates towards zero, so negative years are moved down by 399 first to get
  // a floor: year -1 gives era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // Months are renumbered from March = 0 to February = 11, and the 153/5 formula gives the days
  // before each. For 1 January the month is 10, so (1530 + 2) / 5 = 306 days after 1 March.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146097 days. Check with 1970-01-01: shifted year 1969, era 4, year of
  // era 369, day of era 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + std::int64_t(doe) - 719468;
}

// Reads exactly n decimal digits starting at `at`. Signs, spaces and a string that ends early all
// give false, and `out` then holds only the part read so far, so it must not be used.
bool digits(const std::string& s, size_t at, size_t n, int& out) {
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

// The starting tab has to be one of the ids in _rebuild's tab table, because _rebuild picks the
// content to load by comparing this string.
MarketPage::MarketPage() {
  set_name("MarketPage");
  _tab = "market";
  _title_en = "MARKET";
  _title_th = "ตลาด";
}

MarketPage::~MarketPage() = default;

engine::Task MarketPage::_build() {
  co_await ItemsPage::_build();
  // The second rebuild after the friends list: the private offers' dialog lists them.
  co_await Backend::instance().fetch_friends();
  // The page may have changed during the wait. _rebuild does nothing when there is no content or
  // the page is inactive, and otherwise it raises _serial, so a load begun by an earlier rebuild
  // drops its result.
  _rebuild();
}

// ---- texts and numbers ---------------------------------------------------------------------

std::string MarketPage::_num(std::int64_t value) { return core::group_thousands(value); }

// Takes whole and fractional JSON numbers and rounds halves away from zero, so 1234.5 is shown as
// 1235 with grouping. Null or any other non-number becomes "-".
std::string MarketPage::_unit_text(const json& value) {
  if (!value.is_number()) return "-";
  return _num(std::int64_t(std::llround(value.get<double>())));
}

// The result is signed: positive for a moment still ahead, zero or negative once it has come. Text
// that cannot be read gives nullopt, which both callers here treat as 0.
std::optional<std::int64_t> MarketPage::_seconds_until(const std::string& time) {
  // "YYYY-MM-DDTHH:MM:SS", read as UTC; what follows (fraction, zone) is ignored.
  int y, mo, d, h, mi, s;
  // The separators are skipped, not compared. The month must be 1 to 12 before it reaches
  // days_from_civil, whose month formula holds only for that range.
  if (time.size() < 19 || !digits(time, 0, 4, y) || !digits(time, 5, 2, mo) || !digits(time, 8, 2, d) ||
      !digits(time, 11, 2, h) || !digits(time, 14, 2, mi) || !digits(time, 17, 2, s) || mo < 1 || mo > 12 || d < 1 ||
      d > 31)
    return std::nullopt;
  // Whole days and the time of day are added up as seconds since the epoch: 1970-01-02T01:00:00
  // gives 86400 + 3600 = 90000.
  const std::int64_t at = days_from_civil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + s;
  return at - core::unix_seconds();
}

// An unreadable time counts as 0 seconds and so reads as ending. Hours and minutes are both
// rounded down: 3725 seconds is 1 hour, with 125 left over making 2 minutes.
std::string MarketPage::_left_text(const std::string& time) {
  const std::int64_t secs = _seconds_until(time).value_or(0);
  if (secs <= 0) return Lang::t("ending", "กำลังจะหมดเวลา");
  const std::int64_t hours = secs / 3600, minutes = (secs % 3600) / 60;
  if (hours > 0)
    return fill(Lang::t("%dh %dm left", "เหลือ %d ชม. %d นาที"), {std::to_string(hours), std::to_string(minutes)});
  return fill(Lang::t("%d min left", "เหลือ %d นาที"), {std::to_string(minutes)});
}

std::string MarketPage::_visible_text(const std::string& time) {
  const std::int64_t secs = _seconds_until(time).value_or(0);
  if (secs <= 0) return Lang::t("Going live", "กำลังแสดงในตลาด");
  // Rounded up, unlike _left_text, so the wait is not understated: 61 seconds gives (61 + 59) / 60
  // = 2 minutes, and 1 second gives 1.
  const std::int64_t minutes = std::max<std::int64_t>((secs + 59) / 60, 1);
  return fill(Lang::t("Visible in %d min", "จะแสดงในอีก %d นาที"), {std::to_string(minutes)});
}

// Parses text that must be one whole number once trimmed. A minus sign is accepted, so callers
// that need a positive amount have to check for it themselves.
std::optional<std::int64_t> MarketPage::_whole(const std::string& text) {
  const std::string t = core::trim(text);
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The parser stops at the first character it can't use, so the end has to be compared as well:
  // "42" passes, while "12a" and "1,000" do not. A value too large for 64 bits sets ec and is
  // refused too.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

// An empty string means trading is open; anything else is the reason to show. Guests are tested
// first, so a guest is told to link an e-mail before hearing about the second condition.
std::string MarketPage::_gate_text() {
  auto& be = Backend::instance();
  if (be.is_guest()) return Lang::t("Guests cannot trade. Link an e-mail in Settings > Account.",
                                    "บัญชีผู้เยี่ยมชมซื้อขายไม่ได้ ผูกอีเมลที่ ตั้งค่า > บัญชี");
  if (!be.is_premium())
    return Lang::t("Trading needs the Dovivu Ruvu. You can still browse and read prices.",
                   "การซื้อขายต้องมีโดวีวู รูวู คุณยังเลือกดูสินค้าและดูราคาได้");
  return "";
}

// Compares finished wording, not an error code, so the text must come from market_error unchanged
// for the replacement to happen. Other messages pass through as they are.
std::string MarketPage::_private_error(const std::string& text) {
  // The backend's table reads "not enough gold" as the listing fee; on these paths the gold is
  // the price of the offer itself.
  if (text == Backend::market_error("not enough gold")) return Lang::t("Not enough gold.", "ทองไม่พอ");
  return text;
}

// Returns the first page to offer and how many follow from it, with pages counted from 0. At least
// one page is always assumed, so an empty result still gives {0, 1} for page 0.
std::pair<int, int> MarketPage::_page_window(int page, int pages) {
  pages = std::max(1, pages);
  // Three pages are kept before the current one where possible: page 10 starts the window at 7.
  // Near the end the upper limit pulls the start back so the window stays full, and with few pages
  // it starts at 0.
  const int first = std::clamp(page - 3, 0, std::max(0, pages - PAGE_WINDOW));
  return {first, std::min(pages, first + PAGE_WINDOW) - first};
}

// Each filter counts once when it is away from its zero or empty value: a rarity of 3 with a
// maximum price of 500 gives 2. The sort order is not counted as a filter.
int MarketPage::_filter_count() const {
  return int(_slot_i > 0) + int(_rarity > 0) + int(_min_up > 0) + int(_min_ench > 0) + int(!_stat.empty()) +
         int(_max_price > 0);
}

void MarketPage::_apply_filters(const BrowseFilters& f) {
  // SLOT_COUNT itself is allowed because 0 stands for no slot filter, which leaves 1 to SLOT_COUNT
  // for the slots.
  _slot_i = std::clamp(f.slot_i, 0, EquipmentDB::SLOT_COUNT);
  _rarity = std::clamp(f.rarity, 0, 4);
  _min_up = std::max(0, f.min_up);
  _min_ench = std::max(0, f.min_ench);
  _stat = f.stat;
  _max_price = std::max<std::int64_t>(0, f.max_price);
  _sort_i = std::clamp(f.sort_i, 0, 2);
  // The old page number and the picked entry belong to the previous results, so both are dropped
  // before the rebuild asks for the new ones.
  _page = 0;
  _pick = json();
  _rebuild();
}

// Only the values are cleared. Sort order, page and pick stay as they are and nothing is redrawn,
// so the caller has to rebuild for the change to show.
void MarketPage::_reset_filters() {
  _slot_i = _rarity = _min_up = _min_ench = 0;
  _stat.clear();
  _max_price = 0;
}

std::string MarketPage::_material_name(const std::string& id) { return _item_name(id); }

// Turns a market entry's "item" object into a gear piece. A missing, empty or rejected item gives
// a default piece, so callers get a value in every case and no error.
MarketPage::GearPiece MarketPage::_item_of(const json& entry) {
  const json item = entry.is_object() ? core::any(entry, "item") : json();
  if (!item.is_object() || item.empty()) return {};
  // normalize works on a list, so the single item is wrapped in an array and the first result is
  // taken. It may come back empty, hence the check that follows.
  std::vector<GearPiece> one = EquipmentDB::normalize(json::array({item}));
  if (one.empty()) return {};
  GearPiece piece = one.front();
  // A lock and a wearing hero are matters of someone's own inventory, so a piece read from a
  // market entry carries neither.
  piece.locked = false;
  piece.equipped_hero.clear();
  return piece;
}

// Every kind other than "material" is treated as gear. A material without a quantity counts as
// one, giving "name x1".
std::string MarketPage::_title_of(const json& entry) {
  if (core::text(entry, "kind") == "material") {
    return fill(Lang::t("%s x%d", "%s x%d"),
                {_material_name(core::text(entry, "item_id")), std::to_string(core::integer(entry, "qty", 1))});
  }
  return _piece_title(_item_of(entry));
}

std::string MarketPage::_history_time(const std::string& at) {
  // Sixteen characters reach as far as the minutes: "1970-01-02T03:04:05Z" becomes "1970-01-02
  // 03:04". Shorter text is kept whole, and the time is not moved to the local zone.
  std::string shown = at.substr(0, std::min<size_t>(16, at.size()));
  if (auto t = shown.find('T'); t != std::string::npos) shown[t] = ' ';
  return shown;
}

// The "sold" list shows what was received after tax, taken from "net" and "tax". Any other mode is
// read as a trade, with a price and a currency of its own.
std::string MarketPage::_history_result(const json& entry, const std::string& mode) {
  if (mode == "sold") {
    return fill(Lang::t("You received %s (tax %s)", "คุณได้รับ %s (ภาษี %s)"),
                {_num(core::integer(entry, "net", 0)), _num(core::integer(entry, "tax", 0))});
  }
  const std::string type = core::text(entry, "type");
  // Only the ending of the type decides, so different kinds of purchase share one wording. A
  // missing type reads as a sale.
  const bool bought = type.ends_with("buy");
  // The contains check has to come before the lookup, since indexing a const JSON object with an
  // absent key is not allowed. Without a currency the price is taken as gems, shown as diamonds.
  const std::string currency = entry.is_object() && entry.contains("currency") && entry["currency"].is_string()
                                   ? entry["currency"].get<std::string>()
                                   : std::string("gems");
  return fill("%s %s %s", {bought ? Lang::t("Bought for", "ซื้อในราคา") : Lang::t("Sold for", "ขายในราคา"),
                           _num(core::integer(entry, "price", 0)),
                           currency == "gold" ? Lang::t("gold", "ทอง") : Lang::t("diamonds", "เพชร")});
}

// ---- drawn buttons -------------------------------------------------------------------------

std::size_t MarketPage::_btn_box_count() { return box_table().size(); }

// Gives the box for one kind, state and radius, drawing it on first request and handing out the
// same shared object afterwards. Callers must not alter it, since every button of that look would
// change.
std::shared_ptr<ui::StyleBox> MarketPage::_btn_box(const std::string& kind, const std::string& state, float radius) {
  // The radius enters the key as a whole number, so 10 and 10.4 share whichever box was drawn
  // first.
  const std::string key = kind + "|" + state + "|" + std::to_string(int(radius));
  auto& table = box_table();
  if (auto it = table.find(key); it != table.end()) return it->second;

  const Palette& p = palette(kind);
  Color top = p.fill_top, bottom = p.fill_bottom, rim_top = p.rim_top;
  const bool pressed = state == "pressed";
  if (state == "hover") {
    top = lighten(top, 0.14f);
    bottom = lighten(bottom, 0.14f);
    rim_top = lighten(rim_top, 0.1f);
  } else if (pressed) {
    // Pressed swaps the two fill colours and darkens them, so the light falls from below and the
    // button looks pushed in.
    top = darken(p.fill_bottom, 0.05f);
    bottom = darken(p.fill_top, 0.12f);
  }
  // The picture is drawn at twice its shown size for sharp edges, which matches the 2.0f given to
  // HiResBox::make. Everything measured in pixels below is therefore doubled as well.
  const float r = radius * 2;
  // Two corners plus 24 pixels of straight edge between them. A radius of 10 gives r = 20, a side
  // of 64 and a half of 32.
  const int side = int(2 * r + 24);
  const float half = float(side) / 2;
  std::vector<std::uint8_t> px(std::size_t(side) * std::size_t(side) * 4, 0);
  for (int y = 0; y < side; ++y) {
    const float t = (float(y) + 0.5f) / float(side);
    const Color fill_c = top.lerp(bottom, t);
    const Color rim_c = rim_top.lerp(p.rim_bottom, t);
    for (int x = 0; x < side; ++x) {
      const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
      const float qx = std::abs(cx - half) - (half - r), qy = std::abs(cy - half) - (half - r);
      // Signed distance from the pixel centre to the edge of a rounded square, negative inside.
      // With side 64 and r 20, pixel (0, 0) has qx = qy = 19.5, so d is about 27.6 - 20 = 7.6 and
      // it lies outside; pixel (32, 32) gets -31.5.
      const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
      // Coverage falls from 1 to 0 across one pixel centred on the edge, which smooths the
      // corners: d = 0 gives one half.
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      // Skipped pixels keep the zeros the buffer was filled with and so stay fully transparent.
      if (cover <= 0) continue;
      const float depth = -d;
      Color c = fill_c;
      // The rim is full down to a depth of 2.5 and fades into the fill by 3, so a straight edge
      // gets three rim pixels. Otherwise rows 5 and 6 receive a faint white gloss, held 0.9 r away
      // from both sides to clear the rounded corners and left out when pressed.
      if (depth < 3) c = fill_c.lerp(rim_c, std::clamp(3 - depth + 0.5f, 0.0f, 1.0f));
      else if (!pressed && y > 4 && y < 7 && std::abs(cx - half) < half - 0.9f * r) c = c.lerp(Color::white(), 0.16f);
      std::uint8_t* o = &px[(std::size_t(y) * std::size_t(side) + std::size_t(x)) * 4];
      o[0] = std::uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
      o[1] = std::uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
      o[2] = std::uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
      // Alpha comes from the coverage alone, so the alpha of the palette colours has no effect on
      // the drawn picture.
      o[3] = std::uint8_t(std::lround(cover * 255));
    }
  }
  auto image = render::Image::from_rgba(side, side, px);
  std::shared_ptr<ui::StyleBox> box;
  if (image) {
    auto hi = ui_kit::HiResBox::make(render::Texture::from_image(std::move(*image), "market_btn_" + key), r, r, 2.0f);
    hi->set_content_margin_all(0);
    box = hi;
  } else {
    // If no image could be made, a plain box with the unscaled radius stands in. It is kept in the
    // table like a drawn one, so the drawing is not tried again for this key.
    box = kit::box(top, rim_top, radius, 1);
  }
  table.emplace(key, box);
  return box;
}

// Focus reuses the normal box, so a focused button looks no different. With disabled_too false,
// the "disabled" style is left untouched.
void MarketPage::_apply_btn(ui::Button* button, const std::string& kind, float radius, bool disabled_too) {
  button->add_theme_stylebox_override("normal", _btn_box(kind, "normal", radius));
  button->add_theme_stylebox_override("hover", _btn_box(kind, "hover", radius));
  button->add_theme_stylebox_override("pressed", _btn_box(kind, "pressed", radius));
  button->add_theme_stylebox_override("focus", _btn_box(kind, "normal", radius));
  if (disabled_too) button->add_theme_stylebox_override("disabled", _btn_box("dead", "normal", radius));
}

namespace {
// Pressed and focused text keep the normal colour; only hovering and being disabled can differ.
// Naming each state keeps the theme's own colours from showing through.
void text_colours(ui::Button* b, Color normal, Color hover, Color disabled) {
  b->add_theme_color_override("font_color", normal);
  b->add_theme_color_override("font_hover_color", hover);
  b->add_theme_color_override("font_pressed_color", normal);
  b->add_theme_color_override("font_hover_pressed_color", normal);
  b->add_theme_color_override("font_focus_color", normal);
  b->add_theme_color_override("font_disabled_color", disabled);
}
}  // namespace

// Measures the laid-out text in the body font and adds the padding on both sides. The button must
// use that same font and size, or the width will not fit its label.
float MarketPage::_tab_width(const std::string& text, int size, float pad) {
  render::TextParagraph para;
  para.set_text(text);
  render::TextStyle st;
  st.font = services::UIFonts::body();
  st.size = size;
  para.set_style(st);
  return para.size().x + 2 * pad;
}

std::unique_ptr<ui::Button> MarketPage::_flat_button(const std::string& text, bool primary, float width,
                                                     float height) const {
  auto b = std::make_unique<ui::Button>(text);
  b->set_focus_mode(ui::FocusMode::None);
  b->add_theme_font_override("font", services::UIFonts::heading_soft());
  // The font size is fitted to the width less 20, which leaves about 10 on each side of the label.
  b->add_theme_font_size_override("font_size", UIKit::fit_size(services::UIFonts::heading_soft(), text, width - 20, 1, 18, 11));
  const Color ink = primary ? Color{0.1f, 0.07f, 0.02f} : GOLD;
  text_colours(b.get(), ink, ink, {0.45f, 0.5f, 0.64f});
  b->add_theme_constant_override("outline_size", 0);
  b->add_theme_constant_override("h_separation", 6);
  _apply_btn(b.get(), primary ? "gold" : "navy", 10);
  // Size and minimum size are both set, so the button keeps its measure whether it is placed by
  // hand or laid out by a container.
  b->set_custom_minimum_size({width, height});
  b->set_size({width, height});
  return b;
}

std::unique_ptr<ui::Button> MarketPage::_chip(const std::string& text, bool on, int size) const {
  auto b = std::make_unique<ui::Button>(text);
  b->set_focus_mode(ui::FocusMode::None);
  b->add_theme_font_override("font", services::UIFonts::body());
  b->add_theme_font_size_override("font_size", size);
  const Color ink = on ? GOLD : Color{0.7f, 0.77f, 0.92f};
  // One ink for all states, and no separate disabled box below: a chip that has been disabled
  // still shows whether it is on or off.
  text_colours(b.get(), ink, ink, ink);
  _apply_btn(b.get(), on ? "wash" : "off", 14, false);
  const Vec2 s{_tab_width(text, size, 12), 30};
  b->set_custom_minimum_size(s);
  b->set_size(s);
  return b;
}

std::unique_ptr<ui::Button> MarketPage::_touch_chip(const std::string& text, bool on, int size) const {
  auto b = _chip(text, on, size);
  // Enlarges the ready-made chip for fingers. Text 40 wide makes a chip of 64 and a touch chip of
  // 78; text 30 wide would come to 68 and is raised to 76.
  const Vec2 s{std::max(b->size().x + 14, 76.0f), 44};
  b->set_custom_minimum_size(s);
  b->set_size(s);
  return b;
}

std::unique_ptr<ui::Button> MarketPage::_text_tab(const std::string& text, bool active, int size, float pad) const {
  auto b = std::make_unique<ui::Button>(text);
  b->set_focus_mode(ui::FocusMode::None);
  b->add_theme_font_override("font", services::UIFonts::body());
  b->add_theme_font_size_override("font_size", size);
  const Color ink = active ? GOLD : Color{0.62f, 0.69f, 0.85f};
  text_colours(b.get(), ink, {1.0f, 0.93f, 0.62f}, ink);
  auto box = ui::StyleBoxFlat::make({0, 0, 0, 0});
  box->border_color = GOLD;
  // Index 3 is the bottom border, so only the active tab is underlined. One box serves all five
  // states, which leaves the text colour as the only sign of hovering.
  box->border_width[3] = active ? 2 : 0;
  box->set_content_margin(ui::SIDE_LEFT, pad);
  box->set_content_margin(ui::SIDE_RIGHT, pad);
  box->set_content_margin(ui::SIDE_TOP, 4);
  box->set_content_margin(ui::SIDE_BOTTOM, 4);
  for (const char* st : {"normal", "hover", "pressed", "disabled", "focus"}) b->add_theme_stylebox_override(st, box);
  const Vec2 s{_tab_width(text, size, pad), float(size) + 14};
  b->set_size(s);
  return b;
}

std::unique_ptr<ui::Button> MarketPage::_folder_tab(const std::string& text, bool active, float width, int edge) const {
  auto b = std::make_unique<ui::Button>(text);
  b->set_focus_mode(ui::FocusMode::None);
  b->add_theme_font_override("font", services::UIFonts::body());
  b->add_theme_font_size_override("font_size", FOLDER_FONT);
  const Color ink = active ? GOLD : Color{0.66f, 0.73f, 0.9f};
  text_colours(b.get(), ink, {1.0f, 0.93f, 0.62f}, ink);
  auto box = ui::StyleBoxFlat::make(active ? Color{0.07f, 0.11f, 0.23f} : Color{0.04f, 0.07f, 0.16f, 0.85f});
  box->border_color = {0.78f, 0.6f, 0.28f};
  // `edge` is a bit mask: 1 for the outer left tab, 2 for the outer right. Inner sides are drawn 1
  // wide because the neighbour's border stands next to them; an outer side has no neighbour and
  // takes the full 2.
  box->border_width[0] = (active || (edge & 1)) ? 2 : 1;
  box->border_width[2] = (active || (edge & 2)) ? 2 : 1;
  box->border_width[1] = active ? 2 : 1;
  // Without a bottom border the tab runs into the panel beneath it.
  box->border_width[3] = 0;
  box->corner_radius[0] = box->corner_radius[1] = 9;
  for (const char* st : {"normal", "hover", "pressed", "disabled", "focus"}) b->add_theme_stylebox_override(st, box);
  // Raised above its neighbours so their borders do not cut into the active tab's thicker rim.
  if (active) b->set_z_index(3);
  b->set_size({width, 48});
  return b;
}

// Builds its own layer and does not store it in _dialog, so a dialog already open stays underneath
// while the question is asked. on_yes must hold a callable, as it is invoked without a check.
void MarketPage::_confirm_dialog(const std::string& message, std::function<void()> on_yes) {
  auto* layer = _page_dialog("ConfirmDialog", Lang::t("CONFIRM", "ยืนยัน"), {540, 300});
  layer->set_z_index(CONFIRM_ORDER);
  auto* col = layer->content();
  col->add_theme_constant_override("separation", 12);
  auto* gap = col->make_child<ui::Control>("Gap");
  gap->set_custom_minimum_size({0, 8});
  auto* msg = col->add_child(kit::label(message, 19, {1.0f, 0.95f, 0.78f}, 4));
  msg->set_name("ConfirmMessage");
  msg->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  msg->set_horizontal_alignment(ui::HAlign::Center);
  msg->set_vertical_alignment(ui::VAlign::Center);
  msg->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  auto* row = col->make_child<ui::HBoxContainer>("Buttons");
  row->set_alignment(ui::BoxAlignment::Center);
  row->add_theme_constant_override("separation", 14);
  // The layer can be gone by the time a button is pressed, so the handlers keep this reference and
  // test get() instead of holding the bare pointer.
  engine::Ref<ui::Control> keep(layer);
  auto* no = row->add_child(kit::plate_button(Lang::t("Cancel", "ยกเลิก"), {150, 54}, 17, false));
  no->set_name("ConfirmNo");
  no->pressed.connect(this, [keep] { if (auto* l = keep.get()) l->queue_free(); });
  auto* yes = row->add_child(kit::plate_button(Lang::t("Confirm", "ยืนยัน"), {180, 54}, 18, true));
  yes->set_name("ConfirmYes");
  yes->pressed.connect(this, [keep, on_yes = std::move(on_yes)] {
    if (auto* l = keep.get()) {
      // Freeing is only queued, so the layer is hidden first. It is then out of sight when on_yes
      // runs, even if that opens another dialog or rebuilds the page.
      l->hide();
      l->queue_free();
    }
    on_yes();
  });
  layer->show();
}

ui_kit::DialogLayer* MarketPage::_market_dialog(const std::string& name, const std::string& title, Vec2 size,
                                                float shade) {
  // Only one such dialog is held at a time, and the old one has to go before _dialog is
  // overwritten or nothing would be left to close it by.
  _close_dialog();
  auto* layer = _page_dialog(name, title, size);
  layer->shade()->set_color({0, 0, 0, shade});
  layer->set_z_index(DIALOG_ORDER);
  _dialog = layer;
  return layer;
}

// Does nothing harmful when no dialog is open, so callers need not check first. Hiding comes
// before the queued free so that the dialog disappears at once.
void MarketPage::_close_dialog() {
  if (auto* d = _dialog.get()) {
    d->hide();
    d->queue_free();
  }
  _dialog = nullptr;
}

// ---- page-level drawing --------------------------------------------------------------------

ui::Label* MarketPage::_text(const std::string& text, int size, Color colour, int outline) const {
  auto* l = _content->add_child(kit::label(text, size, colour, outline));
  // Text lets the mouse through, so a label lying over a control does not swallow its clicks.
  l->set_mouse_filter(ui::MouseFilter::Ignore);
  return l;
}


namespace {
// The page's frame panel: a navy box with a gold rim and a faint inner rim, either top corner
// square where tabs stand on it.
class FramePanel : public ui::Control {
 public:
  FramePanel(bool square_tl, bool square_tr) : Control("FramePanel"), _tl(square_tl), _tr(square_tr) {
    set_mouse_filter(ui::MouseFilter::Ignore);
  }

 protected:
  void _draw(render::Canvas& c) override {
    auto outer = ui::StyleBoxFlat::make({0.06f, 0.1f, 0.21f, 0.95f});
    outer->border_color = {0.78f, 0.6f, 0.28f};
    outer->set_border_width_all(2);
    outer->set_corner_radius_all(10);
    auto inner = ui::StyleBoxFlat::make({0, 0, 0, 0});
    inner->draw_center = false;
    inner->border_color = {0.78f, 0.6f, 0.28f, 0.4f};
    inner->set_border_width_all(1);
    inner->set_corner_radius_all(7);
    // Both rims get the same square corners; otherwise the inner line would curve away where the
    // outer one stands straight.
    for (auto* b : {outer.get(), inner.get()}) {
      if (_tl) b->corner_radius[0] = 0;
      if (_tr) b->corner_radius[1] = 0;
    }
    outer->draw(c, {{0, 0}, size()});
    // Inset by 5 on every side, hence 10 less in width and height.
    inner->draw(c, {{5, 5}, size() - Vec2{10, 10}});
  }

 private:
  bool _tl, _tr;
};
}  // namespace

// Has to be called before the rest of a tab's content, as _build_history does, so that the frame
// lies behind it.
void MarketPage::_panel(Rect2 rect) {
  // Exact float comparison works as long as callers pass the layout constants unchanged.
  const bool tr = rect.size.x == LEFT.size.x;
  // A panel starting at MARKET_ORIGIN.x gets a square left corner only on the market tab; a panel
  // starting anywhere else gets one on every tab.
  const bool tl = rect.position.x == MARKET_ORIGIN.x ? _tab == "market" : true;
  auto* p = _content->make_child<FramePanel>(tl, tr);
  p->set_position(rect.position);
  p->set_size(rect.size);
}

// Draws an amount with its icon against the right end of the given width. If the icon cannot be
// loaded, the number stands alone.
void MarketPage::_diamond_row(std::int64_t amount, int size, Vec2 at, float width, ui::Control* parent) {
  auto row = std::make_unique<ui::HBoxContainer>("DiamondRow");
  row->set_alignment(ui::BoxAlignment::End);
  row->add_theme_constant_override("separation", 4);
  row->set_mouse_filter(ui::MouseFilter::Ignore);
  if (auto tex = render::TextureCache::shared().get(DIAMOND_ICON)) {
    auto* pic = row->make_child<ui::TextureRect>();
    pic->set_texture(tex);
    pic->set_expand(true);
    pic->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
    pic->set_custom_minimum_size({float(size), float(size)});
    pic->set_mouse_filter(ui::MouseFilter::Ignore);
  }
  auto* num = row->add_child(kit::label(_num(amount), size, {0.85f, 0.95f, 1.0f}, 3));
  num->set_name("Amount");
  num->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* r = _put(std::move(row), at, -1, parent);
  // The row is given its full width after placing, since the end alignment needs spare room on the
  // left to push icon and number to the right.
  r->set_size({width, float(size) + 6});
}

void MarketPage::_error_text(const std::string& text, Vec2 at, float width) {
  auto* l = _text(text, 18, {1.0f, 0.75f, 0.5f}, 4);
  l->set_name("ErrorText");
  l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  l->set_position(at);
  l->set_size({width, 60});
}

// The label is returned so that the caller can remove it once its data has arrived; nothing here
// takes it away.
ui::Label* MarketPage::_loading(Vec2 at) {
  auto* l = _text(Lang::t("Loading...", "กำลังโหลด..."), 20, {0.8f, 0.85f, 0.95f}, 4);
  l->set_name("Loading");
  l->set_position(at);
  return l;
}

void MarketPage::_detail_in_panel(Vec2 origin, const GearPiece& piece) {
  // The child count before the build is also the index of the first child the build adds, which is
  // taken to be the detail's background.
  const int before = _content->get_child_count();
  ItemDetail::build(_content, origin, piece);
  if (_content->get_child_count() > before) {
    if (auto* bg = dynamic_cast<ui::Control*>(_content->get_child(before))) {
      // An empty style makes that background transparent, so the page's own frame shows through
      // instead of a second box.
      bg->add_theme_stylebox_override("panel", ui::StyleBoxFlat::make({0, 0, 0, 0}));
    }
  }
}

// ---- rebuild and keys ----------------------------------------------------------------------

void MarketPage::_rebuild() {
  if (!_content || !_active) return;
  // Raised before any new load starts. A task begun under number 7 finds 8 after its wait and
  // gives up, so a slow reply cannot draw into another tab's content.
  ++_serial;
  _new_content();
  struct TabDef {
    const char* id;
    const char* en;
    const char* th;
  };
  static const TabDef MARKET_TABS[] = {{"market", "Market", "ตลาด"},
                                       {"private", "Private", "ส่วนตัว"},
                                       {"sold", "Sales log", "บันทึกการขาย"},
                                       {"trades", "Trade log", "บันทึกการซื้อขาย"},
                                       {"orders", "Buy orders", "คำสั่งซื้อ"}};
  float x = LEFT.position.x;
  for (size_t i = 0; i < std::size(MARKET_TABS); ++i) {
    // Marks the two outer tabs with the edge bits _folder_tab expects: 1 for the first, 2 for the
    // last, 0 between.
    const int edge = i == 0 ? 1 : (i + 1 == std::size(MARKET_TABS) ? 2 : 0);
    auto* tab = _put(_folder_tab(Lang::t(MARKET_TABS[i].en, MARKET_TABS[i].th), _tab == MARKET_TABS[i].id, TAB_W, edge),
                     {x, 82});
    tab->set_name(std::string("Tab_") + MARKET_TABS[i].id);
    const std::string id = MARKET_TABS[i].id;
    tab->pressed.connect(this, [this, id] {
      // Both picks refer to entries of the tab being left, so they are cleared before the new one
      // is built.
      _tab = id;
      _pick = json();
      _offer_pick = json();
      _rebuild();
    });
    x += TAB_W;
  }

  auto& be = Backend::instance();
  const bool history = _tab == "sold" || _tab == "trades";
  auto* balance = _content->make_child<ui::Control>("Balance");
  // The tab's content is added later and could cover the balance; order 5 keeps it on top, also
  // above the active tab's 3.
  balance->set_z_index(5);
  balance->set_mouse_filter(ui::MouseFilter::Ignore);
  // The row is 190 wide and begins 210 left of the right-hand edge, leaving a gap of 20. Signed
  // out, the balance shows 0.
  _diamond_row(be.is_signed_in() ? be.gems() : 0, 22,
               history ? Vec2{HISTORY_PANEL.position.x + HISTORY_PANEL.size.x - 210, 90} : Vec2{618 - 210, 133}, 190,
               balance);

  // Without a sign-in the page ends with this text, and no tab sends a request.
  if (!be.is_signed_in()) {
    auto* l = _text(Lang::t("Sign in to use the market.", "เข้าสู่ระบบก่อนจึงจะใช้ตลาดได้"), 20, {1.0f, 0.85f, 0.5f}, 4);
    l->set_name("SignInText");
    l->set_position({60, 170});
    return;
  }
  if (_tab == "market") engine::start(this, _build_market());
  else if (_tab == "private") engine::start(this, _build_private());
  else if (history) engine::start(this, _build_history(_tab));
  else engine::start(this, _build_orders());
}

bool MarketPage::_key(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Repeats from a held key are ignored, so one press of Escape closes one layer and does not run
  // on through the next.
  if (key && key->pressed && !key->echo && key->keycode == engine::keys::ESCAPE) {
    // The confirmation stands above the page's dialog; either closes before the page is left.
    for (auto* n : find_children("ConfirmDialog*")) {
      // A confirmation already hidden but still waiting to be freed is passed over; otherwise it
      // would use up the key press.
      if (auto* c = dynamic_cast<ui::Control*>(n); c && c->is_visible_in_tree()) {
        c->hide();
        c->queue_free();
        return true;
      }
    }
    if (auto* d = _dialog.get(); d && d->is_visible_in_tree()) {
      _close_dialog();
      return true;
    }
  }
  return ItemsPage::_key(event);
}

// ---- history tabs --------------------------------------------------------------------------

engine::Task MarketPage::_build_history(std::string mode) {
  _panel(HISTORY_PANEL);
  // Taken before the wait and compared afterwards, to tell whether the page was rebuilt in
  // between. `mode` is a copy for a similar reason: _tab may have changed by then.
  const int serial = _serial;
  ui::Label* loading = _loading({70, 230});
  // A rebuild during the wait may remove the label, so it is reached through a reference that can
  // be tested.
  engine::Ref<ui::Label> keep(loading);
  const backend::RpcResult r = co_await Backend::instance().market_history();
  // Must stand before anything touches _content or _hist, which by now may serve a newer rebuild.
  if (serial != _serial) co_return;
  if (auto* l = keep.get()) l->queue_free();
  if (!r.ok) {
    _error_text(r.error, {70, 230}, 900);
    co_return;
  }
  // One reply carries both lists, so it is kept whole and `mode`, "sold" or "trades", serves as
  // the key into it.
  _hist = r.data;
  const json list = _hist.is_object() ? core::array(_hist, mode) : json::array();
  _show_history(list.is_array() ? list : json::array(), mode);
}

void MarketPage::_show_history(const json& entries, const std::string& mode) {
  auto* scroll = _content->make_child<ui::ScrollContainer>("HistoryScroll");
  scroll->set_position({60, 138});
  scroll->set_size({1032, 430});
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll, "navy");
  auto* col = scroll->make_child<ui::VBoxContainer>("HistoryColumn");
  col->set_custom_minimum_size({1010, 0});
  col->add_theme_constant_override("separation", 5);

  auto* head = col->make_child<ui::HBoxContainer>("HistoryHead");
  head->add_theme_constant_override("separation", 12);
  // Stands in for the icon column: 10 of row margin plus the 44 icon make 54, so the headings line
  // up with the texts below.
  head->make_child<ui::Control>("IconSpace")->set_custom_minimum_size({54, 0});
  // The first three widths have to match those passed to add() in _history_row, or headings and
  // columns drift apart.
  const std::pair<std::string, float> heads[] = {
      {Lang::t("Item", "ไอเทม"), 300},
      {mode == "sold" ? Lang::t("Buyer", "ผู้ซื้อ") : Lang::t("Player", "ผู้เล่น"), 200},
      {Lang::t("Result", "ผลลัพธ์"), 240},
      {Lang::t("Time", "เวลา"), 130}};
  for (const auto& [text, w] : heads) {
    auto* l = head->add_child(kit::label(text, 13, {0.5f, 0.58f, 0.78f}, 1));
    l->set_custom_minimum_size({w, 0});
  }
  if (entries.empty()) {
    auto* l = col->add_child(kit::label(Lang::t("Nothing yet.", "ยังไม่มีรายการ"), 19, {0.7f, 0.75f, 0.9f}, 3));
    l->set_name("HistoryEmpty");
    return;
  }
  for (const json& e : entries) col->add_child(_history_row(e, mode));
}

std::unique_ptr<ui::Control> MarketPage::_history_row(const json& entry, const std::string& mode) {
  auto panel = std::make_unique<ui::PanelContainer>("HistoryRow");
  auto box = ui::StyleBoxFlat::make({0.08f, 0.12f, 0.26f, 0.9f});
  box->border_color = {0.3f, 0.36f, 0.55f, 0.7f};
  box->set_border_width_all(1);
  box->set_corner_radius_all(8);
  box->set_content_margin(ui::SIDE_LEFT, 10);
  box->set_content_margin(ui::SIDE_RIGHT, 14);
  box->set_content_margin(ui::SIDE_TOP, 5);
  box->set_content_margin(ui::SIDE_BOTTOM, 5);
  panel->add_theme_stylebox_override("panel", box);
  auto* row = panel->make_child<ui::HBoxContainer>("Row");
  row->add_theme_constant_override("separation", 12);

  const json item = entry.is_object() ? core::object(entry, "item") : json::object();
  // A missing kind counts as gear, but the item must also have a slot; whatever fails either test
  // is shown as a material.
  const bool gear = core::text(entry, "kind", "gear") == "gear" && item.is_object() && item.contains("slot");
  std::unique_ptr<ui::Button> icon;
  std::string title;
  if (gear) {
    icon = ItemIcon::make(_item_of(entry), 44);
    title = EquipmentDB::title(_item_of(entry));
  } else {
    const std::string id = core::text(item, "item_id");
    icon = _material_icon(id, 0, 44, false);
    // The quantity inside the item wins, then the one on the entry, and with neither it is 1.
    const std::int64_t qty = item.is_object() && item.contains("qty") ? core::integer(item, "qty", 1)
                                                                        : core::integer(entry, "qty", 1);
    title = fill(Lang::t("%s x%d", "%s x%d"), {_material_name(id), std::to_string(qty)});
  }
  // The icon is a button by type but only a picture here, so it is disabled and lets the mouse
  // through to the scrolling list.
  icon->set_disabled(true);
  icon->set_mouse_filter(ui::MouseFilter::Ignore);
  icon->set_custom_minimum_size({44, 44});
  row->add_child(std::move(icon));
  // Adds one column to the row. Clipping keeps a long name within its width, so it cannot push the
  // later columns out of line.
  auto add = [&](const std::string& text, int size, Color colour, float width, const char* name) {
    auto* l = row->add_child(kit::label(text, size, colour, 2));
    l->set_name(name);
    l->set_custom_minimum_size({width, 0});
    l->set_clip_text(true);
  };
  add(title, 17, CREAM, 300, "HistoryTitle");
  // The sales list names the buyer, while a trade can go either way and so shows the other
  // player's name without a label.
  const std::string who = mode == "sold" ? fill(Lang::t("Buyer: %s", "ผู้ซื้อ: %s"), {core::text(entry, "buyer_name")})
                                         : core::text(entry, "other");
  add(who, 15, {0.75f, 0.85f, 1.0f}, 200, "HistoryWho");
  add(_history_result(entry, mode), 15, GOLD, 240, "HistoryResult");
  add(_history_time(core::text(entry, "at")), 14, {0.7f, 0.78f, 0.95f}, 0, "HistoryTime");
  return panel;
}

}  // namespace torlune::screens
