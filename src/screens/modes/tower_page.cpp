/*
 * Runs the tower screen: it waits for the tower info, puts up a background for the player's next
 * floor and then a TowerWindow on top. The page stays bare until the info comes, since the element
 * of the background depends on it. The order in _open matters: the background is added before the
 * window, and the window is set up before it joins the tree. TowerBackdrop draws the sky with
 * plain shapes when no picture is found.
 */
#include "screens/modes/tower_page.hpp"

#include <algorithm>
#include <cmath>

#include "data/tower_db.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas.hpp"
#include "screens/kit/element_art.hpp"
#include "screens/kit/mode_window_parts.hpp"
#include "screens/modes/tower_window.hpp"
#include "services/music_manager.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::modes {

using data::TowerDb;
using engine::Color;
using engine::Vec2;

namespace {

// The page's sky while no background picture ships: a night gradient tinted by the element and
// the tower's silhouette rising in the middle.
class TowerBackdrop : public ui::Control {
 public:
  explicit TowerBackdrop(std::string element) : Control("Backdrop"), _element(std::move(element)) {
    set_mouse_filter(ui::MouseFilter::Ignore);
  }

 protected:
  void _draw(render::Canvas& canvas) override {
    const Vec2 s = size();
    const Color tint = element_color(_element);
    const Color top = Color{0.03f, 0.04f, 0.1f, 1}.lerp(tint, 0.12f);
    const Color low = Color{0.08f, 0.06f, 0.14f, 1}.lerp(tint, 0.35f);
    const std::array<Vec2, 4> sky = {Vec2{0, 0}, Vec2{s.x, 0}, Vec2{s.x, s.y}, Vec2{0, s.y}};
    const std::array<Color, 4> sky_colours = {top, top, low, low};
    canvas.draw_polygon(sky, sky_colours);
    // The tower: a tapering shaft with lit windows, one ring of windows per block.
    const float cx = s.x * 0.5f, base = s.y, peak = s.y * 0.08f, half_base = s.x * 0.09f, half_top = s.x * 0.05f;
    const Color stone{0.02f, 0.025f, 0.05f, 0.92f};
    const std::array<Vec2, 5> shaft = {Vec2{cx - half_base, base}, Vec2{cx - half_top, peak + s.y * 0.06f}, Vec2{cx, peak},
                                       Vec2{cx + half_top, peak + s.y * 0.06f}, Vec2{cx + half_base, base}};
    canvas.draw_colored_polygon(shaft, stone);
    for (int ring = 0; ring < 6; ++ring) {
      // Rings climb from the base and close in with the shaft. On a page 680 high base is 680 and
      // peak 54.4, one step is 92, so ring 0 sits at 624.8 and ring 5 at 164.8, still below the
      // shoulders at 95.2.
      const float y = base - (ring + 0.6f) * (base - peak) / 6.8f;
      const float half = half_base + (half_top - half_base) * float(ring) / 6.0f;
      for (int w = -1; w <= 1; ++w)
        canvas.draw_rect({{cx + w * half * 0.5f - 3, y}, {6, 10}}, tint.lerp(Color{1, 0.9f, 0.6f, 1}, 0.5f).with_alpha(0.55f));
    }
  }

 private:
  std::string _element;
};

}  // namespace

TowerPage::TowerPage() : Control("TowerPage") {}

void TowerPage::_ready() {
  // A second _ready would add another background and window, so only the first one counts.
  if (_built) return;
  _built = true;
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_theme(ui_kit::UIKit::theme());
  if (auto* music = services::MusicManager::instance()) music->play_lobby();
  engine::start(this, _open());
}

engine::Task TowerPage::_open() {
  co_await TowerDb::fetch_info();
  if (!is_inside_tree()) co_return;
  // The next floor, kept in range: with 0 cleared it is 1, and with every floor cleared FLOORS + 1
  // falls back to FLOORS.
  const int floor = std::clamp(TowerDb::info.cleared + 1, 1, TowerDb::FLOORS);
  _element = TowerDb::element_of(floor);
  if (render::TexturePtr bg = mode_parts::picture("assets/ui/tower/bg_" + _element + ".jpg")) {
    auto* cover = make_child<ui::TextureRect>(bg, "Background");
    cover->set_expand(true);
    cover->set_stretch_mode(ui::StretchMode::KeepAspectCovered);
    cover->set_mouse_filter(ui::MouseFilter::Ignore);
    cover->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  } else {
    make_child<TowerBackdrop>(_element)->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  }
  auto window = std::make_unique<TowerWindow>();
  // TowerWindow reads page_mode in its _ready, so it must be set before add_child.
  window->page_mode = true;
  window->closed.connect(this, [this] { _back_to_lobby(); });
  _window = add_child(std::move(window));
}

void TowerPage::_back_to_lobby() { tree().change_screen(LOBBY); }

}  // namespace torlune::screens::modes
