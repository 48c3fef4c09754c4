// Text shown at a pixel scale other than 1 (a window smaller or larger than the canvas): a drawn
// item's glyphs are rasterised for the pixels they cover, and no glyph is pushed into the one
// before it by pen rounding (at 1024 wide, "0.1.0" in the interface font lost its second dot).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/node.hpp"
#include "render/canvas_drawer.hpp"
#include "render/canvas_item.hpp"
#include "render/recording_canvas.hpp"
#include "render/text/font.hpp"
#include "render/text/font_library.hpp"
#include "render/text/text_canvas.hpp"
#include "render/image.hpp"
#include "render/texture.hpp"

namespace torlune::render {
namespace {

// The interface's body face (Latin part), whose narrow "1" inks its whole advance.
std::shared_ptr<Font> body_font() {
  static auto font = Font::make({FontLibrary::face("fonts/Kanit/kanit-latin-400-normal.woff")});
  return font;
}

class TextItem : public CanvasItem {
 public:
  TextItem(std::string text, Vec2 origin) : _text(std::move(text)), _origin(origin) {}

 protected:
  void _draw(Canvas& canvas) override {
    TextStyle st;
    st.size = 14;
    st.font = body_font();
    draw_text(canvas, layout_text(_text, st, {}), _origin);
  }

 private:
  std::string _text;
  Vec2 _origin;
};

struct Shown {
  float left, right;          // the bitmap, in target pixels
  float texels;               // the bitmap's width
  float ink_left, ink_right;  // its columns of at least half coverage, in target pixels
};

// The glyph quads of `text` drawn at `origin` on a surface of `scale` pixels per unit, in order.
std::vector<Shown> shown_glyphs(const std::string& text, Vec2 origin, float scale) {
  engine::Node root;
  root.make_child<TextItem>(text, origin);
  RecordingCanvas target;
  target.set_surface_scale({scale, scale});
  CanvasDrawer().draw(root, target);
  std::vector<Shown> out;
  for (const DrawCommand& cmd : target.commands()) {
    if (cmd.kind != DrawKind::Triangles || !cmd.texture) continue;
    const float tw = static_cast<float>(cmd.texture->width());
    for (std::size_t q = 0; q + 3 < cmd.vertices.size(); q += 4) {
      const Vertex& a = cmd.vertices[q];
      const Vertex& b = cmd.vertices[q + 2];
      Shown g{a.pos.x * scale, b.pos.x * scale, (b.uv.x - a.uv.x) * tw, 0, 0};
      const Image& page = cmd.texture->image();
      const int x0 = static_cast<int>(std::lround(a.uv.x * tw)), cols = static_cast<int>(std::lround(g.texels));
      const int y0 = static_cast<int>(std::lround(a.uv.y * page.height()));
      const int y1 = static_cast<int>(std::lround(b.uv.y * page.height()));
      int first = -1, last = -1;
      for (int c = 0; c < cols; ++c) {
        int strongest = 0;
        for (int y = y0; y < y1; ++y) strongest = std::max<int>(strongest, page.pixel(x0 + c, y).a);
        if (strongest < 128) continue;
        if (first < 0) first = c;
        last = c;
      }
      const float per_texel = cols > 0 ? (g.right - g.left) / static_cast<float>(cols) : 0.0f;
      g.ink_left = g.left + static_cast<float>(first) * per_texel;
      g.ink_right = g.left + static_cast<float>(last + 1) * per_texel;
      out.push_back(g);
    }
  }
  return out;
}

TEST(TextFractionalScale, GlyphsAreRasterisedForTheirPixelsAndKeepTheirOrder) {
  ASSERT_FALSE(body_font()->faces().empty());
  for (float scale : {0.75f, 1024.0f / 1152.0f, 1.0f, 1.25f, 1.5f}) {
    for (float offset : {0.0f, 0.3f, 0.55f, 0.8f, 11.85f}) {
      const auto glyphs = shown_glyphs("0.1.0", {offset, 4.0f}, scale);
      ASSERT_EQ(glyphs.size(), 5u) << scale;
      for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Shown& g = glyphs[i];
        // About one texel per pixel: not a full-size bitmap squeezed (or stretched) by the window.
        EXPECT_NEAR(g.right - g.left, g.texels, 0.06f * g.texels + 0.01f) << "scale " << scale << " glyph " << i;
        // A glyph's ink may touch the one before, never start inside it.
        if (i > 0) {
          EXPECT_GE(g.ink_left, glyphs[i - 1].ink_right - 0.25f)
              << "scale " << scale << " offset " << offset << " glyph " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace torlune::render
