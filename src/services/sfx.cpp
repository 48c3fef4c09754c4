#include "services/sfx.hpp"

#include <set>

#include "engine/scene_tree.hpp"

namespace torlune::services {
namespace {
AudioOut* g_audio = nullptr;
std::string g_root;
std::set<std::string, std::less<>> g_loaded;
// Names with no file: no sound ships with the game, so most plays miss, and a fight asks for the
// same few names on every hit. A miss is remembered until the next configure or reset.
std::set<std::string, std::less<>> g_missing;

bool ensure_loaded(std::string_view name) {
  if (g_loaded.count(name)) return true;
  if (g_missing.count(name)) return false;
  const std::string base = g_root + SFX::FOLDER + std::string(name);
  for (const char* ext : {".wav", ".mp3"}) {
    const std::string path = base + ext;
    if (g_audio->file_exists(path) && g_audio->load_sound(std::string(name), path)) {
      g_loaded.insert(std::string(name));
      return true;
    }
  }
  g_missing.insert(std::string(name));
  return false;
}

// Holds a delayed sound's timer; lives under the root, so freeing the asking node keeps it.
class DelayedSound final : public engine::Node {
 public:
  DelayedSound() {
    set_name("DelayedSound");
    set_process_mode(engine::ProcessMode::Always);
  }
};
}  // namespace

std::unique_ptr<MusicDeck> SFX::open_loop(std::string_view file) {
  if (!g_audio) return nullptr;
  const std::string path = g_root + std::string(file);
  if (!g_audio->file_exists(path)) return nullptr;
  auto deck = g_audio->make_deck(g_audio->has_bus("SFX") ? "SFX" : "Master");
  if (!deck || !deck->open(path, true)) return nullptr;
  return deck;
}

void SFX::configure(AudioOut* audio, std::string asset_root) {
  g_audio = audio;
  g_root = std::move(asset_root);
  if (!g_root.empty() && g_root.back() != '/') g_root += '/';
  g_loaded.clear();
  g_missing.clear();
}

void SFX::reset() {
  g_loaded.clear();
  g_missing.clear();
}

void SFX::play(engine::Node* node, std::string_view name, double delay, double volume_db, core::Rng* rng) {
  if (!g_audio || !node || !node->is_inside_tree()) return;
  if (!ensure_loaded(name)) return;
  core::Rng& r = rng ? *rng : core::Rng::process();
  const double pitch = r.randf_range(PITCH_MIN, PITCH_MAX);
  const std::string bus = g_audio->has_bus("SFX") ? "SFX" : "Master";
  if (delay <= 0) {
    g_audio->play_sound(std::string(name), volume_db, pitch, bus);
    return;
  }
  engine::SceneTree* tree = &node->tree();
  auto holder = std::make_unique<DelayedSound>();
  DelayedSound* h = holder.get();
  tree->root().add_child(std::move(holder));
  tree->add_timer(h, delay, engine::Repeat::No, [h, n = std::string(name), volume_db, pitch, bus] {
    if (g_audio) g_audio->play_sound(n, volume_db, pitch, bus);
    h->queue_free();
  });
}

}  // namespace torlune::services
