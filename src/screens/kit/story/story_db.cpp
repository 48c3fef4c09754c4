/*
 * Fills one shared scene table from the script files on first use, and decides from the seen marks
 * which scenes surround a stage fight. Loading parses the Thai scripts first and then lays the
 * English texts over their lines, so that order must stay. A seen check asks the backend's memory
 * list before the file on disk. Marking goes the other way round the same places: memory, then
 * file, then the server when signed in. The table, the loaded flag and the reader are static state
 * shared by every caller.
 */
#include "screens/kit/story/story_db.hpp"

#include <algorithm>

#include "backend/backend.hpp"
#include "core/config_file.hpp"
#include "core/log.hpp"
#include "core/user_dir.hpp"
#include "data/stage_progress.hpp"
#include "render/vfs.hpp"
#include "screens/kit/story/story_file.hpp"
#include "screens/kit/story/story_speakers.hpp"
#include "services/device_info.hpp"

namespace torlune::screens {

namespace {

struct ChapterStage {
  std::string_view stage;
  int chapter;
};
// Only these two chapters have openings and endings.
constexpr ChapterStage CHAPTER_FIRST_STAGE[] = {{"1-1", 1}, {"2-1", 2}};
constexpr ChapterStage CHAPTER_LAST_STAGE[] = {{"1-12", 1}, {"2-12", 2}};

// Returns 0 for a stage outside the table, which callers read as "no chapter scenes here", so
// chapter numbers have to start at 1.
int chapter_in(std::span<const ChapterStage> table, std::string_view stage) {
  for (const auto& row : table)
    if (row.stage == stage) return row.chapter;
  return 0;
}

bool loaded = false;
// While this is empty, files come from the shared Vfs.
StoryDB::FileReader reader;

std::optional<std::string> read_story_file(std::string_view path) {
  if (reader) return reader(path);
  return render::Vfs::shared().read_text(path);
}

std::filesystem::path seen_path() { return core::user_path(StoryDB::SEEN_FILE); }

// Hands out a reference into the backend, so a push_back on it changes story_seen itself. Any
// value that is not an array is replaced by an empty one first, which lets callers iterate and
// append without checking.
json& memory_list() {
  json& list = backend::Backend::instance().story_seen;
  if (!list.is_array()) list = json::array();
  return list;
}

// Entries that are not strings are skipped before get<std::string>, which would throw on them.
bool in_memory(std::string_view key) {
  const json& list = memory_list();
  return std::any_of(list.begin(), list.end(), [&](const json& k) { return k.is_string() && k.get<std::string>() == key; });
}

}  // namespace

bool StoryDB::_switched_off = false;

// The function-local static is built on the first call, so the header gets by with a forward
// declaration of StoryTable.
StoryTable& StoryDB::_table() {
  static StoryTable table;
  return table;
}

// Dropping the flag is enough to force a reload, because load_all clears the table before it
// reads.
void StoryDB::set_file_reader(FileReader r) {
  reader = std::move(r);
  loaded = false;
}

// The file reader and the seen marks survive a reset.
void StoryDB::reset() {
  loaded = false;
  _table().clear();
  _switched_off = false;
}

void StoryDB::load_all() {
  if (loaded) return;
  loaded = true;  // a file that fails now is not tried again in this run
  StoryTable& table = _table();
  table.clear();
  // The index i is stored as Entry::file and later picks from has_english and EN_FILES, so both
  // file lists must name the chapters in the same order.
  for (std::size_t i = 0; i < SCRIPT_FILES.size(); ++i) {
    auto text = read_story_file(SCRIPT_FILES[i]);
    if (!text) {
      core::log_warn(std::string("StoryDB: cannot open ") + SCRIPT_FILES[i]);
      continue;
    }
    StoryFile::parse_script(*text, SCRIPT_FILES[i], static_cast<int>(i), table, &StorySpeakers::known);
  }
  std::vector<bool> has_english(EN_FILES.size(), false);
  for (std::size_t i = 0; i < EN_FILES.size(); ++i) {
    auto text = read_story_file(EN_FILES[i]);
    if (!text) continue;  // that chapter shows its Thai texts in English too
    has_english[i] = true;
    StoryFile::attach_english(*text, EN_FILES[i], table);
  }
  // A chapter with an English file should translate every line of its scenes.
  for (const auto& e : table.entries()) {
    // The range check also covers Entry's default file of -1. A chapter whose English file is
    // absent is passed over, else each of its lines would log a warning.
    if (e.file < 0 || e.file >= static_cast<int>(has_english.size()) || !has_english[e.file]) continue;
    for (std::size_t n = 0; n < e.scene.lines.size(); ++n) {
      if (e.scene.lines[n].text_en) continue;
      core::log_warn("StoryDB: " + std::string(SCRIPT_FILES[e.file]) + ":" + std::to_string(e.line_numbers[n]) +
                     ": no English line in " + EN_FILES[e.file] + " (the Thai text shows)");
    }
  }
}

data::StoryScene StoryDB::scene(std::string_view key) {
  load_all();
  const auto* e = _table().find(key);
  return e ? e->scene : data::StoryScene{};
}

std::vector<std::string> StoryDB::keys() {
  load_all();
  std::vector<std::string> out;
  for (const auto& e : _table().entries()) out.push_back(e.scene.key);
  return out;
}

// "1-1" gives the table's "open:" keys and then "1-1:before"; "1-5" gives just "1-5:before" and
// does not load the table.
std::vector<std::string> StoryDB::before_keys(std::string_view stage_id) {
  std::vector<std::string> out;
  if (const int chapter = chapter_in(CHAPTER_FIRST_STAGE, stage_id); chapter > 0) {
    load_all();
    // Must match the keys built by key_for_title, where the first chapter's openings carry no
    // number. The colon keeps "open:" from also matching "open2:1".
    const std::string prefix = chapter == 1 ? std::string("open:") : "open" + std::to_string(chapter) + ":";
    for (const auto& e : _table().entries())
      if (e.scene.key.starts_with(prefix)) out.push_back(e.scene.key);
  }
  out.push_back(std::string(stage_id) + ":before");
  return out;
}

data::StoryScenes StoryDB::scenes_before(std::string_view stage_id) {
  load_all();
  const bool cleared = data::StageProgress::stars(stage_id) > 0;
  data::StoryScenes out;
  for (const auto& key : before_keys(stage_id)) {
    // The lookup may be null, since before_keys adds its last key unchecked. On an uncleared stage
    // the test stops before has_seen, so seen scenes play again.
    const auto* e = _table().find(key);
    if (e && (!cleared || !has_seen(key))) out.push_back(e->scene);
  }
  return out;
}

// "2-12" asks for "2-12:after" and then "end:2", in playing order. Stars play no part here, unlike
// in scenes_before.
data::StoryScenes StoryDB::scenes_after(std::string_view stage_id) {
  load_all();
  std::vector<std::string> keys{std::string(stage_id) + ":after"};
  if (const int chapter = chapter_in(CHAPTER_LAST_STAGE, stage_id); chapter > 0) keys.push_back("end:" + std::to_string(chapter));
  data::StoryScenes out;
  for (const auto& key : keys) {
    const auto* e = _table().find(key);
    if (e && !has_seen(key)) out.push_back(e->scene);
  }
  return out;
}

void StoryDB::mark_before_seen(std::string_view stage_id) { mark_all_seen(before_keys(stage_id)); }

std::string StoryDB::_section() {
  const std::string& user = backend::Backend::instance().session.user_id;
  return "seen_" + (user.empty() ? std::string("local") : user);
}

// The file is loaded again on each memory miss. A failed load counts as unseen, and so does a
// stored value other than true.
bool StoryDB::has_seen(std::string_view key) {
  if (in_memory(key)) return true;
  core::ConfigFile file;
  if (file.load(seen_path()) != core::ConfigFile::LoadResult::Ok) return false;
  return file.get_value(_section(), key, false) == json(true);
}

void StoryDB::mark_all_seen(const std::vector<std::string>& keys) {
  std::vector<std::string> kept;
  for (const auto& k : keys)
    if (!k.empty()) kept.push_back(k);
  if (kept.empty()) return;
  const std::string section = _section();
  json& list = memory_list();
  // Checking against the growing list also drops a key that appears twice in `kept`.
  for (const auto& k : kept) {
    if (!in_memory(k)) list.push_back(k);
  }
  const bool written = core::ConfigFile::update(seen_path(), [&](core::ConfigFile& file) {
    for (const auto& k : kept) file.set_value(section, k, true);
    return true;
  });
  // A failed write is just logged; the memory marks stay and the server call below still goes out.
  if (!written) core::log_warn(std::string("StoryDB: cannot write ") + SEEN_FILE);
  auto& be = backend::Backend::instance();
  if (be.is_signed_in()) (void)be.mark_story_seen(json(kept));
}

bool StoryDB::can_play() { return services::DeviceInfo::current().display && !_switched_off; }

}  // namespace torlune::screens
