#pragma once
// HeroPage ("lobby/HeroPage"): the owned hero copies and the selected hero. The left side shows
// the grid of every copy or the detail of the selected hero (stage, figure, story, a strip of
// copies); the right side a column of five tabs and the active tab's panel. Level-up, lock and
// dissolve work on the page's copy of the selected hero. Every change rebuilds `_content`.
//
// Hand-overs read once on entry: `picked_hero` of TeamRoster (a hero clicked in the town) and the
// named value `hero_page_open` {copy, tab} (back from equipping); a valid `hero_page_open` wins.
// The page draws with the screens' shared look (`screens/kit/page_style.hpp`), as the items,
// forge, shop and market pages do.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/node_ref.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"
#include "render/text/font.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/heroes/hero_sort.hpp"
#include "screens/heroes/hero_stats.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace torlune::data {
struct HeroEntry;
struct HeroDetails;
struct PassiveText;
}  // namespace torlune::data

namespace torlune::ui_kit {
class DialogLayer;
}  // namespace torlune::ui_kit

namespace torlune::screens {

class HeroPage : public ui::Control {
 public:
  using Color = engine::Color;
  using Vec2 = engine::Vec2;
  static constexpr const char* SCREEN = "lobby/HeroPage";
  static constexpr const char* LOBBY = "lobby/MainLobby";
  static constexpr const char* BACKGROUND = "lobby/images/Torlune_PlayerHome.png";
  static constexpr const char* PANEL_FRAME = kit::PANEL_FRAME;
  static constexpr const char* FIELD_ART = "ui/hero_page/dropdown_field.png";
  static constexpr engine::Rect2 WINDOW{{24, 14}, {1104, 620}};
  static constexpr float BOTTOM_ROW_X = 730;
  static constexpr float BOTTOM_ROW_Y = 552;
  static constexpr Color INK = kit::INK;  // text outlines
  static constexpr Color GOLD = kit::GOLD;
  static constexpr Color CREAM = kit::CREAM;
  static constexpr bool NAVY_THEME = kit::NAVY_THEME;
  static constexpr int GRID_COLUMNS = 7;
  static constexpr int GRID_ROWS = 6;
  static constexpr float GRID_CELL = 70;
  static constexpr float GRID_PITCH = 78;
  static constexpr int DIALOG_LAYER = 60;
  static constexpr int PICKER_LAYER = 120;

  // The Skill tab's picked skill: -1 none yet, 0..2 a skill, PASSIVE_INDEX the passive.
  static constexpr int PASSIVE_INDEX = 3;
  static constexpr float PASSIVE_ROW_H = 62;
  static constexpr float SKILL_ROW_H = 76;

  // The Equip tab's ten slots in grid order; the slot id is the name in lower case.
  struct EquipSlot {
    const char* id;
    const char* name;
    const char* hint;
  };
  static constexpr std::array<EquipSlot, 10> EQUIP_SLOTS{{{"weapon", "Weapon", "P.Atk (sword) / M.Atk (staff)"},
                                                         {"helm", "Helm", "HP"},
                                                         {"armor", "Armor", "P.Def"},
                                                         {"trouser", "Trouser", "M.Def"},
                                                         {"glove", "Glove", "Free"},
                                                         {"shoe", "Shoe", "SPD"},
                                                         {"necklace", "Necklace", "Hit, Crit"},
                                                         {"earring", "Earring", "Debuff.Hit, Debuff.Resis"},
                                                         {"bracelet", "Bracelet", "Crit.Resis, Crit.Def"},
                                                         {"ring", "Ring", "ATK%, Penetration"}}};
  static constexpr float SLOT_SIZE = 66;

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
  bool gear_busy() const { return _gear_busy; }
  ui::Control* content() const { return _content; }
  ui::Label* toast_label() const { return _toast; }
  ui::Control* collection() const { return _collection.get(); }
  ui::Control* sort_list() const { return _sort_list.get(); }
  ui::Button* sort_field() const { return _sort_field; }
  ui::Control* team_window() const { return _team_window.get(); }
  ui_kit::VirtualGrid* grid() const { return _grid.get(); }
  ui_kit::VirtualGrid* strip() const { return _strip.get(); }
  ui::Label* title() const { return _title; }
  // The preview of the detail view: the frame picture and, for a hero with painted frames, the
  // painted picture (one of the two shows); the shared figure only when the hero has no pictures.
  ui::TextureRect* picture() const { return _picture.get(); }
  ui::TextureRect* hd_picture() const { return _hd_picture.get(); }
  bool hd_animated() const { return _hd_animated; }
  engine::Node* figure() const { return _figure.get(); }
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
  // The hero's portrait kept in aspect, or a drawn bust in its element colour; ignores the pointer.
  static std::unique_ptr<ui::Control> _portrait(const std::string& hero_id);

  // --- actions ---
  void _level_up(const std::string& copy_id);
  static std::string _level_error(const std::string& key);
  void _toggle_copy_lock(const std::string& copy_id);
  void _confirm_dissolve(const std::string& copy_id, const std::string& hero_id);
  void _open_main_team();

  // --- skills: the skill-up window, the details windows ---
  void _open_skill_up(const std::string& copy_id, int skill);
  void _open_skill_details(const std::string& hero_id, int index);
  void _open_passive_details(const data::PassiveText& passive);

  // --- awakening ---
  void _awaken(const std::string& copy_id);
  static std::string _awaken_error(const std::string& error);

  // --- gear: bulk actions and the picker ---
  void _auto_equip(const std::string& hero_id);
  void _unequip_all(const std::string& hero_id);
  void _open_picker(const std::string& hero_id, const std::string& slot);
  // The auto-equip choice for a copy: slot to the id of the best piece, in slot order (a slot
  // without candidates is left out). Greedy: each slot is rated with the picks before it.
  static std::vector<std::pair<std::string, std::string>> _gear_plan(const std::string& hero_id,
                                                                     const std::string& copy_id);

  // --- texts ---
  static std::string _role_text(const std::string& role);
  static std::string role_en(const std::string& role);
  static std::string hero_name_text(const std::string& hero_id);
  // The colour of an element (CREAM for one outside the table).
  static Color element_color(const std::string& element);

  // --- the page's own font ---
  // The default font, emboldened by 0.9 (the stage's caption, role and story title).
  static std::shared_ptr<render::Font> _bold_font();
  // --- windows of the page ---
  // A window of the page over a 70 % shade at drawing order `layer`, its panel centred at `size`.
  ui_kit::DialogLayer* _centred_dialog(const std::string& title, Vec2 size, int layer);
  // The centred row of a window's buttons, 14 apart: a secondary one (150 x 52) that frees the
  // window, then, with a text, a primary one of `confirm_size`, named "Confirm".
  struct WindowButtons {
    ui::Button* close = nullptr;
    ui::Button* confirm = nullptr;
  };
  WindowButtons _window_buttons(ui::VBoxContainer* column, ui::Control* window, const std::string& close_text,
                                const std::string& confirm_text = {}, Vec2 confirm_size = {190, 58});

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
  void _step_preview(double delta);
  void _fill_info(ui::VBoxContainer* column, const std::string& hero, bool owned);
  void _head_row(ui::VBoxContainer* column, const std::string& hero, bool owned);
  void _stat_row(ui::VBoxContainer* column, const std::string& label, const std::string& value);
  void _stat_section(ui::VBoxContainer* column, const std::string& title);
  void _stat_pair(ui::VBoxContainer* column, const std::string& label, const heroes::StatMap& base,
                  const heroes::StatMap& geared, const std::string& key, const std::string& suffix = {},
                  const std::string& note = {}, const std::string& tooltip = {});
  void _add_ornament(ui::Control* parent, Vec2 at, Vec2 size);
  void _fill_skill(ui::VBoxContainer* column, const std::string& hero, const data::HeroDetails* details);
  void _add_passive_strip(ui::VBoxContainer* column, const std::string& hero, const data::PassiveText& passive);
  void _fill_awaken(ui::VBoxContainer* column, const std::string& hero, bool owned);
  void _fill_slots(ui::VBoxContainer* column);
  void _fill_equipment(ui::VBoxContainer* column, const std::string& hero, bool magic);
  std::unique_ptr<ui::Control> _gear_middle_cell(int slot_index, const std::string& hero, bool owned);
  void _gear_button(ui::Control* parent, const std::string& text, Vec2 position, const std::string& piece,
                    const std::string& hero, bool equip);
  engine::Task _run_skill_up(std::string copy_id, int skill, std::vector<std::string> fodder,
                             engine::Ref<ui::Control> window, std::function<void(const std::string&)> refused);
  engine::Task _run_awaken(std::string copy_id);
  engine::Task _run_auto_equip(std::string copy_id, std::vector<std::string> changed, int power_before);
  engine::Task _run_unequip_all(std::vector<std::string> pieces);
  engine::Task _run_gear_call(std::string piece, std::string copy_id, bool equip);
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
  bool _gear_busy = false;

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
  engine::Ref<engine::Node> _figure;  // the stand-in figure of a hero without pictures
  engine::Ref<ui::TextureRect> _picture;
  engine::Ref<ui::TextureRect> _hd_picture;
  bool _hd_animated = false;
  std::optional<float> _kept_grid_scroll;
  std::optional<float> _kept_strip_scroll;
  bool _built = false;
};

}  // namespace torlune::screens
