#pragma once
// A font as the interface uses it: a chain of faces (the first that has every code point of a
// grapheme cluster draws it, so a Latin face with a Thai fallback renders either language) plus
// variation settings shared by everyone holding the font: synthetic bold, slant, extra spacing and
// horizontal stretch. An optional bold companion is used for bold text instead of emboldening.
#include <memory>
#include <string_view>
#include <vector>

#include "render/text/font_face.hpp"

namespace torlune::render {

// U+FF01..U+FF5E (full-width ASCII) to its plain character; 0 for anything else.
constexpr char32_t ascii_of_fullwidth(char32_t c) { return (c >= 0xFF01 && c <= 0xFF5E) ? c - 0xFEE0 : 0; }

struct FontSettings {
    float embolden = 0.0f;       // extra width, in 1/16 of the pixel size
    float slant = 0.0f;          // horizontal shear per unit of height
    float stretch = 1.0f;        // horizontal scale of glyphs and advances
    float glyph_spacing = 0.0f;  // pixels added after every glyph
    float space_spacing = 0.0f;  // pixels added to every space
    bool operator==(const FontSettings&) const = default;
};

class Font {
public:
    // Emboldening used for bold text when a font has no bold companion.
    static constexpr float SYNTHETIC_BOLD = 0.8f;
    static constexpr float SYNTHETIC_ITALIC = 0.2f;

    // `faces` are the base (a face split into subset files is several faces); null entries and
    // repeats are skipped.
    explicit Font(std::vector<std::shared_ptr<FontFace>> faces, FontSettings settings = {});
    static std::shared_ptr<Font> make(std::vector<std::shared_ptr<FontFace>> faces, FontSettings settings = {}) {
        return std::make_shared<Font>(std::move(faces), settings);
    }

    const std::vector<std::shared_ptr<FontFace>>& faces() const { return _faces; }
    // Replaces the faces after the base ones.
    void set_fallbacks(std::vector<std::shared_ptr<FontFace>> fallbacks);
    const FontSettings& settings() const { return _settings; }
    void set_settings(const FontSettings& s) { _settings = s; }

    const std::shared_ptr<Font>& bold() const { return _bold; }
    void set_bold(std::shared_ptr<Font> bold) { _bold = std::move(bold); }

    // The face index that draws a cluster of code points: the first face holding all of them, else
    // the first holding its first code point, else 0 (which draws the missing-glyph box).
    int face_for(std::u32string_view cluster) const;

    // Largest ascent and descent over the chain, so marks of any face fit in the line.
    float ascent(int size) const;
    float descent(int size) const;
    float line_height(int size) const { return ascent(size) + descent(size); }

private:
    void _add(std::shared_ptr<FontFace> face);

    std::vector<std::shared_ptr<FontFace>> _faces;
    size_t _base_count = 0;
    FontSettings _settings;
    std::shared_ptr<Font> _bold;
};

}  // namespace torlune::render
