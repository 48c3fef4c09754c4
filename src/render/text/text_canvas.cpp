#include "render/text/text_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "render/texture.hpp"

namespace torlune::render {
namespace {

struct PageTexture {
    TexturePtr texture;
    std::uint64_t version = 0;
};

Image page_image(const AtlasPage& page) {
    Image img(page.width, page.height, {255, 255, 255, 0});
    auto& d = img.data();
    for (size_t i = 0; i < page.alpha.size(); ++i) d[i * 4 + 3] = page.alpha[i];
    return img;
}

}  // namespace

TexturePtr glyph_page_texture(GlyphAtlas& atlas, int page) {
    static std::unordered_map<std::uint64_t, std::vector<PageTexture>> cache;
    if (page < 0 || page >= static_cast<int>(atlas.pages().size())) return nullptr;
    auto& pages = cache[atlas.id()];
    if (pages.size() < atlas.pages().size()) pages.resize(atlas.pages().size());
    const AtlasPage& src = atlas.pages()[static_cast<size_t>(page)];
    PageTexture& pt = pages[static_cast<size_t>(page)];
    if (!pt.texture || pt.texture->height() != src.height) {
        // A page that grew gets a new picture: texts already drawn this frame keep the old one,
        // whose texture coordinates they were given.
        pt.texture = Texture::from_image(page_image(src), "glyphs");
    } else if (pt.version != src.version) {
        // Only the rows new glyphs went into are copied: a page takes many small additions while
        // the first frames lay their texts out.
        pt.texture->edit_image([&](Image& img) {
            auto& d = img.data();
            const size_t from = static_cast<size_t>(src.dirty_top) * static_cast<size_t>(src.width);
            const size_t to = static_cast<size_t>(src.dirty_bottom) * static_cast<size_t>(src.width);
            for (size_t i = from; i < to && i < src.alpha.size(); ++i) d[i * 4 + 3] = src.alpha[i];
        });
    }
    pt.version = src.version;
    atlas.clear_dirty(page);
    return pt.texture;
}

void draw_text(Canvas& canvas, const TextLayout& layout, Vec2 position, const TextDrawOptions& options) {
    TextDrawOptions o = options;
    if (o.oversample <= 0) {
        // Glyphs are rasterised, and pens snapped, in the pixels the text finally covers: the
        // item transform times the surface's own scale (a window showing its canvas smaller
        // than 1:1 would otherwise shrink whole-unit bitmaps and lose thin marks like a dot).
        const Vec2 scale = canvas.transform().scale();
        const Vec2 surface = canvas.surface_scale();
        o.oversample = std::max(std::abs(scale.x * surface.x), std::abs(scale.y * surface.y));
        if (!(o.oversample > 0)) o.oversample = 1;
    }
    const auto quads = text_quads(layout, position.x, position.y, o);
    // Rasterise everything first, so a page's texture is made once, after its last new glyph.
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    TexturePtr current;
    GlyphAtlas* current_atlas = nullptr;
    int current_page = -1;
    auto flush = [&] {
        if (!vertices.empty()) canvas.draw_triangles(std::move(vertices), std::move(indices), current);
        vertices.clear();
        indices.clear();
    };
    for (const auto& q : quads) {
        if (!q.atlas) {
            flush();
            current_atlas = nullptr;
            current = nullptr;
            canvas.draw_rect(Rect2{q.x, q.y, q.w, q.h}, q.color);
            continue;
        }
        if (q.atlas != current_atlas || q.page != current_page) {
            flush();
            current_atlas = q.atlas;
            current_page = q.page;
            current = glyph_page_texture(*q.atlas, q.page);
        }
        if (!current) continue;
        const float tw = static_cast<float>(current->width()), th = static_cast<float>(current->height());
        const float u0 = q.sx / tw, v0 = q.sy / th, u1 = (q.sx + q.sw) / tw, v1 = (q.sy + q.sh) / th;
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({{q.x, q.y}, {u0, v0}, q.color});
        vertices.push_back({{q.x + q.w, q.y}, {u1, v0}, q.color});
        vertices.push_back({{q.x + q.w, q.y + q.h}, {u1, v1}, q.color});
        vertices.push_back({{q.x, q.y + q.h}, {u0, v1}, q.color});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
    }
    flush();
}

}  // namespace torlune::render
