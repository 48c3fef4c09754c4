// Bulk selling on the equipment tab: the sell filter's rules (rarities to sell, stars and keep
// rules), kept in sell_filter.cfg; hand marks in the grid; one request for the whole set.
#include <algorithm>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/config_file.hpp"
#include "core/text_util.hpp"
#include "core/user_dir.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/item_detail.hpp"
#include "screens/kit/item_icon.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/items/items_page.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/color_rect.hpp"
#include "ui/texture_rect.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::line_text::fill;
using data::EquipmentDB;
using engine::Color;
using engine::Vec2;
using services::Lang;

namespace {

// Pieces with the same key compete for the best spare. Weapons are split by type, so the best of
// one weapon type does not push out the best of another; other slots ignore the type.
std::string key_of(const data::GearPiece& p) { return p.slot + ":" + (p.slot == "weapon" ? p.weapon_type : ""); }

}  // namespace

// ---- the rules --------------------------------------------------------------------------------

std::int64_t ItemsPage::_piece_rank(const GearPiece& p) {
  // Packs the criteria into one number, the most important first: rarity 3, 4 stars, +12 and 1500
  // enchant EXP give 3,412,999. The cap of 999 keeps EXP from outweighing an upgrade level;
  // likewise the order holds only while stars stay below 10 and upgrades below 100.
  return std::int64_t(p.rarity) * 1'000'000 + std::int64_t(EquipmentDB::item_stars(p)) * 100'000 +
         std::int64_t(p.upgrade) * 1'000 + std::min(p.enchant_exp, 999);
}

// Picks the highest ranked piece for each key. Pieces that cannot be sold do not compete, so a
// worn or locked piece never takes the place of the spare to be kept.
std::set<std::string> ItemsPage::_best_spare_ids(const std::vector<GearPiece>& list) {
  std::map<std::string, std::pair<std::int64_t, std::string>> best;
  for (const auto& p : list) {
    if (!EquipmentDB::can_sell(p)) continue;
    const std::int64_t rank = _piece_rank(p);
    auto [it, fresh] = best.try_emplace(key_of(p), rank, p.id);
    // Only a strictly higher rank replaces the kept piece, so of two equal ones the first in the
    // list is kept and the other may be sold.
    if (!fresh && rank > it->second.first) it->second = {rank, p.id};
  }
  std::set<std::string> ids;
  for (const auto& [key, kept] : best) ids.insert(kept.second);
  return ids;
}

// Says whether the filter marks the piece: it must be sellable, of a ticked rarity and caught by
// no keep rule. With the default filter a rarity 1 piece with 2 stars, no upgrade and no EXP is
// marked unless it is the best spare; with 3 stars it is kept.
bool ItemsPage::_sell_matches(const GearPiece& p, const items::SellFilter& f, const std::set<std::string>& best) {
  if (!EquipmentDB::can_sell(p)) return false;
  // The range test must come before the array access. Rarities outside 1 to 4 are never marked by
  // the filter, whatever is ticked.
  if (p.rarity < 1 || p.rarity > 4 || !f.rarity[std::size_t(p.rarity)]) return false;
  const int stars = EquipmentDB::item_stars(p);
  // Here a tick means keep, the opposite of the rarity ticks. A star count outside 1 to 5 has no
  // tick and goes on to the next rules.
  if (stars > 0 && stars <= 5 && f.stars[std::size_t(stars)]) return false;
  if (f.upgraded && p.upgrade > 0) return false;
  if (f.enchanted && p.enchant_exp > 0) return false;
  if (f.best && best.count(p.id)) return false;
  return true;
}

// Starts from an empty set, so marks made or removed by hand are lost whenever the filter is
// applied again.
void ItemsPage::_apply_sell_filter() {
  _sell_set.clear();
  const std::set<std::string> best = _best_spare_ids(_items);
  for (const auto& p : _items)
    if (_sell_matches(p, _sell_filter, best)) _sell_set.insert(p.id);
}

// Adds up the pieces still in _items; a marked id that is no longer there counts for nothing.
std::int64_t ItemsPage::_sell_gold() const {
  std::int64_t total = 0;
  for (const auto& p : _items)
    if (_sell_set.count(p.id)) total += EquipmentDB::sell_price(p);
  return total;
}

// ---- the file ---------------------------------------------------------------------------------

void ItemsPage::_load_sell_filter() {
  if (_sell_filter_loaded) return;
  // Set before reading, so a missing or unreadable file is tried only once per page and the
  // defaults of SellFilter stay in force.
  _sell_filter_loaded = true;
  core::ConfigFile cfg;
  if (cfg.load(core::user_path(SELL_FILE)) != core::ConfigFile::LoadResult::Ok) return;
  // Writes only when the file holds a real boolean; a missing key or another type leaves the value
  // as it was.
  auto flag = [&](const char* section, const std::string& key, bool& value) {
    const json v = cfg.get_value(section, key);
    if (v.is_boolean()) value = v.get<bool>();
  };
  flag("filter", "upgraded", _sell_filter.upgraded);
  flag("filter", "enchanted", _sell_filter.enchanted);
  flag("filter", "best", _sell_filter.best);
  // Keys are the plain numbers "1" to "4", and "1" to "5" for the stars; index 0 of both arrays is
  // unused and not stored.
  for (int r = 1; r <= 4; ++r) {
    bool v = _sell_filter.rarity[std::size_t(r)];
    flag("rarity", std::to_string(r), v);
    _sell_filter.rarity[std::size_t(r)] = v;
  }
  for (int s = 1; s <= 5; ++s) {
    bool v = _sell_filter.stars[std::size_t(s)];
    flag("stars", std::to_string(s), v);
    _sell_filter.stars[std::size_t(s)] = v;
  }
}

void ItemsPage::_save_sell_filter() const {
  // Begins with an empty config and writes every tick, so the file does not depend on what it held
  // before.
  core::ConfigFile cfg;
  cfg.set_value("filter", "upgraded", _sell_filter.upgraded);
  cfg.set_value("filter", "enchanted", _sell_filter.enchanted);
  cfg.set_value("filter", "best", _sell_filter.best);
  for (int r = 1; r <= 4; ++r) cfg.set_value("rarity", std::to_string(r), bool(_sell_filter.rarity[std::size_t(r)]));
  for (int s = 1; s <= 5; ++s) cfg.set_value("stars", std::to_string(s), bool(_sell_filter.stars[std::size_t(s)]));
  cfg.save(core::user_path(SELL_FILE));
}

// ---- sell mode --------------------------------------------------------------------------------

void ItemsPage::_start_sell() {
  // The saved ticks must be in place before the filter marks pieces, and the marks before the
  // rebuild that shows them.
  _load_sell_filter();
  _sell_mode = true;
  _apply_sell_filter();
  _rebuild();
}

void ItemsPage::_build_sell_bar() {
  // While selling, the filter panel has its own Sell and Cancel buttons, so the start button is
  // left out.
  if (_sell_mode) return;
  auto b = _pbtn(Lang::t("Sell...", "ขาย..."), 140);
  b->set_name("SellStart");
  b->set_position({60, 546});
  _content->add_child(std::move(b))->pressed.connect(this, [this] { _start_sell(); });
}

// Runs after every chip click: stores the ticks, marks the bag anew and redraws chips, grid and
// total together.
void ItemsPage::_filter_changed() {
  _save_sell_filter();
  _apply_sell_filter();
  _rebuild();
}

void ItemsPage::_sell_line(Vec2 at, float width) {
  auto* line = _content->make_child<ui::ColorRect>(Color{0.78f, 0.6f, 0.28f, 0.45f}, "SellLine");
  line->set_mouse_filter(ui::MouseFilter::Ignore);
  // at counts from the detail panel's corner: {24, 90} lands at 660, 174 on the page.
  line->set_position(DETAIL_ORIGIN + at);
  line->set_size({width, 1.5f});
}

// Built anew on each rebuild from _sell_filter and _sell_set, so ticks, count and gold need no
// updates of their own.
void ItemsPage::_build_sell_filter_panel() {
  const Vec2 o = DETAIL_ORIGIN;
  ItemDetail::card(_content, o);
  auto* title = _put_label(_content, Lang::t("SELL GEAR", "ขายอุปกรณ์"), 22, GOLD, o + Vec2{24, 14}, 5);
  title->set_font(services::UIFonts::heading());
  auto* hint = _put_label(_content,
                          Lang::t("Tap a piece to change it by hand. Worn and locked pieces are never sold.",
                                  "แตะชิ้นเพื่อเลือกเอง ชิ้นที่สวมอยู่หรือล็อกไว้จะไม่ถูกขาย"),
                          13, {0.75f, 0.8f, 0.92f}, o + Vec2{24, 48});
  hint->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  hint->set_size({416, 36});
  _sell_line({24, 90}, 416);
  _put_label(_content, Lang::t("Sell these rarities", "ขายความหายากเหล่านี้"), 17, CREAM, o + Vec2{24, 96});

  auto chip = [&](const std::string& name, const std::string& caption, bool on, Color accent, Vec2 at,
                  render::TexturePtr icon, std::function<void()> flip) {
    auto* c = _content->make_child<items::FilterChip>(caption, on, accent, std::move(icon));
    c->set_name(name);
    c->set_position(o + at);
    // The click changes only the filter value; the chip is not ticked here, as the rebuild in
    // _filter_changed creates it again with the new state.
    c->pressed.connect(this, [this, flip = std::move(flip)] {
      flip();
      _filter_changed();
    });
  };
  // Two chips per row through remainder and whole division: rarity 3 goes to column 0, row 1, at
  // 24, 162, and rarity 4 beside it at 236, 162.
  for (int r = 1; r <= 4; ++r) {
    chip("SellRarity_" + std::to_string(r), EquipmentDB::rarity_name(r), _sell_filter.rarity[std::size_t(r)],
         ItemIcon::rarity_fill(r).lerp(Color::white(), 0.35f),
         {24 + float((r - 1) % 2) * 212, 122 + float((r - 1) / 2) * 40}, nullptr,
         [this, r] { _sell_filter.rarity[std::size_t(r)] = !_sell_filter.rarity[std::size_t(r)]; });
  }
  _sell_line({24, 206}, 416);
  _put_label(_content, Lang::t("Keep (never sell)", "เก็บไว้ (ไม่ขาย)"), 17, CREAM, o + Vec2{24, 212});
  const auto star = render::TextureCache::shared().get(STAR_ART);
  // Eight chips in four rows of two. The first five run from 5 stars down to 1 (s = 5 - i), the
  // last three are the other keep rules; i = 5 lands at 236, 318.
  for (int i = 0; i < 8; ++i) {
    const Vec2 at{24 + float(i % 2) * 212, 238 + float(i / 2) * 40};
    if (i < 5) {
      const int s = 5 - i;
      chip("SellStars_" + std::to_string(s), fill(Lang::t("%d-star pieces", "ชิ้น %d ดาว"), {std::to_string(s)}),
           _sell_filter.stars[std::size_t(s)], {1.0f, 0.82f, 0.35f}, at, star,
           [this, s] { _sell_filter.stars[std::size_t(s)] = !_sell_filter.stars[std::size_t(s)]; });
      continue;
    }
    const Color blue{0.5f, 0.78f, 0.98f};
    if (i == 5)
      chip("SellUpgraded", Lang::t("Upgraded (+1 up)", "ตีบวกแล้ว (+1 ขึ้นไป)"), _sell_filter.upgraded, blue, at, nullptr,
           [this] { _sell_filter.upgraded = !_sell_filter.upgraded; });
    else if (i == 6)
      chip("SellEnchanted", Lang::t("Enchanted (any EXP)", "เอนชานต์แล้ว (มี EXP)"), _sell_filter.enchanted, blue, at,
           nullptr, [this] { _sell_filter.enchanted = !_sell_filter.enchanted; });
    else
      chip("SellBest", Lang::t("Best of each slot", "ชิ้นดีสุดของแต่ละช่อง"), _sell_filter.best, blue, at, nullptr,
           [this] { _sell_filter.best = !_sell_filter.best; });
  }
  _sell_line({24, 392}, 416);
  // Without the coin picture only the icon is missing; the summary keeps its place.
  if (auto coin = render::TextureCache::shared().get(COIN_ART)) {
    auto* pic = _content->make_child<ui::TextureRect>(coin, "Coin");
    pic->set_expand(true);
    pic->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
    pic->set_mouse_filter(ui::MouseFilter::Ignore);
    pic->set_position(o + Vec2{24, 398});
    pic->set_size({26, 26});
  }
  auto* summary = _put_label(_content,
                             fill(Lang::t("%d selected   +%d gold", "เลือก %d ชิ้น   +%d ทอง"),
                                  {std::to_string(_sell_set.size()), core::group_thousands(_sell_gold())}),
                             18, {1.0f, 0.88f, 0.5f}, o + Vec2{58, 398}, 4);
  summary->set_name("SellSummary");

  auto sell = _pbtn(Lang::t("Sell", "ขาย"), 200, true);
  sell->set_name("SellDo");
  sell->set_position(o + Vec2{24, 424});
  // With nothing marked the button is off, so no empty sale is sent from here.
  sell->set_disabled(_sell_set.empty());
  _content->add_child(std::move(sell))->pressed.connect(this, [this] { _do_sell(); });
  auto cancel = _pbtn(Lang::t("Cancel", "ยกเลิก"), 200);
  cancel->set_name("SellCancel");
  cancel->set_position(o + Vec2{240, 424});
  _content->add_child(std::move(cancel))->pressed.connect(this, [this] { _cancel_sell(); });
}

// Leaves sell mode without a request. The filter's ticks stay, as _filter_changed has already
// saved them.
void ItemsPage::_cancel_sell() {
  _sell_mode = false;
  _sell_set.clear();
  _rebuild();
}

void ItemsPage::_do_sell() {
  if (_busy) return;
  // Set before the task starts, so a second click cannot send the same sale twice; _run_sell
  // clears it once the answer is in. The ids are copied out of the set, so later changes to the
  // marks do not alter the request.
  _busy = true;
  engine::start(this, _run_sell(std::vector<std::string>(_sell_set.begin(), _sell_set.end())));
}

// Takes the ids by value because the caller's temporary vector is gone by the time the task
// resumes.
engine::Task ItemsPage::_run_sell(std::vector<std::string> ids) {
  auto& be = Backend::instance();
  const json answer = co_await be.sell_equipment(std::move(ids));
  _busy = false;
  // Runs whether or not the sale worked, so the page follows the backend's current list. Marks and
  // sell mode are cleared in both cases; after a failure the player starts again from the filter.
  _take_items();
  _sell_set.clear();
  _sell_mode = false;
  // An answer without "ok" counts as a failure. The success text uses the answer's own count and
  // gold, not the sum from _sell_gold.
  if (core::flag(answer, "ok", false)) {
    const std::string text = fill(Lang::t("Sold %d pieces for %d gold.", "ขาย %d ชิ้น ได้ %d ทอง"),
                                  {std::to_string(core::integer(answer, "sold", 0)),
                                   core::group_thousands(core::integer(answer, "gold", 0))});
    _show_toast(text);
    be.system_say(text);
  } else {
    _show_toast(fill(Lang::t("Could not sell: %s", "ขายไม่สำเร็จ: %s"),
                     {Backend::friendly_error(core::to_lower_ascii(core::text(answer, "error")))}));
  }
  // Comes last, when list, marks and mode are all settled, so the grid and the detail are drawn
  // from the new state.
  _rebuild();
}

}  // namespace torlune::screens
