#pragma once
// Golden-image comparison for GL tests. A golden is a PNG under tests/data/golden/. With
// TORLUNE_UPDATE_GOLDENS=1 a missing or differing golden is (re)written instead of failing.
// Differing pictures are saved to $TORLUNE_TEST_ARTIFACTS (actual and golden side by side).
#include <string>

#include "render/image.hpp"

namespace torlune::test {

struct ImageDiff {
  int max_channel_diff = 0;
  int pixels_over = 0;  // pixels with a channel beyond the tolerance
  bool same_size = true;
};

ImageDiff compare_images(const render::Image& a, const render::Image& b, int tolerance);

// Empty string when `actual` matches the golden `name` (without ".png") within `tolerance`
// per channel; otherwise a description of the difference.
std::string match_golden(const render::Image& actual, const std::string& name, int tolerance = 3);

}  // namespace torlune::test
