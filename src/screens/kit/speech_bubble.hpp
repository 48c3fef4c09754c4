#pragma once
// SpeechBubble: a hero's voice line over any positioned node: a dark framed box with a gold rim
// and a small tail pointing down at the node, the text in at most two lines (smaller text and a
// wider box before it is cut with "…"), fading in, staying and fading out on game time. Used by
// the battle, the lobby town and the summon result through the one static `say`.
#include <optional>
#include <string>
#include <string_view>

#include "render/node_2d.hpp"

namespace torlune::screens {

class SpeechBubble : public render::Node2D {
 public:
  static constexpr const char* NAME = "SpeechBubble";
  static constexpr int UI_Z = 1200;
  static constexpr int FONT_SIZE = 15;
  static constexpr int MIN_FONT_SIZE = 11;
  static constexpr float MAX_WIDTH = 250;
  static constexpr float MAX_WIDE = 400;
  static constexpr float WIDTH_STEP = 12;
  static constexpr double FADE = 0.18;
  static constexpr double TWO_LINES = 2.05;  // line heights a fitting text may take
  static constexpr float TAIL_ROOM = 18;     // the tail keeps this far inside the box's ends

  // Shows `text` over `node` for `seconds` (plus the fades), the tail's tip `above` px over the
  // node's origin. A node shows one bubble at a time. With `absolute_z` the bubble is drawn on
  // UI_Z, otherwise on the node's layer. Nothing happens for a null node or an empty text.
  static SpeechBubble* say(render::Node2D* node, std::string_view text, double seconds = 2.3, double above = 168.0,
                           bool absolute_z = true);

  // How a text fits: the size, the label width and the shown text (cut with "…" when needed).
  struct Fit {
    int size = FONT_SIZE;
    float width = 0;
    std::string text;
    bool cut = false;
  };
  static Fit fit(std::string_view text);
  // Height of the text wrapped to `width` at `size` in the bubble's font.
  static float wrapped_height(std::string_view text, int size, float width);
  static float line_height(int size);

  SpeechBubble();
  std::string_view type_name() const override { return "SpeechBubble"; }
  const Fit& fitted() const { return _fit; }
  // Moves the box sideways by `dx` (local units) off its place centred over the node, so that it
  // keeps clear of what stands beside it; the tail stays over the node, under the box.
  void shift_box(float dx);
  // How far the box may move sideways and keep the tail under it.
  float max_shift() const;
  // Keeps the bubble where it stands now while its node moves (a hero dashing to its target as it
  // speaks): the line stays where it was placed clear of the rest, instead of riding along.
  void hold_in_place();
  bool held() const { return _held.has_value(); }

 protected:
  // While held, the transform that keeps the bubble's origin where it was, whatever its node does.
  engine::Transform2D get_transform() const override;

 private:
  void _build(std::string_view text, double seconds, double above);
  Fit _fit;
  std::optional<engine::Vec2> _held;
};

}  // namespace torlune::screens
