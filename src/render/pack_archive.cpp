/*
 * Writes and reads packs. Opening checks the whole index but keeps only names, offsets and sizes;
 * each read opens the file again and fetches one entry's bytes. The file must therefore stay in
 * place, unchanged, while the archive is in use. The writer emits fields in the order the opener
 * expects, so a change to one needs the same change in the other.
 */
#include "render/pack_archive.hpp"

#include <cstring>
#include <fstream>

namespace torlune::render {

namespace {
constexpr char MAGIC[4] = {'T', 'L', 'P', 'K'};
constexpr std::uint32_t VERSION = 1;
// This and MAX_NAME limit what a header may claim before the index loop runs or a name is
// allocated.
constexpr std::uint32_t MAX_ENTRIES = 1u << 20;
constexpr std::uint32_t MAX_NAME = 1024;

// Builds the value from its lowest byte up, whatever the host's byte order: bytes 1, 2, 0, 0 give
// 1 + 2 * 256 = 513.
template <typename T>
bool read_le(std::istream& in, T& v) {
  unsigned char b[sizeof(T)];
  if (!in.read(reinterpret_cast<char*>(b), sizeof(T))) return false;
  v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= T(b[i]) << (8 * i);
  return true;
}

template <typename T>
void write_le(std::string& out, T v) {
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
}  // namespace

// Opening a pipe or a device for reading may wait for good (a FIFO waits for a writer): only a
// plain file (or a link to one) is a pack.
bool PackArchive::_plain_file(const std::filesystem::path& path) {
  // With an error code, a failed query gives false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool PackArchive::looks_like_archive(const std::filesystem::path& path) {
  if (!_plain_file(path)) return false;
  std::ifstream in(path, std::ios::binary);
  char m[4] = {};
  return in.read(m, 4) && std::memcmp(m, MAGIC, 4) == 0;
}

std::unique_ptr<PackArchive> PackArchive::open(const std::filesystem::path& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<PackArchive> {
    if (error) *error = path.string() + ": " + why;
    return nullptr;
  };
  if (!_plain_file(path)) return fail("not a plain file");
  // Opened at the end so that tellg gives the file size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return fail("cannot open");
  const std::uint64_t file_size = std::uint64_t(in.tellg());
  in.seekg(0);
  char m[4] = {};
  std::uint32_t version = 0, count = 0;
  if (!in.read(m, 4) || std::memcmp(m, MAGIC, 4) != 0) return fail("not a pack archive");
  if (!read_le(in, version) || version != VERSION) return fail("unknown pack version");
  if (!read_le(in, count) || count > MAX_ENTRIES) return fail("bad entry count");
  auto pack = std::unique_ptr<PackArchive>(new PackArchive());
  pack->_path = path;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t len = 0;
    if (!read_le(in, len) || len == 0 || len > MAX_NAME) return fail("bad entry name");
    std::string name(len, '\0');
    Entry e;
    if (!in.read(name.data(), len) || !read_le(in, e.offset) || !read_le(in, e.size)) return fail("truncated index");
    auto safe = Vfs::normalize(name);
    // Lookups compare exact strings, so a name must already be in its normalized form.
    if (!safe || *safe != name) return fail("unsafe entry name '" + name + "'");
    // Subtracting avoids the overflow that offset + size could have, and the first test keeps the
    // subtraction from wrapping. In a 100-byte file, offset 90 with size 20 is refused, as 20 >
    // 10.
    if (e.offset > file_size || e.size > file_size - e.offset) return fail("entry '" + name + "' runs past the end");
    pack->_entries[name] = e;
  }
  return pack;
}

bool PackArchive::write(const std::filesystem::path& path,
                        const std::map<std::string, std::vector<std::uint8_t>>& files, std::string* error) {
  std::string index;
  index.append(MAGIC, 4);
  write_le(index, VERSION);
  write_le(index, std::uint32_t(files.size()));
  std::uint64_t header = index.size();
  // Names are checked before the output is opened, so a bad one leaves an existing file untouched.
  for (const auto& [name, bytes] : files) {
    auto safe = Vfs::normalize(name);
    if (!safe || *safe != name) {
      if (error) *error = "unsafe entry name '" + name + "'";
      return false;
    }
    // Length field, name, then two 8-byte numbers. With the 12 bytes before the index, a single
    // file "a.txt" has its data at 12 + 4 + 5 + 16 = 37.
    header += 4 + name.size() + 16;
  }
  std::uint64_t offset = header;
  // The map iterates in the same order here and when the bytes are written, which is what makes
  // the offsets match.
  for (const auto& [name, bytes] : files) {
    write_le(index, std::uint32_t(name.size()));
    index.append(name);
    write_le(index, offset);
    write_le(index, std::uint64_t(bytes.size()));
    offset += bytes.size();
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(index.data(), std::streamsize(index.size()));
  for (const auto& [name, bytes] : files) out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> PackArchive::read(const std::string& path) const {
  auto it = _entries.find(path);
  if (it == _entries.end()) return std::nullopt;
  if (!_plain_file(_path)) return std::nullopt;  // replaced since it was opened
  std::ifstream in(_path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(it->second.size);
  in.seekg(std::streamoff(it->second.offset));
  // A short read gives nullopt, not partial bytes.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) return std::nullopt;
  return bytes;
}

bool PackArchive::exists(const std::string& path) const { return _entries.count(path) > 0; }

std::vector<std::string> PackArchive::list(const std::string& dir) const {
  std::vector<std::string> out;
  // The slash keeps "ui" from matching "uikit/a.png". Entries in deeper directories are listed
  // too, with full names; an empty dir lists everything.
  std::string prefix = dir.empty() ? "" : dir + "/";
  for (const auto& [name, e] : _entries)
    if (name.starts_with(prefix)) out.push_back(name);
  return out;
}

}  // namespace torlune::render
