#pragma once
// OverheadHUD: the small block over every fighter: a disc-shaped level badge whose rim shows the
// unit's element, the health bar (green for the player's side, red for the enemy's), the thin
// active-time bar, and above them the strip of status badges. It is driven only by the events
// of the unit it is bound to; once the unit falls it hides for good. No player text.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_unit.hpp"
#include "engine/node_ref.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"
#include "ui/panel.hpp"
#include "ui/progress_bar.hpp"
#include "ui/style_box_flat.hpp"

namespace torlune::screens {

class OverheadHUD : public ui::Control {
 public:
  static constexpr float BADGE_SIZE = 22;
  static constexpr float HP_H = 7;
  static constexpr float ATB_H = 4;
  static constexpr float BAR_W = 80;
  static constexpr float WIDTH = 100;
  static constexpr engine::Color PLAYER_HP{0.25f, 0.78f, 0.3f, 1};
  static constexpr engine::Color ENEMY_HP{0.85f, 0.25f, 0.22f, 1};
  static constexpr engine::Color ATB_FILL{0.95f, 0.68f, 0.15f, 1};
  static constexpr engine::Color UNBOUND_RIM{0.85f, 0.75f, 0.4f, 1};
  static constexpr const char* ROW_NAME = "HBoxContainer";

  // The strip of status badges: one icon per visible status with its turns or stacks, at most
  // six, then "+N". Redrawn on every status change of its unit.
  class StatusBadges : public ui::Control {
   public:
    static constexpr float ICON = 16;
    static constexpr float GAP = 3;
    static constexpr int MAX_SHOWN = 6;
    static constexpr const char* ART_DIR = "ui/status_badges/";

    StatusBadges();
    std::string_view type_name() const override { return "StatusBadges"; }
    void bind(battle::BattleUnit& unit);

    // What the strip shows now: the icons with their centres and corner labels, and the "+N" of
    // the badges left out with where it stands.
    struct Icon {
      battle::StatusBadge badge;
      engine::Vec2 centre;
      std::string label;
    };
    struct Plan {
      std::vector<Icon> icons;
      std::string more;
      engine::Vec2 more_at;
    };
    Plan plan() const;

    // Where the strip's icons stand: the first icon's left edge for `shown` icons.
    static float first_icon_x(int shown);
    // The corner label of a badge: "x3" for stacks, the turns below 99, else nothing.
    static std::string corner_label(const battle::StatusBadge& badge);
    // The picture name of a badge ("stun", ... "stat_down" / "stat_up"); empty for an unknown kind.
    static std::string_view picture_name(const battle::StatusBadge& badge);
    // The shared badge picture of a name, looked up once per run (null: missing).
    static render::TexturePtr picture(std::string_view name);
    // Forgets the looked-up pictures (tests that mount pictures).
    static void clear_pictures();

   protected:
    void _draw(render::Canvas& canvas) override;

   private:
    engine::Ref<battle::BattleUnit> _unit;
  };

  OverheadHUD();
  std::string_view type_name() const override { return "OverheadHUD"; }

  // Binds the block to its unit once: level, bars, rim colour, the status strip and the events.
  void bind_unit(battle::BattleUnit& unit, int level = 1);

  // The badge rim colour of an element (white for none).
  static engine::Color element_rim(data::ElementType element);

  battle::BattleUnit* bound_unit() const { return _bound.get(); }
  ui::Panel* level_badge() const { return _level_badge; }
  ui::Label* level_lbl() const { return _level_lbl; }
  ui::ProgressBar* hp_bar() const { return _hp_bar; }
  ui::ProgressBar* atb_bar() const { return _atb_bar; }
  ui::Control* bars_row() const { return _row; }
  StatusBadges* badges() const { return _badges; }
  const std::shared_ptr<ui::StyleBoxFlat>& badge_style() const { return _badge_style; }

 private:
  engine::Ref<battle::BattleUnit> _bound;
  std::shared_ptr<ui::StyleBoxFlat> _badge_style;
  std::shared_ptr<ui::StyleBoxFlat> _hp_fill;
  ui::Control* _row = nullptr;
  ui::Panel* _level_badge = nullptr;
  ui::Label* _level_lbl = nullptr;
  ui::ProgressBar* _hp_bar = nullptr;
  ui::ProgressBar* _atb_bar = nullptr;
  StatusBadges* _badges = nullptr;
};

}  // namespace torlune::screens
