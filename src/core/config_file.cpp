/*
 * Reads and writes sectioned `key=value` text whose values are JSON, along with the file access
 * beneath it. Loading goes from read_file through a strict parse, then a lenient one if that
 * fails; saving turns the sections into text for write_file_atomic. The two paths meet in a
 * process-wide set of damaged files: a load enters the path, and the next write that gets as far
 * as its rename takes it out and keeps the original first. In memory, the lists of sections and
 * values have indexes of places beside them, which must be rebuilt after a removal.
 */
#include "core/config_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>

#include "core/file_lock.hpp"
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
// Refuses characters that the text form uses as structure: a key `a=b` would be read back as the
// key `a`.
bool valid_name(std::string_view s) {
  if (s.empty()) return false;
  return std::none_of(s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r' || c == '=' || c == '[' || c == ']'; });
}

// "line 4" or "lines 4, 9, 12 and 3 more".
std::string line_list(const std::vector<std::size_t>& lines) {
  constexpr std::size_t SHOWN = 5;
  std::string out = lines.size() == 1 ? "line " : "lines ";
  for (std::size_t i = 0; i < lines.size() && i < SHOWN; ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(lines[i]);
  }
  if (lines.size() > SHOWN) out += " and " + std::to_string(lines.size() - SHOWN) + " more";
  return out;
}

// Files read as damaged in this run whose original has not been kept yet. Reads and writes of a
// user file may come from the game thread and from a worker, hence the lock.
std::mutex g_damaged_mutex;
std::set<std::string>& damaged_files() {
  static std::set<std::string> files;
  return files;
}
// Makes different spellings of one path meet in the set: `cfg/../a.ini` and `a.ini` give the same
// key. Only the text is normalized, so a symlink and its target stay two keys.
std::string file_key(const fs::path& path) {
  std::error_code ec;
  fs::path abs = fs::absolute(path, ec);
  return (ec ? path : abs).lexically_normal().string();
}
void note_damaged(const fs::path& path) {
  std::lock_guard lock(g_damaged_mutex);
  damaged_files().insert(file_key(path));
}
// Testing and removing under one lock means that only one of two writers gets true; the second
// must not replace the `.corrupt` file with contents the first has just written.
bool take_damaged(const fs::path& path) {
  std::lock_guard lock(g_damaged_mutex);
  return damaged_files().erase(file_key(path)) > 0;
}

// Keeps what is at `path` as `<path>.corrupt` (replacing an older one) before it is written over.
// A hard link keeps any kind of file as it is without reading it; a copy is the fallback for
// regular files on file systems without links.
void keep_original(const fs::path& path) {
  fs::path keep = path;
  keep += ".corrupt";
  std::error_code ec;
  fs::remove(keep, ec);
  // ENOENT means there is nothing at the path to keep, so it leads neither to a copy nor to a
  // warning.
  if (::link(path.c_str(), keep.c_str()) != 0 && errno != ENOENT) {
    struct stat st {};
    // lstat looks at the entry itself, so symlinks and FIFOs are not copied; reading a FIFO could
    // wait without end.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !fs::copy_file(path, keep, ec)) {
      log_warn("could not keep the damaged " + path.string() + " beside it");
      return;
    }
  }
  if (fs::exists(fs::symlink_status(keep, ec))) log_warn("kept the damaged " + path.string() + " as " + keep.string());
}
}  // namespace

std::optional<ConfigFile> ConfigFile::_parse(std::string_view text, std::vector<std::size_t>* bad_lines) {
  ConfigFile cfg;
  std::string current;
  bool in_section = false;
  size_t pos = 0;
  size_t line_no = 0;
  // A UTF-8 byte order mark would otherwise stick to the first line, and `[audio]` would no longer
  // start with its bracket.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
    pos = 3;
  }
  // Strict: the first bad line refuses the text. Otherwise the line is noted and skipped.
  auto bad = [&] {
    if (bad_lines) bad_lines->push_back(line_no);
    return bad_lines != nullptr;
  };
  // With `<=`, empty text and text ending in a newline give one last empty line, which is skipped.
  // After the final line pos becomes size + 1, which ends the loop.
  while (pos <= text.size()) {
    ++line_no;
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    line = trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // `[]` is too short and `[audio` lacks its bracket: both give an empty name, which
      // valid_name refuses. Blanks inside the brackets stay part of the name.
      std::string name(line.size() >= 3 && line.back() == ']' ? line.substr(1, line.size() - 2) : std::string_view{});
      if (!valid_name(name)) {
        // The keys that follow belong to a section nobody can name: they go with it.
        in_section = false;
        if (!bad()) return std::nullopt;
        continue;
      }
      current = std::move(name);
      in_section = true;
      if (!cfg._find(current)) cfg._add_section(current);
      continue;
    }
    // The first `=` splits the line, so a value may hold more of them: `url="a=b"` has the key
    // `url`.
    size_t eq = line.find('=');
    if (eq == std::string_view::npos || !in_section) {
      if (!bad()) return std::nullopt;
      continue;
    }
    std::string_view key = trim(line.substr(0, eq));
    std::string_view value = trim(line.substr(eq + 1));
    // The key is checked here because set_value only logs a bad name, which would leave the line
    // out of `bad_lines`. An empty value, as in `key=`, is not JSON and is refused too.
    json v = valid_name(key) ? parse_json(value) : json(json::value_t::discarded);
    if (v.is_discarded()) {
      if (!bad()) return std::nullopt;
      continue;
    }
    // A repeated key takes the last value but keeps its first place.
    cfg.set_value(current, key, std::move(v));
    // `key=null` erases the key and, if it was the last one, its section too; the section is put
    // back here as an empty one.
    if (!cfg._find(current)) cfg._add_section(current);
  }
  return cfg;
}

std::optional<ConfigFile> ConfigFile::parse(std::string_view text) { return _parse(text, nullptr); }

ConfigFile ConfigFile::parse_readable(std::string_view text, std::vector<std::size_t>& bad_lines) {
  // With a list given, `bad` always answers true, so _parse never returns nullopt and there is a
  // value to dereference.
  return std::move(*_parse(text, &bad_lines));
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
  clear();
  std::string bytes;
  switch (read_file(path, bytes)) {
    case ReadStatus::Missing: return LoadResult::Missing;
    case ReadStatus::Refused:
      note_damaged(path);
      _damaged = true;
      log_warn("config file " + path.string() + " cannot be read; reading it as empty");
      return LoadResult::Corrupt;
    case ReadStatus::Ok: break;
  }
  if (auto parsed = parse(bytes)) {
    *this = std::move(*parsed);
    return LoadResult::Ok;
  }
  std::vector<std::size_t> bad_lines;
  ConfigFile readable = parse_readable(bytes, bad_lines);
  note_damaged(path);
  // Section headers alone do not count as something read: `[audio]` followed only by broken lines
  // is reported as Corrupt, and the header is dropped as well.
  const bool any_value = std::any_of(readable._sections.begin(), readable._sections.end(),
                                     [](const Section& s) { return !s.values.empty(); });
  if (!any_value) {
    _damaged = true;
    log_warn("config file " + path.string() + " is corrupt (" + line_list(bad_lines) + "); reading it as empty");
    return LoadResult::Corrupt;
  }
  *this = std::move(readable);
  // Must come after the move, which has just overwritten the flag with the parsed object's false.
  _damaged = true;
  log_warn("config file " + path.string() + ": dropped unreadable " + line_list(bad_lines) + ", kept the rest");
  return LoadResult::Ok;
}

bool ConfigFile::save(const fs::path& path, bool private_file, int* error) const {
  return write_file_atomic(path, to_text(), private_file, error);
}

bool ConfigFile::update(const fs::path& path, const std::function<bool(ConfigFile&)>& change, bool private_file) {
  const FileLock lock(path);
  ConfigFile cfg;
  cfg.load(path);  // what could not be read is left out
  if (!change(cfg)) return true;
  return cfg.save(path, private_file);
}

const json* ConfigFile::Section::find(std::string_view key) const {
  auto it = keys.find(key);
  return it == keys.end() ? nullptr : &values[it->second].second;
}

// A removal shifts the later places down, so all are counted anew: without the first of three
// keys, places 1 and 2 become 0 and 1.
void ConfigFile::Section::reindex() {
  keys.clear();
  for (std::size_t i = 0; i < values.size(); ++i) keys.emplace(values[i].first, i);
}

ConfigFile::Section* ConfigFile::_find(std::string_view name) {
  auto it = _section_at.find(name);
  return it == _section_at.end() ? nullptr : &_sections[it->second];
}
const ConfigFile::Section* ConfigFile::_find(std::string_view name) const {
  auto it = _section_at.find(name);
  return it == _section_at.end() ? nullptr : &_sections[it->second];
}

// The name must not be present yet: emplace would keep the old place while the list got a second
// entry. The returned reference holds only until the list of sections changes.
ConfigFile::Section& ConfigFile::_add_section(std::string_view name) {
  _section_at.emplace(std::string(name), _sections.size());
  _sections.push_back({std::string(name), {}, {}});
  return _sections.back();
}

void ConfigFile::_reindex_sections() {
  _section_at.clear();
  for (std::size_t i = 0; i < _sections.size(); ++i) _section_at.emplace(_sections[i].name, i);
}

json ConfigFile::get_value(std::string_view section, std::string_view key, const json& def) const {
  const Section* s = _find(section);
  if (!s) return def;
  const json* v = s->find(key);
  return v ? *v : def;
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
  if (!s) s = &_add_section(section);
  if (auto it = s->keys.find(key); it != s->keys.end()) {
    s->values[it->second].second = std::move(value);
    return;
  }
  s->keys.emplace(std::string(key), s->values.size());
  s->values.emplace_back(std::string(key), std::move(value));
}

bool ConfigFile::has_section(std::string_view section) const { return _find(section) != nullptr; }

bool ConfigFile::has_section_key(std::string_view section, std::string_view key) const {
  const Section* s = _find(section);
  return s && s->find(key);
}

void ConfigFile::erase_section(std::string_view section) {
  if (!_find(section)) return;
  std::erase_if(_sections, [&](const Section& s) { return s.name == section; });
  _reindex_sections();
}

void ConfigFile::erase_section_key(std::string_view section, std::string_view key) {
  Section* s = _find(section);
  if (!s || !s->find(key)) return;
  std::erase_if(s->values, [&](const auto& kv) { return kv.first == key; });
  s->reindex();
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

ReadStatus read_file(const fs::path& path, std::string& bytes, std::size_t max_bytes) {
  bytes.clear();
  // Non-blocking, so that opening a FIFO does not wait for a writer; it is refused just below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // Under a parent that is not a folder (ENOTDIR) the file cannot exist either, so this counts
    // as missing and gives no warning.
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
    log_warn("cannot read " + path.string() + ": " + std::strerror(errno));
    return ReadStatus::Refused;
  }
  auto refuse = [&](const std::string& why) {
    ::close(fd);
    bytes.clear();
    log_warn("cannot read " + path.string() + ": " + why);
    return ReadStatus::Refused;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
  const std::string too_large = "larger than " + std::to_string(max_bytes) + " bytes";
  if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) return refuse(too_large);
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t have = 0;
  // Reads until the end, one byte past the limit at most (the file may grow while it is read).
  for (;;) {
    // A full buffer does not prove the end of the file. A 10-byte file fills its 10 bytes, then
    // the buffer grows to 4096 so that another read can answer 0. The cap of max_bytes + 1 leaves
    // room for one byte too many, which is enough to show that the limit is passed.
    if (have == bytes.size()) {
      if (have > max_bytes) return refuse(too_large);
      bytes.resize(std::min(max_bytes + 1, std::max<size_t>(have * 2, 4096)));
    }
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return refuse(std::strerror(errno));
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  ::close(fd);
  if (have > max_bytes) {
    bytes.clear();
    log_warn("cannot read " + path.string() + ": " + too_large);
    return ReadStatus::Refused;
  }
  bytes.resize(have);
  return ReadStatus::Ok;
}

std::optional<std::string> read_file(const fs::path& path) {
  std::string bytes;
  if (read_file(path, bytes) != ReadStatus::Ok) return std::nullopt;
  return bytes;
}

namespace {
std::mutex g_fault_mutex;
std::function<int(const fs::path&)>& write_fault() {
  static std::function<int(const fs::path&)> fault;
  return fault;
}
// The hook runs with the mutex held, so it must not call set_write_fault or write_file_atomic,
// which would lock it again.
int fault_for(const fs::path& path) {
  std::lock_guard lock(g_fault_mutex);
  return write_fault() ? write_fault()(path) : 0;
}
}  // namespace

void set_write_fault(std::function<int(const fs::path&)> fault) {
  std::lock_guard lock(g_fault_mutex);
  write_fault() = std::move(fault);
}

bool write_file_atomic(const fs::path& path, std::string_view bytes, bool private_file, int* error) {
  auto failed = [&](int cause) {
    log_warn("cannot write " + path.string() + ": " + std::strerror(cause));
    if (error) *error = cause;
    return false;
  };
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  // The temporary file shares the target's folder because rename cannot cross file systems. The
  // process id and a random part keep concurrent writers off each other's file.
  tmp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(Rng::process().next_u64() & 0xffffff);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, private_file ? 0600 : 0644);
  if (fd < 0) return failed(errno);
  const char* p = bytes.data();
  size_t left = bytes.size();
  // From here `cause` holds the first error. A non-zero value skips the remaining writes, the
  // fsync and the rename, but the file is still closed and then removed.
  int cause = fault_for(path);
  while (cause == 0 && left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      cause = errno;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete contents.
  if (cause == 0 && ::fsync(fd) != 0) cause = errno;
  if (private_file) ::fchmod(fd, 0600);
  if (::close(fd) != 0 && cause == 0) cause = errno;
  // Runs only once the new contents are complete, so an earlier failure leaves the mark in the
  // set, and before the rename, which replaces the original.
  if (cause == 0 && take_damaged(path)) keep_original(path);
  if (cause == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) cause = errno;
  if (cause != 0) {
    ::unlink(tmp.c_str());
    return failed(cause);
  }
  return true;
}

}  // namespace torlune::core
