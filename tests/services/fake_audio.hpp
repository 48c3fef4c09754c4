/*
 * Keeps each audio request in memory as plain data for a test to inspect, with one shared set of
 * paths deciding which files exist.
 */
#pragma once
// Records what the music manager and the sound player asked of the audio device.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "services/audio_out.hpp"

namespace torlune::test {

struct FakeDeck : services::MusicDeck {
  std::set<std::string>* files;
  std::string path;
  bool loop = false;
  bool is_playing = false;
  double db = -60;
  double len = 10.0;
  int starts = 0;
  explicit FakeDeck(std::set<std::string>* f) : files(f) {}
  bool open(const std::string& p, bool l) override {
    // A refused path leaves the earlier path, loop flag and playing state as they were.
    if (!files->count(p)) return false;
    path = p;
    loop = l;
    return true;
  }
  void play() override {
    is_playing = true;
    ++starts;
  }
  void stop() override { is_playing = false; }
  bool playing() const override { return is_playing; }
  void set_gain_db(double d) override { db = d; }
  double gain_db() const override { return db; }
  double length() const override { return len; }
};

struct FakeAudio : services::AudioOut {
  std::set<std::string> files;
  std::vector<FakeDeck*> decks;
  struct Play {
    std::string name;
    double db, pitch;
    std::string bus;
  };
  std::vector<Play> plays;
  std::map<std::string, std::string> loaded;  // name -> path
  int loads = 0;
  std::unique_ptr<services::MusicDeck> make_deck(const std::string&) override {
    auto d = std::make_unique<FakeDeck>(&files);
    // The caller owns the deck and this list only borrows it, so the pointer dangles once the deck
    // is destroyed. The deck points back at this object's files: paths added later are seen, and
    // this object must outlive every open().
    decks.push_back(d.get());
    return d;
  }
  bool file_exists(const std::string& p) const override { return files.count(p) > 0; }
  bool load_sound(const std::string& n, const std::string& p) override {
    // Succeeds even for a path absent from files; a repeated name raises the count but keeps only
    // the last path.
    ++loads;
    loaded[n] = p;
    return true;
  }
  void play_sound(const std::string& n, double db, double pitch, const std::string& bus) override {
    plays.push_back({n, db, pitch, bus});
  }
};

}  // namespace torlune::test
