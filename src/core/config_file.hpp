#pragma once
// Per-user configuration file: named sections of `key=value` lines whose values are JSON
// literals.
//
//   [audio]
//   music_volume=80
//   language="th"
//
// Sections and keys keep their insertion order. Saving writes a temporary file beside the target
// and renames it over the old one, so a crash never leaves half a file. A file that cannot be
// parsed loads as empty (with a warning) and is left on disk untouched until the next save.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.hpp"

namespace torlune::core {

class ConfigFile {
 public:
  enum class LoadResult { Ok, Missing, Corrupt };

  LoadResult load(const std::filesystem::path& path);
  // mode 0600 when `private_file` (files holding tokens).
  bool save(const std::filesystem::path& path, bool private_file = false) const;

  // Parses the text form; nullopt when it is not a valid file.
  static std::optional<ConfigFile> parse(std::string_view text);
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
  void clear() { _sections.clear(); }
  bool empty() const { return _sections.empty(); }

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, json>> values;
  };
  Section* _find(std::string_view name);
  const Section* _find(std::string_view name) const;
  std::vector<Section> _sections;
};

// Writes bytes to `path` through a temporary file and a rename. Creates the parent folder.
bool write_file_atomic(const std::filesystem::path& path, std::string_view bytes, bool private_file = false);
std::optional<std::string> read_file(const std::filesystem::path& path);

}  // namespace torlune::core
