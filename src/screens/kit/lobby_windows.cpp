#include "screens/kit/lobby_windows.hpp"

#include <map>
#include <utility>

#include "screens/common/panel_center.hpp"
#include "services/lang.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using services::Lang;
using ui_kit::UIKit;

namespace {

// Held inside the function so the map is built on first use, even when another source file
// registers during static initialization.
std::map<std::string, LobbyWindows::WindowFactory>& window_factories() {
  static std::map<std::string, LobbyWindows::WindowFactory> f;
  return f;
}

LobbyWindows::ProfileWindowFactory& profile_factory() {
  static LobbyWindows::ProfileWindowFactory f;
  return f;
}

}  // namespace

void LobbyWindows::register_window(const std::string& name, WindowFactory factory) {
  window_factories()[name] = std::move(factory);
}

const LobbyWindows::WindowFactory* LobbyWindows::window_factory(const std::string& name) {
  auto& factories = window_factories();
  auto it = factories.find(name);
  // Points into the map: adding other names leaves it valid, while registering the same name again
  // replaces the callable behind it.
  return it != factories.end() ? &it->second : nullptr;
}

void LobbyWindows::register_profile_window(ProfileWindowFactory factory) { profile_factory() = std::move(factory); }

const LobbyWindows::ProfileWindowFactory& LobbyWindows::profile_window_factory() { return profile_factory(); }

std::unique_ptr<ui::Control> LobbyWindows::make_profile_window(std::int64_t game_id) {
  std::unique_ptr<ui::Control> window;
  // The rename callback is passed empty, so a factory has to test it before calling it.
  if (auto& factory = profile_factory()) window = factory(game_id, {});
  if (!window) window = make_stand_in_window(Lang::t("PLAYER PROFILE", "โปรไฟล์ผู้เล่น"));
  window->set_z_index(PROFILE_WINDOW_ORDER);
  return window;
}

namespace {
class StandInWindow : public ui::Control {
 public:
  explicit StandInWindow(std::string title) : Control("StandInWindow"), _title(std::move(title)) {}
  std::string_view type_name() const override { return "StandInWindow"; }

 protected:
  void _ready() override {
    set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    set_mouse_filter(ui::MouseFilter::Ignore);
    auto* layer = UIKit::make_dialog(this, _title, 0.7f, true);
    center_panel(layer->panel(), 560, 300);
    layer->content()->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 40});
    // Hiding the dialog frees the whole control; the visibility test keeps a change to visible
    // from doing the same.
    layer->visibility_changed.connect(this, [this, layer] {
      if (!layer->is_visible()) queue_free();
    });
    layer->show();
  }

 private:
  std::string _title;
};
}  // namespace

std::unique_ptr<ui::Control> make_stand_in_window(const std::string& title) {
  auto w = std::make_unique<StandInWindow>(title);
  w->set_z_index(65);
  return w;
}


}  // namespace torlune::screens
