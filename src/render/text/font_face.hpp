#pragma once
// One font file: its bytes, a HarfBuzz font for shaping (in font units) and the glyph atlases built
// from it, one per pixel size and raster setting. Faces are shared: every Font that names the same
// file uses the same face and so the same atlases.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/text/glyph_atlas.hpp"

struct hb_font_t;

namespace torlune::render {

class FontFace {
public:
    struct Metrics {
        float ascent = 0;   // above the baseline, pixels
        float descent = 0;  // below the baseline, pixels (positive)
        float line_gap = 0;
    };

    // OpenType/TrueType bytes, or WOFF (unpacked here). Null when the bytes are not a font.
    static std::shared_ptr<FontFace> from_memory(std::vector<unsigned char> data, std::string name);
    static std::shared_ptr<FontFace> from_file(const std::filesystem::path& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& name() const { return _name; }
    // Unique for the run (caches key on it; an address may be reused after a face is freed).
    std::uint64_t id() const { return _id; }
    bool has_glyph(char32_t cp) const;
    int units_per_em() const { return _upem; }
    Metrics metrics(int px) const;
    hb_font_t* hb_font() const { return _hb_font; }
    const std::vector<unsigned char>& data() const { return _data; }

    // The atlas for one size and raster setting, made on first use.
    GlyphAtlas& atlas(const GlyphRaster& raster);

private:
    FontFace() = default;
    std::string _name;
    std::uint64_t _id = 0;
    std::vector<unsigned char> _data;
    hb_font_t* _hb_font = nullptr;
    int _upem = 1000;
    float _ascent_units = 0, _descent_units = 0, _gap_units = 0;
    std::map<GlyphRaster, std::unique_ptr<GlyphAtlas>> _atlases;
};

}  // namespace torlune::render
