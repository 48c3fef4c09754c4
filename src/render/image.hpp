#pragma once
// CPU-side RGBA8 picture: decoding (PNG, JPEG, WebP through SDL2_image), encoding (PNG, JPEG),
// pixel access, cropping, resizing (nearest and separable Lanczos-3), rotation and generated
// gradients. Row 0 is the top row.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "render/render_types.hpp"

namespace torlune::render {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
  static constexpr Rgba8 from(Color c) { return {Color::to8(c.r), Color::to8(c.g), Color::to8(c.b), Color::to8(c.a)}; }
  constexpr Color color() const { return Color::rgba8(r, g, b, a); }
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool empty() const { return w <= 0 || h <= 0; }
  constexpr bool operator==(const PixelRect&) const = default;
};

struct GradientStop {
  float offset = 0.0f;  // 0..1
  Color color;
};

class Image {
 public:
  Image() = default;
  // A width x height picture filled with `fill`. Negative sizes give an empty picture.
  Image(int width, int height, Rgba8 fill = {});

  // Pictures larger than these are refused before they are decoded: a header of a few bytes may
  // claim gigabytes of pixels. The area still holds a 50-megapixel photo.
  static constexpr int MAX_DECODED_SIDE = 16384;
  static constexpr std::int64_t MAX_DECODED_PIXELS = std::int64_t{8192} * 8192;

  // Decodes PNG, JPEG or WebP bytes; nullopt (and `error`) when the bytes are not a picture of
  // these kinds, or one larger than the limits above.
  static std::optional<Image> decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  static std::optional<Image> load_file(const std::string& path, std::string* error = nullptr);
  // From raw RGBA8 rows (top row first); nullopt when the size does not match.
  static std::optional<Image> from_rgba(int width, int height, std::span<const std::uint8_t> rgba);

  // Gradient pictures. `stops` must be sorted by offset; an empty list gives transparent pixels.
  // Linear: colour varies along the direction from `from` to `to` (in 0..1 picture units).
  static Image linear_gradient(int width, int height, std::span<const GradientStop> stops, Vec2 from = {0, 0},
                               Vec2 to = {1, 0});
  // Radial: offset 0 at `center`, 1 at `radius` (both in 0..1 picture units).
  static Image radial_gradient(int width, int height, std::span<const GradientStop> stops, Vec2 center = {0.5f, 0.5f},
                               float radius = 0.5f);

  int width() const { return _width; }
  int height() const { return _height; }
  bool empty() const { return _width <= 0 || _height <= 0; }
  const std::vector<std::uint8_t>& data() const { return _data; }
  std::vector<std::uint8_t>& data() { return _data; }

  // Out-of-range reads give a transparent pixel; out-of-range writes are ignored.
  Rgba8 pixel(int x, int y) const;
  void set_pixel(int x, int y, Rgba8 p);
  void fill(Rgba8 p);

  // Smallest rectangle holding every pixel with alpha > threshold (0..255); empty when none.
  PixelRect alpha_bounds(int threshold = 0) const;
  // Sub-picture; the rectangle is clipped to the picture.
  Image cropped(PixelRect r) const;
  // Cropped to alpha_bounds(threshold); a picture with no opaque pixel gives an empty picture.
  Image cropped_to_opaque(int threshold = 0) const;

  Image resized_nearest(int width, int height) const;
  // Separable Lanczos-3 (a = 3) on premultiplied colour; upscaling and downscaling.
  Image resized_lanczos(int width, int height) const;
  Image rotated_90(bool clockwise = true) const;
  Image flipped_x() const;
  Image flipped_y() const;
  // Copies `src` onto this picture at (x, y) without blending.
  void blit(const Image& src, int x, int y);

  std::vector<std::uint8_t> encode_png() const;
  // quality 1..100 (clamped).
  std::vector<std::uint8_t> encode_jpeg(int quality = 85) const;
  bool save_png(const std::string& path) const;
  bool save_jpeg(const std::string& path, int quality = 85) const;

  bool operator==(const Image&) const = default;

 private:
  int _width = 0;
  int _height = 0;
  std::vector<std::uint8_t> _data;  // RGBA8, top row first
};

}  // namespace torlune::render
