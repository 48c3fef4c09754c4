#pragma once
// The lobby's top bar pieces that hold no screen state: the profile heroes and their head crops,
// digit grouping, the account-EXP bar's fill and tooltip, the currency rows, the rename rules,
// the rounded face mask, the drawn face that stands in while a hero has no picture, and the
// drawn card plate and tile badges.
//
//   lobby_top_bar::format_number(1000000)        // "1,000,000"
//   lobby_top_bar::exp_bar(3, 150, 10, "")        // {0.5, "Account level 3   EXP 150 / 300"}
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "render/image.hpp"
#include "render/material.hpp"
#include "render/texture.hpp"
#include "screens/kit/visuals/stand_in_art.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

namespace lobby_top_bar {

struct ProfileHero {
  std::string_view id;
  std::string_view name;
  render::PixelRect region;  // the head crop inside the idle frame
};
inline constexpr std::array<ProfileHero, 11> PROFILE_HEROES{{
    {"aiden", "Aiden", {40, 14, 40, 40}},     {"lumi", "Lumi", {28, 20, 42, 42}},
    {"raina", "Raina", {36, 19, 40, 40}},     {"vesper", "Vesper", {44, 14, 36, 36}},
    {"sylvara", "Sylvara", {18, 6, 44, 44}},  {"orrin", "Orrin", {44, 14, 40, 40}},
    {"stella", "Stella", {28, 20, 72, 72}},   {"varek", "Varek", {30, 30, 56, 56}},
    {"mira", "Mira", {34, 6, 60, 60}},        {"eldrin", "Eldrin", {24, 6, 80, 80}},
    {"nerissa", "Nerissa", {30, 4, 60, 60}},
}};
// The row of a hero id; the first row (Aiden) for any id not in the table.
const ProfileHero& profile_info(std::string_view hero_id);

// Decimal digits with a comma before every third digit from the right: 1000 -> "1,000".
std::string format_number(std::int64_t value);

inline constexpr int EXP_PER_LEVEL = 100;
struct ExpBar {
  float fill;
  std::string tooltip;  // empty: none
};
// The card's EXP bar: full with the "MAX for now" tooltip at or above the cap, the share of
// level x 100 below it, 0.35 without a tooltip while there is no EXP value (exp < 0).
ExpBar exp_bar(int level, std::int64_t exp, int cap, const std::string& unlock_hint);

struct CurrencyRow {
  const char* kind;
  const char* mall_tab;  // nullptr: no plus button
  engine::Color plus;
  const char* tooltip_en;
  const char* tooltip_th;
};
extern const std::array<CurrencyRow, 5> CURRENCY_ROWS;

inline constexpr std::int64_t RENAME_GEMS = 1000;
inline constexpr int NAME_MIN_CHARS = 2;
inline constexpr int NAME_MAX_CHARS = 16;
// Free while the name is "player" or "guest" in any case followed by one or more digits only.
bool rename_is_free(std::string_view current_name);
// Characters (code points) of a UTF-8 text.
int char_count(std::string_view text);

// The rounded mask of the faces: opacity x (1 - smoothstep(-a, a, d)), d the signed distance to
// a box of half-size 0.5 with corners of `radius` (a fraction of the side), a from the
// screen-space change of d. One shader; each face has its own material.
const render::ShaderPtr& rounded_shader();
render::MaterialPtr rounded_material(float radius);
// The same mask's coverage at a point (u, v in 0..1), with an edge softness of `a`.
float rounded_coverage(float u, float v, float radius, float a);

using visuals::head_box;

// A face drawn for a hero that has no picture: a bust in the hero's colours on a soft backdrop,
// square, `size` pixels. The same hero always gets the same face.
render::Image drawn_face(std::string_view hero_id, int size = 128);

}  // namespace lobby_top_bar

// The profile card while its frame picture is missing: a navy plate with a gold rim, the face
// socket, the name plate, the level disc and the EXP trough on the card's slots.
class ProfileCardPlate : public ui::Control {
 public:
  ProfileCardPlate();
  std::string_view type_name() const override { return "ProfileCardPlate"; }

 protected:
  void _on_resized() override { queue_redraw(); }
  void _draw(render::Canvas& canvas) override;
};

// A 20 x 20 medal on a picture tile: "P" (the profile picture) or "house" (a lobby guard).
class TileBadge : public ui::Control {
 public:
  static constexpr float SIZE = 20;
  explicit TileBadge(std::string kind);
  std::string_view type_name() const override { return "TileBadge"; }
  const std::string& kind() const { return _kind; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  std::string _kind;
};

}  // namespace torlune::screens
