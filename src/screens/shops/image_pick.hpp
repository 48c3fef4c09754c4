#pragma once
// ImagePick: lets the player choose one picture file (the photo of a payment slip) and answers it
// as compact JPEG data in Base64 text, or empty text when no picture was chosen. On the web build
// it opens the browser's file chooser through the page; elsewhere the game's own file dialog
// (FileDialog) over the asking screen. A pick stops waiting as soon as its host leaves the tree,
// and the task dies with its host.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/task.hpp"
#include "ui/control.hpp"

namespace torlune::screens::shops {

class ImagePick {
 public:
  ImagePick() = delete;
  using Bytes = std::vector<std::uint8_t>;
  static constexpr int MAX_SIDE = 1400;
  static constexpr double WAIT_SECONDS = 180.0;
  static constexpr double POLL_SECONDS = 0.25;
  static constexpr int JPEG_QUALITY = 92;
  static constexpr const char* DIALOG_TITLE_EN = "Choose the slip picture";
  static constexpr const char* DIALOG_TITLE_TH = "เลือกรูปสลิป";

  static engine::TaskOf<std::string> pick(ui::Control* host);
  // Decodes JPEG, PNG or WebP, scales the longest side down to MAX_SIDE, drops any alpha and
  // encodes JPEG; bytes that are no picture (or fail to encode) come back unchanged.
  static Bytes _as_jpeg(std::span<const std::uint8_t> bytes);
  // The size a picture of w x h is scaled to (its own when the longest side fits).
  struct Size {
    int w = 0, h = 0;
    bool operator==(const Size&) const = default;
  };
  static Size _scaled_size(int w, int h);
  static engine::TaskOf<Bytes> _pick_web(ui::Control* host);
  static engine::TaskOf<Bytes> _pick_native(ui::Control* host);
  // The script that opens the browser's chooser and fills the page's `_tlPick`.
  static std::string _web_script();
};

}  // namespace torlune::screens::shops
