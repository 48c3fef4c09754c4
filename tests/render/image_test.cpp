// CPU pictures: pixel access, cropping, resizing, rotation, gradients, codecs and base64.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/base64.hpp"
#include "render/image.hpp"

#include <webp/encode.h>
#include <zlib.h>

namespace torlune::render {
namespace {

// Pixel (x, y) encodes its own position, so moves and rotations can be checked anywhere.
Image coordinate_image(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.set_pixel(x, y, {std::uint8_t(x), std::uint8_t(y), 7, 255});
  return img;
}

TEST(Image, OutOfRangePixelsAreTransparentAndWritesIgnored) {
  Image img(3, 2, {1, 2, 3, 4});
  img.set_pixel(-1, 0, {9, 9, 9, 9});
  img.set_pixel(3, 0, {9, 9, 9, 9});
  EXPECT_EQ(img.pixel(2, 1), (Rgba8{1, 2, 3, 4}));
  EXPECT_EQ(img.pixel(3, 0), (Rgba8{}));
  EXPECT_EQ(img.pixel(0, -1), (Rgba8{}));
  EXPECT_TRUE(Image(-3, 5).empty());
  EXPECT_FALSE(Image::from_rgba(2, 2, std::vector<std::uint8_t>(15)));
}

TEST(Image, AlphaBoundsAndCropToOpaque) {
  Image img(10, 8);
  img.set_pixel(2, 3, {0, 0, 0, 10});    // faint
  img.set_pixel(5, 1, {0, 0, 0, 200});
  img.set_pixel(7, 6, {0, 0, 0, 255});
  struct Case {
    int threshold;
    PixelRect bounds;
  };
  const Case cases[] = {{0, {2, 1, 6, 6}}, {10, {5, 1, 3, 6}}, {200, {7, 6, 1, 1}}, {255, {}}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.threshold);
    EXPECT_EQ(img.alpha_bounds(tc.threshold), tc.bounds);
  }
  Image cropped = img.cropped_to_opaque(10);
  EXPECT_EQ(cropped.width(), 3);
  EXPECT_EQ(cropped.height(), 6);
  EXPECT_EQ(cropped.pixel(0, 0).a, 200);
  EXPECT_EQ(cropped.pixel(2, 5).a, 255);
  EXPECT_TRUE(Image(4, 4).cropped_to_opaque().empty());
  // A crop rectangle partly outside is clipped to the picture.
  EXPECT_EQ(coordinate_image(10, 8).cropped({8, 6, 10, 10}).pixel(1, 1), (Rgba8{9, 7, 7, 255}));
}

// Blitting copies rows as they are (no blending) and drops what falls outside, on any side.
TEST(Image, BlitCopiesAndClipsOnEverySide) {
  Image src(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src.set_pixel(x, y, Rgba8{std::uint8_t(10 * x + 1), std::uint8_t(10 * y + 1), 0, std::uint8_t(100 + x)});
  struct Case {
    int x, y;
  };
  for (const Case c : {Case{1, 1}, Case{-2, 0}, Case{3, -1}, Case{-1, 3}, Case{5, 5}, Case{-4, 0}}) {
    Image dst(4, 4, Rgba8{9, 9, 9, 9});
    dst.blit(src, c.x, c.y);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool covered = x >= c.x && x < c.x + 3 && y >= c.y && y < c.y + 2;
        EXPECT_EQ(dst.pixel(x, y), covered ? src.pixel(x - c.x, y - c.y) : (Rgba8{9, 9, 9, 9}))
            << "at " << c.x << "," << c.y << ": " << x << "," << y;
      }
  }
}

TEST(Image, RotateNinetyMovesPixelsToTheRightPlace) {
  Image src = coordinate_image(4, 3);
  Image cw = src.rotated_90(true), ccw = src.rotated_90(false);
  ASSERT_EQ(cw.width(), 3);
  ASSERT_EQ(cw.height(), 4);
  // Clockwise: the top-left corner goes to the top-right.
  EXPECT_EQ(cw.pixel(2, 0), src.pixel(0, 0));
  EXPECT_EQ(cw.pixel(0, 3), src.pixel(3, 2));
  EXPECT_EQ(ccw.pixel(0, 3), src.pixel(0, 0));
  EXPECT_EQ(cw.rotated_90(false), src);
  EXPECT_EQ(src.rotated_90().rotated_90().rotated_90().rotated_90(), src);
}

TEST(Image, NearestResizePicksSourceTexels) {
  Image src = coordinate_image(4, 4);
  Image up = src.resized_nearest(8, 2);
  EXPECT_EQ(up.pixel(0, 0), src.pixel(0, 1));  // texel centres: row 0 of 2 samples source row 1
  EXPECT_EQ(up.pixel(7, 0), src.pixel(3, 1));
  EXPECT_EQ(up.pixel(3, 1), src.pixel(1, 3));
}

TEST(Image, LanczosSizesAndKnownPixels) {
  struct Case {
    int w, h, to_w, to_h;
  };
  const Case sizes[] = {{100, 50, 37, 80}, {3, 3, 300, 1}, {640, 480, 64, 48}, {1, 1, 5, 5}};
  for (const auto& tc : sizes) {
    Image out = Image(tc.w, tc.h, {10, 20, 30, 255}).resized_lanczos(tc.to_w, tc.to_h);
    EXPECT_EQ(out.width(), tc.to_w);
    EXPECT_EQ(out.height(), tc.to_h);
    // A flat picture stays flat (weights sum to one, edges are clamped).
    EXPECT_EQ(out.pixel(tc.to_w / 2, tc.to_h / 2), (Rgba8{10, 20, 30, 255}));
    EXPECT_EQ(out.pixel(tc.to_w - 1, tc.to_h - 1), (Rgba8{10, 20, 30, 255}));
  }
  // Halving a 1-px checkerboard averages to mid grey.
  Image checker(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) checker.set_pixel(x, y, (x + y) % 2 ? Rgba8{255, 255, 255, 255} : Rgba8{0, 0, 0, 255});
  Rgba8 mid = checker.resized_lanczos(4, 4).pixel(1, 2);
  EXPECT_NEAR(mid.r, 128, 2);
  // Upscaling a black|white step: dark on the left, light on the right, ringing near the edge
  // (Lanczos, not a box filter) and clamped to the valid range.
  Image step(12, 1);
  for (int x = 0; x < 12; ++x) step.set_pixel(x, 0, x < 6 ? Rgba8{0, 0, 0, 255} : Rgba8{255, 255, 255, 255});
  Image wide = step.resized_lanczos(48, 1);
  EXPECT_EQ(wide.pixel(0, 0).r, 0);  // beyond the kernel's reach of the edge
  EXPECT_EQ(wide.pixel(47, 0).r, 255);
  EXPECT_GT(wide.pixel(25, 0).r, 128);
  EXPECT_LT(wide.pixel(22, 0).r, 128);
  int overshoot = 0;  // ringing clamps at white just past the edge
  for (int x = 26; x < 34; ++x) overshoot += wide.pixel(x, 0).r == 255;
  EXPECT_GT(overshoot, 0);
  // Transparent pixels do not bleed their colour into opaque neighbours (premultiplied).
  Image halo(4, 1);
  halo.set_pixel(0, 0, {255, 0, 0, 0});
  halo.set_pixel(1, 0, {255, 0, 0, 0});
  halo.set_pixel(2, 0, {0, 0, 255, 255});
  halo.set_pixel(3, 0, {0, 0, 255, 255});
  Rgba8 edge = halo.resized_lanczos(8, 1).pixel(4, 0);
  EXPECT_EQ(edge.r, 0);
  EXPECT_GT(edge.a, 0);
}

TEST(Image, GradientsHitTheirStops) {
  const GradientStop stops[] = {{0, Color(1, 0, 0, 1)}, {0.5f, Color(0, 1, 0, 1)}, {1, Color(0, 0, 1, 0)}};
  Image lin = Image::linear_gradient(101, 4, stops);
  EXPECT_EQ(lin.pixel(0, 0).r, 252);  // centre of the first texel, t = 0.005
  EXPECT_EQ(lin.pixel(50, 2), (Rgba8{0, 255, 0, 255}));
  EXPECT_LE(lin.pixel(100, 0).a, 3);
  Image rad = Image::radial_gradient(64, 64, stops);
  EXPECT_GT(rad.pixel(31, 31).r, 240);   // centre
  EXPECT_EQ(rad.pixel(0, 0).a, 0);       // corners are beyond radius 0.5
  EXPECT_GT(rad.pixel(16, 32).g, 200);   // half way out
  EXPECT_EQ(Image::linear_gradient(2, 2, {}).pixel(0, 0), (Rgba8{}));
}

TEST(Image, PngRoundTripIsExact) {
  Image src = coordinate_image(17, 9);
  src.set_pixel(3, 3, {1, 2, 3, 0});
  auto png = src.encode_png();
  auto back = Image::decode(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, src);
}

TEST(Image, JpegEncodesWithQualityAndFlattensAlphaOnWhite) {
  Image src = Image::linear_gradient(64, 64, std::vector<GradientStop>{{0, Color(1, 0.5f, 0)}, {1, Color(0, 0.2f, 1)}});
  src.set_pixel(0, 0, {0, 0, 0, 0});
  auto low = src.encode_jpeg(10), high = src.encode_jpeg(95);
  ASSERT_FALSE(low.empty());
  EXPECT_LT(low.size(), high.size());
  EXPECT_EQ(low[0], 0xFF);
  EXPECT_EQ(low[1], 0xD8);  // JPEG start-of-image
  auto back = Image::decode(high);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 64);
  Rgba8 p = back->pixel(32, 32), q = src.pixel(32, 32);
  EXPECT_NEAR(p.r, q.r, 8);
  EXPECT_NEAR(p.b, q.b, 8);
  EXPECT_EQ(Image(4, 4).encode_jpeg(0).size() > 0, true);  // quality is clamped, not refused
  EXPECT_TRUE(Image().encode_jpeg().empty());
}

TEST(Image, DecodesLosslessWebp) {
  Image src = coordinate_image(9, 5);
  src.set_pixel(2, 2, {200, 100, 50, 128});
  std::uint8_t* out = nullptr;
  size_t size = WebPEncodeLosslessRGBA(src.data().data(), 9, 5, 9 * 4, &out);
  ASSERT_GT(size, 0u);
  std::vector<std::uint8_t> bytes(out, out + size);
  WebPFree(out);
  auto back = Image::decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, src);
}

TEST(Image, GarbageBytesGiveAnErrorNotACrash) {
  std::string error;
  const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(Image::decode(junk, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Image::decode({}, &error));
  EXPECT_FALSE(Image::load_file("/nonexistent/picture.png", &error));
  // A truncated real PNG.
  auto png = coordinate_image(8, 8).encode_png();
  png.resize(png.size() / 2);
  EXPECT_FALSE(Image::decode(png, &error));
}

namespace {

void put_be(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i, v >>= 8) b[at + std::size_t(i)] = std::uint8_t(v & 0xFF);
}

// A real PNG whose header (with its checksum) claims another size.
std::vector<std::uint8_t> png_claiming(std::uint32_t w, std::uint32_t h) {
  auto png = coordinate_image(2, 2).encode_png();
  put_be(png, 16, w, 4);
  put_be(png, 20, h, 4);
  put_be(png, 29, std::uint32_t(crc32(0, png.data() + 12, 17)), 4);
  return png;
}

// A real JPEG whose frame header claims another size.
std::vector<std::uint8_t> jpeg_claiming(std::uint32_t w, std::uint32_t h) {
  auto jpeg = coordinate_image(8, 8).encode_jpeg(80);
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      put_be(jpeg, i + 5, h, 2);
      put_be(jpeg, i + 7, w, 2);
      break;
    }
  }
  return jpeg;
}

// A real PNG's signature and header chunk, then a chunk whose length runs past the end (the
// decoder read such a chunk again and again for good).
std::vector<std::uint8_t> png_with_a_chunk_past_the_end() {
  auto png = coordinate_image(2, 2).encode_png();
  png.erase(png.begin() + 33, png.end());  // keeps the signature and the header chunk
  const std::uint8_t chunk[] = {0, 0, 0x20, 0x02, 't', 'R', 'N', 'S', 0, 0x80, 0x9B, 0x2B, 0x4E, 0x18};
  png.insert(png.end(), std::begin(chunk), std::end(chunk));
  return png;
}

std::vector<std::uint8_t> cut_end(std::vector<std::uint8_t> bytes, std::size_t n) {
  bytes.erase(bytes.end() - std::ptrdiff_t(n), bytes.end());
  return bytes;
}

// An extended WebP header (RIFF, VP8X) naming a canvas of this size, with nothing after it.
std::vector<std::uint8_t> webp_canvas(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> b(30, 0);
  static const char head[] = "RIFF\x16\0\0\0WEBPVP8X\x0a";  // and the chunk's size, 10
  std::copy(head, head + sizeof head - 1, b.begin());
  for (int i = 0; i < 3; ++i) {
    b[24 + std::size_t(i)] = std::uint8_t(((w - 1) >> (8 * i)) & 0xFF);
    b[27 + std::size_t(i)] = std::uint8_t(((h - 1) >> (8 * i)) & 0xFF);
  }
  return b;
}

}  // namespace

// A header of a few bytes can claim gigabytes of pixels: past the limits the picture is refused
// before anything is decoded or allocated; a PNG cut short, and other kinds than PNG, JPEG and
// WebP, are refused too.
TEST(Image, PicturesPastTheSizeLimitsCutShortOrOfOtherKindsAreRefusedBeforeDecoding) {
  const int side = Image::MAX_DECODED_SIDE;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;  // null: decodes
  };
  const std::uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                              ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
  const Case cases[] = {
      {"a PNG as it is", coordinate_image(2, 2).encode_png(), nullptr},
      {"a PNG one pixel too wide", png_claiming(std::uint32_t(side) + 1, 1), "picture too large: 16385 x 1"},
      {"a PNG past the area", png_claiming(std::uint32_t(side), 4097), "picture too large: 16384 x 4097"},
      {"a PNG of no width", png_claiming(0, 5), "cannot decode picture: no size in its header"},
      {"a PNG with a chunk past the end", png_with_a_chunk_past_the_end(), "cannot decode picture: the PNG is cut short"},
      {"a PNG without its end chunk", cut_end(coordinate_image(2, 2).encode_png(), 12),
       "cannot decode picture: the PNG is cut short"},
      {"a JPEG as it is", coordinate_image(8, 8).encode_jpeg(80), nullptr},
      {"a JPEG one pixel too tall", jpeg_claiming(1, std::uint32_t(side) + 1), "picture too large: 1 x 16385"},
      {"a JPEG past the area", jpeg_claiming(4097, std::uint32_t(side)), "picture too large: 4097 x 16384"},
      {"a WebP canvas of 20000 x 2", webp_canvas(20000, 2), "picture too large: 20000 x 2"},
      {"a GIF", std::vector<std::uint8_t>(std::begin(gif), std::end(gif)), "not a PNG, JPEG or WebP picture"},
      {"a BMP head", {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0}, "not a PNG, JPEG or WebP picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto image = Image::decode(c.bytes, &error);
    EXPECT_EQ(image.has_value(), c.error == nullptr) << error;
    if (c.error) {
      EXPECT_EQ(error, c.error);
    }
  }
  // Bytes that start as a JPEG and hold an SVG reach the JPEG decoder alone: no other decoder
  // takes what it refuses.
  const std::string svg = "\xFF\xD8\xFF\xE0<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                          "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>";
  std::string error;
  EXPECT_FALSE(Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()), &error));
  EXPECT_FALSE(error.empty());
}

TEST(Base64, EncodesAndDecodes) {
  struct Case {
    std::string plain, coded;
  };
  const Case cases[] = {{"", ""}, {"h", "aA=="}, {"he", "aGU="}, {"hello", "aGVsbG8="}, {"\xff\xfe\x00", std::string("//4A")}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.coded);
    std::vector<std::uint8_t> bytes(tc.plain.begin(), tc.plain.end());
    if (tc.coded == "//4A") bytes = {0xff, 0xfe, 0x00};
    EXPECT_EQ(base64_encode(bytes), tc.coded);
    auto back = base64_decode(tc.coded);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, bytes);
  }
  EXPECT_EQ(base64_decode("aGVs\nbG8=\n"), (std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}));
  for (const char* bad : {"abc", "a$==", "=abc", "ab=c"}) EXPECT_FALSE(base64_decode(bad)) << bad;
}

}  // namespace
}  // namespace torlune::render
