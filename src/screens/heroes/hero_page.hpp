#pragma once
// HeroPage ("lobby/HeroPage"): the owned hero copies and the selected hero. The left side shows
// the grid of every copy or the detail of the selected hero (stage, figure, story, a strip of
// copies); the right side a column of five tabs and the active tab's panel. Level-up, lock and
// dissolve work on the page's copy of the selected hero. Every change rebuilds `_content`.
//
// Hand-overs read once on entry: `picked_hero` of TeamRoster (a hero clicked in the town) and the
// named value `hero_page_open` {copy, tab} (back from equipping); a valid `hero_page_open` wins.
// The drawing helpers (`_label`, `_box`, `_plate_button`, ...) read no page state, so other pages
// may call them on a page that was never shown.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/node_ref.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"
#include "screens/heroes/hero_controls.hpp"
#include "screens/heroes/hero_sort.hpp"
#include "screens/heroes/hero_stats.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace torlune::data {
struct HeroEntry;
struct HeroDetails;
}  // namespace torlune::data

namespace torlune::screens {

class HeroPage : public ui::Control {
 public:
  using Color = engine::Color;
  using Vec2 = engine::Vec2;
  static constexpr const char* SCREEN = "lobby/HeroPage";
  static constexpr const char* LOBBY = "lobby/MainLobby";
  static constexpr const char* BACKGROUND = "lobby/images/Torlune_PlayerHome.png";
  static constexpr const char* PANEL_FRAME = "ui/hero_page/panel_frame.png";
  static constexpr const char* FIELD_ART = "ui/hero_page/dropdown_field.png";
  static constexpr engine::Rect2 WINDOW{{24, 14}, {1104, 620}};
  static constexpr float BOTTOM_ROW_X = 730;
  static constexpr float BOTTOM_ROW_Y = 552;
  static constexpr Color INK = Color::hex(0x06101F);
  static constexpr Color GOLD = Color::hex(0xE9CF8A);
  static constexpr Color CREAM = Color::hex(0xF5E8C4);
  static constexpr bool NAVY_THEME = true;
  static constexpr int GRID_COLUMNS = 7;
  static constexpr int GRID_ROWS = 6;
  static constexpr float GRID_CELL = 70;
  static constexpr float GRID_PITCH = 78;
  static constexpr int DIALOG_LAYER = 60;

  struct Tab {
    const char* id;
    const char* caption;
    const char* heading;  // empty for Info (the hero's name)
  };
  static constexpr std::array<Tab, 5> TABS{{{"info", "Info", ""},
                                            {"skill", "Skill", "Skill"},
                                            {"equip", "Equip", "Equipment"},
                                            {"awaken", "Awaken", "Awaken"},
                                            {"rune", "Rune", "Rune"}}};

  // Drawn controls, reachable through the page's class by other screens.
  using LevelUpArrow = heroes::LevelUpArrow;
  using SlotGlyph = heroes::SlotGlyph;
  using ExpBar = heroes::ExpBar;
  using PanelOrnament = heroes::PanelOrnament;
  using PadlockToggle = heroes::PadlockToggle;
  using ViewToggle = heroes::ViewToggle;
  using StarRow = heroes::StarRow;
  using IconStars = heroes::IconStars;
  using StageDecor = heroes::StageDecor;
  using TabIcon = heroes::TabIcon;
  using ElementDot = heroes::ElementDot;

  HeroPage();
  ~HeroPage() override;
  std::string_view type_name() const override { return "HeroPage"; }

  // --- state, read by tests and the page's parts ---
  int sort() const { return _sort; }
  const std::string& view() const { return _view; }
  const std::string& tab() const { return _tab; }
  const std::string& selected() const { return _selected; }
  const std::string& selected_copy() const { return _selected_copy; }
  const std::string& anim() const { return _anim; }
  int skill_index() const { return _skill_index; }
  bool level_busy() const { return _level_busy; }
  ui::Control* content() const { return _content; }
  ui::Label* toast_label() const { return _toast; }
  ui::Control* collection() const { return _collection.get(); }
  ui::Control* sort_list() const { return _sort_list.get(); }
  ui::Button* sort_field() const { return _sort_field; }
  ui::Control* team_window() const { return _team_window.get(); }
  ui_kit::VirtualGrid* grid() const { return _grid.get(); }
  ui_kit::VirtualGrid* strip() const { return _strip.get(); }
  ui::Label* title() const { return _title; }
  ViewToggle* view_toggle(const std::string& view) const;

  // --- operations ---
  void _rebuild();
  void _set_view(const std::string& view);
  void _set_tab(const std::string& tab);
  void _select(const std::string& hero_id, int slot = -1);
  std::string _copy_for(const std::string& hero_id) const;
  void _play_skill(int index);
  void _show_toast(const std::string& text);
  void _back();
  static int _hero_level(const std::string& hero_id);
  static int _hero_stars(const std::string& id);
  static std::string _tr(const std::string& text);
  void _step_hero(int direction);
  // Seconds one run of a hero's animation lasts (0 without pictures); `loops` tells whether it repeats.
  static double _anim_length(const std::string& hero, const std::string& anim, bool* loops = nullptr);

  // --- list ---
  const std::vector<std::string>& _listed_copies();
  std::vector<std::string> _listed_ids();
  std::vector<std::string> _unique_ids() const;
  int _chosen_slot(const std::vector<std::string>& ids);
  void _set_sort(int sort);
  void _toggle_sort_list();
  void _close_sort_list();
  void _open_collection();
  void _close_collection();
  std::unique_ptr<ui::Button> _thumb(const std::string& hero_id, float size, bool show_selected = true, int slot = -1);
  std::unique_ptr<ui::Control> _empty_slot(float size);

  // --- actions ---
  void _level_up(const std::string& copy_id);
  static std::string _level_error(const std::string& key);
  void _toggle_copy_lock(const std::string& copy_id);
  void _confirm_dissolve(const std::string& copy_id, const std::string& hero_id);
  void _open_main_team();

  // --- texts ---
  static std::string _role_text(const std::string& role);
  static std::string role_en(const std::string& role);
  static std::string hero_name_text(const std::string& hero_id);
  // The colour of an element (CREAM for one outside the table).
  static Color element_color(const std::string& element);

  // --- drawing helpers (no page state) ---
  std::unique_ptr<ui::Label> _label(const std::string& text, int size, Color color = CREAM, int outline = 4) const;
  static bool _has_frame_art();
  static ui::StyleBoxPtr _frame_style();
  static Color _navy(Color c);
  static std::shared_ptr<ui::StyleBoxFlat> _box(Color fill, Color border, float radius, float width);
  static const data::HeroEntry* _info(const std::string& hero_id);
  static void _style_scroll(ui::ScrollContainer* scroll);
  static void _fit_label(ui::Label* label, float max_width, int base_size, int min_size);
  static std::unique_ptr<ui::Button> _plate_button(const std::string& text, Vec2 size, int font_size, bool primary);
  static std::unique_ptr<ui::Button> _tab_button(const std::string& text, bool active, float fit_width = 0);
  static std::unique_ptr<ui::Button> _flat_button(const std::string& text, Vec2 size, int font_size = 18);

 protected:
  void _ready() override;
  void _exit_tree() override;
  void _process(double delta) override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  void _build_frame();
  void _build_sort_menu();
  void _build_grid_left();
  void _build_detail_left();
  void _build_right_panel();
  void _fill_info(ui::VBoxContainer* column, const std::string& hero, bool owned);
  void _fill_placeholder(ui::VBoxContainer* column, const std::string& note);
  void _head_row(ui::VBoxContainer* column, const std::string& hero, bool owned);
  void _stat_row(ui::VBoxContainer* column, const std::string& label, const std::string& value);
  void _stat_section(ui::VBoxContainer* column, const std::string& title);
  void _stat_pair(ui::VBoxContainer* column, const std::string& label, const heroes::StatMap& base,
                  const heroes::StatMap& geared, const std::string& key, const std::string& suffix = {},
                  const std::string& note = {}, const std::string& tooltip = {});
  void _add_ornament(ui::Control* parent, Vec2 at, Vec2 size);
  engine::Task _run_level_up(std::string copy_id);
  engine::Task _run_lock(std::string copy_id);
  engine::Task _run_dissolve(std::string copy_id, std::string hero_id, engine::Ref<ui::Button> confirm,
                             engine::Ref<ui::Control> window);
  engine::Task _run_fetch_equipment();

  int _sort = heroes::SORT_DEFAULT;
  std::string _view = "grid";
  std::string _tab = "info";
  std::string _selected;
  std::string _selected_copy;
  int _slot = -1;
  std::string _anim = "idle";
  double _anim_time = 0.0;
  int _skill_index = -1;
  bool _level_busy = false;

  std::vector<std::string> _listed;
  bool _listed_valid = false;

  ui::Control* _content = nullptr;
  ui::Label* _title = nullptr;
  ui::Label* _toast = nullptr;
  engine::TweenRef _toast_tween;
  ui::Button* _sort_field = nullptr;
  std::array<ViewToggle*, 2> _toggles{};  // detail, grid
  engine::Ref<ui::Control> _sort_list;
  engine::Ref<ui::Control> _collection;
  engine::Ref<ui::Control> _team_window;
  engine::Ref<ui_kit::VirtualGrid> _grid;
  engine::Ref<ui_kit::VirtualGrid> _strip;
  engine::Ref<engine::Node> _figure;  // the preview's hero figure
  std::optional<float> _kept_grid_scroll;
  std::optional<float> _kept_strip_scroll;
  bool _built = false;
};

}  // namespace torlune::screens
