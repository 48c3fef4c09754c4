#include "app/game_services.hpp"

#include "backend/backend.hpp"
#include "backend/backend_host.hpp"
#include "core/asset_dir.hpp"
#include "core/log.hpp"
#include "data/backend_rules.hpp"
#include "data/stage_progress.hpp"
#include "screens/overlays/backend_ping_link.hpp"
#include "screens/overlays/device_services.hpp"
#include "screens/overlays/forced_sign_out_notice.hpp"
#include "screens/overlays/orientation_guard.hpp"
#include "screens/common/link_email_dialog.hpp"
#include "screens/start/start_parallax.hpp"
#include "screens/start/start_screen.hpp"
#include "screens/kit/story/story_db.hpp"
#include "screens/tutorial_install.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/device_info.hpp"
#include "services/patch_updater.hpp"
#include <SDL.h>
#include "engine/input_event.hpp"
#include "render/vfs.hpp"
#include "services/music_manager.hpp"
#include "services/patch_loader.hpp"
#include "services/sfx.hpp"
#include "screens/overlays/fps_overlay.hpp"
#include "screens/overlays/shout_strip.hpp"
#include "services/ui_fonts.hpp"
#include "services/web_bridge.hpp"
#include "ui_kit/screen_fit.hpp"
#include "ui/control.hpp"
#include "ui/theme.hpp"

namespace torlune::app {
namespace {
// Downloaded packs replace shipped files of the same path. Packs are data; nothing is run.
bool mount_pack(const std::filesystem::path& pack) {
  std::string error;
  if (render::Vfs::shared().mount(pack, &error, pack.filename().string())) return true;
  core::log_warn("cannot load pack " + pack.filename().string() + ": " + error);
  return false;
}
}  // namespace

GameServices::GameServices(engine::SceneTree& tree, const CommandLine& cl, render::Window* window, AudioBuses* buses,
                           services::AudioOut* audio)
    : _tree(tree), _platform(window, buses) {
  // Drawn stand-in frames for every hero and monster figure, below the shipped files and every
  // pack, so real frames replace them file by file.
  screens::visuals::StandInPack::mount();
  // The layer pack first, then the patch pack over it.
  _profile.start(mount_pack);
  services::PatchLoader::start(mount_pack);
  services::PlayerProfile::set_instance(&_profile);

  _settings = std::make_unique<services::GameSettings>(&_platform);
  services::GameSettings::set_instance(_settings.get());
  _settings->start();
  _f11_handler = static_cast<int>(tree.input().add_handler(
      engine::InputRouter::Stage::Unhandled, &tree.root(), [this](engine::InputEvent& e) {
        auto* key = e.as<engine::KeyEvent>();
        if (key && key->pressed && key->keycode == engine::keys::F11 &&
            _settings->handle_fullscreen_key(true, key->echo))
          e.accept();
      }));

  // Controls find the interface's font roles; the body role is the theme's default font.
  ui::set_font_role_resolver([](std::string_view role) { return services::UIFonts::role(role); });
  ui::Theme::default_theme()->set_default_font(services::UIFonts::body());

  services::AudioOut& out = audio ? *audio : static_cast<services::AudioOut&>(_silent);
  const std::string root = core::asset_dir().string();
  services::SFX::configure(&out, root);
  _music = tree.root().make_child<services::MusicManager>(out, root);

  if (window) ui_kit::ScreenFit::set_aspect_hook([window](render::StretchAspect a) { window->set_stretch_aspect(a); });

  auto& be = backend::Backend::instance();
  data::BackendRules::install();  // the offline forge, bag and copies follow the game's rules
  data::StageProgress::install_hooks();
  data::StageProgress::apply_user_args(cl.args);
  screens::StoryDB::set_story_switched_off(cl.nostory);

  services::DeviceInfo::current().display = window != nullptr;
  services::DeviceInfo::current().touch_screen = window != nullptr && SDL_GetNumTouchDevices() > 0;
  services::PatchUpdater::base_url = TORLUNE_PATCH_URL;
  services::PatchUpdater::DOWNLOAD_PAGE = TORLUNE_DOWNLOAD_PAGE;
  services::PatchUpdater::app_version = TORLUNE_VERSION;
  if (window) {
    screens::OrientationGuard::restore_fullscreen = [window] {
      if (window->mode() != render::WindowMode::Fullscreen) window->set_mode(render::WindowMode::Fullscreen);
    };
  }
  _patch_host = services::make_http_patch_host(_http);
  screens::install_device_services(tree, be, *_patch_host, cl.args, &_browser);
  screens::StartScreen::set_updater_factory(
      [this, args = cl.args] { return std::make_unique<services::PatchUpdater>(*_patch_host, args); });
  screens::StartParallax::set_touch_screen(services::DeviceInfo::current().touch_screen);
  be.register_child_factory(backend::Backend::Child::PingOverlay,
                            [] { return std::make_unique<screens::FpsOverlay>(); });
  be.register_child_factory(backend::Backend::Child::ShoutBanner,
                            [] { return std::make_unique<screens::ShoutStrip>(); });
  screens::tutorial::install(be, cl.headless || window == nullptr, cl.args);
  be.set_headless(cl.headless);
  if (services::WebBridge::current().has_page()) {
    // A recovery link and an invitation code arrive in the page's address.
    be.set_page_address_source([] { return services::WebBridge::current().page_address(); });
    be.set_page_history_replace([](const std::string& path_and_query) {
      services::WebBridge::current().history_replace(path_and_query);
    });
  }
  be.set_patch_level_source([] { return services::PatchLoader::level; });
  screens::PingLink::set_current(std::make_shared<screens::BackendPingLink>(be, _http));
  screens::LinkEmailDialog::system_say = [](const std::string& line) { backend::Backend::instance().system_say(line); };
  auto* host = tree.root().make_child<backend::BackendHost>();
  screens::ForcedSignOutNotice::install(be, host);

  core::print_line(services::PlayerProfile::start_log_line(services::PatchMarker::in_force(render::Vfs::shared())));
}

GameServices::~GameServices() {
  ui::set_font_role_resolver(nullptr);
  screens::OrientationGuard::restore_fullscreen = nullptr;
  screens::PingLink::set_current(nullptr);
  screens::LinkEmailDialog::system_say = nullptr;
  screens::StartScreen::set_updater_factory(nullptr);
  ui_kit::ScreenFit::set_aspect_hook(nullptr);
  // Everything under the root may use what this object owns (the audio adapter, the patch
  // host, the browser): the nodes go first, newest first.
  while (!_tree.root().get_children().empty()) {
    std::unique_ptr<engine::Node> gone = _tree.root().remove_child(_tree.root().get_children().back());
  }
  services::SFX::configure(nullptr, "");
  services::GameSettings::set_instance(nullptr);
  services::PlayerProfile::set_instance(nullptr);
  // The run ends here: no backend thread outlives it.
  backend::Backend::instance().shut_down();
}

}  // namespace torlune::app
