#pragma once
// DamagePopup: the short-lived text over a unit for one event of the fight: a damage number (a
// critical hit large and yellow on a star burst, with a shake; "12!" in gold with an elemental
// advantage; grey with a disadvantage), a heal "+%d", "MISS", or a word in the caller's colour.
// It pops, rises, fades and frees itself, all on battle time.
#include <optional>
#include <string_view>

#include "render/node_2d.hpp"
#include "ui/label.hpp"

namespace torlune::screens {

class DamagePopup : public render::Node2D {
 public:
  static constexpr const char* BANGERS_FONT = "fonts/Bangers.ttf";
  static constexpr const char* CRIT_BURST = "ui/crit_burst.png";
  static constexpr int CRIT_FONT_SIZE = 42;
  // Above the overhead blocks (UI_OVERLAY_Z 1100).
  static constexpr int Z_INDEX = 1150;

  enum class Kind { crit, advantage, disadvantage, plain, heal, miss, word };
  // What each kind looks like and how it moves (text sizes and distances px, times s).
  struct Look {
    int size;
    engine::Color tint;
    engine::Color outline;
    int outline_size;
    double scale;     // the settled scale
    double pop_from;  // the scale it starts at (1: no pop)
    double pop_time;
    double rise, rise_time;
    double fade_from, fade_time;
    double lifetime() const { return std::max(rise_time, fade_from + fade_time); }
  };
  static const Look& look(Kind kind);

  DamagePopup();
  std::string_view type_name() const override { return "DamagePopup"; }

  // Each is called once, right after the popup was added under its unit's anchor.
  // `crit` comes from the unit's last_hit_was_crit; a critical hit ignores the multiplier.
  void popup(int amount, double multiplier, bool crit);
  void popup_heal(int amount);
  void popup_miss();
  void popup_text(std::string_view text, engine::Color color);

  Kind kind() const { return _kind; }
  ui::Label* amount_lbl() const { return _label; }
  // The drawn star burst behind a critical number (null for other kinds or with the picture).
  render::Node2D* burst() const { return _burst; }

 private:
  void _style(Kind kind, std::string text, engine::Color text_color);
  void _centre_label();
  void _motion();
  void _build_burst();
  void _shake();

  Kind _kind = Kind::plain;
  ui::Label* _label = nullptr;
  render::Node2D* _burst = nullptr;
};

}  // namespace torlune::screens
