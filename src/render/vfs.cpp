/*
 * Resolves resource paths to bytes, text or pictures across stacked sources: mounts from newest to
 * oldest, then the root, then fallbacks in the order they were added. Lookups pass through
 * normalize first, so sources receive one relative form without parent segments. Changes to the
 * root or the mounts move a generation counter, which TextureCache compares to drop stale entries.
 * DirectorySource also checks where a path really lands, since links can lead elsewhere.
 */
#include "render/vfs.hpp"

#include "core/asset_dir.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "render/pack_archive.hpp"

namespace torlune::render {

namespace fs = std::filesystem;

// Opens at the end so that tellg gives the size. An empty file yields an empty vector; nullopt
// means that it could not be opened.
std::optional<std::vector<std::uint8_t>> read_file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  const std::streamoff size = in.tellg();
  if (size >= 0 && in.seekg(0)) {
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // A file that shrank meanwhile reads short, so the buffer is cut to what arrived. The short
    // read also sets the fail bit, which skips the tail read below.
    bytes.resize(static_cast<size_t>(in.gcount()));
    // A file that grew since its size was taken keeps its tail.
    if (in) bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
  }
  // No size to take (a pipe): read to the end.
  in.clear();
  // This works only after the clear above: with the fail bit still set from a failed seek, the
  // iterators would yield nothing.
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return bytes;
}

std::optional<std::string> Vfs::normalize(std::string_view path) {
  if (path.starts_with("res://")) path.remove_prefix(6);
  // The game's resource paths name the shipped folder itself ("assets/characters/...");
  // the root already is that folder.
  if (path.starts_with("assets/")) path.remove_prefix(7);
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
    return std::nullopt;
  std::string out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view seg = path.substr(start, end - start);
    // Parent segments are refused rather than folded, so even "ui/../a.png" is a miss.
    if (seg == "..") return std::nullopt;
    if (!seg.empty() && seg != ".") {
      if (!out.empty()) out.push_back('/');
      out.append(seg);
    }
    start = end + 1;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

// ---- DirectorySource ----

DirectorySource::DirectorySource(fs::path root) {
  std::error_code ec;
  _root = fs::weakly_canonical(root, ec);
  if (ec) _root = std::move(root);
}

std::optional<fs::path> DirectorySource::_resolve(const std::string& path) const {
  std::error_code ec;
  fs::path full = fs::weakly_canonical(_root / path, ec);
  if (ec || !fs::is_regular_file(full, ec)) return std::nullopt;
  // A link inside the folder must not lead outside it.
  auto [r, f] = std::mismatch(_root.begin(), _root.end(), full.begin(), full.end());
  // The comparison goes by path component, not by character, so a root "/data/assets" does not
  // accept "/data/assets2/a.png". The whole root must match as a prefix.
  if (r != _root.end()) return std::nullopt;
  return full;
}

std::optional<std::vector<std::uint8_t>> DirectorySource::read(const std::string& path) const {
  auto full = _resolve(path);
  if (!full) return std::nullopt;
  return read_file_bytes(*full);
}

bool DirectorySource::exists(const std::string& path) const { return _resolve(path).has_value(); }

std::vector<std::string> DirectorySource::list(const std::string& dir) const {
  std::vector<std::string> out;
  std::error_code ec;
  fs::path base = dir.empty() ? _root : _root / dir;
  if (!fs::is_directory(base, ec)) return out;
  // The error_code overloads keep the walk from throwing; an error while advancing ends it with
  // the files found so far.
  for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Names are relative to the root, not to the listed folder, and use forward slashes, so they
    // can be compared with the other sources' names.
    if (it->is_regular_file(ec)) out.push_back(fs::relative(it->path(), _root, ec).generic_string());
  }
  return out;
}

// ---- Vfs ----

void Vfs::set_root(const fs::path& shipped_assets) {
  _root = std::make_unique<DirectorySource>(shipped_assets);
  ++_generation;
}

bool Vfs::mount(const fs::path& pack, std::string* error, std::string name) {
  std::error_code ec;
  if (name.empty()) name = pack.string();
  if (fs::is_directory(pack, ec)) {
    mount_source(std::make_unique<DirectorySource>(pack), name);
    return true;
  }
  // The archive is opened before anything is unmounted, so a failed mount leaves an earlier one of
  // the same name in place.
  auto archive = PackArchive::open(pack, error);
  if (!archive) return false;
  mount_source(std::move(archive), name);
  return true;
}

void Vfs::mount_source(std::unique_ptr<VfsSource> source, std::string name) {
  // Mounting a name again replaces the old layer and puts the new one on top. Together with the
  // same step in mount_fallback, this keeps a name unique across both lists, which is why unmount
  // can stop at its first match.
  unmount(name);
  _layers.push_back({std::move(name), std::move(source)});
  ++_generation;
}

void Vfs::mount_fallback(std::unique_ptr<VfsSource> source, std::string name) {
  unmount(name);
  _fallbacks.push_back({std::move(name), std::move(source)});
  ++_generation;
}

bool Vfs::unmount(const std::string& name) {
  for (auto* layers : {&_layers, &_fallbacks}) {
    auto it = std::find_if(layers->begin(), layers->end(), [&](const Layer& l) { return l.name == name; });
    if (it == layers->end()) continue;
    layers->erase(it);
    ++_generation;
    return true;
  }
  return false;
}

void Vfs::clear_mounts() {
  _layers.clear();
  _fallbacks.clear();
  ++_generation;
}

// Lists fallbacks before layers, and layers from oldest to newest. The root has no name and does
// not appear.
std::vector<std::string> Vfs::mounts() const {
  std::vector<std::string> out;
  for (const auto& l : _fallbacks) out.push_back(l.name);
  for (const auto& l : _layers) out.push_back(l.name);
  return out;
}

std::optional<std::vector<std::uint8_t>> Vfs::read(std::string_view path) const {
  auto p = normalize(path);
  if (!p) return std::nullopt;
  for (auto it = _layers.rbegin(); it != _layers.rend(); ++it)
    if (auto bytes = it->source->read(*p)) return bytes;
  if (_root)
    if (auto bytes = _root->read(*p)) return bytes;
  for (const auto& l : _fallbacks)
    if (auto bytes = l.source->read(*p)) return bytes;
  return std::nullopt;
}

// Returns a borrowed pointer, valid only while that source stays mounted.
const VfsSource* Vfs::_holder(const std::string& path) const {
  for (auto it = _layers.rbegin(); it != _layers.rend(); ++it)
    if (it->source->exists(path)) return it->source.get();
  if (_root && _root->exists(path)) return _root.get();
  for (const auto& l : _fallbacks)
    if (l.source->exists(path)) return l.source.get();
  return nullptr;
}

std::optional<Image> Vfs::read_image(std::string_view path, std::string* error) const {
  auto p = normalize(path);
  const VfsSource* holder = p ? _holder(*p) : nullptr;
  if (holder == nullptr) {
    if (error) *error = "no such file";
    return std::nullopt;
  }
  // The source may supply a picture directly; otherwise its bytes are decoded. Only the chosen
  // holder is asked, so a picture that fails to decode there does not fall through to a lower
  // source, whereas read moves on when a source returns nothing.
  if (auto img = holder->read_image(*p)) return img;
  auto bytes = holder->read(*p);
  if (!bytes) {
    if (error) *error = "cannot read";
    return std::nullopt;
  }
  return Image::decode(*bytes, error);
}

std::optional<std::string> Vfs::read_text(std::string_view path) const {
  auto bytes = read(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool Vfs::exists(std::string_view path) const {
  auto p = normalize(path);
  if (!p) return false;
  return _holder(*p) != nullptr;
}

std::vector<std::string> Vfs::list(std::string_view dir) const {
  std::string d;
  // An empty dir means the whole tree and must skip normalize, which rejects empty paths.
  if (!dir.empty()) {
    auto p = normalize(dir);
    if (!p) return {};
    d = *p;
  }
  // The set merges a file held by several sources into one name and gives the result in sorted
  // order.
  std::set<std::string> all;
  if (_root)
    for (auto& f : _root->list(d)) all.insert(f);
  for (const auto& l : _layers)
    for (auto& f : l.source->list(d)) all.insert(f);
  for (const auto& l : _fallbacks)
    for (auto& f : l.source->list(d)) all.insert(f);
  return {all.begin(), all.end()};
}

Vfs& Vfs::shared() {
  static Vfs vfs = [] {
    Vfs v;
    v.set_root(core::asset_dir());
    return v;
  }();
  return vfs;
}

}  // namespace torlune::render
