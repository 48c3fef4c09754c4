// The hero page's Equip tab: the ten gear slots of the shown copy around the Auto equip, Gear
// bag and Unequip all buttons, the two bulk actions and the gear picker of one slot.
//
// Every gear call answers with the whole gear list, which replaces the backend's cache; the tab
// reads only that cache and rebuilds after each action.
#include <algorithm>
#include <functional>
#include <set>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "backend/reply.hpp"
#include "core/json.hpp"
#include "core/text_util.hpp"
#include "data/equipment_db.hpp"
#include "data/power_score.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "screens/kit/item_detail.hpp"
#include "screens/kit/item_icon.hpp"
#include "screens/heroes/hero_page.hpp"
#include "screens/heroes/hero_page_names.hpp"
#include "screens/kit/page_parts.hpp"
#include "services/lang.hpp"
#include "ui/color_rect.hpp"
#include "ui/grid_container.hpp"
#include "ui/panel.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/close_button.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using data::EquipmentDB;
using data::GearList;
using data::GearPiece;
using data::PowerScore;

namespace {

// Shows what a hero copy wears and changes it, either in bulk or one slot at a time through a
// picker. Drawing starts from a fresh normalized list of the backend's gear, in which a piece
// belongs to the copy named in equipped_hero and is free when that is empty. Auto equip plans
// locally, sends only the pieces that must move and then compares the wish with the reloaded list;
// Unequip all works the same way without a plan. Both share one busy flag that stays set from the
// press until their calls are answered. The picker keeps its own state in a shared object, which
// its chips and icons change before they run a common refresh.
constexpr const char* ITEMS_SCREEN = "lobby/ItemsPage";
constexpr Vec2 CARD_SIZE = ItemDetail::SIZE;  // the gear detail card
constexpr float CARD_BUTTONS_Y = 426;  // the card's button row, from its top
// Leaves 12 on each side of the 100 wide buttons in the middle cell.
constexpr float MIDDLE_W = 124;
constexpr Color CHIP_OFF_TEXT{0.55f, 0.6f, 0.72f};
constexpr Color CHIP_ON_TEXT{1.0f, 0.97f, 0.88f};
constexpr Color CHIP_FILL{0.07f, 0.11f, 0.24f, 0.95f};
constexpr Color CHIP_BORDER{0.2f, 0.26f, 0.42f};
constexpr Color TIER_ACCENT{0.96f, 0.87f, 0.58f};
constexpr Color MUTED{0.82f, 0.75f, 0.62f};

// Builds a new list at each call. Code that keeps pointers to pieces must hold the list in a local
// for as long as it uses them.
GearList gear_now() { return EquipmentDB::normalize(Backend::instance().equipment); }

// The result points into the given list and is null when no piece has the id, which callers must
// expect after a reload.
const GearPiece* piece_by_id(const GearList& gear, const std::string& id) {
  for (const auto& p : gear)
    if (p.id == id) return &p;
  return nullptr;
}

// How many of these pieces the gear cache now shows as `test` says (null: the piece is gone).
int count_pieces(const std::vector<std::string>& ids, const std::function<bool(const GearPiece*)>& test) {
  const GearList gear = gear_now();
  return int(std::count_if(ids.begin(), ids.end(), [&](const std::string& id) { return test(piece_by_id(gear, id)); }));
}

// The clamp keeps the index inside 1 to 4: rarity 0 takes the colour of 1, and 7 that of 4. Alpha
// is forced to 1 before the colour is lightened.
Color rarity_accent(int rarity) {
  const auto& c = EquipmentDB::RARITY_FILL[size_t(std::clamp(rarity, 1, 4))];
  return heroes::lighten({c.r, c.g, c.b, 1}, 0.35f);
}

// The gear calls of one bulk action side by side (an empty copy id takes the pieces off), then
// one forced reload of the gear when more than one call ran, because each answer replaced the
// cache with the list as that call saw it. Runs to its end even when the page is gone.
backend::Reply<backend::Done> run_gear_calls(std::vector<std::string> pieces, std::string copy_id) {
  // Both parameters are taken by value, so they stay valid across the waits. The replies are not
  // inspected here; the bulk actions learn what was refused by looking at the gear list
  // afterwards.
  auto& be = Backend::instance();
  std::vector<backend::Reply<json>> calls;
  calls.reserve(pieces.size());
  // The requests are all created in this loop before the first one is awaited; awaiting inside it
  // would send them one after another.
  for (const std::string& id : pieces) calls.push_back(copy_id.empty() ? be.unequip_item(id) : be.equip_item(id, copy_id));
  for (const auto& call : calls) co_await call;
  // With a single piece its own answer is already the latest list, so no reload is needed.
  if (pieces.size() > 1 && be.is_signed_in()) co_await be.fetch_equipment(true);
  co_return backend::Done{};
}

// The picker's state: the candidates in cache order, the chosen tiers and rarities, the preview.
struct PickerState {
  // Held as copies, because the gear list they come from ends with _open_picker while the picker
  // lives on. The pointers returned by filtered() point into this vector, so it must not change
  // while they are in use.
  std::vector<GearPiece> candidates;
  // An empty set means no restriction, so the picker opens with the full list although no chip is
  // on. The same holds for rarities.
  std::set<int> tiers;
  std::set<int> rarities;
  // Id of the piece on the detail card; empty when the filters leave nothing to show.
  std::string preview;
};

// Choices within a group widen the result, the two groups together narrow it. With tiers 2 and 3
// and rarity 4 chosen, a tier 3 piece of rarity 4 passes and one of rarity 1 does not. The order
// of the candidates is kept.
std::vector<const GearPiece*> filtered(const PickerState& s) {
  std::vector<const GearPiece*> out;
  for (const auto& p : s.candidates) {
    const bool tier_ok = s.tiers.empty() || s.tiers.count(p.tier);
    const bool rarity_ok = s.rarities.empty() || s.rarities.count(p.rarity);
    if (tier_ok && rarity_ok) out.push_back(&p);
  }
  return out;
}

// Overrides the box and text colour for every listed button state, so hovering or pressing a chip
// does not change its look; only the on flag does.
void chip_look(ui::Button* chip, bool on, Color accent) {
  auto box = kit::box(CHIP_FILL, on ? accent : CHIP_BORDER, 6, on ? 2 : 1);
  for (const char* s : {"normal", "hover", "pressed", "focus", "hover_pressed"}) chip->add_theme_stylebox_override(s, box);
  for (const char* s : {"font_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color", "font_focus_color"})
    chip->add_theme_color_override(s, on ? CHIP_ON_TEXT : CHIP_OFF_TEXT);
}

}  // namespace

// ==== slot grid =================================================================================

void HeroPage::_fill_equipment(ui::VBoxContainer* column, const std::string& hero, bool magic) {
  const bool owned = TeamRoster::is_owned(hero);
  const std::string copy = owned ? _copy_for(hero) : std::string();
  const GearList gear = gear_now();
  const auto worn = EquipmentDB::worn_by(gear, copy);

  // Three columns hold a slot, a middle cell and a slot. Children fill the grid in the order they
  // are added, so the ten slots and five middle cells make five rows.
  auto* grid = column->make_child<ui::GridContainer>("SlotGrid");
  grid->set_columns(3);
  grid->set_h_separation(0);
  grid->set_v_separation(8);
  grid->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  for (int i = 0; i < int(EQUIP_SLOTS.size()); ++i) {
    const EquipSlot& slot = EQUIP_SLOTS[size_t(i)];
    auto* cell = grid->make_child<ui::Control>(std::string("Slot_") + slot.id);
    cell->set_custom_minimum_size({SLOT_SIZE, SLOT_SIZE});
    cell->set_tooltip_text(fill("%s\n%s", {slot.name, slot.hint}));
    cell->set_mouse_filter(ui::MouseFilter::Pass);
    if (const auto it = worn.find(slot.id); it != worn.end()) {
      auto* icon = cell->add_child(ItemIcon::make(*it->second, SLOT_SIZE));
      icon->set_name("Worn");
      // The icon lets the mouse through so that presses reach the slot button laid over the cell.
      icon->set_mouse_filter(ui::MouseFilter::Ignore);
    } else {
      // Only the weapon slot has two pictures, staff or sword by the magic flag; the other slots
      // use their own id as the file name.
      const std::string art_name =
          std::string(slot.id) == "weapon" ? (magic ? "weapon_staff" : "weapon_sword") : std::string(slot.id);
      if (render::TexturePtr art = heroes::picture("assets/ui/hero_page/slot_" + art_name + ".png")) {
        auto* pic = cell->make_child<ui::TextureRect>();
        pic->set_name("EmptyPicture");
        pic->set_texture(art);
        pic->set_expand(true);
        pic->set_stretch_mode(ui::StretchMode::Scale);
        pic->set_mouse_filter(ui::MouseFilter::Ignore);
        place(pic, {0, 0}, {SLOT_SIZE, SLOT_SIZE});
      } else {
        // Without a picture file the slot gets a plain box with a drawn glyph, so it stays
        // recognisable.
        auto* box = cell->add_child(_empty_slot(SLOT_SIZE));
        box->set_position({0, 0});
        auto* glyph = cell->make_child<SlotGlyph>();
        glyph->kind = slot.id;
        glyph->magic = magic;
        glyph->set_mouse_filter(ui::MouseFilter::Ignore);
        place(glyph, {0, 0}, {SLOT_SIZE, SLOT_SIZE});
      }
    }
    // Added last so that it lies on top of the icon or picture. A hero that is not owned gets no
    // button and therefore no picker. The button covers the whole cell, so it repeats the cell's
    // tooltip.
    if (owned) {
      auto* tap = cell->add_child(kit::flat_button("", {SLOT_SIZE, SLOT_SIZE}));
      tap->set_name("SlotButton");
      tap->set_tooltip_text(cell->tooltip_text());
      tap->set_position({0, 0});
      const std::string id = slot.id;
      tap->pressed.connect(this, [this, hero, id] { _open_picker(hero, id); });
    }
    // Slots 0, 2, 4, 6 and 8 are each followed by a middle cell: slot 0, middle 0, slot 1 form the
    // first row.
    if (i % 2 == 0) grid->add_child(_gear_middle_cell(i, hero, owned));
  }
}

std::unique_ptr<ui::Control> HeroPage::_gear_middle_cell(int slot_index, const std::string& hero, bool owned) {
  auto cell = std::make_unique<ui::Control>("Middle" + std::to_string(slot_index));
  cell->set_custom_minimum_size({MIDDLE_W, SLOT_SIZE});
  cell->set_mouse_filter(ui::MouseFilter::Ignore);
  // Index 4 is the third of the five rows, so the buttons stand in the centre. The other cells are
  // returned empty, but they are still needed to keep the grid's order and the column's width.
  if (slot_index != 4 || !owned) return cell;
  struct Action {
    const char* name;
    std::string text, tip;
    bool primary;
  };
  const Action actions[] = {
      {"AutoEquip", Lang::t("Auto equip", "สวมอัตโนมัติ"),
       Lang::t("Wears the piece of the bag that gives this hero the highest power in every slot.",
               "สวมชิ้นในกระเป๋าที่ให้พลังสูงสุดกับฮีโร่ตัวนี้ในทุกช่อง"),
       true},
      {"GearBag", Lang::t("Gear bag", "กระเป๋าอุปกรณ์"),
       Lang::t("Opens the gear bag for this hero: every piece you equip there goes straight on this hero.",
               "เปิดกระเป๋าอุปกรณ์ให้ฮีโร่ตัวนี้: ทุกชิ้นที่สวมที่นั่นจะใส่ให้ฮีโร่ตัวนี้ทันที"),
       false},
      {"UnequipAll", Lang::t("Unequip all", "ถอดทั้งหมด"),
       Lang::t("Takes every piece off this hero (they go back to the bag).", "ถอดทุกชิ้นออกจากฮีโร่ตัวนี้ (กลับเข้ากระเป๋า)"), false},
  };
  // Centres the stack on the cell: three buttons of 36 and two gaps of 8 make 124, half of it 62.
  // With a SLOT_SIZE of 100, top is -12 and the stack reaches 12 beyond the cell above and below.
  const float top = SLOT_SIZE / 2 - (3 * 36 + 2 * 8) / 2.0f;
  for (int i = 0; i < 3; ++i) {
    const Action& a = actions[i];
    auto b = std::make_unique<ui::Button>(a.text, a.name);
    if (a.primary) UIKit::style_primary(b.get(), 12);
    else UIKit::style_secondary(b.get(), 12);
    UIKit::_plate_styles(b.get(), a.primary ? UIKit::PRIMARY_PLATE : UIKit::SECONDARY_PLATE, 6, 2);
    b->set_clip_contents(true);
    b->set_custom_minimum_size({100, 36});
    b->set_tooltip_text(a.tip);
    place(b.get(), {(MIDDLE_W - 100) / 2, top + 44.0f * float(i)}, {100, 36});
    auto* button = cell->add_child(std::move(b));
    // Handlers are chosen by index, so the order of the actions table must match these branches.
    if (i == 0) {
      button->add_to_group("tut_auto_equip");
      button->pressed.connect(this, [this, hero] { _auto_equip(hero); });
    } else if (i == 1) {
      button->pressed.connect(this, [this, hero] {
        // Stored before the screen changes, so the value is already there when the gear screen is
        // built. The copy is looked up at the press, not when the tab was drawn.
        tree().set_global("items_equip_for", _copy_for(hero));
        tree().change_screen(ITEMS_SCREEN);
      });
    } else {
      button->pressed.connect(this, [this, hero] { _unequip_all(hero); });
    }
  }
  return cell;
}

// ==== auto equip and unequip all ================================================================

std::vector<std::pair<std::string, std::string>> HeroPage::_gear_plan(const std::string& hero_id,
                                                                      const std::string& copy_id) {
  // Chooses slot by slot: each candidate is scored together with the pieces already picked for
  // earlier slots, and an earlier pick is not reconsidered. The plan also lists pieces the copy
  // already wears; _auto_equip drops those. It holds ids, not pointers, because the local gear
  // list ends here.
  auto& be = Backend::instance();
  const GearList gear = gear_now();
  const int level = be.copy_level(copy_id);
  const std::array<int, 3> ups = be.copy_skill_ups(copy_id);
  GearList chosen;
  std::vector<std::pair<std::string, std::string>> plan;
  for (const EquipSlot& slot : EQUIP_SLOTS) {
    // The worn piece first, then the free ones in cache order; pieces of other copies never.
    std::vector<const GearPiece*> candidates;
    for (const auto& p : gear)
      if (p.slot == slot.id && p.equipped_hero == copy_id && EquipmentDB::fits(p, hero_id)) candidates.push_back(&p);
    for (const auto& p : gear)
      if (p.slot == slot.id && p.equipped_hero.empty() && EquipmentDB::fits(p, hero_id)) candidates.push_back(&p);
    // Starts below zero so that the first candidate is taken even if its power is 0.
    int best = -1;
    const GearPiece* pick = nullptr;
    for (const GearPiece* c : candidates) {
      // Works on a copy marked as worn by this hero copy, so a free piece is scored like a worn
      // one and the gear list stays as it is.
      GearPiece trial = *c;
      trial.equipped_hero = copy_id;
      GearList with = chosen;
      with.push_back(trial);
      const int power = PowerScore::_power_core(hero_id, copy_id, level, with, ups).power;
      // Scores of 500 (worn), 500, 520 and 520 pick the third candidate: the second only ties with
      // 500 and the fourth only ties with 520.
      if (power > best) {  // strictly: the worn piece keeps a tie, and the earlier free piece
        best = power;
        pick = c;
      }
    }
    // A slot without a fitting piece is left out of the plan and adds nothing to the scores of
    // later slots.
    if (!pick) continue;
    plan.emplace_back(slot.id, pick->id);
    GearPiece trial = *pick;
    trial.equipped_hero = copy_id;
    chosen.push_back(std::move(trial));
  }
  return plan;
}

void HeroPage::_auto_equip(const std::string& hero_id) {
  auto& be = Backend::instance();
  const std::string copy = _copy_for(hero_id);
  if (copy.empty() || !be.is_copy(copy) || _gear_busy) return;
  // Measured before any call goes out, since the closing toast compares it with the power
  // afterwards.
  const int before = PowerScore::for_copy(copy);
  const GearList gear = gear_now();
  std::vector<std::string> changed;
  for (const auto& [slot, id] : _gear_plan(hero_id, copy)) {
    const GearPiece* p = piece_by_id(gear, id);
    // Keeps only the pieces that must move. If the plan names six pieces and four are already worn
    // by this copy, two calls are made.
    if (p && p->equipped_hero != copy) changed.push_back(id);
  }
  // Also set when nothing has to change: the task still starts, clears the flag and shows the
  // toast for that case.
  _gear_busy = true;
  engine::start(this, _run_auto_equip(copy, std::move(changed), before));
}

engine::Task HeroPage::_run_auto_equip(std::string copy_id, std::vector<std::string> changed, int power_before) {
  if (!changed.empty()) co_await run_gear_calls(changed, copy_id);
  // Released only after the calls and the reload, so another bulk action cannot start from a
  // half-updated gear list.
  _gear_busy = false;
  _rebuild();
  if (changed.empty()) {
    _show_toast(Lang::t("Nothing better in the bag.", "ในกระเป๋าไม่มีชิ้นที่ดีกว่านี้"));
    co_return;
  }
  // Only what the final gear list shows on the copy counts; a refused call is reported as such.
  const int worn = count_pieces(changed, [&](const GearPiece* p) { return p && p->equipped_hero == copy_id; });
  // Four requested and three found on the copy make one refused, which is appended to the success
  // text. A piece that vanished from the list counts as refused too.
  const int refused = int(changed.size()) - worn;
  if (worn == 0) {
    _show_toast(fill(Lang::t("Could not equip: %d piece(s) refused.", "สวมไม่สำเร็จ: ถูกปฏิเสธ %d ชิ้น"), {num(refused)}));
    co_return;
  }
  std::string text = fill(Lang::t("Equipped %d piece(s): power %d > %d", "สวมแล้ว %d ชิ้น: พลัง %d > %d"),
                          {num(worn), num(power_before), num(PowerScore::for_copy(copy_id))});
  if (refused > 0) text += fill(Lang::t("   (%d refused)", "   (ถูกปฏิเสธ %d ชิ้น)"), {num(refused)});
  _show_toast(text);
}

void HeroPage::_unequip_all(const std::string& hero_id) {
  const std::string copy = _copy_for(hero_id);
  std::vector<std::string> pieces;
  // The test for an empty copy id matters: free pieces have an empty equipped_hero and would all
  // match it.
  for (const auto& p : gear_now())
    if (!copy.empty() && p.equipped_hero == copy) pieces.push_back(p.id);
  if (_gear_busy) return;
  _gear_busy = true;
  engine::start(this, _run_unequip_all(std::move(pieces)));
}

engine::Task HeroPage::_run_unequip_all(std::vector<std::string> pieces) {
  // The empty copy id makes run_gear_calls take the pieces off.
  if (!pieces.empty()) co_await run_gear_calls(pieces, "");
  _gear_busy = false;
  _rebuild();
  if (pieces.empty()) {
    _show_toast(Lang::t("Nothing to take off.", "ไม่มีอะไรให้ถอด"));
    co_return;
  }
  // Here a piece missing from the list counts as taken off, because it is certainly not worn any
  // more.
  const int off = count_pieces(pieces, [](const GearPiece* p) { return !p || p->equipped_hero.empty(); });
  if (off == 0) {
    _show_toast(fill(Lang::t("Could not take off: %d piece(s) refused.", "ถอดไม่สำเร็จ: ถูกปฏิเสธ %d ชิ้น"),
                     {num(int(pieces.size()))}));
    co_return;
  }
  _show_toast(fill(Lang::t("Took off %d piece(s).", "ถอดแล้ว %d ชิ้น"), {num(off)}));
}

// ==== gear picker ===============================================================================

void HeroPage::_open_picker(const std::string& hero_id, const std::string& slot) {
  // Only one overlay at a time; while one is open, a press on a slot does nothing.
  if (_collection) return;
  const std::string copy = _copy_for(hero_id);
  const GearList gear = gear_now();
  const auto worn = EquipmentDB::worn_by(gear, copy);
  const auto it = worn.find(slot);
  // Decides between two layouts: a filled slot shows its piece with Unequip, an empty one the list
  // of free pieces. The list layout is 392 wider, which is the 364 of the list plus the 28 between
  // the columns.
  const bool empty = it == worn.end();

  auto* layer = _centred_dialog(fill("%s  -  %s", {hero_name_text(hero_id), EquipmentDB::slot_name(slot)}),
                                {CARD_SIZE.x + 68 + (empty ? 392 : 0), CARD_SIZE.y + 124}, PICKER_LAYER);
  layer->set_name("GearPicker");
  _collection = layer;
  // Hidden by its own close button, the picker is removed as the page's overlay.
  layer->close_button()->pressed.connect(this, [this, ref = engine::Ref<ui::Control>(layer)] {
    // Closes only if the page's overlay is still this very picker, so a late press cannot remove a
    // newer one.
    if (_collection.get() == ref.get()) _close_collection();
  });
  ui::VBoxContainer* column = layer->content();
  column->set_separation(0);
  auto* top = column->make_child<ui::Control>("Spacer");
  top->set_custom_minimum_size({0, 28});
  top->set_mouse_filter(ui::MouseFilter::Ignore);

  if (!empty) {
    auto* holder = column->make_child<ui::Control>("Detail");
    holder->set_custom_minimum_size(CARD_SIZE);
    holder->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
    holder->set_mouse_filter(ui::MouseFilter::Ignore);
    ItemDetail::build(holder, {0, 0}, *it->second);
    _gear_button(holder, Lang::t("Unequip", "ถอด"), {(CARD_SIZE.x - 220) / 2, CARD_BUTTONS_Y - 4}, it->second->id, hero_id, false);
    layer->show();
    return;
  }

  // Shared because the chip and icon handlers go on using it after this function has returned.
  auto state = std::make_shared<PickerState>();
  for (const auto& p : gear)
    if (p.slot == slot && p.equipped_hero.empty() && EquipmentDB::fits(p, hero_id)) state->candidates.push_back(p);
  if (!state->candidates.empty()) state->preview = state->candidates.front().id;

  auto* row = column->make_child<ui::HBoxContainer>("PickerRow");
  row->set_separation(28);
  row->set_alignment(ui::BoxAlignment::Center);
  auto* left = row->make_child<ui::VBoxContainer>("Left");
  left->set_separation(8);
  auto* chips = left->make_child<ui::GridContainer>("Chips");
  chips->set_columns(3);
  chips->set_h_separation(6);
  chips->set_v_separation(6);
  auto* list = left->make_child<ui::ScrollContainer>("List");
  list->set_custom_minimum_size({364, CARD_SIZE.y - 114});
  list->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(list, "navy");
  auto* icons = list->make_child<ui::GridContainer>("Icons");
  icons->set_columns(4);
  icons->set_h_separation(8);
  icons->set_v_separation(8);
  auto* detail = row->make_child<ui::Control>("Detail");
  detail->set_custom_minimum_size(CARD_SIZE);
  detail->set_mouse_filter(ui::MouseFilter::Ignore);

  const std::string slot_name = EquipmentDB::slot_name(slot);
  engine::Ref<ui::Control> icons_ref = icons;
  engine::Ref<ui::Control> detail_ref = detail;
  // The function must be able to hand itself to the icons it creates, so it sits behind a shared
  // pointer. It captures only a weak pointer to itself, as a strong one would form a cycle and
  // never be freed; the chip handlers hold the strong ones.
  auto refresh = std::make_shared<std::function<void()>>();
  *refresh = [this, state, icons_ref, detail_ref, refresh_weak = std::weak_ptr<std::function<void()>>(refresh), slot_name,
              hero_id] {
    auto* grid = icons_ref.get();
    auto* area = detail_ref.get();
    if (!grid || !area) return;
    // The old icons and card go at the end of the frame; renamed and hidden now, so the new ones
    // keep their names and nothing old is found or drawn.
    for (ui::Control* holder : {area, grid}) {
      for (engine::Node* n : holder->get_children()) {
        n->set_name("Old");
        if (auto* c = dynamic_cast<ui::Control*>(n)) c->hide();
        // Freeing is deferred also because one of these icons may be the one whose press is
        // running this refresh.
        n->queue_free();
      }
    }
    const auto shown = filtered(*state);
    // The preview stays as long as the filters still show it; otherwise it moves to the first
    // piece shown. With a tier 1 piece on the card, choosing the tier 2 chip puts the first tier 2
    // piece there.
    if (std::none_of(shown.begin(), shown.end(), [&](const GearPiece* p) { return p->id == state->preview; }))
      state->preview = shown.empty() ? std::string() : shown.front()->id;
    for (const GearPiece* p : shown) {
      auto* icon = grid->add_child(ItemIcon::make(*p, 80, p->id == state->preview));
      icon->set_name("Pick_" + p->id);
      const std::string id = p->id;
      icon->pressed.connect(this, [state, id, refresh_weak] {
        state->preview = id;
        if (auto r = refresh_weak.lock()) (*r)();
      });
    }
    // Nothing passes the filters, or the bag holds no fitting piece: a note replaces the icons,
    // and the card area stays empty without an Equip button.
    if (state->preview.empty()) {
      auto* none = grid->add_child(kit::label(fill(Lang::t("No %s to show.", "ไม่มี%sให้แสดง"), {core::to_lower_ascii(slot_name)}), 18,
                                          MUTED, 3));
      none->set_name("NoPieces");
      none->set_autowrap_mode(ui::AutowrapMode::WordSmart);
      none->set_custom_minimum_size({354, 0});
      return;
    }
    // The search always finds a piece: a preview that is not empty was just checked against, or
    // taken from, pieces of this same vector, so the iterator can be dereferenced without a test.
    const auto at = std::find_if(state->candidates.begin(), state->candidates.end(),
                                 [&](const GearPiece& p) { return p.id == state->preview; });
    ItemDetail::build(area, {0, 0}, *at);
    _gear_button(area, Lang::t("Equip", "สวม"), {(CARD_SIZE.x - 220) / 2, CARD_BUTTONS_Y - 4}, at->id, hero_id, true);
  };

  for (int i = 0; i < 9; ++i) {
    const bool is_tier = i < 5;
    // Indices 0 to 4 become tiers 1 to 5 and indices 5 to 8 become rarities 1 to 4; i = 5 gives 5
    // - 4 = 1.
    const int value = is_tier ? i + 1 : i - 4;
    const std::string text = is_tier ? fill(Lang::t("Tier %s", "ขั้น %s"), {std::string(EquipmentDB::TIER_NAMES[size_t(value)])})
                                     : EquipmentDB::rarity_name(value);
    auto* chip = chips->make_child<ui::Button>(text, (is_tier ? "ChipTier" : "ChipRarity") + std::to_string(value));
    chip->set_toggle_mode(true);
    chip->set_focus_mode(ui::FocusMode::None);
    chip->set_default_cursor_shape(ui::CursorShape::PointingHand);
    chip->set_clip_contents(true);
    chip->add_theme_font_size_override("font_size", 14);
    chip->set_custom_minimum_size({112, 32});
    const Color accent = is_tier ? TIER_ACCENT : rarity_accent(value);
    chip_look(chip, false, accent);
    engine::Ref<ui::Button> chip_ref = chip;
    // Changes the filter set before the refresh reads it. The strong refresh pointer captured here
    // keeps the function alive as long as the chips exist.
    chip->toggled.connect(this, [state, is_tier, value, accent, chip_ref, refresh](bool on) {
      std::set<int>& group = is_tier ? state->tiers : state->rarities;
      if (on) group.insert(value);
      else group.erase(value);
      if (auto* c = chip_ref.get()) chip_look(c, on, accent);
      (*refresh)();
    });
  }
  (*refresh)();
  layer->show();
}

void HeroPage::_gear_button(ui::Control* parent, const std::string& text, Vec2 position, const std::string& piece,
                            const std::string& hero, bool equip) {
  auto* b = parent->add_child(kit::plate_button(text, {220, 52}, 18, equip));
  b->set_name(equip ? "EquipButton" : "UnequipButton");
  b->set_position(position);
  // The overlay is closed before the request starts, so the same button cannot send it twice. The
  // target copy is looked up at the press; for taking off, the id stays empty.
  b->pressed.connect(this, [this, piece, hero, equip] {
    _close_collection();
    engine::start(this, _run_gear_call(piece, equip ? _copy_for(hero) : std::string(), equip));
  });
}

engine::Task HeroPage::_run_gear_call(std::string piece, std::string copy_id, bool equip) {
  auto& be = Backend::instance();
  if (equip) co_await be.equip_item(piece, copy_id);
  else co_await be.unequip_item(piece);
  // Rebuilds whatever the reply says, so a refused call simply shows the slot as the gear cache
  // has it.
  _rebuild();
}

}  // namespace torlune::screens
