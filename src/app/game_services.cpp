#include "app/game_services.hpp"

#include "backend/backend.hpp"
#include "backend/backend_host.hpp"
#include "core/asset_dir.hpp"
#include "core/log.hpp"
#include "engine/input_event.hpp"
#include "render/vfs.hpp"
#include "services/music_manager.hpp"
#include "services/patch_loader.hpp"
#include "services/sfx.hpp"
#include "screens/overlays/fps_overlay.hpp"
#include "services/ui_fonts.hpp"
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
  be.register_child_factory(backend::Backend::Child::PingOverlay,
                            [] { return std::make_unique<screens::FpsOverlay>(); });
  be.set_headless(cl.headless);
  be.set_patch_level_source([] { return services::PatchLoader::level; });
  tree.root().make_child<backend::BackendHost>();

  core::print_line(services::PlayerProfile::start_log_line(-1));
}

GameServices::~GameServices() {
  ui::set_font_role_resolver(nullptr);
  ui_kit::ScreenFit::set_aspect_hook(nullptr);
  // The music manager uses the audio device of this object: it goes first.
  if (_music) _tree.root().remove_child(_music);
  services::SFX::configure(nullptr, "");
  services::GameSettings::set_instance(nullptr);
  services::PlayerProfile::set_instance(nullptr);
}

}  // namespace torlune::app
