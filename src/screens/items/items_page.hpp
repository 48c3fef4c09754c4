#pragma once
// ItemsPage ("lobby/ItemsPage"): the gear bag and the materials. The Equipment tab shows the bag
// grid with its view filter, the detail of the selected piece with equipping, the hero chooser and
// the lock, and bulk selling; the Materials tab the material grid, its detail and the combining of
// hero shards. The enchant dialog belongs to the page but only the forge opens it.
//
// The page is also the base of the forge, the item mall, Clover's shop and the market. An
// extension sets `_tab` and the two titles in its constructor, lets the page's build step run to
// its end (frame, centring, gear list, capacity, a first rebuild that already runs the
// extension's own `_rebuild` with its data still empty), then loads its own data and rebuilds.
// It replaces `_rebuild` whole (emptying `_content` itself, keeping `_grid_scroll` when it keeps a
// grid in `_grid_ref`), and may replace `_bag`, `_build_detail`, `_back`, `_leave` and `_key`; a
// replaced `_leave` runs the page's too, a replaced `_key` first closes its own dialog on Escape.
// `items_equip_for` is taken only by the plain page (`_is_plain()`), never by an extension.
//
// Every answer resumes in a task owned by the page, so an answer that comes after the page was
// left is dropped with the page and never reaches a freed control.
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "data/equipment_db.hpp"
#include "engine/node_ref.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace torlune::ui_kit {
class DialogLayer;
}

namespace torlune::screens {

namespace items {

// A ticked / unticked chip of the view filter and the sell filter; draws its own plate and caption.
class FilterChip : public ui::Button {
 public:
  static constexpr const char* PLATE_ON = "assets/ui/items/chip_on.png";
  static constexpr const char* PLATE_OFF = "assets/ui/items/chip_off.png";
  FilterChip(std::string caption, bool on, engine::Color accent = {1.0f, 0.82f, 0.35f},
             render::TexturePtr icon = nullptr);
  std::string_view type_name() const override { return "FilterChip"; }
  // Ticks or unticks the chip and redraws it.
  void set_on(bool ticked);
  ui::Label* caption_label() const { return _caption; }
  std::string caption;
  bool on = false;
  engine::Color accent{1.0f, 0.82f, 0.35f};
  render::TexturePtr icon_texture;

 protected:
  void _draw(render::Canvas& canvas) override;
  void _on_resized() override;

 private:
  void _place_caption();
  ui::Label* _caption = nullptr;
};

// The bag's view filter: ticked tiers, rarities and slot ids, each in the order ticked.
struct ViewFilter {
  std::vector<int> tier;
  std::vector<int> rarity;
  std::vector<std::string> slot;
  bool active() const { return !tier.empty() || !rarity.empty() || !slot.empty(); }
  bool passes(const data::GearPiece& piece) const;
};

// The sell filter's ticks: rarities to sell, star counts to keep, and the three keep rules.
struct SellFilter {
  std::array<bool, 5> rarity{false, true, false, false, false};       // [1..4]
  std::array<bool, 6> stars{false, false, false, true, true, true};  // [1..5]
  bool upgraded = true;
  bool enchanted = true;
  bool best = true;
};

}  // namespace items

class ItemsPage : public ui::Control {
 public:
  using Color = engine::Color;
  using Vec2 = engine::Vec2;
  using GearPiece = data::GearPiece;
  static constexpr const char* SCREEN = "lobby/ItemsPage";
  static constexpr const char* LOBBY_SCENE = "lobby/MainLobby";
  static constexpr const char* HERO_PAGE = "lobby/HeroPage";
  static constexpr const char* BACKGROUND = "lobby/images/Torlune_PlayerHome.png";
  static constexpr engine::Rect2 WINDOW{{24, 14}, {1104, 620}};
  static constexpr Color GOLD{1.0f, 0.82f, 0.35f};
  static constexpr Color CREAM{0.97f, 0.93f, 0.8f};
  static constexpr Vec2 DETAIL_ORIGIN{636, 84};
  static constexpr float CELL = 72.0f;
  static constexpr int COLUMNS = 7;
  static constexpr int MIN_ROWS = 5;
  static constexpr int SHARDS_PER_HERO = 50;
  static constexpr int MATERIAL_KIND_CAP = 200;
  static constexpr const char* VIEW_FILE = "bag_view.cfg";
  static constexpr const char* SELL_FILE = "sell_filter.cfg";
  static constexpr const char* SHARD_ART = "assets/items/materials/hero_shard.png";
  static constexpr const char* COIN_ART = "assets/items/materials/gold_2000.png";
  static constexpr const char* STAR_ART = "assets/ui/star_full.png";
  static constexpr int DIALOG_LEVEL = 120;

  ItemsPage();
  ~ItemsPage() override;
  std::string_view type_name() const override { return "ItemsPage"; }

  // --- state read by tests and extensions ---
  const std::string& tab() const { return _tab; }
  const std::string& selected() const { return _selected; }
  const std::string& mat_selected() const { return _mat_selected; }
  const std::string& equip_for() const { return _equip_for; }
  const std::vector<GearPiece>& items() const { return _items; }
  bool busy() const { return _busy; }
  bool sell_mode() const { return _sell_mode; }
  const std::set<std::string>& sell_set() const { return _sell_set; }
  const items::SellFilter& sell_filter() const { return _sell_filter; }
  const items::ViewFilter& view_filter() const { return _view_filter; }
  ui::Control* content() const { return _content; }
  ui::Label* toast_label() const { return _toast; }
  ui_kit::VirtualGrid* grid() const { return _grid_ref.get(); }
  ui::Control* view_dialog() const { return _view_dialog.get(); }
  ui::Control* chooser() const { return _chooser.get(); }
  ui::Control* enchant_dialog() const { return _enchant.get(); }
  bool built() const { return _built; }

  // Switches the tab and rebuilds (the tab buttons do this).
  void _set_tab(const std::string& tab);

  // --- the page contract ---
  virtual void _rebuild();
  virtual std::vector<GearPiece> _bag() const;
  virtual void _build_detail();
  virtual void _back();
  // Whether this is the items page itself rather than an extension (only it takes equip-for).
  virtual bool _is_plain() const { return true; }

  // --- helpers shared with the extensions ---
  void _show_toast(const std::string& text);
  GearPiece _find(const std::string& item_id) const;
  std::unique_ptr<ui::Button> _pbtn(const std::string& text, float width, bool primary = false) const;
  std::unique_ptr<ui::Button> _item_icon(const GearPiece& piece, float size, bool chosen);
  static std::string _hero_name(const std::string& hero_id);
  static bool _is_shard(const std::string& id);
  static std::string _shard_hero(const std::string& id);
  static std::string _item_name(const std::string& id);
  static std::string _material_art(const std::string& id);
  std::unique_ptr<ui::Button> _material_icon(const std::string& id, std::int64_t amount, float size, bool chosen);
  static engine::Rect2 _frame_box(const std::string& id);
  void _enchant_bar(ui::Control* parent, Vec2 at, float width, float height, double now, double preview) const;
  void _open_enchant(const GearPiece& piece);
  // `_items` from the backend client's gear list (the answer of every gear call replaces it).
  void _take_items();

  // --- bag and view filter ---
  std::vector<GearPiece> _bag_view();
  bool _view_active() const { return _view_filter.active(); }
  void _load_view_filter();
  void _save_view_filter() const;
  void _open_view_filter();
  void _rebuild_grid_only();

  // --- bulk sell ---
  void _start_sell();
  void _apply_sell_filter();
  static std::set<std::string> _best_spare_ids(const std::vector<GearPiece>& list);
  static std::int64_t _piece_rank(const GearPiece& piece);
  static bool _sell_matches(const GearPiece& piece, const items::SellFilter& filter,
                            const std::set<std::string>& best);
  void _load_sell_filter();
  void _save_sell_filter() const;
  void _filter_changed();
  void _do_sell();
  void _cancel_sell();
  std::int64_t _sell_gold() const;

  // --- detail, equipping, chooser ---
  void _equip_on_target(const GearPiece& piece);
  void _open_hero_chooser(const GearPiece& piece);
  void _toggle_lock(const GearPiece& piece);
  // The copies that may wear the piece: owned heroes in roster order that it fits, each hero's
  // copies highest level first.
  static std::vector<std::string> _chooser_copies(const GearPiece& piece);

  // --- materials ---
  static std::vector<std::string> _shown_materials(const std::vector<std::pair<std::string, std::int64_t>>& counts);
  void _combine_shards(const std::string& hero_id, std::int64_t amount, const std::string& hero_name);
  static std::string _material_use(const std::string& id);
  static std::string _material_info(const std::string& id);

 protected:
  void _ready() override;
  void _exit_tree() override;
  void _unhandled_input(engine::InputEvent& event) override;
  // The build step: frame, centring, gear list and capacity, first rebuild.
  virtual engine::Task _build();
  // The leave step: the window's content scaling back, the borrowed helpers freed.
  virtual void _leave();
  // The key handler for keys no widget took; answers whether it used the key.
  virtual bool _key(engine::InputEvent& event);

  void _build_frame();
  void _new_content();
  void _build_tabs();
  void _build_equipment();
  void _build_equip_banner();
  void _build_sell_bar();
  void _build_sell_filter_panel();
  void _build_materials();
  void _build_material_detail(const std::string& id, std::int64_t amount);
  void _filter_group(ui::Control* parent, const std::string& title, const std::string& key, int columns);
  void _sell_line(Vec2 at, float width);
  // A dialog layer of the UI kit over the page at the dialogs' level, its panel of `size`
  // centred, shade 0.7; shown by the caller once filled.
  ui_kit::DialogLayer* _page_dialog(const std::string& name, const std::string& title, Vec2 size);
  void _empty_panel(const std::string& hint, Vec2 box = {0, 0});
  ui::Label* _put_label(ui::Control* parent, const std::string& text, int size, Color colour, Vec2 at,
                        int outline = 3);

  engine::Task _run_equip(std::string item_id, std::string copy_id, bool announce);
  engine::Task _run_lock(std::string item_id, bool locked);
  engine::Task _run_sell(std::vector<std::string> ids);
  engine::Task _run_combine(std::string hero_id, std::string hero_name);

  // Enchant dialog: the shown piece, the chosen counts, the rows that opened last, the result line.
  struct EnchantState {
    GearPiece piece;
    int divezi = 0;
    int radiant = 0;
    std::set<int> fresh;
    std::string note;
  };
  void _enchant_refresh();
  engine::Task _run_enchant();

  // --- shared state (the extensions read and write these) ---
  std::string _tab = "equipment";
  std::string _title_en = "ITEMS";
  std::string _title_th = "ไอเทม";
  std::vector<GearPiece> _items;
  std::string _selected;
  ui::Control* _content = nullptr;
  bool _busy = false;
  std::string _mat_selected = "soul_fragment";
  engine::Ref<ui_kit::VirtualGrid> _grid_ref;
  float _grid_scroll = 0;
  bool _new_look = true;

  // --- the page's own state ---
  std::string _equip_for;
  engine::Ref<ui::Control> _chooser;
  bool _sell_mode = false;
  std::set<std::string> _sell_set;
  items::SellFilter _sell_filter;
  bool _sell_filter_loaded = false;
  items::ViewFilter _view_filter;
  bool _view_filter_loaded = false;
  engine::Ref<ui::Control> _view_dialog;
  ui::Label* _toast = nullptr;
  engine::TweenRef _toast_tween;
  std::unique_ptr<EnchantState> _enchant_state;
  engine::Ref<ui::Control> _enchant;
  engine::Ref<ui::Control> _enchant_body;
  bool _built = false;
  bool _active = false;  // from the start of the build until the page leaves
};

}  // namespace torlune::screens
