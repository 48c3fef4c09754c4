#pragma once
// The global services that exist before the first screen and live until the program ends, made
// in their start-up order: the downloaded packs, GameSettings, MusicManager (with SFX),
// PlayerProfile and the Backend.
#include <memory>

#include "app/command_line.hpp"
#include "app/window_settings.hpp"
#include "engine/scene_tree.hpp"
#include "render/window.hpp"
#include "platform/curl_http_client.hpp"
#include "platform/system_browser.hpp"
#include "services/audio_out.hpp"
#include "services/patch_host.hpp"
#include "services/game_settings.hpp"
#include "services/player_profile.hpp"

namespace torlune::services {
class MusicManager;
}

namespace torlune::app {

class GameServices {
 public:
  // `window` and `buses` are null in headless runs; `audio` null means silence.
  GameServices(engine::SceneTree& tree, const CommandLine& cl, render::Window* window, AudioBuses* buses,
               services::AudioOut* audio);
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  services::GameSettings& settings() { return *_settings; }
  services::PlayerProfile& profile() { return _profile; }
  services::MusicManager* music() { return _music; }

 private:
  engine::SceneTree& _tree;
  WindowSettings _platform;
  services::SilentAudio _silent;
  std::unique_ptr<services::GameSettings> _settings;
  services::PlayerProfile _profile;
  services::MusicManager* _music = nullptr;
  platform::CurlHttpClient _http;  // patch checks and downloads
  std::unique_ptr<services::PatchHost> _patch_host;
  platform::SystemBrowser _browser;
  int _f11_handler = 0;
};

}  // namespace torlune::app
