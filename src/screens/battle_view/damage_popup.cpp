/*
 * Shows one battle event as text that moves and then frees its own node. Each entry call first
 * styles and measures the label from a table row picked by kind, then starts the tweens; a
 * critical hit also gets a burst behind the number and a shake. The order matters: the burst is
 * sized from the measured label, and the rise starts from wherever the node stands at that moment,
 * so the popup has to be in the tree and in place before the call. Motion and shake run side by
 * side because one drives y and the other x.
 */
#include "screens/battle_view/damage_popup.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"
#include "render/texture_cache.hpp"
#include "render/sprite_2d.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"

namespace torlune::screens {

namespace {

using engine::Color;
using engine::Ease;
using engine::Trans;
using engine::Vec2;

using engine::PI;
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color BLACK{0, 0, 0, 1};
constexpr Color CRIT_TEXT{1.0f, 0.93f, 0.18f, 1};
// Seconds per leg of the shake: five random legs and one back home make 6 x 0.03 = 0.18 s.
constexpr double SHAKE_STEP = 0.03;

// One generator, seeded at the first call and shared by all popups. It has no lock, so calls
// belong on one thread.
std::mt19937& random_source() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}
float uniform(std::mt19937& rng, float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

// Bangers for the numbers, the interface's display face behind it for what it lacks (Thai).
std::shared_ptr<render::Font> popup_font() {
  // Built at the first call and kept for the rest of the run, so font files that turn up later are
  // not picked up.
  static const std::shared_ptr<render::Font> font = [] {
    std::shared_ptr<render::Font> display = services::UIFonts::display();
    // The whole file when a pack brings one, else the shipped subset files.
    std::vector<std::shared_ptr<render::FontFace>> faces = services::UIFonts::face_files(DamagePopup::BANGERS_FONT);
    if (faces.empty()) return display;
    for (auto& f : services::UIFonts::face_files(services::UIFonts::MITR_BOLD)) faces.push_back(f);
    return render::Font::make(std::move(faces));
  }();
  return font;
}

// The star rule: 2n corners from straight up; even corners take a length factor from a..b.
std::vector<Vec2> burst_star(int n, float inner, float a, float b, Vec2 radii, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<Vec2> pts;
  for (int i = 0; i < 2 * n; ++i) {
    // With n = 11 there are 22 corners about 16.4 degrees apart. Corner 0 lies at -90 degrees,
    // which points up because y grows downwards.
    const float angle = static_cast<float>(i) * 2 * PI / static_cast<float>(2 * n) - PI / 2;
    // Equal bounds give exactly that length and draw no number, so the seed has no effect on such
    // a star.
    const float f = i % 2 == 0 ? (a == b ? a : uniform(rng, a, b)) : inner;
    pts.push_back({radii.x * f * std::cos(angle), radii.y * f * std::sin(angle)});
  }
  return pts;
}

using Polys = std::vector<std::vector<Vec2>>;

// Filled polygons of one colour on their own relative layer.
class Shape final : public render::Node2D {
 public:
  Shape(std::vector<std::vector<Vec2>> polys, Color color, int z) : _polys(std::move(polys)), _color(color) {
    set_z_index(z);
  }
  std::string_view type_name() const override { return "BurstShape"; }

 protected:
  void _draw(render::Canvas& c) override {
    for (const auto& p : _polys) c.draw_colored_polygon(p, _color);
  }

 private:
  std::vector<std::vector<Vec2>> _polys;
  Color _color;
};

}  // namespace

const DamagePopup::Look& DamagePopup::look(Kind kind) {
  // Rows are found by the enum's value, so they must keep the order of Kind, and a new kind needs
  // its row at the same place. Read across, a critical hit starts at scale 2.4, settles at 1.0
  // within 0.22 s, rises 48 px in 1.5 s and fades from 1.15 s to 1.6 s.
  static const Look looks[] = {
      // crit
      {CRIT_FONT_SIZE, WHITE, {0.12f, 0.03f, 0.0f, 1}, 10, 1.0, 2.4, 0.22, 48, 1.5, 1.15, 0.45},
      // advantage
      {20, {1.0f, 0.85f, 0.2f, 1}, BLACK, 5, 1.15, 1.15 * 1.4, 0.14, 50, 1.5, 1.0, 0.5},
      // disadvantage
      {20, {0.7f, 0.7f, 0.7f, 1}, BLACK, 5, 0.9, 0.9 * 1.4, 0.14, 50, 1.5, 1.0, 0.5},
      // plain
      {20, WHITE, BLACK, 5, 1.0, 1.4, 0.14, 50, 1.5, 1.0, 0.5},
      // heal
      {16, {0.45f, 1.0f, 0.6f, 1}, {0.02f, 0.15f, 0.08f, 1}, 5, 1.0, 1.0, 0.0, 50, 1.5, 1.0, 0.5},
      // miss
      {16, {0.75f, 0.8f, 0.9f, 1}, BLACK, 5, 1.0, 1.0, 0.0, 40, 1.2, 0.8, 0.5},
      // word (its tint is the caller's colour)
      {16, WHITE, BLACK, 5, 1.0, 1.0, 0.0, 45, 1.3, 0.9, 0.5},
  };
  return looks[static_cast<int>(kind)];
}

DamagePopup::DamagePopup() : render::Node2D("DamagePopup") {
  // Absolute, so the order does not depend on the unit the popup hangs under.
  set_z_as_relative(false);
  set_z_index(Z_INDEX);
  _label = make_child<ui::Label>("", "AmountLabel");
  _label->set_mouse_filter(ui::MouseFilter::Ignore);
  _label->set_horizontal_alignment(render::HAlign::Center);
  _label->set_font_color(WHITE);
}

void DamagePopup::_style(Kind kind, std::string text, Color text_color) {
  _kind = kind;
  const Look& l = look(kind);
  _label->set_font(popup_font());
  _label->set_font_size(l.size);
  // Two colours are in play: a critical hit puts its yellow in the font colour and has a white
  // tint, while the other kinds keep a white font and carry their colour in the tint.
  _label->set_font_color(text_color);
  _label->set_outline(l.outline_size, l.outline);
  _label->set_modulate(l.tint);
  _label->set_text(std::move(text));
  // The kinds without a number stand centred over the unit as well.
  _centre_label();
}

// Puts the middle of the text on the node's origin, so the pop scales around it: a 40 x 24 label
// goes to (-20, -12). It has to run after font, size, outline and text are set, since the measured
// size depends on them.
void DamagePopup::_centre_label() {
  const Vec2 size = _label->get_combined_minimum_size();
  _label->set_size(size);
  _label->set_position({-size.x / 2, -size.y / 2});
  _label->set_pivot_offset(size / 2);
}

void DamagePopup::popup(int amount, double multiplier, bool crit) {
  if (crit) {
    _style(Kind::crit, std::to_string(amount), CRIT_TEXT);
    // Lifts the number over the burst, whose layers run from -3 to -1.
    _label->set_z_index(1);
    _build_burst();
  } else {
    // Only exactly 1.0 counts as plain: 1.5 shows "12!" in gold and 0.75 a grey "12".
    const Kind kind = multiplier > 1.0 ? Kind::advantage : multiplier < 1.0 ? Kind::disadvantage : Kind::plain;
    _style(kind, std::to_string(amount) + (kind == Kind::advantage ? "!" : ""), WHITE);
  }
  _motion();
  if (crit) _shake();
}

void DamagePopup::popup_heal(int amount) {
  _style(Kind::heal, "+" + std::to_string(amount), WHITE);
  _motion();
}

void DamagePopup::popup_miss() {
  _style(Kind::miss, services::Lang::t("MISS", "พลาด"), WHITE);
  _motion();
}

void DamagePopup::popup_text(std::string_view text, Color color) {
  _style(Kind::word, std::string(text), WHITE);
  // Has to follow _style, which has just set the row's white tint.
  _label->set_modulate(color);
  _motion();
}

void DamagePopup::_motion() {
  // Without a tree there is no tween and so no queue_free at the end: the popup then stays as
  // styled.
  if (!is_inside_tree()) return;
  const Look& l = look(_kind);
  auto& tween = engine::create_tween(this).set_parallel(true);
  const float start_y = position().y;
  tween.tween_method<double>([this, start_y](double y) { set_position({position().x, static_cast<float>(y)}); },
                             start_y, start_y - l.rise, l.rise_time)
      .trans(Trans::Quad)
      .ease(Ease::Out);
  tween.tween_method<double>([this](double a) { set_modulate({1, 1, 1, static_cast<float>(a)}); }, 1.0, 0.0,
                             l.fade_time)
      .delay(l.fade_from)
      .trans(Trans::Quad)
      .ease(Ease::In);
  // Kinds that start and settle at 1.0 skip this; an advantage shrinks from 1.61 to 1.15.
  if (l.pop_from != 1.0 || l.scale != 1.0) {
    set_scale({static_cast<float>(l.pop_from), static_cast<float>(l.pop_from)});
    tween.tween_method<double>([this](double s) { set_scale({static_cast<float>(s), static_cast<float>(s)}); },
                               l.pop_from, l.scale, l.pop_time)
        .trans(Trans::Back)
        .ease(Ease::Out);
  }
  // The steps run in parallel, so this fires after the longest one: 1.5 s for a plain number, 1.3
  // s for a miss, whose fade (0.8 + 0.5) outlasts its 1.2 s rise.
  tween.finished.connect(this, [this] { queue_free(); });
}

void DamagePopup::_shake() {
  auto& rng = random_source();
  auto& tween = engine::create_tween(this);
  const float home = position().x;
  // Reads y afresh at each step, so the rise that runs at the same time is kept.
  auto set_x = [this](double x) { set_position({static_cast<float>(x), position().y}); };
  double from = home;
  for (int i = 0; i < 5; ++i) {
    const double to = home + uniform(rng, -5, 5);
    tween.tween_method<double>(set_x, from, to, SHAKE_STEP);
    from = to;
  }
  // The last leg ends exactly on the starting x, so the random offsets leave no drift.
  tween.tween_method<double>(set_x, from, home, SHAKE_STEP);
}

void DamagePopup::_build_burst() {
  auto& rng = random_source();
  // Half sizes of the star. Short numbers share the floor of 62; a label 100 px wide gives 78. The
  // height does not depend on the text.
  const float hw = std::max(62.0f, 0.78f * _label->size().x), hh = 58.0f;
  if (render::TexturePtr pic = render::TextureCache::shared().get(CRIT_BURST)) {
    auto* sprite = make_child<render::Sprite2D>("CritBurst");
    sprite->set_texture(pic);
    sprite->set_texture_filter(render::ItemTextureFilter::Linear);
    sprite->set_z_index(-1);
    // Stretches the picture to a fixed box whatever its own shape: at hw = 62 it is 156 x 136 px.
    sprite->set_scale({2 * (hw + 16) / static_cast<float>(pic->width()), 2 * (hh + 10) / static_cast<float>(pic->height())});
    sprite->set_rotation(uniform(rng, -0.12f, 0.12f));
    return;
  }
  const unsigned seed = rng();
  auto* burst = make_child<render::Node2D>("Burst");
  // Drawn lowest and 7 px larger on each radius, so it shows as a dark rim around the red star,
  // whose corners have the same angles.
  burst->make_child<Shape>(Polys{burst_star(11, 0.62f, 1, 1, {hw + 7, hh + 7}, seed)},
                           Color{0.12f, 0.03f, 0.0f, 0.96f}, -3);
  burst->make_child<Shape>(Polys{burst_star(11, 0.6f, 1, 1, {hw, hh}, seed)}, Color{0.86f, 0.16f, 0.08f, 0.97f}, -2);
  burst->make_child<Shape>(Polys{burst_star(11, 0.55f, 0.8f, 1.0f, {0.72f * hw, 0.72f * hh}, seed + 1)},
                           Color{1.0f, 0.52f, 0.1f, 0.9f}, -1);
  std::vector<std::vector<Vec2>> streaks;
  for (int i = 0; i < 12; ++i) {
    // Streaks sit 30 degrees apart and stray by about 7 at most, so neighbours cannot swap places.
    const float a = 2 * PI * static_cast<float>(i) / 12.0f + uniform(rng, -0.12f, 0.12f);
    const float len = uniform(rng, 0.95f, 1.55f);
    const Vec2 d{std::cos(a), std::sin(a)}, p{-d.y, d.x};
    const Vec2 start{0.6f * hw * d.x, 0.6f * hh * d.y};
    const Vec2 tip{1.15f * len * hw * d.x, 1.15f * len * hh * d.y};
    // A thin triangle: its base is 6 px wide across the direction d, and its tip lies between
    // about 1.09 and 1.78 star radii out.
    streaks.push_back({start + p * 3.0f, tip, start - p * 3.0f});
  }
  auto* light = burst->make_child<Shape>(std::move(streaks), Color{1.0f, 0.98f, 0.9f, 1}, -1);
  if (is_inside_tree()) {
    // The streaks are gone after 0.12 + 0.38 = 0.5 s, well before the popup's own fade begins; the
    // stars stay until then.
    engine::create_tween(light).tween_method<double>(
        [light](double a) { light->set_modulate({1, 1, 1, static_cast<float>(a)}); }, 1.0, 0.0, 0.38).delay(0.12);
  }
  _burst = burst;
}

}  // namespace torlune::screens
