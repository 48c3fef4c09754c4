#pragma once
// Packs rectangles into a fixed-size page row by row ("shelves"). Glyphs of one size have similar
// heights, so shelves waste little and inserting is O(shelves).
#include <optional>
#include <vector>

namespace torlune::render {

class ShelfPacker {
public:
    struct Spot {
        int x = 0;
        int y = 0;
    };

    ShelfPacker(int width, int height, int padding = 1);

    // A free spot for a w x h rectangle (padding kept around it), or nothing when the page is full.
    std::optional<Spot> insert(int w, int h);
    int width() const { return _width; }
    int height() const { return _height; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;
    };
    int _width;
    int _height;
    int _padding;
    int _next_y = 0;
    std::vector<Shelf> _shelves;
};

}  // namespace torlune::render
