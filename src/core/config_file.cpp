#include "core/config_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/log.hpp"
#include "core/rng.hpp"

namespace torlune::core {
namespace fs = std::filesystem;

namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
bool valid_name(std::string_view s) {
  if (s.empty()) return false;
  return std::none_of(s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r' || c == '=' || c == '[' || c == ']'; });
}
}  // namespace

std::optional<ConfigFile> ConfigFile::parse(std::string_view text) {
  ConfigFile cfg;
  std::string current;
  bool in_section = false;
  size_t pos = 0;
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
    pos = 3;
  }
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    line = trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 3) return std::nullopt;
      current = std::string(line.substr(1, line.size() - 2));
      if (!valid_name(current)) return std::nullopt;
      in_section = true;
      if (!cfg._find(current)) cfg._sections.push_back({current, {}});
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string_view::npos || !in_section) return std::nullopt;
    std::string_view key = trim(line.substr(0, eq));
    std::string_view value = trim(line.substr(eq + 1));
    if (!valid_name(key)) return std::nullopt;
    json v = parse_json(value);
    if (v.is_discarded()) return std::nullopt;
    cfg.set_value(current, key, std::move(v));
    if (!cfg._find(current)) cfg._sections.push_back({current, {}});
  }
  return cfg;
}

std::string ConfigFile::to_text() const {
  std::string out;
  bool first = true;
  for (const auto& s : _sections) {
    if (!first) out += '\n';
    first = false;
    out += '[';
    out += s.name;
    out += "]\n";
    for (const auto& [k, v] : s.values) {
      out += k;
      out += '=';
      out += dump_json(v);
      out += '\n';
    }
  }
  return out;
}

ConfigFile::LoadResult ConfigFile::load(const fs::path& path) {
  _sections.clear();
  auto bytes = read_file(path);
  if (!bytes) return LoadResult::Missing;
  auto parsed = parse(*bytes);
  if (!parsed) {
    log_warn("config file " + path.string() + " is corrupt; reading it as empty");
    return LoadResult::Corrupt;
  }
  *this = std::move(*parsed);
  return LoadResult::Ok;
}

bool ConfigFile::save(const fs::path& path, bool private_file) const {
  return write_file_atomic(path, to_text(), private_file);
}

ConfigFile::Section* ConfigFile::_find(std::string_view name) {
  for (auto& s : _sections)
    if (s.name == name) return &s;
  return nullptr;
}
const ConfigFile::Section* ConfigFile::_find(std::string_view name) const {
  for (const auto& s : _sections)
    if (s.name == name) return &s;
  return nullptr;
}

json ConfigFile::get_value(std::string_view section, std::string_view key, const json& def) const {
  const Section* s = _find(section);
  if (!s) return def;
  for (const auto& [k, v] : s->values)
    if (k == key) return v;
  return def;
}

void ConfigFile::set_value(std::string_view section, std::string_view key, json value) {
  if (value.is_null()) {
    erase_section_key(section, key);
    return;
  }
  if (!valid_name(section) || !valid_name(key)) {
    log_warn("config: refused an invalid section or key name");
    return;
  }
  Section* s = _find(section);
  if (!s) {
    _sections.push_back({std::string(section), {}});
    s = &_sections.back();
  }
  for (auto& [k, v] : s->values) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  s->values.emplace_back(std::string(key), std::move(value));
}

bool ConfigFile::has_section(std::string_view section) const { return _find(section) != nullptr; }

bool ConfigFile::has_section_key(std::string_view section, std::string_view key) const {
  const Section* s = _find(section);
  if (!s) return false;
  return std::any_of(s->values.begin(), s->values.end(), [&](const auto& kv) { return kv.first == key; });
}

void ConfigFile::erase_section(std::string_view section) {
  std::erase_if(_sections, [&](const Section& s) { return s.name == section; });
}

void ConfigFile::erase_section_key(std::string_view section, std::string_view key) {
  Section* s = _find(section);
  if (!s) return;
  std::erase_if(s->values, [&](const auto& kv) { return kv.first == key; });
  if (s->values.empty()) erase_section(section);
}

std::vector<std::string> ConfigFile::get_sections() const {
  std::vector<std::string> out;
  for (const auto& s : _sections) out.push_back(s.name);
  return out;
}

std::vector<std::string> ConfigFile::get_section_keys(std::string_view section) const {
  std::vector<std::string> out;
  if (const Section* s = _find(section))
    for (const auto& kv : s->values) out.push_back(kv.first);
  return out;
}

std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(ss).str();
}

bool write_file_atomic(const fs::path& path, std::string_view bytes, bool private_file) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  tmp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(Rng::process().next_u64() & 0xffffff);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, private_file ? 0600 : 0644);
  if (fd < 0) {
    log_warn("cannot write " + path.string() + ": " + std::strerror(errno));
    return false;
  }
  const char* p = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (private_file) ::fchmod(fd, 0600);
  if (::close(fd) != 0) ok = false;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    log_warn("cannot write " + path.string() + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace torlune::core
