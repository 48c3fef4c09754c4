/*
 * Supplies the deck of the silent audio output: nothing opens or plays, and the length is always
 * 0.
 */
#include "services/audio_out.hpp"

namespace torlune::services {
namespace {
class SilentDeck final : public MusicDeck {
 public:
  bool open(const std::string&, bool) override { return false; }
  void play() override {}
  void stop() override {}
  bool playing() const override { return false; }
  void set_gain_db(double db) override { _db = db; }
  double gain_db() const override { return _db; }
  double length() const override { return 0; }

 private:
  // Kept so that a gain that was set reads back unchanged, as on a real deck.
  double _db = -60;
};
}  // namespace

std::unique_ptr<MusicDeck> SilentAudio::make_deck(const std::string&) { return std::make_unique<SilentDeck>(); }

}  // namespace torlune::services
