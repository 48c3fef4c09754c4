#pragma once
// ForgePage ("lobby/ForgePage"): the items page extended into the forge. Four tabs (upgrade,
// enchant, wipe, fuse), a left panel that shows one hero copy's worn gear or the unworn bag (the
// fuse tab lists the plain pieces for marking instead), and a detail panel in which the chosen
// tab works. Quick mode of the upgrade tab is kept in forge.cfg.
//
// Every request resumes in a task owned by the page. An automatic upgrade run and a fuse run
// check that the page is still on screen before each request, and leaving clears `_auto`, so a
// page that was left sends nothing more and no continuation touches it once it is freed.
#include <string>
#include <vector>

#include "screens/items/items_page.hpp"

namespace torlune::screens {

class ForgePage : public ItemsPage {
 public:
  static constexpr const char* SCREEN = "lobby/ForgePage";
  static constexpr const char* CONFIG_FILE = "forge.cfg";
  static constexpr Vec2 LP{48, 142};
  static constexpr Vec2 LEFT_SIZE{570, 452};
  static constexpr Vec2 PANEL_ORIGIN{636, 142};
  static constexpr Vec2 PANEL_SIZE{468, 452};
  static constexpr int BAG_COLUMNS = 6;
  static constexpr double REFINE_WAIT = 0.35;
  static constexpr double AUTO_DELAY = 0.14;
  static constexpr double QUICK_DELAY = 0.04;
  static constexpr int FUSE_MARK_LIMIT = 60;
  static constexpr Color RESULT_DEFAULT{0.9f, 0.85f, 0.7f};

  struct TabDef {
    const char* id;
    const char* en;
    const char* th;
  };
  static const std::array<TabDef, 4> FORGE_TABS;
  static const std::array<const char*, 12> FILTER_KEYS;
  struct FuseChoice {
    const char* slot;
    const char* weapon;
  };
  static const std::array<FuseChoice, 11> FUSE_CHOICES;

  ForgePage();
  std::string_view type_name() const override { return "ForgePage"; }

  // --- state read by tests ---
  const std::string& mode() const { return _mode; }
  const std::string& hero_copy() const { return _hero_copy; }
  const std::string& slot_filter() const { return _slot_filter; }
  bool quick() const { return _quick; }
  bool use_radiant() const { return _use_radiant; }
  bool auto_running() const { return _auto; }
  const std::string& last_text() const { return _last_text; }
  Color last_color() const { return _last_color; }
  const std::vector<std::string>& fuse_set() const { return _fuse_set; }
  const std::string& reforge_text() const { return _reforge_text; }
  int reforge_row() const { return _reforge_row; }
  bool pity_loaded() const { return _pity_loaded; }

  // --- the page contract ---
  void _rebuild() override;
  std::vector<GearPiece> _bag() const override { return _items; }
  void _build_detail() override;
  bool _is_plain() const override { return false; }

  // --- page helpers ---
  static std::string _filter_name(const std::string& key);
  bool _matches_filter(const GearPiece& item) const;
  static std::string _stat_text(const GearPiece& item);
  static std::string _milestone_text(const GearPiece& item, double value);
  static std::string _range_number(double value);
  std::vector<std::string> _copy_ids();
  void _set_forge_tab(const std::string& tab);
  void _set_mode(const std::string& mode);
  void _show_copy(const std::string& copy_id);
  void _set_filter(const std::string& key);
  void _toggle_filter_list();
  void _spawn_fx(const std::string& kind, const std::string& text = "");

  // --- upgrade ---
  // Flips quick mode and writes it to forge.cfg.
  void _toggle_quick();
  void _toggle_radiant();
  void _press_upgrade();
  void _press_auto();
  engine::TaskOf<json> _attempt(std::string item_id, bool quiet);
  engine::Task _run_auto(std::string item_id, int goal);
  void _describe(const json& result);

  // --- wipe ---
  void _pick_row(int row);
  void _press_wipe();

  // --- fuse ---
  std::vector<int> _fuse_key() const;  // {rarity, tier}, {0, 0} when nothing is marked
  struct FuseGroup {
    int tier = 0;
    int rarity = 0;
    std::vector<GearPiece> pieces;
  };
  std::vector<FuseGroup> _fuse_groups() const;
  std::vector<GearPiece> _plain_pieces() const;
  std::string _fuse_sets_text() const;
  int _fuse_needed() const;
  std::int64_t _fuse_fee() const;
  void _toggle_fuse_mark(const std::string& id);
  void _auto_pick_fuse();
  void _choose_fuse(int choice);
  void _press_fuse();

 protected:
  engine::Task _build() override;
  void _leave() override;

 private:
  void _build_left();
  void _build_hero_left();
  void _build_bag_left();
  void _build_slot_filter(Vec2 at);
  std::unique_ptr<ui::Control> _hero_chip(const std::string& copy_id, float size);
  std::unique_ptr<ui::Control> _padded(std::unique_ptr<ui::Control> inner, float cell) const;
  std::unique_ptr<ui::Control> _blank_cell(float cell) const;
  void _footer(const std::string& text);
  ui::Label* _line(const std::string& name, const std::string& text, int size, Color colour, Vec2 at,
                   float fit_width = 0, int min_size = 11);
  void _build_upgrade_tab(const GearPiece& item, int level);
  void _build_reforge_tab(const GearPiece& item);
  void _build_enchant_tab(const GearPiece& item);
  void _build_fuse_left();
  void _build_fuse_tab();
  engine::Task _run_wipe(std::string item_id, int row, std::string row_text);
  engine::Task _run_fuse();
  void _show_fuse_batch(const std::vector<GearPiece>& made, int done, int ups, int total);
  void _show_fuse_result(const GearPiece* made, const json& result);
  bool _on_screen() const;

  std::string _mode = "hero";
  std::string _hero_copy;
  std::string _slot_filter;
  bool _quick = false;
  bool _use_radiant = false;
  bool _auto = false;
  bool _left = false;
  bool _pity_loaded = false;
  std::string _last_text;
  Color _last_color = RESULT_DEFAULT;
  std::vector<std::string> _fuse_set;
  std::string _fuse_slot = "weapon";
  std::string _fuse_weapon = "sword";
  int _reforge_row = -1;
  std::string _reforge_text;
  std::string _reforge_for;
  float _strip_scroll = 0;
  engine::Ref<ui_kit::VirtualGrid> _strip_ref;
  std::vector<std::string> _copy_ids_cache;
  bool _copy_ids_made = false;
  engine::Ref<ui::Control> _filter_list;
};

}  // namespace torlune::screens
