/*
 * Converts hue, saturation and value to RGB by choosing one of six hue sectors and blending inside
 * it.
 */
#include "render/text/text_style.hpp"

#include <cmath>

namespace torlune::render {

Color hsv_color(float hue, float sat, float val, float alpha) {
    float h = hue - std::floor(hue);
    h *= 6.0f;
    // A tiny negative hue can round to 1.0 after the wrap, giving 6; the modulo folds that to
    // sector 0.
    const int i = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = val * (1 - sat), q = val * (1 - f * sat), t = val * (1 - (1 - f) * sat);
    switch (i) {
        case 0: return {val, t, p, alpha};
        case 1: return {q, val, p, alpha};
        case 2: return {p, val, t, alpha};
        case 3: return {p, q, val, alpha};
        case 4: return {t, p, val, alpha};
        default: return {val, p, q, alpha};
    }
}

}  // namespace torlune::render
