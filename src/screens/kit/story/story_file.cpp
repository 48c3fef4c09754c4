/*
 * Turns story text into table entries, one line at a time. read_line sorts a line into a kind,
 * key_for_title derives the scene key from a header's title, and the two parsers act on the
 * results. parse_script collects a scene and stores it when the next header or the end of the text
 * arrives. attach_english finds those entries by the same key and pairs lines by position, so it
 * needs a table that parse_script has already filled.
 */
#include "screens/kit/story/story_file.hpp"

#include "core/log.hpp"

namespace torlune::screens {

namespace {

// '\r' is included because each_line cuts at '\n' alone and leaves it on the end of lines from
// CRLF files.
constexpr std::string_view SPACE = " \t\r\n\v\f";

// The result is a view into `s` and lives no longer than its text; a blank input gives an empty
// view.
std::string_view strip(std::string_view s) {
  const auto first = s.find_first_not_of(SPACE);
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(SPACE);
  return s.substr(first, last - first + 1);
}

// The words of a title, cut at blanks only (a run of blanks is one cut).
std::vector<std::string_view> words(std::string_view title) {
  // These views point into `title`, so callers copy the words they keep.
  std::vector<std::string_view> out;
  std::size_t pos = 0;
  while (pos < title.size()) {
    const auto start = title.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    auto end = title.find(' ', start);
    if (end == std::string_view::npos) end = title.size();
    out.push_back(title.substr(start, end - start));
    pos = end;
  }
  return out;
}

// Calls `fn(line, number)` for every line of `text` (numbers from 1), a leading BOM dropped.
template <class F>
void each_line(std::string_view text, F&& fn) {
  // With the BOM left in place, a header on the first line would not begin with '[' and would be
  // read as dialogue.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int number = 0;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    ++number;
    fn(text.substr(0, nl), number);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
}

void warn(std::string_view source, int line, std::string_view what) {
  core::log_warn("StoryDB: " + std::string(source) + ":" + std::to_string(line) + ": " + std::string(what));
}

}  // namespace

bool StoryTable::put(Entry entry) {
  if (Entry* old = find(entry.scene.key)) {
    *old = std::move(entry);
    return false;
  }
  // Growing the vector can move the entries, so a pointer from find must not be kept across a put
  // of a new key.
  _entries.push_back(std::move(entry));
  return true;
}

const StoryTable::Entry* StoryTable::find(std::string_view key) const {
  for (const Entry& e : _entries)
    if (e.scene.key == key) return &e;
  return nullptr;
}

StoryTable::Entry* StoryTable::find(std::string_view key) {
  // Casting const away is valid because this overload runs on a non-const table.
  return const_cast<Entry*>(static_cast<const StoryTable*>(this)->find(key));
}

StoryFile::Line StoryFile::read_line(std::string_view raw) {
  Line out;
  const std::string_view line = strip(raw);
  if (line.empty() || line.front() == '#') return out;
  if (line.front() == '[') {
    const auto close = line.find(']');
    if (close == std::string_view::npos) {
      out.kind = Line::Kind::BrokenHeader;
      return out;
    }
    out.kind = Line::Kind::Header;
    // For "[abc]" the bracket is found at 4, so 3 characters are taken from position 1. Other text
    // after the bracket is ignored unless it starts with BACKGROUND.
    out.title = std::string(line.substr(1, close - 1));
    const std::string_view rest = strip(line.substr(close + 1));
    if (rest.starts_with(BACKGROUND)) out.bg = std::string(strip(rest.substr(BACKGROUND.size())));
    return out;
  }
  const auto first = line.find(SEPARATOR);
  // A missing first separator is passed on as npos, since adding the separator's size to npos
  // would wrap round to a small position.
  const auto second = first == std::string_view::npos ? first : line.find(SEPARATOR, first + SEPARATOR.size());
  if (second == std::string_view::npos) {
    out.kind = Line::Kind::ShortDialogue;
    return out;
  }
  out.kind = Line::Kind::Dialogue;
  out.dialogue.speaker = std::string(strip(line.substr(0, first)));
  out.dialogue.emotion = std::string(strip(line.substr(first + SEPARATOR.size(), second - first - SEPARATOR.size())));
  // Later separators stay in the text: "A | b | c | d" has the text "c | d". The text is never
  // empty, because stripping the line removes the blank that a closing separator needs.
  out.dialogue.text = std::string(strip(line.substr(second + SEPARATOR.size())));
  return out;
}

// Prefixes are tested on the whole title and values are taken from its words. A title with too few
// words falls through to nullopt.
std::optional<std::string> StoryFile::key_for_title(std::string_view title) {
  const auto w = words(title);
  if (title.starts_with("ฉากเปิดเรื่อง")) {
    if (w.size() >= 2) return "open:" + std::string(w.back());
  }
  if (title.starts_with("ฉากเปิดบท")) {
    // Word 1 is the chapter and the last word the part, so 2 and 1 give "open2:1".
    if (w.size() >= 4) return "open" + std::string(w[1]) + ":" + std::string(w.back());
  }
  if (title.starts_with("ฉากจบบท")) {
    if (w.size() >= 2) return "end:" + std::string(w.back());
  }
  // The blank in the prefix keeps out longer words that begin the same way. A title with "1-3" as
  // its second word and the first ending below gives "1-3:before".
  if (title.starts_with("ฉาก ") && w.size() >= 3) {
    if (w.back() == "ก่อนสู้") return std::string(w[1]) + ":before";
    if (w.back() == "หลังสู้") return std::string(w[1]) + ":after";
  }
  return std::nullopt;
}

void StoryFile::parse_script(std::string_view text, std::string_view source, int file, StoryTable& table,
                             const std::function<bool(std::string_view)>& known_speaker) {
  // The scene being read; its lines go nowhere when its title gives no key.
  std::optional<StoryTable::Entry> current;
  // Stays true from the first header on, which tells stray lines before any scene (warned about)
  // from lines of a dropped scene (passed over quietly).
  bool in_scene = false;
  auto flush = [&] {
    if (!current) return;
    // Both values are copied out first, because the move into put leaves the entry unusable for
    // the warning.
    const int header = current->header_line;
    const std::string key = current->scene.key;
    if (!table.put(std::move(*current))) warn(source, header, "a second scene \"" + key + "\" replaces the first");
    current.reset();
  };
  each_line(text, [&](std::string_view raw, int number) {
    Line line = read_line(raw);
    switch (line.kind) {
      case Line::Kind::Skip: return;
      case Line::Kind::BrokenHeader: warn(source, number, "scene header without \"]\" ignored"); return;
      case Line::Kind::ShortDialogue: warn(source, number, "line without \"speaker | emotion | text\" ignored"); return;
      case Line::Kind::Header: {
        // Runs before the title is checked, so a title without a key still closes the scene before
        // it and cannot pass its lines on to that one.
        flush();
        in_scene = true;
        auto key = key_for_title(line.title);
        if (!key) {
          warn(source, number, "title \"" + line.title + "\" gives no scene key; its scene is dropped");
          return;
        }
        current.emplace();
        current->scene.key = std::move(*key);
        current->scene.title = std::move(line.title);
        current->scene.bg = std::move(line.bg);
        current->file = file;
        current->header_line = number;
        return;
      }
      case Line::Kind::Dialogue:
        if (!in_scene) {
          warn(source, number, "dialogue before the first scene header ignored");
          return;
        }
        if (!current) return;  // a dropped scene's line
        // An unknown speaker is just reported and the line is kept. The check has to come before
        // the move below empties the field.
        if (known_speaker && !known_speaker(line.dialogue.speaker))
          warn(source, number, "unknown speaker \"" + line.dialogue.speaker + "\" (shown without a figure)");
        current->scene.lines.push_back(std::move(line.dialogue));
        // Grows in step with scene.lines; load_all uses one index for both.
        current->line_numbers.push_back(number);
        return;
    }
  });
  // The last scene has no header after it to store it.
  flush();
}

void StoryFile::attach_english(std::string_view text, std::string_view source, StoryTable& table) {
  std::string key;  // empty: no current scene
  std::size_t index = 0;
  each_line(text, [&](std::string_view raw, int number) {
    Line line = read_line(raw);
    switch (line.kind) {
      case Line::Kind::Skip: return;
      case Line::Kind::BrokenHeader:
        warn(source, number, "scene header without \"]\" ignored");
        // Without this, the lines that follow would be written over the texts of the scene before.
        key.clear();
        return;
      case Line::Kind::ShortDialogue: warn(source, number, "line without \"speaker | emotion | text\" ignored"); return;
      case Line::Kind::Header: {
        // Positions restart at each header, so a repeated English title overwrites that scene from
        // its first line.
        index = 0;
        auto k = key_for_title(line.title);
        key = k ? *k : std::string();
        if (!k) warn(source, number, "title \"" + line.title + "\" gives no scene key");
        else if (!table.find(key)) warn(source, number, "no Thai scene \"" + key + "\" to translate");
        return;
      }
      case Line::Kind::Dialogue: {
        StoryTable::Entry* entry = key.empty() ? nullptr : table.find(key);
        // The header has already been reported in this case, so its lines pass without a warning
        // each.
        if (!entry) return;
        if (index < entry->scene.lines.size()) {
          entry->scene.lines[index].text_en = std::move(line.dialogue.text);
        } else {
          warn(source, number, "more English lines than Thai lines in \"" + key + "\"; ignored");
        }
        ++index;
        return;
      }
    }
  });
}

}  // namespace torlune::screens
