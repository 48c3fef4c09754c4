/*
 * Holds pictures as tightly packed rows of four bytes per pixel (red, green, blue, alpha) and
 * loads, generates, transforms and encodes them. Loading runs from load_file() through decode(),
 * which identifies the format and checks the size in the header before an SDL_image decoder sees
 * the bytes, then copies the converted surface into the pixel buffer. The transforms build a new
 * picture, while set_pixel(), fill() and blit() change the one they are called on. Saving encodes
 * into memory first and then writes the file.
 */
#include "render/image.hpp"

#include "render/vfs.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>
#include <png.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>

namespace torlune::render {

namespace {
// One kind's decoder of SDL_image (IMG_LoadPNG_RW and its like). Each is asked only for bytes its
// kind's header starts: the library's general loader would hand bytes that one decoder refuses on
// to the next kind whose signature they hold anywhere (an SVG's, say).
using LoadKind = decltype(&::IMG_LoadPNG_RW);

enum class PictureKind { Png, Jpeg, Webp };

struct Decoders {
  LoadKind png = nullptr, jpeg = nullptr, webp = nullptr;
  // Any kind other than Png or Jpeg falls through to the WebP decoder, so a new PictureKind needs
  // its own branch here.
  LoadKind of(PictureKind kind) const {
    return kind == PictureKind::Png ? png : kind == PictureKind::Jpeg ? jpeg : webp;
  }
};

// SDL_image's decoders. Natively the library (and the TIFF, WebP and JPEG libraries it pulls in) is
// opened on the first picture instead of at process start: the title screen draws its pictures
// itself, and every library loaded before the GL driver slows the driver's own start. Null when
// it cannot be opened, with the reason in `error`.
const Decoders* picture_decoders(std::string& error) {
#ifdef __EMSCRIPTEN__
  static const Decoders web{&::IMG_LoadPNG_RW, &::IMG_LoadJPG_RW, &::IMG_LoadWEBP_RW};
  return &web;
#else
  // Concurrent first callers wait until the load has finished; afterwards the statics are only
  // read. A failed load is remembered and not tried again.
  static std::once_flag once;
  static Decoders decoders;
  static bool loaded = false;
  static std::string why;
  std::call_once(once, [] {
    // Kept open for the rest of the process.
    void* so = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (so) {
      decoders.png = reinterpret_cast<LoadKind>(dlsym(so, "IMG_LoadPNG_RW"));
      decoders.jpeg = reinterpret_cast<LoadKind>(dlsym(so, "IMG_LoadJPG_RW"));
      decoders.webp = reinterpret_cast<LoadKind>(dlsym(so, "IMG_LoadWEBP_RW"));
    }
    // All three functions are required, so a caller that gets a non-null Decoders can call
    // whichever one it needs without a null check.
    loaded = decoders.png && decoders.jpeg && decoders.webp;
    if (!loaded) {
      const char* e = dlerror();
      why = std::string("cannot load the picture decoder: ") + (e ? e : "no IMG_LoadPNG_RW");
    }
  });
  error = why;
  return loaded ? &decoders : nullptr;
#endif
}

// Reads up to four bytes, most significant first: 00 00 01 2C gives 300. There is no bounds check
// here, so callers must have checked the length.
std::uint32_t big_endian(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + std::size_t(i)];
  return v;
}

// Same contract as big_endian(), but walks from the last byte back, so 2C 01 gives 300.
std::uint32_t little_endian(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + std::size_t(i)];
  return v;
}

// The length is compared first, so probing beyond the end of short data returns false instead of
// reading past it.
bool starts_with(std::span<const std::uint8_t> b, std::size_t at, std::string_view text) {
  return b.size() >= at + text.size() && std::equal(text.begin(), text.end(), b.begin() + std::ptrdiff_t(at),
                                                    [](char c, std::uint8_t u) { return std::uint8_t(c) == u; });
}

struct HeadSize {
  std::uint32_t w = 0, h = 0;
};

// The size in a PNG's header chunk, which must come first.
std::optional<HeadSize> png_size(std::span<const std::uint8_t> b) {
  // The 24 bytes are the 8-byte signature, the chunk's length and type (4 each), then width and
  // height (4 each).
  if (b.size() < 24 || !starts_with(b, 12, "IHDR")) return std::nullopt;
  return HeadSize{big_endian(b, 16, 4), big_endian(b, 20, 4)};
}

// Whether every chunk of a PNG lies whole within the bytes, up to its end chunk. The decoder reads
// a chunk past the end of the bytes as the stale bytes of the last read, and a chunk that runs past
// the end can so repeat for good.
bool png_chunks_whole(std::span<const std::uint8_t> b) {
  // Starts after the signature. Each chunk costs 12 bytes besides its data: length, type and
  // checksum. A 13-byte header chunk at 8 therefore puts the next one at 33.
  std::size_t at = 8;
  while (at + 12 <= b.size()) {
    const std::uint32_t length = big_endian(b, at, 4);
    // The loop condition guarantees that the subtraction cannot go below zero. Comparing against
    // the bytes left also avoids adding an untested length to the position, which could wrap where
    // size_t has 32 bits.
    if (length > 0x7FFFFFFFu || length > b.size() - at - 12) return false;
    if (starts_with(b, at + 4, "IEND")) return true;
    at += 12 + std::size_t(length);
  }
  return false;
}

// The size in a JPEG's frame header (SOFn), which comes before the first scan. Bytes between
// markers are skipped, as the decoder itself does.
std::optional<HeadSize> jpeg_size(std::span<const std::uint8_t> b) {
  // Skips the two-byte start marker that decodable() has already matched.
  std::size_t i = 2;
  while (i + 1 < b.size()) {
    if (b[i] != 0xFF) {
      ++i;
      continue;
    }
    const std::uint8_t m = b[i + 1];
    if (m == 0xFF) {  // fill byte
      // Moves on by one byte only, since the second FF may itself be the start of the real marker.
      ++i;
      continue;
    }
    if (m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {  // stuffed byte, markers without a length
      i += 2;
      continue;
    }
    if (m == 0xD9 || m == 0xDA) return std::nullopt;  // the end, or a scan, before any frame header
    if (i + 4 > b.size()) return std::nullopt;
    // The length counts its own two bytes but not the marker, so a value under 2 is malformed. It
    // is also why the step to the next segment adds 2: a segment at 2 with length 16 leads to 20.
    const std::uint32_t length = big_endian(b, i + 2, 2);
    if (length < 2) return std::nullopt;
    // C4, C8 and CC lie in the frame header range but mark Huffman tables, a reserved extension
    // and arithmetic coding conditions, so they carry no size.
    const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (frame) {
      // After marker and length come one byte of sample precision, the height at i + 5 and the
      // width at i + 7. Height is stored first, hence the swapped reads below.
      if (length < 7 || i + 9 > b.size()) return std::nullopt;
      return HeadSize{big_endian(b, i + 7, 2), big_endian(b, i + 5, 2)};
    }
    i += 2 + length;
  }
  return std::nullopt;
}

// The size in a WebP's first chunk: the canvas of an extended file, else the frame of a lossy or
// lossless one.
std::optional<HeadSize> webp_size(std::span<const std::uint8_t> b) {
  // Each canvas side is stored as 24 bits holding the size minus one: 7F 07 00 is 1919, so the
  // side is 1920.
  if (starts_with(b, 12, "VP8X") && b.size() >= 30)
    return HeadSize{little_endian(b, 24, 3) + 1, little_endian(b, 27, 3) + 1};
  // The three fixed bytes are the start code of a lossy key frame. Only the low 14 bits of each
  // field are the size; the top two are a scaling hint and are masked off.
  if (starts_with(b, 12, "VP8 ") && b.size() >= 30 && b[23] == 0x9D && b[24] == 0x01 && b[25] == 0x2A)
    return HeadSize{little_endian(b, 26, 2) & 0x3FFF, little_endian(b, 28, 2) & 0x3FFF};
  if (starts_with(b, 12, "VP8L") && b.size() >= 25 && b[20] == 0x2F) {
    // Width minus one fills the lowest 14 bits and height minus one the next 14, so the fields
    // straddle byte boundaries and are taken from one 32-bit value.
    const std::uint32_t bits = little_endian(b, 21, 4);
    return HeadSize{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
  }
  return std::nullopt;
}

// The kind of picture the bytes are when it is PNG, JPEG or WebP and its header gives a size within
// the limits; else nullopt and the reason. Only these kinds go on to a decoder.
std::optional<PictureKind> decodable(std::span<const std::uint8_t> b, std::string& why) {
  std::optional<HeadSize> size;
  PictureKind kind = PictureKind::Png;
  if (starts_with(b, 0, "\x89PNG\r\n\x1a\n")) {
    if (!png_chunks_whole(b)) {
      why = "cannot decode picture: the PNG is cut short";
      return std::nullopt;
    }
    size = png_size(b);
  } else if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
    kind = PictureKind::Jpeg;
    size = jpeg_size(b);
  } else if (starts_with(b, 0, "RIFF") && starts_with(b, 8, "WEBP")) {
    kind = PictureKind::Webp;
    size = webp_size(b);
  } else {
    why = "not a PNG, JPEG or WebP picture";
    return std::nullopt;
  }
  if (!size || size->w == 0 || size->h == 0) {
    why = "cannot decode picture: no size in its header";
    return std::nullopt;
  }
  // The sides are tested before the area, and the product is formed in 64 bits, so a huge size in
  // the header cannot wrap around to a small pixel count.
  if (size->w > std::uint32_t(Image::MAX_DECODED_SIDE) || size->h > std::uint32_t(Image::MAX_DECODED_SIDE) ||
      std::int64_t{size->w} * size->h > Image::MAX_DECODED_PIXELS) {
    why = "picture too large: " + std::to_string(size->w) + " x " + std::to_string(size->h);
    return std::nullopt;
  }
  return kind;
}

}  // namespace

Image::Image(int width, int height, Rgba8 fill_with) {
  // A size without area leaves the picture as a default-constructed one. The generators and
  // transforms rely on this: they loop over the stored size or return early on an empty result.
  if (width <= 0 || height <= 0) return;
  _width = width;
  _height = height;
  _data.resize(size_t(width) * size_t(height) * 4);  // clear already
  if (fill_with != Rgba8{}) fill(fill_with);
}

// On failure returns nullopt and, when `error` is not null, writes the reason there; on success
// `error` is left untouched.
std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Image> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (bytes.empty()) return fail("empty picture data");
  std::string why;
  const std::optional<PictureKind> kind = decodable(bytes, why);
  if (!kind) return fail(why);
  std::string no_decoder;
  const Decoders* decoders = picture_decoders(no_decoder);
  if (!decoders) return fail(no_decoder);
  // The stream reads straight from the caller's bytes without copying them, so they must stay
  // alive until it is closed below.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return fail(SDL_GetError());
  SDL_Surface* loaded = decoders->of(*kind)(rw);
  // The decoder does not close the stream, so it is closed here before the result is checked,
  // which covers success and failure alike.
  SDL_RWclose(rw);
  if (!loaded) return fail(std::string("cannot decode picture: ") + SDL_GetError());
  // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, which is the layout
  // of _data. Palette and RGB pictures are brought to it here as well.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return fail(SDL_GetError());
  Image img(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // A surface row can be padded to a pitch wider than its pixels, while _data has no gaps, so
    // rows are copied one at a time.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
    std::copy(row, row + size_t(rgba->w) * 4, img._data.begin() + std::ptrdiff_t(size_t(y) * size_t(rgba->w) * 4));
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return img;
}

std::optional<Image> Image::load_file(const std::string& path, std::string* error) {
  auto bytes = read_file_bytes(path);
  if (!bytes) {
    if (error) *error = "cannot open " + path;
    return std::nullopt;
  }
  return decode(*bytes, error);
}

std::optional<Image> Image::from_rgba(int width, int height, std::span<const std::uint8_t> rgba) {
  // The byte count must match exactly: a 2 x 2 picture needs 16 bytes, and both shorter and longer
  // input is refused.
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return std::nullopt;
  Image img(width, height);
  std::copy(rgba.begin(), rgba.end(), img._data.begin());
  return img;
}

namespace {
// Follows the same rule as at() in the gradient mesh code, so a gradient picture and a gradient
// mesh agree on the colour at an offset. Change them together.
Color sample_stops(std::span<const GradientStop> stops, float t) {
  if (stops.empty()) return Color::transparent();
  if (t <= stops.front().offset) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].offset) {
      float span = stops[i].offset - stops[i - 1].offset;
      float k = span > 0 ? (t - stops[i - 1].offset) / span : 1.0f;
      return stops[i - 1].color.lerp(stops[i].color, k);
    }
  }
  return stops.back().color;
}
}  // namespace

// `from` and `to` are fractions of the picture's size, not pixels. Each pixel centre is projected
// onto the line between them; at width 4, running from x = 0 to x = 1, the columns get t = 0.125,
// 0.375, 0.625 and 0.875. If both points coincide, the whole picture takes the colour at offset 0.
Image Image::linear_gradient(int width, int height, std::span<const GradientStop> stops, Vec2 from, Vec2 to) {
  Image img(width, height);
  Vec2 dir = to - from;
  float len2 = dir.length_squared();
  for (int y = 0; y < img._height; ++y) {
    for (int x = 0; x < img._width; ++x) {
      Vec2 p{(x + 0.5f) / float(width), (y + 0.5f) / float(height)};
      float t = len2 > 0 ? (p - from).dot(dir) / len2 : 0.0f;
      img.set_pixel(x, y, Rgba8::from(sample_stops(stops, std::clamp(t, 0.0f, 1.0f))));
    }
  }
  return img;
}

// Distances are measured in fractions of width and height, so on a picture that is not square the
// rings are ellipses. A radius of zero or less gives the colour at offset 1 everywhere.
Image Image::radial_gradient(int width, int height, std::span<const GradientStop> stops, Vec2 center, float radius) {
  Image img(width, height);
  for (int y = 0; y < img._height; ++y) {
    for (int x = 0; x < img._width; ++x) {
      Vec2 p{(x + 0.5f) / float(width), (y + 0.5f) / float(height)};
      float t = radius > 0 ? p.distance_to(center) / radius : 1.0f;
      img.set_pixel(x, y, Rgba8::from(sample_stops(stops, std::clamp(t, 0.0f, 1.0f))));
    }
  }
  return img;
}

// Coordinates outside the picture read as a default Rgba8, and set_pixel() ignores them, so
// neither can leave the buffer.
Rgba8 Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
  const std::uint8_t* p = &_data[(size_t(y) * size_t(_width) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::set_pixel(int x, int y, Rgba8 v) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  std::uint8_t* p = &_data[(size_t(y) * size_t(_width) + size_t(x)) * 4];
  p[0] = v.r;
  p[1] = v.g;
  p[2] = v.b;
  p[3] = v.a;
}

void Image::fill(Rgba8 v) {
  for (size_t i = 0; i < _data.size(); i += 4) {
    _data[i] = v.r;
    _data[i + 1] = v.g;
    _data[i + 2] = v.b;
    _data[i + 3] = v.a;
  }
}

// Finds the smallest rectangle around the pixels whose alpha is strictly above the threshold; a
// threshold of 0 keeps even the faintest pixel.
PixelRect Image::alpha_bounds(int threshold) const {
  // The bounds start inside out so that the first match sets all four. An x1 still at -1
  // afterwards means nothing matched.
  int x0 = _width, y0 = _height, x1 = -1, y1 = -1;
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      if (_data[(size_t(y) * size_t(_width) + size_t(x)) * 4 + 3] > threshold) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The part of the rectangle outside the picture is cut away, so the result can be smaller than
// asked for. It is empty when nothing overlaps.
Image Image::cropped(PixelRect r) const {
  int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  int x1 = std::min(r.x + r.w, _width), y1 = std::min(r.y + r.h, _height);
  if (x1 <= x0 || y1 <= y0) return {};
  Image out(x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y) {
    auto src = _data.begin() + std::ptrdiff_t((size_t(y) * size_t(_width) + size_t(x0)) * 4);
    std::copy(src, src + std::ptrdiff_t(out._width) * 4,
              out._data.begin() + std::ptrdiff_t(size_t(y - y0) * size_t(out._width) * 4));
  }
  return out;
}

Image Image::cropped_to_opaque(int threshold) const {
  PixelRect r = alpha_bounds(threshold);
  return r.empty() ? Image{} : cropped(r);
}

Image Image::resized_nearest(int width, int height) const {
  Image out(width, height);
  if (out.empty() || empty()) return out;
  for (int y = 0; y < height; ++y) {
    // Samples at the centre of each output pixel: shrinking 4 rows to 2 reads rows 1 and 3, not 0
    // and 2. The min() keeps rounding from stepping past the last row.
    int sy = std::min(int((y + 0.5) * _height / height), _height - 1);
    for (int x = 0; x < width; ++x) {
      int sx = std::min(int((x + 0.5) * _width / width), _width - 1);
      out.set_pixel(x, y, pixel(sx, sy));
    }
  }
  return out;
}

namespace {
// The Lanczos window with three lobes, sinc(x) times sinc(x / 3), and zero from 3 outwards. Near 0
// the formula would divide zero by zero, so its limit of 1 is returned.
double lanczos3(double x) {
  x = std::fabs(x);
  if (x < 1e-8) return 1.0;
  if (x >= 3.0) return 0.0;
  double px = M_PI * x;
  return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// Weight w[k] belongs to source sample first + k. The range may start below 0 or run past the end,
// so whoever applies the weights must clamp the index.
struct Taps {
  int first = 0;
  std::vector<double> w;
};

// Filter taps for every output sample of a 1-D resample from `in` to `out` samples.
std::vector<Taps> lanczos_taps(int in, int out) {
  std::vector<Taps> taps(out);
  double scale = double(in) / double(out);
  double stretch = std::max(scale, 1.0);  // widen the kernel when shrinking
  double support = 3.0 * stretch;
  for (int i = 0; i < out; ++i) {
    // Output centre in source samples. Going from 100 to 50, scale and stretch are 2 and support
    // is 6, so sample 0 is centred at 1 and takes the 13 taps from -5 to 7.
    double center = (i + 0.5) * scale;
    int lo = int(std::floor(center - support)), hi = int(std::ceil(center + support));
    Taps& t = taps[i];
    t.first = lo;
    double sum = 0;
    for (int k = lo; k <= hi; ++k) {
      double w = lanczos3((k + 0.5 - center) / stretch);
      t.w.push_back(w);
      sum += w;
    }
    // Scales the weights to add up to 1, so that an area of one colour keeps its value.
    if (sum != 0)
      for (double& w : t.w) w /= sum;
  }
  return taps;
}
}  // namespace

Image Image::resized_lanczos(int width, int height) const {
  Image out(width, height);
  if (out.empty() || empty()) return out;
  // Premultiplied float copy.
  std::vector<double> src(size_t(_width) * size_t(_height) * 4);
  // Weighting colour by alpha stops the hidden colour of transparent pixels from bleeding into the
  // edges of opaque shapes.
  for (size_t i = 0; i < size_t(_width) * size_t(_height); ++i) {
    double a = _data[i * 4 + 3] / 255.0;
    src[i * 4 + 0] = _data[i * 4 + 0] / 255.0 * a;
    src[i * 4 + 1] = _data[i * 4 + 1] / 255.0 * a;
    src[i * 4 + 2] = _data[i * 4 + 2] / 255.0 * a;
    src[i * 4 + 3] = a;
  }
  auto hx = lanczos_taps(_width, width);
  auto vy = lanczos_taps(_height, height);
  // The filter is separable: rows are resampled into `mid`, which has the new width but still the
  // old height, and columns are resampled from there.
  std::vector<double> mid(size_t(width) * size_t(_height) * 4, 0.0);
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Taps& t = hx[x];
      double acc[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < t.w.size(); ++k) {
        // Taps beyond the border reuse the edge pixel, so the picture does not fade out towards
        // its sides.
        int sx = std::clamp(t.first + int(k), 0, _width - 1);
        const double* p = &src[(size_t(y) * size_t(_width) + size_t(sx)) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += p[c] * t.w[k];
      }
      double* m = &mid[(size_t(y) * size_t(width) + size_t(x)) * 4];
      for (int c = 0; c < 4; ++c) m[c] = acc[c];
    }
  }
  for (int y = 0; y < height; ++y) {
    const Taps& t = vy[y];
    for (int x = 0; x < width; ++x) {
      double acc[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < t.w.size(); ++k) {
        int sy = std::clamp(t.first + int(k), 0, _height - 1);
        const double* p = &mid[(size_t(sy) * size_t(width) + size_t(x)) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += p[c] * t.w[k];
      }
      // The kernel has negative lobes, so sums can overshoot on either side of 0 to 1 and would
      // wrap when narrowed to a byte.
      double a = std::clamp(acc[3], 0.0, 1.0);
      auto chan = [&](double v) {
        // Undoes the alpha weighting: 0.25 at alpha 0.5 is 0.5 again, stored as 128. At almost no
        // alpha the division would only amplify noise, so the colour becomes black.
        double u = a > 1e-9 ? v / a : 0.0;
        return std::uint8_t(std::lround(std::clamp(u, 0.0, 1.0) * 255.0));
      };
      out.set_pixel(x, y, {chan(acc[0]), chan(acc[1]), chan(acc[2]), std::uint8_t(std::lround(a * 255.0))});
    }
  }
  return out;
}

Image Image::rotated_90(bool clockwise) const {
  // Width and height trade places. In a 3 x 2 picture the top left pixel moves to (1, 0)
  // clockwise, the top right of the 2 x 3 result, and to (0, 2), its bottom left, the other way.
  Image out(_height, _width);
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      if (clockwise)
        out.set_pixel(_height - 1 - y, x, pixel(x, y));
      else
        out.set_pixel(y, _width - 1 - x, pixel(x, y));
    }
  }
  return out;
}

Image Image::flipped_x() const {
  Image out(_width, _height);
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) out.set_pixel(_width - 1 - x, y, pixel(x, y));
  return out;
}

Image Image::flipped_y() const {
  Image out(_width, _height);
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x) out.set_pixel(x, _height - 1 - y, pixel(x, y));
  return out;
}

// Overwrites the pixels, alpha included, with no blending. The offset may be negative: at ox = -3,
// a source 20 wide on a picture 10 wide supplies its columns 3 to 12.
void Image::blit(const Image& src, int ox, int oy) {
  // Row by row, clipped to this picture.
  const int x0 = std::max(0, -ox), x1 = std::min(src._width, _width - ox);
  // Has to come before the pointers below are formed, as with no columns in common their indices
  // could lie outside the buffers.
  if (x0 >= x1) return;
  for (int y = std::max(0, -oy); y < src._height && oy + y < _height; ++y) {
    const std::uint8_t* from = &src._data[(size_t(y) * size_t(src._width) + size_t(x0)) * 4];
    std::copy(from, from + size_t(x1 - x0) * 4, &_data[(size_t(oy + y) * size_t(_width) + size_t(ox + x0)) * 4]);
  }
}

// ---- encoding ----

namespace {
// libpng calls this with each run of output; the io pointer is the vector that encode_png()
// registered.
void png_write_to_vector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Memory needs no flushing, but a null callback would make libpng fall back to its own, which
// treats the io pointer as a FILE.
void png_flush_nothing(png_structp) {}

// `mgr` must stay the first member, because jpeg_error_exit() casts libjpeg's pointer to it back
// to the whole struct.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
// libjpeg requires that this handler not return, and its default one ends the process. The jump
// lands in the setjmp() branch of encode_jpeg().
void jpeg_error_exit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Empty bytes are how the encoders report failure. Leaving before the file is opened keeps such
  // a failure from truncating an existing file.
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}
}  // namespace

std::vector<std::uint8_t> Image::encode_png() const {
  std::vector<std::uint8_t> out;
  if (empty()) return out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return out;
  png_infop info = png_create_info_struct(png);
  // With no handlers of our own, libpng reports errors by jumping back here, so this must come
  // before the write calls. A failed info allocation shares the same cleanup.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return {};
  }
  png_set_write_fn(png, &out, png_write_to_vector, png_flush_nothing);
  png_set_IHDR(png, info, png_uint_32(_width), png_uint_32(_height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < _height; ++y)
    png_write_row(png, const_cast<png_bytep>(&_data[size_t(y) * size_t(_width) * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> Image::encode_jpeg(int quality) const {
  std::vector<std::uint8_t> result;
  if (empty()) return result;
  jpeg_compress_struct cinfo{};
  JpegError err{};
  // jpeg_std_error() fills in the whole manager, so our own error_exit has to be set after it.
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpeg_error_exit;
  unsigned char* mem = nullptr;
  unsigned long mem_size = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return {};
  }
  jpeg_create_compress(&cinfo);
  // libjpeg allocates and grows the output buffer itself. The pointer and size are final only
  // after jpeg_finish_compress(), and freeing the buffer is left to us.
  jpeg_mem_dest(&cinfo, &mem, &mem_size);
  cinfo.image_width = JDIMENSION(_width);
  cinfo.image_height = JDIMENSION(_height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Derives its settings from the input colour space, so that has to be set first; the quality
  // then adjusts these defaults.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // JPEG has no alpha: transparent pixels are composed over white.
  std::vector<std::uint8_t> row(size_t(_width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const std::uint8_t* p = &_data[size_t(cinfo.next_scanline) * size_t(_width) * 4];
    for (int x = 0; x < _width; ++x) {
      int a = p[x * 4 + 3];
      // Adding 127 before dividing rounds to nearest. Black at alpha 128 gives (0 + 255 * 127 +
      // 127) / 255 = 127, a mid grey.
      for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + c] = std::uint8_t((p[x * 4 + c] * a + 255 * (255 - a) + 127) / 255);
    }
    JSAMPROW rows[1] = {row.data()};
    // This call advances next_scanline, which is what moves the loop on and ends it.
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  result.assign(mem, mem + mem_size);
  jpeg_destroy_compress(&cinfo);
  std::free(mem);
  return result;
}

// An empty picture encodes to no bytes, so both save functions return false for it and create no
// file.
bool Image::save_png(const std::string& path) const { return write_file(path, encode_png()); }
bool Image::save_jpeg(const std::string& path, int quality) const { return write_file(path, encode_jpeg(quality)); }

}  // namespace torlune::render
