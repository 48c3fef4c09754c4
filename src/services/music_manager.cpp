/*
 * Plays looping tracks on two decks that swap roles, and stingers on a third deck made when first
 * needed. The lobby, battle and arena calls only choose a key and hand it to `play`, which fades
 * one deck out while the other takes over; `play_stinger` first plays the empty key to quiet the
 * music. Running fades are kept so that a later call can kill them before it touches the same
 * deck.
 */
#include "services/music_manager.hpp"

#include <algorithm>

#include "engine/scene_tree.hpp"
#include "services/sfx.hpp"
#include "ui/base_button.hpp"

namespace torlune::services {
namespace {
MusicManager* g_instance = nullptr;
}

MusicManager* MusicManager::instance() { return g_instance; }

MusicManager::MusicManager(AudioOut& audio, std::string asset_root) : _audio(audio), _root(std::move(asset_root)) {
  set_name("MusicManager");
  set_process_mode(engine::ProcessMode::Always);
  if (!_root.empty() && _root.back() != '/') _root += '/';
  _bus = _audio.has_bus("Music") ? "Music" : "Master";
  for (auto& d : _decks) {
    d = _audio.make_deck(_bus);
    d->set_gain_db(MIN_DB);
  }
}

void MusicManager::_enter_tree() {
  // The first manager in the tree holds the role; `_exit_tree` checks for it, so a second one
  // leaving does not take away the click hook.
  if (g_instance) return;
  g_instance = this;
  // Every button that is or joins the program clicks once per press.
  ui::BaseButton::on_any_press = [](ui::BaseButton& b) { SFX::play(&b, CLICK_SOUND, 0.0, CLICK_DB); };
}

void MusicManager::_exit_tree() {
  if (g_instance != this) return;
  g_instance = nullptr;
  ui::BaseButton::on_any_press = nullptr;
}

bool MusicManager::is_boss(std::string_view id) {
  return std::find(BOSS_MONSTERS.begin(), BOSS_MONSTERS.end(), id) != BOSS_MONSTERS.end();
}

const MusicManager::Track* MusicManager::_track(std::string_view key) const {
  for (const auto& t : TRACKS)
    if (t.key == key) return &t;
  return nullptr;
}

const MusicManager::Stinger* MusicManager::_stinger_row(std::string_view key) const {
  for (const auto& s : STINGERS)
    if (s.key == key) return &s;
  return nullptr;
}

// Any earlier fade of the deck is killed first, or two tweens would both set its gain. The new one
// starts from the present gain, so an interrupted fade goes on without a jump.
void MusicManager::_fade(int index, double to_db, double seconds, bool stop_after) {
  auto& ref = _fades[static_cast<size_t>(index)];
  ref.kill();
  MusicDeck* deck = _decks[static_cast<size_t>(index)].get();
  if (seconds <= 0 || !is_inside_tree()) {
    deck->set_gain_db(to_db);
    if (stop_after) deck->stop();
    return;
  }
  engine::Tween& tw = tree().create_tween(this).set_real_time();
  tw.tween_method<double>([deck](double db) { deck->set_gain_db(db); }, deck->gain_db(), to_db, seconds);
  if (stop_after) {
    tw.tween_callback([this, index, deck] {
      // Checked when the fade ends, not when it starts, because the decks may have swapped roles
      // since.
      if (_active != index) deck->stop();
    });
  }
  ref = tw;
}

void MusicManager::play(std::string_view key, double fade) {
  if (key == _current) return;
  _current = std::string(key);
  // The empty key leaves a running stinger alone; a real key cuts it off.
  if (_stinger && _stinger->playing() && !key.empty()) {
    _stinger_fade.kill();
    _stinger->stop();
  }
  const int outgoing = _active;
  _active = 1 - _active;
  _fade(outgoing, MIN_DB, fade, true);
  const Track* track = _track(key);
  if (!track) return;
  MusicDeck& deck = *_decks[static_cast<size_t>(_active)];
  // After two quick changes this deck may still be fading out from its former track, and that
  // tween would pull the new one down.
  _fades[static_cast<size_t>(_active)].kill();
  if (!deck.open(_path(track->file), true)) return;  // missing: silence, nothing cached
  _loaded[std::string(track->file)] = true;
  if (fade <= 0) {
    deck.set_gain_db(track->db);
    deck.play();
    return;
  }
  deck.set_gain_db(MIN_DB);
  deck.play();
  _fade(_active, track->db, fade, false);
}

void MusicManager::play_lobby(double hour) {
  // A negative hour means "as before": after `play_lobby(19)`, a plain `play_lobby()` stays with
  // the night track. The first default is 12, so day.
  if (hour >= 0) _last_hour = hour;
  play(is_night(_last_hour) ? "lobby_night" : "lobby_day");
}

void MusicManager::play_battle(const std::vector<std::string>& monster_ids) {
  bool boss = std::any_of(monster_ids.begin(), monster_ids.end(), [](const std::string& id) { return is_boss(id); });
  play(boss ? "boss" : "battle", 1.0);
}

void MusicManager::play_arena() {
  const Track* arena = _track("arena");
  // The dereference relies on `TRACKS` keeping its "arena" row.
  play(_audio.file_exists(_path(arena->file)) ? "arena" : "battle", 1.0);
}

bool MusicManager::has_stinger(std::string_view key) const {
  const Stinger* s = _stinger_row(key);
  if (!s) return false;
  if (!s->optional) return true;
  return _audio.file_exists(_path(s->file));
}

void MusicManager::play_stinger(std::string_view key) {
  const Stinger* s = _stinger_row(key);
  if (!s) return;
  // Comes before the file check, so the music ends even when the stinger's file is missing.
  play("", 0.6);
  if (!_audio.file_exists(_path(s->file))) return;
  if (!_stinger) _stinger = _audio.make_deck(_bus);
  _stinger_fade.kill();
  _stinger->stop();
  if (!_stinger->open(_path(s->file), s->loop)) return;
  _stinger->set_gain_db(s->db);
  _stinger->play();
  const std::uint64_t serial = ++_stinger_serial;
  if (s->loop || !is_inside_tree()) return;
  // The last second is the fade: a 6 second clip holds for 5, while a 1.2 second clip gets the
  // minimum hold of 0.5.
  const double hold = std::max(0.5, _stinger->length() - 1.0);
  MusicDeck* deck = _stinger.get();
  engine::Tween& tw = tree().create_tween(this).set_real_time();
  tw.tween_interval(hold);
  tw.tween_method<double>([deck](double db) { deck->set_gain_db(db); }, s->db, MIN_DB, 1.0);
  tw.tween_callback([this, deck, serial] {
    // A later stinger raises the serial, so the end of an older one cannot stop it on the shared
    // deck.
    if (serial == _stinger_serial) deck->stop();
  });
  _stinger_fade = tw;
}

}  // namespace torlune::services
