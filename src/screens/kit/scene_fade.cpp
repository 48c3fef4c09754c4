/*
 * Fades a black cover in and out around a screen change and shows a passing line of text. Both
 * classes animate through tweens bound to themselves and need to be in the scene tree before a
 * fade, go() or say() is called.
 */
#include "screens/kit/scene_fade.hpp"

#include "core/log.hpp"
#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"

namespace torlune::screens {

SceneFade::SceneFade(std::string name) : ColorRect(engine::Color{0, 0, 0, 1}, std::move(name)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
}

void SceneFade::_ready() { set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect); }

void SceneFade::fade_in() {
  auto& tween = tree().create_tween(this);
  // Starts from the current alpha, so a partly clear cover doesn't jump back to black.
  tween.tween_method<float>([this](float a) { set_color({0, 0, 0, a}); }, color().a, 0.0f, FADE_SECONDS);
}

bool SceneFade::go(const std::string& screen) {
  if (_leaving) return false;
  if (!tree().has_screen(screen)) {
    // A fade that ended on an unknown screen would leave the player on black with no way out.
    core::log_error("adventure: no screen named " + screen);
    return false;
  }
  _leaving = true;
  _target = screen;
  set_mouse_filter(ui::MouseFilter::Stop);
  // A running opening fade would otherwise keep writing the colour against this one.
  tree().kill_tweens(this);
  auto& tween = tree().create_tween(this);
  tween.tween_method<float>([this](float a) { set_color({0, 0, 0, a}); }, color().a, 1.0f, FADE_SECONDS);
  // Queued behind the fade, so the screen changes once the cover is opaque.
  tween.tween_callback([this, screen] { tree().change_screen(screen); });
  return true;
}

FadingToast::FadingToast(double hold_seconds, double fade_seconds, std::string name)
    : Label("", std::move(name)), _hold(hold_seconds), _fade(fade_seconds) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_horizontal_alignment(ui::HAlign::Center);
  set_vertical_alignment(ui::VAlign::Center);
  set_modulate({1, 1, 1, 0});
}

void FadingToast::say(const std::string& text) {
  set_text(text);
  // Without this, the earlier text's fade would dim the new one during its hold.
  tree().kill_tweens(this);
  set_modulate({1, 1, 1, 1});
  auto& tween = tree().create_tween(this);
  tween.tween_interval(_hold);
  tween.tween_method<float>([this](float a) { set_modulate({1, 1, 1, a}); }, 1.0f, 0.0f, _fade);
}

}  // namespace torlune::screens
