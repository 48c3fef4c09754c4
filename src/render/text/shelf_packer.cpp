#include "render/text/shelf_packer.hpp"

namespace torlune::render {

ShelfPacker::ShelfPacker(int width, int height, int padding)
    : _width(width), _height(height), _padding(padding) {}

std::optional<ShelfPacker::Spot> ShelfPacker::insert(int w, int h) {
    const int pw = w + _padding;
    const int ph = h + _padding;
    if (pw > _width || ph > _height) return std::nullopt;
    // Best fit: the lowest shelf tall enough, not more than a third taller than needed.
    Shelf* best = nullptr;
    for (auto& s : _shelves) {
        if (s.height >= ph && s.height <= ph + ph / 3 + 2 && s.used + pw <= _width) {
            if (!best || s.height < best->height) best = &s;
        }
    }
    if (!best) {
        if (_next_y + ph > _height) {
            // No room for a new shelf: take any shelf that still fits.
            for (auto& s : _shelves) {
                if (s.height >= ph && s.used + pw <= _width) {
                    best = &s;
                    break;
                }
            }
            if (!best) return std::nullopt;
        } else {
            _shelves.push_back({_next_y, ph, 0});
            _next_y += ph;
            best = &_shelves.back();
        }
    }
    Spot spot{best->used, best->y};
    best->used += pw;
    return spot;
}

}  // namespace torlune::render
