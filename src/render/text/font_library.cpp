/*
 * Keeps one process-wide cache from asset path to face, filled on demand by face(). A lookup that
 * misses the cache checks the path, gets the bytes from the installed reader or else from
 * read_default, and has FontFace parse them. Changing the root or the reader empties the cache,
 * since the same path may then name other bytes. Nothing here takes a lock.
 */
#include "render/text/font_library.hpp"

#include "core/asset_dir.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "core/log.hpp"
#include "core/user_dir.hpp"
#include "render/vfs.hpp"

namespace torlune::render {
namespace {

struct State {
    std::filesystem::path root;
    FontLibrary::Reader reader;
    std::map<std::string, std::shared_ptr<FontFace>> faces;  // a miss is stored as null
    std::shared_ptr<Font> default_font;
};

State& state() {
    static State s;
    return s;
}

// Content packs mounted over the shipped files first, then the asset folder itself.
std::optional<std::vector<unsigned char>> read_default(const std::string& path) {
    if (auto bytes = Vfs::shared().read(path)) return bytes;
    std::ifstream in(FontLibrary::asset_root() / path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::filesystem::path FontLibrary::asset_root() {
    auto& s = state();
    // A root set by set_asset_root wins over the one core::asset_dir() gives.
    if (!s.root.empty()) return s.root;
    return core::asset_dir();
}

void FontLibrary::set_asset_root(std::filesystem::path root) {
    state().root = std::move(root);
    state().faces.clear();
}

void FontLibrary::set_reader(Reader reader) {
    state().reader = std::move(reader);
    state().faces.clear();
}

std::shared_ptr<FontFace> FontLibrary::face(const std::string& path, bool warn_missing) {
    auto& s = state();
    // A stored null counts as a hit, so a path that failed is neither read nor logged again until
    // the cache is cleared.
    if (auto it = s.faces.find(path); it != s.faces.end()) return it->second;
    std::shared_ptr<FontFace> face;
    if (core::is_safe_relative_path(path)) {
        auto bytes = s.reader ? s.reader(path) : read_default(path);
        if (bytes) face = FontFace::from_memory(std::move(*bytes), path);
        // Bytes that were read but are not a font are logged even when warn_missing is false; that
        // flag silences just the absent file.
        if (!face && (bytes || warn_missing)) core::log_warn("font: cannot load " + path);
    } else {
        core::log_warn("font: refused path " + path);
    }
    s.faces[path] = face;
    return face;
}

const std::shared_ptr<Font>& FontLibrary::default_font() {
    auto& s = state();
    if (!s.default_font) {
        // Font skips null faces, so a missing Thai file still leaves a default font with the Latin
        // face.
        s.default_font = Font::make({face(NOTO_SANS), face(NOTO_SANS_THAI)});
        s.default_font->set_bold(Font::make({face(NOTO_SANS_BOLD), face(NOTO_SANS_THAI_BOLD)}));
    }
    return s.default_font;
}

}  // namespace torlune::render
