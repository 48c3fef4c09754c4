#pragma once
// Per-user configuration file: named sections of `key=value` lines whose values are JSON
// literals.
//
//   [audio]
//   music_volume=80
//   language="th"
//
// Sections and keys keep their insertion order. Saving writes a temporary file beside the target
// and renames it over the old one, so a crash never leaves half a file.
//
// Damaged files: a line that cannot be read (not `key=value`, a value that is not a JSON literal
// or nests deeper than JSON_MAX_DEPTH, a key under a broken section line) is dropped alone with a
// warning naming the file and the line, and the rest is kept. A file with no readable line, one
// larger than MAX_FILE_BYTES or one that is not a regular file (a FIFO, a device, a folder) loads
// as empty, also with a warning. A damaged file is left on disk untouched until the next write
// over it, which first keeps the original once beside it as `<name>.corrupt`.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.hpp"

namespace torlune::core {

class ConfigFile {
 public:
  // Ok: read, perhaps with some lines dropped (see damaged()). Corrupt: nothing could be read.
  enum class LoadResult { Ok, Missing, Corrupt };

  LoadResult load(const std::filesystem::path& path);
  // Whether the last load dropped anything (also true after a Corrupt load).
  bool damaged() const { return _damaged; }
  // mode 0600 when `private_file` (files holding tokens). On failure `error`, when given, gets
  // the cause (an errno value).
  bool save(const std::filesystem::path& path, bool private_file = false, int* error = nullptr) const;

  // A read-modify-write of a per-user file that another game on the same user folder may be
  // doing at the same moment: reads `path` (a missing or unreadable file is an empty one, and
  // damaged() tells whether lines were dropped), lets `change` edit it and, when `change`
  // answers true, writes it back, all while holding the file's lock (FileLock). Each of two
  // games then reads the other's last write and loses none of it. False only when a wanted
  // write failed. `change` must not touch the same file itself.
  static bool update(const std::filesystem::path& path, const std::function<bool(ConfigFile&)>& change,
                     bool private_file = false);

  // Parses the text form; nullopt when any line of it is not valid.
  static std::optional<ConfigFile> parse(std::string_view text);
  // Parses what can be read and drops the rest; the dropped lines' numbers (from 1) go to
  // `bad_lines`.
  static ConfigFile parse_readable(std::string_view text, std::vector<std::size_t>& bad_lines);
  std::string to_text() const;

  json get_value(std::string_view section, std::string_view key, const json& def = nullptr) const;
  // Setting null erases the key (and the section once it is empty).
  void set_value(std::string_view section, std::string_view key, json value);
  bool has_section(std::string_view section) const;
  bool has_section_key(std::string_view section, std::string_view key) const;
  void erase_section(std::string_view section);
  void erase_section_key(std::string_view section, std::string_view key);
  std::vector<std::string> get_sections() const;
  std::vector<std::string> get_section_keys(std::string_view section) const;
  void clear() {
    _sections.clear();
    _section_at.clear();
    _damaged = false;
  }
  bool empty() const { return _sections.empty(); }

 private:
  // Lists in file order, with an index by name beside each, so that a file of many keys or
  // sections (a hostile one has tens of thousands) reads in n log n, not n squared.
  using Index = std::map<std::string, std::size_t, std::less<>>;
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, json>> values;
    Index keys;  // key -> its place in values
    const json* find(std::string_view key) const;
    void reindex();
  };
  Section* _find(std::string_view name);
  const Section* _find(std::string_view name) const;
  Section& _add_section(std::string_view name);
  void _reindex_sections();
  static std::optional<ConfigFile> _parse(std::string_view text, std::vector<std::size_t>* bad_lines);
  std::vector<Section> _sections;
  Index _section_at;  // name -> its place in _sections
  bool _damaged = false;
};

// No per-user file comes near this; anything larger is refused as damaged.
inline constexpr std::size_t MAX_FILE_BYTES = std::size_t{4} << 20;

// Writes bytes to `path` through a temporary file and a rename. Creates the parent folder. When
// `path` was read as damaged in this run (see ConfigFile), the original is first kept once as
// `<path>.corrupt`. On failure `error`, when given, gets the cause (an errno value, e.g. ENOSPC).
bool write_file_atomic(const std::filesystem::path& path, std::string_view bytes, bool private_file = false,
                       int* error = nullptr);

// Tests: a file system that refuses writes. While set, each write_file_atomic asks it once it has
// opened its temporary file, and a non-zero answer (an errno value such as ENOSPC) fails the
// write with that cause, as a full disk would; the old file stays. Null lets every write through.
void set_write_fault(std::function<int(const std::filesystem::path&)> fault);

enum class ReadStatus { Ok, Missing, Refused };
// Reads a regular file of at most `max_bytes`. A missing file answers Missing; a file that is not
// regular (a FIFO, a device, a folder, through a symlink too), is larger or cannot be read answers
// Refused with a warning, and is never read past the limit.
ReadStatus read_file(const std::filesystem::path& path, std::string& bytes, std::size_t max_bytes = MAX_FILE_BYTES);
// The bytes of a readable file (as above), or nullopt.
std::optional<std::string> read_file(const std::filesystem::path& path);

}  // namespace torlune::core
