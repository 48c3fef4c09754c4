/*
 * Turns one file chosen by the player into Base64 text, with an empty string as the single sign
 * that nothing came of it. `pick` takes the raw bytes from `_pick_web` or `_pick_native`, passes
 * them through `_as_jpeg` and encodes the result. The web path shares its state with the page
 * through `window._tlPick` and polls it; the native path waits frame by frame for the dialog's
 * `done` signal. Both give up once the host is gone.
 */
#include "screens/shops/image_pick.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/page.hpp"
#include "render/base64.hpp"
#include "render/image.hpp"
#include "screens/shops/file_dialog.hpp"
#include "services/lang.hpp"

namespace torlune::screens::shops {
namespace {

// A node queued for deletion can still be in the tree, so both tests are needed to end a wait in
// time.
bool still_here(ui::Control* host) { return host->is_inside_tree() && !host->is_queued_for_deletion(); }

ImagePick::Bytes read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return ImagePick::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path start_folder() {
  // An unset or empty HOME, or one that is no directory, falls through to the working directory
  // and then to "/". The error_code overloads keep a failed lookup from throwing.
  if (const char* home = std::getenv("HOME"); home && *home) {
    std::error_code ec;
    if (std::filesystem::is_directory(home, ec)) return home;
  }
  std::error_code ec;
  const auto here = std::filesystem::current_path(ec);
  return ec ? std::filesystem::path("/") : here;
}

}  // namespace

ImagePick::Size ImagePick::_scaled_size(int w, int h) {
  const int longest = std::max(w, h);
  if (longest <= MAX_SIDE) return {w, h};
  const double factor = double(MAX_SIDE) / double(longest);
  // 4000 x 3000 gives the factor 0.35 and so 1400 x 1050. For 10000 x 2 the short side would round
  // to 0, which the lower bound of 1 prevents.
  return {std::max(1, int(std::lround(w * factor))), std::max(1, int(std::lround(h * factor)))};
}

ImagePick::Bytes ImagePick::_as_jpeg(std::span<const std::uint8_t> bytes) {
  const Bytes unchanged(bytes.begin(), bytes.end());
  std::optional<render::Image> decoded = render::Image::decode(bytes);
  if (!decoded || decoded->empty()) return unchanged;
  render::Image picture = std::move(*decoded);
  const Size to = _scaled_size(picture.width(), picture.height());
  if (to.w != picture.width() || to.h != picture.height()) picture = picture.resized_lanczos(to.w, to.h);
  // 8-bit RGB: the alpha channel is dropped, the colours stay as they are.
  auto& px = picture.data();
  // Pixels are four bytes with alpha last, hence 3, 7, 11. Nothing is blended, so a see-through
  // pixel shows its stored colour.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  Bytes jpeg = picture.encode_jpeg(JPEG_QUALITY);
  return jpeg.empty() ? unchanged : jpeg;
}

engine::TaskOf<std::string> ImagePick::pick(ui::Control* host) {
  // (Two awaits in one conditional expression are miscompiled by GCC 12: one statement each.)
  Bytes bytes;
  if (platform::Page::present()) bytes = co_await _pick_web(host);
  else bytes = co_await _pick_native(host);
  if (bytes.empty()) co_return std::string();
  const Bytes prepared = _as_jpeg(bytes);
  co_return render::base64_encode(prepared);
}

std::string ImagePick::_web_script() {
  // The reader's result is a data URL such as "data:image/png;base64,AAAA"; what follows the first
  // comma is kept.
  return R"JS((function () {
  window._tlPick = { state: "wait", data: "" };
  var input = document.createElement("input");
  input.type = "file";
  input.accept = "image/*";
  input.style.display = "none";
  document.body.appendChild(input);
  input.addEventListener("change", function () {
    var file = input.files && input.files[0];
    if (!file) { window._tlPick.state = "cancel"; return; }
    var reader = new FileReader();
    reader.onload = function () {
      var url = String(reader.result || "");
      window._tlPick.data = url.substring(url.indexOf(",") + 1);
      window._tlPick.state = "done";
    };
    reader.onerror = function () { window._tlPick.state = "cancel"; };
    reader.readAsDataURL(file);
  });
  input.addEventListener("cancel", function () { window._tlPick.state = "cancel"; });
  input.click();
  return "ok";
})())JS";
}

engine::TaskOf<ImagePick::Bytes> ImagePick::_pick_web(ui::Control* host) {
  platform::Page::eval(_web_script());
  double waited = 0;
  // Only the sleeps are counted: 180 s in steps of 0.25 s makes at most 720 polls.
  while (waited < WAIT_SECONDS && still_here(host)) {
    co_await engine::wait_real(host, POLL_SECONDS);
    waited += POLL_SECONDS;
    const std::string state =
        platform::Page::eval("window._tlPick ? String(window._tlPick.state) : 'cancel'").value_or("cancel");
    if (state == "done") {
      const std::string data = platform::Page::eval("String(window._tlPick.data)").value_or("");
      platform::Page::eval("window._tlPick = null; 'ok'");
      co_return render::base64_decode(data).value_or(Bytes{});
    }
    if (state == "cancel") break;
  }
  co_return Bytes{};
}

engine::TaskOf<ImagePick::Bytes> ImagePick::_pick_native(ui::Control* host) {
  auto* dialog = host->make_child<FileDialog>(services::Lang::t(DIALOG_TITLE_EN, DIALOG_TITLE_TH), start_folder());
  dialog->set_z_index(150);
  engine::Ref<FileDialog> ref(dialog);
  // The optional tells "no answer yet" from an answer with an empty path, which is a cancel. The
  // signal handler shares ownership of it.
  auto chosen = std::make_shared<std::optional<std::string>>();
  dialog->done.connect(host, [chosen](const std::string& path) { *chosen = path; });
  while (!*chosen && ref.get() && still_here(host)) co_await engine::next_frame(host);
  // Covers a dialog still standing when the wait ends, for instance because the host left before
  // an answer; one already queued is left alone.
  if (auto* d = ref.get(); d && !d->is_queued_for_deletion()) {
    // Out of the tree nothing frees a queued node: take it away at once then.
    if (d->is_inside_tree()) d->queue_free();
    else if (auto* parent = d->get_parent()) parent->free_child(d);
  }
  if (!*chosen || (*chosen)->empty()) co_return Bytes{};
  co_return read_whole(**chosen);
}

}  // namespace torlune::screens::shops
