#include "render/text/font.hpp"

#include <algorithm>

namespace torlune::render {

Font::Font(std::vector<std::shared_ptr<FontFace>> faces, FontSettings settings) : _settings(settings) {
    for (auto& f : faces) _add(std::move(f));
    _base_count = _faces.size();
}

void Font::set_fallbacks(std::vector<std::shared_ptr<FontFace>> fallbacks) {
    _faces.resize(_base_count);
    for (auto& f : fallbacks) _add(std::move(f));
}

void Font::_add(std::shared_ptr<FontFace> face) {
    // A face listed twice would never be reached the second time.
    if (face && std::find(_faces.begin(), _faces.end(), face) == _faces.end()) _faces.push_back(std::move(face));
}

int Font::face_for(std::u32string_view cluster) const {
    if (_faces.size() <= 1 || cluster.empty()) return 0;
    for (size_t i = 0; i < _faces.size(); ++i) {
        const auto& face = *_faces[i];
        if (std::all_of(cluster.begin(), cluster.end(), [&](char32_t c) { return face.has_glyph(c); })) {
            return static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < _faces.size(); ++i) {
        if (_faces[i]->has_glyph(cluster.front())) return static_cast<int>(i);
    }
    // Full-width forms of ASCII ("［" "］" of escaped player text) that no face has are drawn
    // with the plain character's glyph (see TextShaper).
    if (const char32_t plain = ascii_of_fullwidth(cluster.front())) {
        for (size_t i = 0; i < _faces.size(); ++i)
            if (_faces[i]->has_glyph(plain)) return static_cast<int>(i);
    }
    return 0;
}

float Font::ascent(int size) const {
    float a = 0;
    for (const auto& f : _faces) a = std::max(a, f->metrics(size).ascent);
    return _faces.empty() ? 0.8f * size : a;
}

float Font::descent(int size) const {
    float d = 0;
    for (const auto& f : _faces) d = std::max(d, f->metrics(size).descent);
    return _faces.empty() ? 0.2f * size : d;
}

}  // namespace torlune::render
