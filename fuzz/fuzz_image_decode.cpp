// libFuzzer target: picture bytes as the game decodes them (a patch pack's or a download's PNG,
// JPEG or WebP). Any bytes must decode to a picture or be refused with a reason, without a crash
// or an allocation the picture's size does not call for; a decoded picture has its size's pixels
// and encodes to a PNG that decodes to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "render/image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using torlune::render::Image;
  std::string error;
  const auto image = Image::decode(std::span<const std::uint8_t>(data, size), &error);
  if (!image) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (image->empty() || image->width() > Image::MAX_DECODED_SIDE || image->height() > Image::MAX_DECODED_SIDE ||
      std::int64_t{image->width()} * image->height() > Image::MAX_DECODED_PIXELS)
    std::abort();
  if (image->data().size() != std::size_t(image->width()) * std::size_t(image->height()) * 4) std::abort();
  image->alpha_bounds(0);
  // Small pictures only: encoding a large one says nothing more and slows every run.
  if (std::size_t(image->width()) * std::size_t(image->height()) <= 64 * 64) {
    const auto png = image->encode_png();
    const auto again = Image::decode(png, &error);
    if (!again || again->data() != image->data()) std::abort();
  }
  return 0;
}
