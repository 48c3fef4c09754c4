/*
 * Shows the mailbox as a list beside the selected mail, and lets the player claim rewards or
 * delete mail. MailBox holds the mails; the window keeps an index into them, _selected, and
 * _rebuild redraws the list, detail and action button from both. Claiming and deleting run as
 * coroutines that share _busy, so one such request runs at a time, and each ends in _rebuild while
 * the window is still in the tree. Reward bundles pass through reward_entries, which flattens them
 * into entries, and then become RewardTile widgets in the detail or in the received dialog.
 */
#include "screens/social/mail_window.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "backend/mail_box.hpp"
#include "core/clock.hpp"
#include "core/text_util.hpp"
#include "data/asset_id.hpp"
#include "data/equipment_db.hpp"
#include "data/team_roster.hpp"
#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/fill_text.hpp"
#include "screens/kit/material_emblem.hpp"
#include "screens/common/panel_center.hpp"
#include "services/game_terms.hpp"
#include "services/lang.hpp"
#include "services/sfx.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/flow_container.hpp"
#include "ui/panel_container.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"
#include "ui_kit/virtual_list.hpp"

namespace torlune::screens::social {

using backend::Backend;
using backend::MailBox;
using data::TeamRoster;
using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

namespace {

constexpr Color DOT_RED{0.95f, 0.25f, 0.22f, 1};
constexpr Color AMOUNT{1.0f, 0.96f, 0.6f, 1};

// Turns an id into readable words: "fire_mage" becomes "Fire Mage". Only a to z are raised, so
// digits and the bytes of non-English letters pass through unchanged.
std::string capitalised_words(std::string id) {
  bool start = true;
  for (char& c : id) {
    if (c == '_') c = ' ';
    if (start && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    start = c == ' ';
  }
  return id;
}

std::shared_ptr<ui::StyleBoxFlat> row_box(bool selected) {
  auto s = ui::StyleBoxFlat::make(selected ? Color{0.2f, 0.25f, 0.4f, 0.98f} : Color{0.09f, 0.12f, 0.22f, 0.92f});
  s->border_color = selected ? UIKit::GOLD : Color{0.45f, 0.5f, 0.66f, 0.8f};
  s->set_border_width_all(selected ? 2 : 1);
  s->set_corner_radius_all(8);
  s->set_content_margin_all(8);
  s->anti_aliased = true;
  return s;
}

// A mail row: the title, the date with the state, and a red dot while the mail needs attention.
class MailRow : public ui::Button {
 public:
  MailRow(bool attention) : Button("", "MailRow"), _attention(attention) {}
  std::string_view type_name() const override { return "MailRow"; }

 protected:
  void _draw_extra(render::Canvas& canvas, const Rect2&) override {
    // The dot has radius 5 around a point 10 in from the right edge, so it covers the strip from
    // 15 to 5 before the edge. _make_row ends the text 18 before it, which leaves the dot clear.
    if (_attention) canvas.draw_circle({size().x - 10, 10}, 5, DOT_RED, true, -1, true);
  }

 private:
  bool _attention;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reward tiles

RewardTile::RewardTile(const RewardEntry& entry, bool dimmed) : Control("RewardTile"), _entry(entry), _dimmed(dimmed) {
  set_custom_minimum_size({MailWindow::TILE, MailWindow::TILE});
  // Both shrink flags keep the tile square when a row or flow container has more room than the
  // minimum size.
  set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  set_tooltip_text(entry.tooltip);
  set_mouse_filter(ui::MouseFilter::Pass);
  // An empty path leaves _picture null, and _draw then paints the material emblem instead.
  if (!entry.picture.empty()) _picture = render::TextureCache::shared().get(entry.picture);
  const float side = MailWindow::TILE;
  if (!entry.hero.empty()) {
    // A hero without a shard portrait adds no head, and the tile shows just its picture or emblem.
    if (auto head = TeamRoster::portrait_shard(entry.hero)) {
      auto* face = make_child<ui::TextureRect>(head, "ShardHead");
      face->set_expand(true);
      face->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
      face->set_material(TeamRoster::shard_head_material());
      face->set_texture_filter(TeamRoster::portrait_filter(entry.hero) == render::TextureFilter::Nearest
                                   ? render::ItemTextureFilter::Nearest
                                   : render::ItemTextureFilter::LinearMipmaps);
      // The head and the amount ignore the mouse, so the tile itself stays the hovered control and
      // its tooltip can appear over its whole area.
      face->set_mouse_filter(ui::MouseFilter::Ignore);
      face->set_position({0.19f * side, 0.12f * side});
      face->set_size({0.62f * side, 0.62f * side});
      // The head is a child with its own drawing, so the alpha used in _draw does not reach it and
      // it has to be dimmed here as well. The amount label keeps its full strength.
      if (dimmed) face->set_modulate(Color{1, 1, 1, 0.45f});
    }
  }
  auto* amount = make_child<ui::Label>(entry.amount, "Amount");
  amount->set_font_size(15);
  amount->set_font_color(AMOUNT);
  amount->set_outline(4, UIKit::INK);
  amount->set_position({4, 2});
  amount->set_size({side - 8, 20});
  amount->set_mouse_filter(ui::MouseFilter::Ignore);
}

void RewardTile::_draw(render::Canvas& canvas) {
  const Rect2 box{{0, 0}, size()};
  const float alpha = _dimmed ? 0.45f : 1.0f;
  canvas.draw_rect(box, Color{0.06f, 0.08f, 0.16f, 0.9f});
  canvas.draw_rect(box, UIKit::GOLD.with_alpha(0.7f * alpha), false, 1.5f);
  // The size test also protects the divisions below from a picture without width or height.
  if (_picture && _picture->width() > 0 && _picture->height() > 0) {
    const Vec2 ts = _picture->size();
    // The smaller ratio fits the whole picture without distortion. One twice as wide as it is tall
    // fills the tile's width and half its height, with a quarter of the tile free above and below.
    const float k = std::min(box.size.x / ts.x, box.size.y / ts.y);
    const Vec2 s = ts * k;
    canvas.draw_texture_rect(_picture, {(box.size - s) * 0.5f, s}, false, Color{1, 1, 1, alpha});
  } else {
    MaterialEmblem::draw(canvas, MaterialEmblem::kind_of_key(_entry.emblem), {box.size * 0.15f, box.size * 0.7f}, alpha);
  }
}

// ---------------------------------------------------------------------------------------------
// Texts and rewards

std::string MailWindow::short_amount(std::int64_t n) {
  if (n >= 1'000'000) {
    char buf[32];
    // Counting in tenths of a million gives one decimal without floating point: 1250000 is 12
    // tenths, shown as "1.2M", and 2000000 is 20 tenths, shown as "2M".
    const std::int64_t tenths = n / 100'000;
    if (tenths % 10 == 0) std::snprintf(buf, sizeof buf, "%lldM", static_cast<long long>(tenths / 10));
    else std::snprintf(buf, sizeof buf, "%lld.%lldM", static_cast<long long>(tenths / 10), static_cast<long long>(tenths % 10));
    return buf;
  }
  if (n >= 10'000) return std::to_string(n / 1000) + "K";
  return std::to_string(n);
}

// A name from the game's terms wins. Without one, "shard_fire_mage" becomes "Hero Shard (Fire
// Mage)", where 6 is the length of "shard_", and any other id is shown as capitalised words.
std::string MailWindow::item_name(const std::string& id) {
  if (services::find_item_term(id)) return services::item_name(id);
  if (id.starts_with("shard_")) {
    return screens::fill(Lang::t("Hero Shard (%s)", "เศษฮีโร่ (%s)"), capitalised_words(id.substr(6)));
  }
  return capitalised_words(id);
}

std::string MailWindow::date_text(std::int64_t unix_seconds) {
  // The offset is added first, and the rest then works as if in UTC, so the date changes at
  // midnight of the shifted time and not of the device's own zone.
  const std::int64_t t = unix_seconds + THAI_OFFSET;
  // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
  std::int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  // The division above rounds down for times before 1970 too, so this remainder stays between 0
  // and 86399. For t = -1 the day is -1 and the remainder 86399, which is 23:59.
  const std::int64_t secs = t - days * 86400;
  // Moves day zero to 1 March of year 0. With years that start in March the leap day comes last,
  // so it does not shift the months before it.
  days += 719468;
  // An era is 400 years, or 146097 days, after which the calendar repeats. The steps below find
  // the day of the era, the year in it, and the day of that year.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0. For 1 January 1970 doy is 306, so mp is 10, the day is 306 - 306
  // + 1 = 1, and the month is 10 - 9 = 1.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = int(doy - (153 * mp + 2) / 5 + 1);
  const int month = int(mp < 10 ? mp + 3 : mp - 9);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d  %02d:%02d", day, month, int(secs / 3600), int(secs % 3600 / 60));
  return buf;
}

std::int64_t MailWindow::days_left(std::int64_t expires_at, std::int64_t now) {
  // Compared before subtracting, and rounded up without adding: any stored times stay in range.
  if (expires_at <= now) return 0;
  // A part of a day counts as a whole one: 90000 seconds left is 1 day and 3600 seconds, shown as
  // 2, while exactly 86400 is shown as 1.
  const std::int64_t left = expires_at - now;
  return left / 86400 + (left % 86400 != 0 ? 1 : 0);
}

// Gives one entry per positive amount, the three currencies first and then the items. A bundle
// that is not an object, or has nothing positive in it, gives an empty list.
std::vector<RewardEntry> MailWindow::reward_entries(const json& bundle) {
  std::vector<RewardEntry> out;
  if (!bundle.is_object()) return out;
  auto currency = [&](const char* key, const char* picture, const char* emblem, const char* en, const char* th) {
    const std::int64_t n = core::integer(bundle, key, 0);
    // The tile gets the shortened amount and the tooltip the full one, so 12500 gold reads "12K"
    // on the tile and can still be looked up exactly.
    if (n > 0) out.push_back({picture, emblem, short_amount(n), screens::fill(Lang::t(en, th), n), ""});
  };
  currency("gems", "lobby/icons/cur_diamond.png", "gems", "Diamonds  %d", "เพชร  %d");
  currency("rubies", "lobby/icons/cur_ruby.png", "rubies", "Rubies  %d", "รูบี้  %d");
  currency("gold", "assets/items/materials/gold_2000.png", "gold", "Gold  %d", "ทอง  %d");
  const json& items = core::object(bundle, "items");
  for (auto it = items.begin(); it != items.end(); ++it) {
    const std::string& id = it.key();
    const std::int64_t n = core::to_int(it.value());
    if (n <= 0) continue;
    std::string hero;
    // The id comes from the server and names a folder: only a plain name is looked up.
    if (id.starts_with("shard_") && data::is_safe_asset_id(id.substr(6))) hero = id.substr(6);
    // An id that fails the check still gets its tile and text. Its picture path stays empty, which
    // makes RewardTile draw the emblem.
    const std::string picture = data::is_safe_asset_id(id) ? data::EquipmentDB::material_art(id) : std::string();
    out.push_back({picture, id, "x" + short_amount(n), item_name(id) + "  x" + std::to_string(n), hero});
  }
  return out;
}

// Adds several bundles into one of the same shape: {"gold": 500} and {"gold": 700, "items":
// {"soul_crystal": 2}} give gold 1200 and two crystals. "items" is left out when there are none,
// and an empty input gives an empty object.
json MailWindow::merge_rewards(const std::vector<json>& bundles) {
  json sum = json::object();
  json items = json::object();
  for (const json& b : bundles) {
    if (!b.is_object()) continue;
    for (const char* key : {"gems", "rubies", "gold"}) {
      const std::int64_t n = core::integer(b, key, 0);
      if (n > 0) sum[key] = core::integer(sum, key, 0) + n;
    }
    const json& list = core::object(b, "items");
    for (auto it = list.begin(); it != list.end(); ++it) {
      items[it.key()] = core::integer(items, it.key(), 0) + core::to_int(it.value());
    }
  }
  if (!items.empty()) sum["items"] = items;
  return sum;
}

// A mail that has been read keeps its mark until its reward is claimed. Once read, a mail without
// a reward has none.
bool MailWindow::needs_attention(const json& mail) {
  return !core::flag(mail, "read", false) || (MailBox::has_reward(mail) && !core::flag(mail, "claimed", false));
}

// Looks for known phrases anywhere in the server's text, so extra words around them do no harm.
// Everything else goes to the backend's general wording.
std::string MailWindow::error_text(const std::string& error) {
  if (core::contains(error, "already claimed")) return Lang::t("Already claimed.", "รับไปแล้ว");
  if (core::contains(error, "expired")) return Lang::t("This mail has expired.", "จดหมายนี้หมดอายุแล้ว");
  if (core::contains(error, "claim the reward first")) return Lang::t("Claim the reward first.", "รับรางวัลก่อน");
  return Backend::friendly_error(error);
}

// ---------------------------------------------------------------------------------------------
// The window

MailWindow::MailWindow() : SocialWindow("MailWindow") {}

// Empty until the first received dialog has been opened, and then searches the one _received
// points to.
std::vector<RewardTile*> MailWindow::received_tiles() const {
  std::vector<RewardTile*> out;
  if (!_received) return out;
  for (engine::Node* n : _received->find_children("*")) {
    if (auto* t = dynamic_cast<RewardTile*>(n); t && t->get_parent()->name() != "Old") out.push_back(t);
  }
  return out;
}

void MailWindow::_ready() {
  _open_frame(Lang::t("MAIL", "จดหมาย"), 0.7f, {900, 600}, ORDER, false);
  auto* content = _dialog->content();
  auto* columns = content->make_child<ui::HBoxContainer>("Columns");
  columns->set_separation(14);
  columns->set_v_size_flags(ui::size_flags::EXPAND_FILL);

  auto* left = columns->make_child<ui::VBoxContainer>("Left");
  left->set_custom_minimum_size({LIST_WIDTH, 0});
  left->set_separation(8);
  _list = scroll_column(left, "ListScroll");
  _claim_all = kit_button(left, Lang::t("Claim all", "รับทั้งหมด"), "ClaimAll", true);
  _claim_all->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _claim_all->pressed.connect(this, [this] { _claim_all_pressed(); });

  auto* right = columns->make_child<ui::VBoxContainer>("Right");
  right->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  right->set_separation(8);
  _detail = right->make_child<ui::VBoxContainer>("Detail");
  _detail->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  _detail->set_separation(6);
  _actions = right->make_child<ui::HBoxContainer>("Actions");
  _actions->set_alignment(ui::BoxAlignment::Center);
  // Reserves the height of the action button, so the detail above does not jump while _rebuild has
  // the row empty. The message line below keeps its height for the same reason.
  _actions->set_custom_minimum_size({0, 48});

  _message = text_line(content, "", "Message", 16, RED);
  _message->set_horizontal_alignment(ui::HAlign::Center);
  _message->set_custom_minimum_size({0, 24});

  // Comes after the widgets are built, because the note needs _detail and the claim button must
  // exist to be disabled. Nothing is fetched in this case.
  if (!MailBox::available()) {
    _detail_text(Lang::t("Sign in to use the mailbox.", "เข้าสู่ระบบเพื่อใช้กล่องจดหมาย"));
    _claim_all->set_disabled(true);
    return;
  }
  _detail_text(Lang::t("Loading...", "กำลังโหลด..."));
  engine::start(this, _load());
}

engine::Task MailWindow::_load() {
  co_await MailBox::fetch();
  if (!is_inside_tree()) co_return;
  _rebuild();
}

void MailWindow::_detail_text(const std::string& text) {
  clear_children(_detail);
  text_line(_detail, text, "Note", 17, GREY, true)->set_horizontal_alignment(ui::HAlign::Center);
}

ui::Button* MailWindow::_action(const std::string& text, const std::string& name, bool primary) {
  auto* b = kit_button(_actions, text, name, primary, 18);
  b->set_custom_minimum_size({180, 46});
  return b;
}

void MailWindow::_rebuild() {
  clear_children(_list);
  clear_children(_actions);
  // The row list was a child of the column just cleared, so the pointer must not outlive it. row()
  // returns null until a new list is built.
  _rows = nullptr;
  const json& mails = MailBox::mails();
  if (!mails.is_array() || mails.empty()) {
    _selected = -1;
    // The failure flag matters only when there is nothing to show; mails that are present are
    // listed regardless of it.
    if (MailBox::failed) {
      clear_children(_detail);
      load_failed_line(_detail)->set_horizontal_alignment(ui::HAlign::Center);
    } else {
      _detail_text(Lang::t("No mail.", "ไม่มีจดหมาย"));
    }
    return;
  }
  const int count = int(std::min<std::size_t>(mails.size(), INT_MAX));
  // Selects the first mail on opening and pulls the index back after the list shrinks: with the
  // last of 5 mails selected, deleting it turns index 4 into 3.
  _selected = _selected < 0 ? 0 : std::min(_selected, count - 1);
  // One row per mail, built as it scrolls into view: a box of any size opens at once.
  _rows = row_list(_list, "Rows", count, ROW_HEIGHT, [this](int i) { return _make_row(i); });
  _show_detail(mails[size_t(_selected)]);
}

std::unique_ptr<ui::Control> MailWindow::_make_row(int i) {
  const json& mails = MailBox::mails();
  // Rows are made later than the list, so the index is checked against the mailbox as it is at
  // that moment.
  if (!mails.is_array() || i < 0 || size_t(i) >= mails.size()) return nullptr;
  const json& mail = mails[size_t(i)];
  const bool attention = needs_attention(mail);
  auto row = std::make_unique<MailRow>(attention);
  row->set_name("Mail" + std::to_string(i));
  row->set_custom_minimum_size({0, ROW_HEIGHT});
  for (const char* state : {"normal", "hover", "pressed", "focus", "disabled"}) {
    // All five states get the same box, so the gold border means selection and does not change on
    // hover or press.
    row->add_theme_stylebox_override(state, row_box(i == _selected));
  }
  auto* col = row->make_child<ui::VBoxContainer>("Text");
  col->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  col->set_offset(ui::SIDE_LEFT, 10);
  col->set_offset(ui::SIDE_RIGHT, -18);
  col->set_offset(ui::SIDE_TOP, 6);
  col->set_offset(ui::SIDE_BOTTOM, -6);
  col->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* title = text_line(col, core::text(mail, "title"), "Title", 16, attention ? UIKit::GOLD : UIKit::CREAM);
  title->set_clip_text(true);
  title->set_mouse_filter(ui::MouseFilter::Ignore);
  std::string state;
  if (core::flag(mail, "claimed", false)) state = Lang::t("Claimed", "รับแล้ว");
  else if (MailBox::has_reward(mail)) state = Lang::t("Reward waiting", "มีรางวัลรอรับ");
  auto* second = text_line(col, date_text(core::integer(mail, "created_at", 0)) + "    " + state, "Second", 13, GREY);
  second->set_mouse_filter(ui::MouseFilter::Ignore);
  // The handler keeps the position and not the mail, so it holds no reference into a list that may
  // be replaced.
  row->pressed.connect(this, [this, i] { _select(i); });
  return row;
}

ui::Button* MailWindow::row(int index) const { return _rows ? dynamic_cast<ui::Button*>(_rows->row(index)) : nullptr; }

void MailWindow::_select(int index) {
  _selected = index;
  // The selected look is fixed when a row is made, so moving the selection means making the rows
  // again, along with the detail and its button.
  _rebuild();
}

void MailWindow::_show_detail(const json& mail) {
  clear_children(_detail);
  auto* title = text_line(_detail, core::text(mail, "title"), "Title", 22, UIKit::GOLD, true);
  title->set_font(services::UIFonts::heading_soft());
  std::string when = date_text(core::integer(mail, "created_at", 0));
  const json expires = core::any(mail, "expires_at");
  // A mail without a numeric expiry shows just its date. One that has run out shows 0 days.
  if (expires.is_number()) {
    when += "    " + screens::fill(Lang::t("Expires in %d days", "หมดอายุในอีก %d วัน"),
                         days_left(core::to_int(expires), core::unix_seconds()));
  }
  text_line(_detail, when, "When", 14, GREY);
  auto* scroll = _detail->make_child<ui::ScrollContainer>("BodyScroll");
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  UIKit::style_scrollbar(scroll);
  auto* text = text_line(scroll, core::text(mail, "body"), "Body", 16, UIKit::CREAM, true);
  text->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  text->set_vertical_alignment(ui::VAlign::Top);
  const bool reward = MailBox::has_reward(mail);
  const bool claimed = core::flag(mail, "claimed", false);
  if (reward) {
    heading(_detail, Lang::t("Attached", "สิ่งที่แนบมา"), "Attached");
    auto* tiles = _detail->make_child<ui::FlowContainer>("Tiles");
    tiles->add_theme_constant_override("h_separation", 8);
    tiles->add_theme_constant_override("v_separation", 8);
    for (const RewardEntry& e : reward_entries(core::any(mail, "rewards"))) tiles->make_child<RewardTile>(e, claimed);
  }
  // An unclaimed reward offers Claim in place of Delete, so it cannot be thrown away from here by
  // mistake. The deletion becomes available on the redraw after the claim.
  if (reward && !claimed) _action(Lang::t("Claim", "รับ"), "Claim", true)->pressed.connect(this, [this] { _claim_selected(); });
  else _action(Lang::t("Delete", "ลบ"), "Delete", false)->pressed.connect(this, [this] { _delete_selected(); });
  // Showing a mail is what marks it as read, and that includes the first one, which _rebuild
  // selects without a click.
  if (!core::flag(mail, "read", false)) MailBox::mark_read(core::integer(mail, "id", 0));
}

void MailWindow::_claim_selected() {
  const json& mails = MailBox::mails();
  // Returning while busy keeps a second press from sending another request before the first has
  // been answered.
  if (_busy || _selected < 0 || _selected >= int(mails.size())) return;
  const json& mail = mails[size_t(_selected)];
  engine::start(this, _claim_task(core::integer(mail, "id", 0), core::text(mail, "title")));
}

// The id and title are passed by value because the mailbox may change during the wait, when a
// reference into it could no longer be relied on.
engine::Task MailWindow::_claim_task(std::int64_t id, std::string title) {
  _busy = true;
  const json answer = co_await MailBox::claim(id);
  // Cleared before the tree check, so each way out of the coroutine leaves the flag down.
  _busy = false;
  if (!is_inside_tree()) co_return;
  if (core::flag(answer, "ok", false)) {
    services::SFX::play(this, "st_buff", 0.0, -8.0);
    _message->set_font_color(GREEN);
    _message->set_text(Lang::t("Reward claimed!", "รับรางวัลแล้ว!"));
    Backend::instance().system_say(screens::fill(Lang::t("Mail reward claimed: %s", "รับรางวัลจากจดหมายแล้ว: %s"), title));
    _show_received(core::any(answer, "rewards"));
  } else {
    _message->set_font_color(RED);
    _message->set_text(error_text(core::text(answer, "error")));
  }
  // Redraws after a refusal too, so the list and button follow whatever the mailbox now holds.
  _rebuild();
}

void MailWindow::_claim_all_pressed() {
  if (_busy) return;
  engine::start(this, _claim_all_task());
}

engine::Task MailWindow::_claim_all_task() {
  _busy = true;
  // What waits to be claimed before the call, by mail id.
  std::vector<std::pair<std::int64_t, json>> waiting;
  for (const json& m : MailBox::mails()) {
    // The rewards are copied before the call, since the answer is used below just for its result
    // and count.
    if (MailBox::has_reward(m) && !core::flag(m, "claimed", false)) waiting.emplace_back(core::integer(m, "id", 0), m["rewards"]);
  }
  const json answer = co_await MailBox::claim_all();
  _busy = false;
  if (!is_inside_tree()) co_return;
  if (!core::flag(answer, "ok", false)) {
    _message->set_font_color(RED);
    _message->set_text(Lang::t("Could not claim the mail.", "รับจดหมายไม่สำเร็จ"));
    _rebuild();
    co_return;
  }
  const std::int64_t count = core::integer(answer, "count", 0);
  _message->set_font_color(GREEN);
  // A successful answer can still have paid nothing, and then there is no sound, chat line or
  // dialog.
  if (count <= 0) {
    _message->set_text(Lang::t("Nothing to claim.", "ไม่มีอะไรให้รับ"));
    _rebuild();
    co_return;
  }
  _message->set_text(screens::fill(Lang::t("Claimed %d mails.", "รับจดหมายแล้ว %d ฉบับ"), count));
  services::SFX::play(this, "st_buff", 0.0, -8.0);
  Backend::instance().system_say(screens::fill(Lang::t("Mail rewards claimed from %d mail(s).", "รับรางวัลจากจดหมาย %d ฉบับแล้ว"), count));
  // Only what was received: the mails the refetched list shows claimed now. When their number
  // differs from the server's count the window cannot tell which were paid, and shows the count only.
  std::vector<json> turned;
  for (const auto& [id, rewards] : waiting) {
    for (const json& m : MailBox::mails()) {
      // Matched by id, because positions may differ after the call. If mails 4, 7 and 9 were
      // waiting and 4 and 9 are claimed now, two bundles are collected: a count of 2 opens the
      // dialog, a count of 3 does not.
      if (core::integer(m, "id", 0) == id && core::flag(m, "claimed", false)) turned.push_back(rewards);
    }
  }
  if (std::int64_t(turned.size()) == count) _show_received(merge_rewards(turned));
  _rebuild();
}

void MailWindow::_delete_selected() {
  const json& mails = MailBox::mails();
  if (_busy || _selected < 0 || _selected >= int(mails.size())) return;
  // The id is read before the request starts, so the deletion stays tied to this mail even if the
  // selection moves during the wait.
  engine::start(this, _delete_task(core::integer(mails[size_t(_selected)], "id", 0)));
}

engine::Task MailWindow::_delete_task(std::int64_t id) {
  _busy = true;
  const json answer = co_await MailBox::delete_mail(id);
  _busy = false;
  if (!is_inside_tree()) co_return;
  if (!core::flag(answer, "ok", false)) {
    _message->set_font_color(RED);
    _message->set_text(error_text(core::text(answer, "error")));
  }
  _rebuild();
}

void MailWindow::_show_received(const json& bundle) {
  const std::vector<RewardEntry> entries = reward_entries(bundle);
  // Nothing to show opens no dialog, and an earlier one is left as it is.
  if (entries.empty()) return;
  if (_received) {
    // The earlier dialog gives up its name before the new one takes "ReceivedDialog", so a lookup
    // by that name cannot meet both.
    _received->set_name("Old");
    _received->queue_free();
  }
  _received = UIKit::make_dialog(this, Lang::t("REWARDS RECEIVED", "รางวัลที่ได้รับ"), 0.6f);
  _received->set_name("ReceivedDialog");
  center_panel(_received->panel(), 560, 380);
  auto* col = _received->content();
  col->set_separation(10);
  text_line(col, Lang::t("You received:", "คุณได้รับ:"), "Heading", 19, UIKit::GOLD)->set_horizontal_alignment(ui::HAlign::Center);
  auto* scroll = col->make_child<ui::ScrollContainer>("Scroll");
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  // One centred row while the tiles fit the dialog's width, a flowing block beyond that.
  ui::Container* tiles = nullptr;
  if (entries.size() <= 6) {
    auto* row = scroll->make_child<ui::HBoxContainer>("Tiles");
    row->set_alignment(ui::BoxAlignment::Center);
    row->set_separation(10);
    tiles = row;
  } else {
    auto* flow = scroll->make_child<ui::FlowContainer>("Tiles");
    flow->add_theme_constant_override("h_separation", 10);
    flow->add_theme_constant_override("v_separation", 10);
    tiles = flow;
  }
  tiles->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  for (const RewardEntry& e : entries) tiles->make_child<RewardTile>(e, false);
  auto* ok = kit_button(col, Lang::t("OK", "ตกลง"), "Ok", true, 18);
  ok->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  // The button keeps a pointer to its own dialog. Reading _received when pressed could hide a
  // later dialog instead.
  ui_kit::DialogLayer* layer = _received;
  ok->pressed.connect(this, [layer] { layer->hide(); });
  _received->show();
}

}  // namespace torlune::screens::social
