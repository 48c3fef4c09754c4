#pragma once
// TeamWidgets: the toolbox of the two screens that edit a hero team (the pre-battle stage window
// and the team editor): the drop rule, the formation field (`FormationView`), the roster grid of
// owned copies (`RosterGrid`, `RosterCell`), the drag preview and the cached art lookups.
//
// The widgets never store a team and show no messages: they change the owner's assignment in
// place and report through signals; the owner decides what a refusal says and when to save.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/formation.hpp"
#include "data/team_roster.hpp"
#include "engine/signal.hpp"
#include "render/texture.hpp"
#include "ui/base_button.hpp"
#include "ui/control.hpp"

namespace torlune::ui_kit {
class VirtualGrid;
}

namespace torlune::screens {

using data::TeamAssignment;

class TeamWidgets {
 public:
  TeamWidgets() = delete;

  static constexpr float ICON = 64;
  static constexpr engine::Color NAVY_EMPTY{0.07f, 0.1f, 0.18f, 1};
  static constexpr engine::Color NAVY_EDGE{0.25f, 0.3f, 0.45f, 1};
  static constexpr engine::Color GOLD{1.0f, 0.82f, 0.35f, 1};
  static constexpr engine::Color INK{0.12f, 0.06f, 0.02f, 1};

  // The first idle frame of a hero's pixel animation, with the middle and the bottom of its
  // visible pixels. Empty (no texture) when the picture is missing or the id is unsafe.
  struct Body {
    render::TexturePtr texture;
    float center_x = 0;
    float feet_y = 0;
    bool empty() const { return texture == nullptr; }
  };

  // 1..5: one plus the copy's awakening steps.
  static int stars(std::string_view copy_id);
  // Slot platform pictures: 0 empty, 1 selected, 2 filled; null when missing.
  static render::TexturePtr platform(int kind);
  static render::TexturePtr badge(int number);
  static const Body& body(std::string_view hero_id);
  // The hero of a copy id, or "" when the id it yields could not name a file safely.
  static std::string hero_of(std::string_view copy_id);

  // What dropping `hero_id` (a copy) on slot `target` does to `assignment`: true when applied
  // (or when nothing had to change), false when refused by `limit`.
  static bool drop_hero(TeamAssignment& assignment, const std::string& hero_id, int target, int limit);

  // Adds a copy that is not in `assignment`: it takes the slot of another copy of its hero (even
  // in a full team), else joins at the first free slot of its kind unless `limit` is reached.
  // False, with nothing changed, when the team is full.
  static bool add_copy(TeamAssignment& assignment, const std::string& copy_id, int limit);

  // The picture under the pointer while a hero is dragged (empty holder when there is none).
  static std::unique_ptr<ui::Control> drag_preview(std::string_view copy_id);

  // Which frame a slot shows at clock `t`: from the ultimate when the slot's cycle is inside it,
  // else from the idle loop. `count` is 0 when the animation has no frames.
  struct FrameChoice {
    bool ultimate = false;
    int index = 0;
  };
  static FrameChoice cycle_frame(int slot, double t, int ultimate_frames, double ultimate_fps, int idle_frames,
                                 double idle_fps);

  // Forgets the cached pictures and bodies (tests that mount art).
  static void clear_caches();
};

// The six formation slots of the "3/3" template, drawn like the player's side of a battle and
// edited by drag and drop.
class FormationView : public ui::Control {
 public:
  static constexpr double ULT_EVERY = 9.0;
  static constexpr double REDRAW_EVERY = 1.0 / 12.0;

  explicit FormationView(std::string name = "FormationView");
  std::string_view type_name() const override { return "FormationView"; }

  // The owner's record; the view changes it in place. Must outlive the view.
  TeamAssignment* assignment = nullptr;
  int limit = 6;
  std::string selected;
  float spread = 1.0f;
  float spread_pivot = 245.0f;
  float unit_scale = 1.0f;
  engine::Vec2 shift;
  ui::FontPtr font;

  engine::Signal<> changed;
  engine::Signal<> rejected;
  engine::Signal<std::string> hero_clicked;
  engine::Signal<std::string, engine::Vec2> dragged_out;

  // The copy standing in a slot ("" for none; the first match when records disagree).
  std::string hero_in(int slot) const;
  // The feet point of a slot in the view's units.
  engine::Vec2 feet_point(int slot) const;
  // The slot whose body point is nearest `local`, within 76 x unit_scale; -1 for none.
  int slot_at(engine::Vec2 local) const;
  int hovered_slot() const { return _hover; }
  const std::string& dragging() const { return _dragging; }
  double clock() const { return _t; }
  int redraws() const { return _redraws; }
  void redraw();

  json get_drag_data(engine::Vec2 local) override;
  bool can_drop_data(engine::Vec2 local, const json& data) override;
  void drop_data(engine::Vec2 local, const json& data) override;
  void drag_ended(bool accepted) override;
  void gui_input(engine::InputEvent& event) override;
  ui::CursorShape get_cursor_shape(engine::Vec2 local) const override;

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  friend class FormationPaintedLayer;
  // Slots in drawing order: farther (smaller feet y) first.
  std::vector<int> _draw_order() const;
  void _set_hover(int slot);

  std::array<engine::Vec2, 6> _slots{};
  int _hover = -1;
  std::string _dragging;
  double _t = 0;
  double _accum = 0;
  int _redraws = 0;
  ui::Control* _painted = nullptr;
};

// One copy of the roster: portrait, star band, frame and level.
class RosterCell : public ui::BaseButton {
 public:
  RosterCell(std::string copy_id, int level, render::TexturePtr portrait, bool placed);
  std::string_view type_name() const override { return "RosterCell"; }

  std::string hero_id;  // the copy id shown
  int level = 1;
  bool placed = false;

  json get_drag_data(engine::Vec2 local) override;

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  render::TexturePtr _portrait;
};

// A scrolling grid of the player's copies that shows which are placed.
class RosterGrid : public ui::Control {
 public:
  static constexpr float GAP = 10;
  static constexpr float CELL_H = 72;

  RosterGrid(int columns = 6, int visible_rows = 2, std::string name = "RosterGrid");
  std::string_view type_name() const override { return "RosterGrid"; }

  const int columns;
  const int visible_rows;
  ui::FontPtr font;
  engine::Signal<std::string> hero_pressed;

  // Rebuilds the grid; the scroll position survives.
  void refresh(const std::vector<data::TeamMember>& members, const TeamAssignment& placed);
  ui_kit::VirtualGrid* grid() const { return _grid; }
  // The cells of copies now built, and the empty tiles.
  std::vector<RosterCell*> cells() const;
  int blank_count() const;

 private:
  ui_kit::VirtualGrid* _grid = nullptr;
};

}  // namespace torlune::screens
