#pragma once
// StoryDB: the story's scenes and the player's seen marks. Reads the four story files once per
// run (the Thai files define the scenes, the English files give each line its English text),
// answers which scenes play before and after a stage fight, and keeps the seen marks in three
// places: the memory list `story_seen` of the backend, the file story_seen.cfg (one section per
// account, `seen_<user id>`, or `seen_local` signed out) and, signed in, the server.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/story_scene.hpp"

namespace torlune::screens {

class StoryTable;

class StoryDB {
 public:
  StoryDB() = delete;

  static constexpr std::array<const char*, 2> SCRIPT_FILES = {"story/chapter1.story", "story/chapter2.story"};
  static constexpr std::array<const char*, 2> EN_FILES = {"story/chapter1.en.story", "story/chapter2.en.story"};
  static constexpr const char* SEEN_FILE = "story_seen.cfg";

  // The scene of a key, or an empty scene (no key) when there is none.
  static data::StoryScene scene(std::string_view key);
  // Every key of the table in its order.
  static std::vector<std::string> keys();
  // The keys that belong before a stage: a chapter's openings before its first stage, then
  // "<stage>:before" whether or not that scene exists.
  static std::vector<std::string> before_keys(std::string_view stage_id);
  // Until the stage has stars every existing scene of before_keys, then only the unseen ones.
  static data::StoryScenes scenes_before(std::string_view stage_id);
  // The unseen scenes of "<stage>:after" and, after a chapter's last stage, "end:<chapter>".
  static data::StoryScenes scenes_after(std::string_view stage_id);
  static void mark_before_seen(std::string_view stage_id);
  static bool has_seen(std::string_view key);
  // Stores the keys (empty ones dropped) in memory and in the file, and sends them in one call
  // when signed in; the answer is not waited for.
  static void mark_all_seen(const std::vector<std::string>& keys);

  // Whether cutscenes may play in this run: not without a display, not with "--nostory".
  static bool can_play();
  static void set_story_switched_off(bool off) { _switched_off = off; }

  // Reads the story files on first use (later calls do nothing).
  static void load_all();
  // Where the story files come from (default: the game's file system); tests read fixtures.
  using FileReader = std::function<std::optional<std::string>(std::string_view path)>;
  static void set_file_reader(FileReader reader);
  // Forgets the scene table (the next use reads the files again) and the switch.
  static void reset();

 private:
  static StoryTable& _table();
  static std::string _section();
  static bool _switched_off;
};

}  // namespace torlune::screens
