#pragma once
// The story files' grammar. A Thai file defines scenes under headers ("[title] พื้นหลัง=<bg>")
// with dialogue lines "speaker | emotion | text"; its English companion repeats the titles and
// gives each scene's lines in the same order, of which only the text is read. A header's title
// decides the scene's seen key; a title that fits no key rule drops its scene.
//
// Every line that cannot be read is reported with its file and line number and skipped; nothing
// in a file can stop the rest of it from loading.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/story_scene.hpp"

namespace torlune::screens {

// The scenes by key, in the order each key was first defined. A later scene with a key that is
// already there replaces its content and keeps its place.
class StoryTable {
 public:
  struct Entry {
    data::StoryScene scene;
    int file = -1;                  // index of the Thai file that defined it
    int header_line = 0;            // line number of its header there
    std::vector<int> line_numbers;  // of each of its lines there
  };

  // Answers whether the key was new.
  bool put(Entry entry);
  const Entry* find(std::string_view key) const;
  Entry* find(std::string_view key);
  const std::vector<Entry>& entries() const { return _entries; }
  bool empty() const { return _entries.empty(); }
  void clear() { _entries.clear(); }

 private:
  std::vector<Entry> _entries;
};

class StoryFile {
 public:
  static constexpr std::string_view SEPARATOR = " | ";
  static constexpr std::string_view BACKGROUND = "พื้นหลัง=";

  // One line of either kind of file after stripping.
  struct Line {
    enum class Kind { Skip, Header, BrokenHeader, Dialogue, ShortDialogue };
    Kind kind = Kind::Skip;
    std::string title;  // headers
    std::string bg;     // headers: the background name, empty when none
    data::StoryLine dialogue;
  };
  static Line read_line(std::string_view raw);

  // The seen key a title gives, or nullopt when it fits no rule.
  static std::optional<std::string> key_for_title(std::string_view title);

  // Adds the scenes of a Thai file (`file` is its index among the Thai files, `source` its name
  // in warnings). `known_speaker`, when given, flags speakers the cutscene does not know.
  static void parse_script(std::string_view text, std::string_view source, int file, StoryTable& table,
                           const std::function<bool(std::string_view)>& known_speaker = {});
  // Gives the scenes of `table` the English texts of an English file.
  static void attach_english(std::string_view text, std::string_view source, StoryTable& table);
};

}  // namespace torlune::screens
