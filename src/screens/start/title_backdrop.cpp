/*
 * Assembles the title scene once, in _ready, around the area stored in _v. The parallax comes
 * first because _build_heroes puts its shadows and figures into that child's heroes_layer, while
 * the emitters and the logo group are children of the backdrop itself. From then on the heroes are
 * moved, faded and scaled by the tweens made in _build_heroes. Positions in pixels are worked out
 * from _v during the build, whereas the logo and tagline are anchored by fractions of their
 * parent.
 */
#include "screens/start/title_backdrop.hpp"

#include <cmath>

#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"
#include "render/text/font.hpp"
#include "screens/start/logo_glow.hpp"
#include "screens/start/start_parallax.hpp"
#include "screens/start/title_art.hpp"
#include "screens/start/title_stand_in.hpp"
#include "services/ui_fonts.hpp"
#include "ui/texture_rect.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Vec2;
using services::UIFonts;

namespace {

std::vector<render::GradientStop> alpha_curve(std::initializer_list<std::pair<float, float>> points) {
  std::vector<render::GradientStop> stops;
  // Only the alpha varies; the white stops leave the tint to each emitter's color.
  for (auto [at, a] : points) stops.push_back({at, {1, 1, 1, a}});
  return stops;
}

}  // namespace

TitleBackdrop::TitleBackdrop() : Control("TitleBackdrop") {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
}

void TitleBackdrop::_ready() {
  const Vec2 area = parent_area_size();
  // An empty parent area keeps the default 1152 by 648, so the sizes and scales below do not
  // collapse to zero. This has to precede the build calls, which read _v.
  if (area.x > 0 && area.y > 0) _v = area;
  set_size(_v);
  parallax = make_child<StartParallax>();
  parallax->set_size(_v);
  _add_sparkles();
  _build_heroes();
  _add_front_sparkles();
  _add_logo();
}

render::CPUParticles2D* TitleBackdrop::_emitter(Vec2 centre, Vec2 extents, int count, float life) {
  auto* e = make_child<render::CPUParticles2D>("Particles");
  e->set_position(centre);
  e->emission_shape = render::EmissionShape::Box;
  e->emission_rect_extents = extents;
  e->set_amount(count);
  e->lifetime = life;
  e->preprocess = life;
  e->gravity = {0, 0};
  e->local_coords = true;
  _emitters.push_back(e);
  return e;
}

void TitleBackdrop::_add_sparkles() {
  const float W = _v.x, H = _v.y;
  auto* a = _emitter({0.27f * W, 0.96f * H}, {0.27f * W, 4}, 64, 7);
  a->direction = Vec2{0.25f, -1}.normalized();
  a->spread = 16;
  a->initial_velocity_min = 14;
  a->initial_velocity_max = 36;
  a->scale_amount_min = 1.5f;
  a->scale_amount_max = 3.5f;
  a->color = {1, 0.93f, 0.62f, 1};
  a->color_ramp = alpha_curve({{0, 0}, {0.25f, 0.85f}, {0.75f, 0.6f}, {1, 0}});
}

void TitleBackdrop::_add_front_sparkles() {
  const float W = _v.x, H = _v.y;
  auto* b = _emitter({0.3f * W, 0.7f * H}, {0.3f * W, 0.22f * H}, 14, 9);
  b->direction = Vec2{0.4f, -1}.normalized();
  b->spread = 40;
  b->initial_velocity_min = 6;
  b->initial_velocity_max = 16;
  b->scale_amount_min = 4;
  b->scale_amount_max = 7;
  b->color = {1, 0.96f, 0.7f, 1};
  b->color_ramp = alpha_curve({{0, 0}, {0.35f, 0.32f}, {0.7f, 0.22f}, {1, 0}});
  // Petals: pink, white and pale green, spread along that gradient over four emitters of four.
  const Color PINK{1.0f, 0.72f, 0.82f, 1}, WHITE{1, 1, 1, 1}, GREEN{0.78f, 1.0f, 0.74f, 1};
  // Even steps along pink, white and green: a third of the way along is 0.66 of the stretch from
  // pink to white, two thirds is 0.33 of the stretch from white to green.
  const Color shades[4] = {PINK, PINK.lerp(WHITE, 0.66f), WHITE.lerp(GREEN, 0.33f), GREEN};
  for (int i = 0; i < 4; ++i) {
    // Petals start just above the top edge, from -0.35 to 0.55 of the width, because they drift
    // right as they fall.
    auto* c = _emitter({0.1f * W, -10}, {0.45f * W, 6}, 4, 11);
    c->direction = Vec2{0.6f, 1}.normalized();
    c->spread = 14;
    c->gravity = {6, 4};
    c->initial_velocity_min = 22;
    c->initial_velocity_max = 38;
    c->scale_amount_min = 2.5f;
    c->scale_amount_max = 4.5f;
    c->angular_velocity_min = -90;
    c->angular_velocity_max = 90;
    c->color = shades[i];
    c->seed = 11 + std::uint64_t(i);
    c->color_ramp = alpha_curve({{0, 0}, {0.12f, 0.9f}, {0.85f, 0.8f}, {1, 0}});
  }
}

void TitleBackdrop::_build_heroes() {
  ui::Control* layer = parallax->heroes_layer;
  const Vec2 offset = _v * 0.03f;
  auto shadow_texture = TitleArt::radial("title/hero_shadow", 128, 128, {{0.0f, {0, 0, 0, 0.5f}}, {1.0f, {0, 0, 0, 0}}});
  for (std::size_t i = 0; i < HERO_LINEUP.size(); ++i) {
    const HeroRow& row = HERO_LINEUP[i];
    render::TexturePtr art = data::TeamRoster::art_2d(row.id);
    // A hero without usable art is left out, so _heroes can be shorter than HERO_LINEUP and its
    // indices need not match the rows. The height test also protects the division below.
    if (!art || art->height() <= 0) continue;
    Hero hero;
    hero.id = row.id;
    hero.feet = Vec2{_v.x * row.feet_x, _v.y * row.feet_y} + offset;
    // Fits the art to a share of the visible height: at 648 high, raina stands 0.41 * 648 = 265.7
    // pixels tall, so art 1024 pixels high gets a scale of about 0.26.
    hero.scale = _v.y * row.height / float(art->height());
    hero.delay = 0.12 + 0.18 * double(i);
    const Vec2 art_size{float(art->width()), float(art->height())};
    const float shown_w = art_size.x * hero.scale;

    auto* shadow = layer->make_child<ui::TextureRect>(shadow_texture, "Shadow");
    shadow->set_expand(true);
    shadow->set_stretch_mode(ui::StretchMode::Scale);
    shadow->set_mouse_filter(ui::MouseFilter::Ignore);
    shadow->set_size({0.95f * shown_w, 64});
    // Taking off half the width and half of the 64 pixel height centres the shadow 3 pixels below
    // the feet.
    shadow->set_position(hero.feet + Vec2{-0.475f * shown_w, 3 - 32});
    shadow->set_modulate({1, 1, 1, 0});
    hero.shadow = shadow;

    auto* fig = layer->make_child<ui::TextureRect>(art, std::string("Hero_") + row.id);
    fig->set_expand(true);
    fig->set_stretch_mode(ui::StretchMode::Scale);
    fig->set_mouse_filter(ui::MouseFilter::Ignore);
    fig->set_texture_filter(render::ItemTextureFilter::Linear);
    fig->set_size(art_size);
    // The pivot at the bottom centre keeps the feet in place while the scale changes, and makes
    // feet - pivot the resting position whatever the scale.
    const Vec2 pivot{art_size.x * 0.5f, art_size.y};
    fig->set_pivot_offset(pivot);
    fig->set_scale({hero.scale, hero.scale});
    fig->set_position(hero.feet - pivot - Vec2{40, 0});
    fig->set_modulate({1, 1, 1, 0});
    hero.figure = fig;

    auto& tree = this->tree();
    auto& fade_shadow = tree.create_tween(shadow);
    fade_shadow.tween_interval(hero.delay);
    fade_shadow.tween_method<float>([shadow](float a) { shadow->set_modulate({1, 1, 1, a}); }, 0.0f, 1.0f, 0.5);

    auto& enter = tree.create_tween(fig);
    enter.tween_interval(hero.delay);
    // from is read after set_position above, so it lies 40 pixels left of the resting place. Back
    // easing out overshoots that place slightly before settling.
    const Vec2 from = fig->position(), to = hero.feet - pivot;
    enter.tween_method<Vec2>([fig](Vec2 p) { fig->set_position(p); }, from, to, 0.7)
        .trans(engine::Trans::Back)
        .ease(engine::Ease::Out);
    enter.parallel().tween_method<float>([fig](float a) { fig->set_modulate({1, 1, 1, a}); }, 0.0f, 1.0f, 0.45);

    // The lambdas below run after this iteration ends, when hero has been moved into _heroes, so
    // they capture a copy of the scale and not a reference.
    const float s = hero.scale;
    auto& breathe = tree.create_tween(fig);
    breathe.set_loops(0);
    // The pause is a step of the looping tween, so a full cycle lasts 3.9, 4.25 and 4.6 seconds
    // for the three rows and the heroes drift out of step. The first pause also outlasts each
    // entrance: 0.9 against 0.12 + 0.7 = 0.82 for the first.
    breathe.tween_interval(0.9 + 0.35 * double(i));
    breathe.tween_method<float>([fig, s](float y) { fig->set_scale({s, y}); }, s, s * 1.012f, 1.5)
        .trans(engine::Trans::Sine)
        .ease(engine::Ease::InOut);
    breathe.tween_method<float>([fig, s](float y) { fig->set_scale({s, y}); }, s * 1.012f, s, 1.5)
        .trans(engine::Trans::Sine)
        .ease(engine::Ease::InOut);
    _heroes.push_back(std::move(hero));
  }
}

void TitleBackdrop::_add_logo() {
  // Both branches leave a child named "Logo" in LOGO_RECT, so the glow made afterwards fits
  // whichever was built.
  if (auto logo = TitleArt::picture(LOGO)) {
    auto* pic = make_child<ui::TextureRect>(logo, "Logo");
    pic->set_expand(true);
    pic->set_stretch_mode(ui::StretchMode::Scale);
    pic->set_mouse_filter(ui::MouseFilter::Ignore);
    TitleArt::fit(pic, LOGO_RECT);
  } else {
    // Drawn stand-in: the crystal where the logo has it and the game's name beneath.
    auto* box = make_child<TitleStandIn>(TitleStandIn::Kind::Logo);
    box->set_name("Logo");
    TitleArt::fit(box, LOGO_RECT);
    auto* name = box->make_child<ui::Label>("TORLUNE", "Name");
    name->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    // Replaces the preset's top edge, so the text starts at 52% of the box height, near the
    // crystal's lower tip at 56%.
    name->set_anchor(ui::SIDE_TOP, 0.52f, false);
    name->set_offset(ui::SIDE_TOP, 0);
    name->set_font(UIFonts::heading());
    name->set_font_size(int(std::lround(_v.y * 0.075f)));
    name->set_font_color(Color::hex(0xFFE7A8));
    name->set_outline(6, Color::hex(0x1B2A55));
    name->set_shadow({0.1f, 0.05f, 0.02f, 0.7f}, {0, 3});
    name->set_horizontal_alignment(ui::HAlign::Center);
    name->set_vertical_alignment(ui::VAlign::Top);
    name->set_mouse_filter(ui::MouseFilter::Ignore);
  }
  _logo_glow = make_child<LogoGlow>();
  TitleArt::fit(_logo_glow, LOGO_RECT);

  _tagline = make_child<ui::Label>(TAGLINE, "Tagline");
  TitleArt::fit(_tagline, TAGLINE_RECT);
  render::FontSettings spaced;
  spaced.glyph_spacing = 2;
  spaced.space_spacing = 6;
  // Letter spacing is part of the font's settings, so a separate font is made from the same faces.
  // If the face is unavailable, no font is set and the remaining styling still applies.
  if (auto base = UIFonts::face_font(UIFonts::CINZEL_BOLD)) {
    auto font = render::Font::make(base->faces(), spaced);
    _tagline->set_font(font);
  }
  _tagline->set_font_size(16);
  _tagline->set_font_color(Color::hex(0xFFF3CF));
  _tagline->set_outline(3, Color::hex(0x1B2A55));
  _tagline->set_shadow({0.16f, 0.08f, 0.03f, 0.7f}, {0, 2});
  _tagline->set_horizontal_alignment(ui::HAlign::Center);
  _tagline->set_vertical_alignment(ui::VAlign::Center);
  _tagline->set_mouse_filter(ui::MouseFilter::Ignore);
}

}  // namespace torlune::screens
