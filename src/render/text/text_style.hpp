#pragma once
// The look of a run of text: font, size, colour, outline, link meta and effects. Spans of styled
// text come from the markup parser (or are built by hand) and go to the layout.
#include <memory>
#include <optional>
#include <string>

#include "render/render_types.hpp"

namespace torlune::render {

class Font;

// Hue cycles along the line and over time: hue = freq * (time + x / 50).
struct RainbowEffect {
    float freq = 1.0f;
    float sat = 0.8f;
    float val = 0.8f;
    bool operator==(const RainbowEffect&) const = default;
};

struct TextStyle {
    std::shared_ptr<Font> font;  // null: the default font
    int size = 16;               // pixels
    Color color{};
    bool bold = false;           // the font's bold companion, else synthetic emboldening
    bool italic = false;         // synthetic slant
    bool underline = false;
    int outline_size = 0;        // pixels the outline reaches beyond the glyph, drawn behind it
    Color outline_color{0, 0, 0, 1};
    std::string meta;            // link target; non-empty for link text
    std::optional<RainbowEffect> rainbow;
    bool operator==(const TextStyle&) const = default;
};

struct TextSpan {
    std::string text;
    TextStyle style;
    bool operator==(const TextSpan&) const = default;
};

// HSV (hue in turns, wrapped) to RGB.
Color hsv_color(float hue, float sat, float val, float alpha = 1.0f);

}  // namespace torlune::render
