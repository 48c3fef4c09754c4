/*
 * Compares rendered images with stored PNGs and reports the outcome as text, where an empty string
 * means success. match_golden loads the golden, lets compare_images count the differing pixels,
 * and then either passes, rewrites the file or saves both pictures. Environment variables choose
 * rewriting and the artifact folder.
 */
#include "render/golden.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace torlune::test {

namespace {
std::string golden_dir() { return std::string(TORLUNE_SOURCE_DIR) + "/tests/data/golden"; }

void save_artifacts(const render::Image& actual, const render::Image* golden, const std::string& name) {
  const char* dir = std::getenv("TORLUNE_TEST_ARTIFACTS");
  if (!dir || !*dir) return;
  std::filesystem::create_directories(dir);
  actual.save_png(std::string(dir) + "/" + name + ".actual.png");
  if (golden) golden->save_png(std::string(dir) + "/" + name + ".golden.png");
}
}  // namespace

ImageDiff compare_images(const render::Image& a, const render::Image& b, int tolerance) {
  ImageDiff d;
  if (a.width() != b.width() || a.height() != b.height()) {
    // The counters stay zero on a size mismatch, so callers must look at same_size before trusting
    // them.
    d.same_size = false;
    return d;
  }
  const auto& pa = a.data();
  const auto& pb = b.data();
  for (size_t i = 0; i < pa.size(); i += 4) {
    int worst = 0;
    // Each pixel counts once, by its worst of four channels. At tolerance 3, differences of 2, 5,
    // 0 and 0 add one to pixels_over and raise max_channel_diff to at least 5.
    for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(pa[i + c]) - int(pb[i + c])));
    d.max_channel_diff = std::max(d.max_channel_diff, worst);
    if (worst > tolerance) ++d.pixels_over;
  }
  return d;
}

std::string match_golden(const render::Image& actual, const std::string& name, int tolerance) {
  std::string path = golden_dir() + "/" + name + ".png";
  const char* update = std::getenv("TORLUNE_UPDATE_GOLDENS");
  bool updating = update && std::string(update) == "1";
  auto golden = render::Image::load_file(path);
  if (!golden) {
    // A failed write falls through to the error below, so update mode cannot pass without a stored
    // golden.
    if (updating && actual.save_png(path)) return {};
    save_artifacts(actual, nullptr, name);
    return "no golden " + path + " (run with TORLUNE_UPDATE_GOLDENS=1 to write it)";
  }
  ImageDiff d = compare_images(actual, *golden, tolerance);
  // Tested before the update branch, so a golden within tolerance is left untouched even in update
  // mode.
  if (d.same_size && d.pixels_over == 0) return {};
  if (updating && actual.save_png(path)) return {};
  save_artifacts(actual, &*golden, name);
  std::ostringstream out;
  if (!d.same_size)
    out << name << ": size " << actual.width() << "x" << actual.height() << " differs from golden " << golden->width()
        << "x" << golden->height();
  else
    out << name << ": " << d.pixels_over << " pixels differ by more than " << tolerance << " (worst "
        << d.max_channel_diff << ")";
  return out.str();
}

}  // namespace torlune::test
