#pragma once
// The game's music for the whole run: one looping track at a time, chosen by key and cross-faded
// between two players, and short stingers after a fight. Every fade and wait runs on real time:
// neither the battle speed nor pause touch it.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.hpp"
#include "engine/tween.hpp"
#include "services/audio_out.hpp"

namespace torlune::services {

class MusicManager : public engine::Node {
 public:
  struct Track {
    std::string_view key;
    std::string_view file;
    double db;
  };
  struct Stinger {
    std::string_view key;
    std::string_view file;
    double db;
    bool loop;
    bool optional;
  };
  static constexpr double MIN_DB = -60.0;
  static constexpr double NIGHT_FROM = 18.0;
  static constexpr double NIGHT_UNTIL = 6.0;
  static constexpr std::array<Track, 6> TRACKS{{
      {"title", "music/title.mp3", -8},
      {"lobby_day", "music/lobby_day.mp3", -8},
      {"lobby_night", "music/lobby_night.mp3", -8},
      {"battle", "music/battle.mp3", -9},
      {"boss", "music/boss.mp3", -8},
      {"arena", "music/arena.mp3", -8},
  }};
  static constexpr std::array<Stinger, 3> STINGERS{{
      {"win", "music/win.mp3", -6, false, false},
      {"lose", "music/lose.mp3", 13, true, false},
      {"arena_win", "music/arena_win.mp3", -6, false, true},
  }};
  static constexpr std::array<std::string_view, 16> BOSS_MONSTERS{
      "cursed_gale_hawk", "cursed_stone_golem", "rift_warden",  "ember_drake",     "abyss_kraken", "radiant_lion",
      "ancient_treant",   "cyclone_wyvern",     "nightmare_stag", "rotwood_stag",   "root_colossus", "eldrin_possessed",
      "dune_burrower",    "flame_sphinx",       "ash_guardian",   "world_titan"};
  static constexpr const char* CLICK_SOUND = "ui_click";
  static constexpr double CLICK_DB = -12.0;

  // `asset_root` is prefixed to the track files ("music/title.mp3").
  MusicManager(AudioOut& audio, std::string asset_root);
  std::string_view type_name() const override { return "MusicManager"; }

  void play(std::string_view key, double fade = 0.0);
  void play_lobby(double hour = -1.0);
  void play_battle(const std::vector<std::string>& monster_ids);
  void play_arena();
  bool has_stinger(std::string_view key) const;
  void play_stinger(std::string_view key);

  static bool is_night(double hour) { return hour >= NIGHT_FROM || hour < NIGHT_UNTIL; }
  static bool is_boss(std::string_view monster_id);

  const std::string& current() const { return _current; }
  // For tests and the overlay: the two players and which one is active.
  MusicDeck& deck(int i) { return *_decks[static_cast<size_t>(i)]; }
  int active_deck() const { return _active; }
  MusicDeck* stinger_deck() { return _stinger.get(); }
  double last_hour() const { return _last_hour; }

  static MusicManager* instance();

 protected:
  void _enter_tree() override;
  void _exit_tree() override;

 private:
  const Track* _track(std::string_view key) const;
  const Stinger* _stinger_row(std::string_view key) const;
  std::string _path(std::string_view file) const { return _root + std::string(file); }
  void _fade(int deck, double to_db, double seconds, bool stop_after);
  void _fade_stinger(double seconds);

  AudioOut& _audio;
  std::string _root;
  std::string _bus;
  std::string _current;
  std::array<std::unique_ptr<MusicDeck>, 2> _decks;
  std::array<engine::TweenRef, 2> _fades;
  int _active = 0;
  std::unique_ptr<MusicDeck> _stinger;
  engine::TweenRef _stinger_fade;
  std::uint64_t _stinger_serial = 0;
  double _last_hour = 12.0;
  std::map<std::string, bool, std::less<>> _loaded;  // track file -> opened once
};

}  // namespace torlune::services
