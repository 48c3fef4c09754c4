// The picture picker: the scaling rule, the JPEG it makes (alpha dropped, size kept or scaled),
// bytes that are no picture, and the game's own file dialog (listing, keys, choosing, cancelling,
// and the host leaving while it is open).
#include <gtest/gtest.h>

#include <fstream>

#include "engine/input_event.hpp"
#include "engine/node_ref.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/base64.hpp"
#include "render/image.hpp"
#include "screens/shops/file_dialog.hpp"
#include "screens/shops/image_pick.hpp"
#include "test_dir.hpp"

namespace {

using namespace torlune;
using screens::shops::FileDialog;
using screens::shops::ImagePick;

TEST(ImagePick, LongestSideIsScaledToFourteenHundredNeverBelowOne) {
  const struct {
    int w, h, to_w, to_h;
  } rows[] = {{3000, 2000, 1400, 933}, {100, 5000, 28, 1400}, {1, 3000, 1, 1400}, {1400, 800, 1400, 800}, {10, 10, 10, 10}};
  for (const auto& r : rows) EXPECT_EQ(ImagePick::_scaled_size(r.w, r.h), (ImagePick::Size{r.to_w, r.to_h})) << r.w << "x" << r.h;
}

TEST(ImagePick, PicturesComeOutAsOpaqueJpegAndOtherBytesUnchanged) {
  // A see-through red PNG keeps its size and colour but loses its alpha.
  render::Image clear(40, 20, {200, 20, 20, 0});
  const auto png = clear.encode_png();
  const auto jpeg = ImagePick::_as_jpeg(png);
  ASSERT_GE(jpeg.size(), 3u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  const auto back = render::Image::decode(jpeg);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width(), 40);
  EXPECT_EQ(back->height(), 20);
  const render::Rgba8 p = back->pixel(20, 10);
  EXPECT_EQ(p.a, 255);
  EXPECT_GT(p.r, 170);
  EXPECT_LT(p.g, 60);

  // A long strip is scaled down on its longest side.
  const auto strip = ImagePick::_as_jpeg(render::Image(1500, 30, {10, 200, 10, 255}).encode_png());
  const auto strip_back = render::Image::decode(strip);
  ASSERT_TRUE(strip_back.has_value());
  EXPECT_EQ(strip_back->width(), 1400);
  EXPECT_EQ(strip_back->height(), 28);

  const std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
  EXPECT_EQ(ImagePick::_as_jpeg(text), text);
}

struct FileDialogTest : ::testing::Test {
  test::TempUserDir dir;
  test::HeadlessTree h;
  test::LangScope lang{"en"};

  FileDialogTest() {
    namespace fs = std::filesystem;
    fs::create_directories(dir.path() / "b_folder");
    fs::create_directories(dir.path() / "A_folder");
    fs::create_directories(dir.path() / ".hidden");
    for (const char* name : {"notes.txt", "Slip.JPG", "a.png", "c.webp", ".secret.png"}) std::ofstream(dir.path() / name) << "x";
    render::Image(8, 8, {1, 2, 3, 255}).save_png((dir.path() / "b_folder" / "inner.png").string());
  }
};

TEST_F(FileDialogTest, ListsFoldersThenPicturesByNameLeavingHiddenAndOtherFilesOut) {
  const std::vector<FileDialog::Entry> want{{"A_folder", true}, {"b_folder", true}, {"a.png", false}, {"c.webp", false},
                                            {"Slip.JPG", false}};
  EXPECT_EQ(FileDialog::list(dir.path()), want);
  EXPECT_TRUE(FileDialog::list(dir.path() / "missing").empty());
}

TEST_F(FileDialogTest, KeysWalkTheFoldersAndChooseAPicture) {
  auto* host = h.add<ui::Control>("Host");
  host->set_size({1152, 648});
  auto* d = host->make_child<FileDialog>("Choose", dir.path());
  h.frame();
  std::string chosen = "<none>";
  d->done.connect(host, [&](const std::string& path) { chosen = path; });
  h.tap_key(engine::keys::DOWN);
  EXPECT_EQ(d->picked(), 1);
  h.tap_key(engine::keys::ENTER);  // into b_folder
  EXPECT_EQ(d->folder().filename(), "b_folder");
  ASSERT_EQ(d->entries().size(), 1u);
  h.tap_key(engine::keys::BACKSPACE);
  EXPECT_EQ(d->folder(), std::filesystem::weakly_canonical(dir.path()));
  d->open_folder(dir.path() / "b_folder");
  const engine::Ref<FileDialog> dialog = d;  // a finished dialog frees itself at the end of the frame
  h.tap_key(engine::keys::ENTER);
  EXPECT_EQ(chosen, (std::filesystem::weakly_canonical(dir.path()) / "b_folder" / "inner.png").string());
  EXPECT_TRUE(!dialog.alive() || dialog->finished());
}

TEST_F(FileDialogTest, APickAnswersTheChosenPictureAsJpegOrNothing) {
  auto* host = h.add<ui::Control>("Host");
  host->set_size({1152, 648});
  std::optional<std::string> answer;
  auto run = [&]() -> engine::Task {
    answer = co_await ImagePick::pick(host);
  };
  engine::start(host, run());
  auto* d = host->find_child<FileDialog>("FileDialog");
  ASSERT_NE(d, nullptr);
  h.frame();
  d->open_folder(dir.path() / "b_folder");
  d->open_picked();
  h.frames(3);
  ASSERT_TRUE(answer.has_value());
  const auto bytes = render::base64_decode(*answer);
  ASSERT_TRUE(bytes.has_value());
  const auto back = render::Image::decode(*bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width(), 8);

  // Escape answers empty text.
  answer.reset();
  engine::start(host, run());
  h.frame();
  h.tap_key(engine::keys::ESCAPE);
  h.frames(3);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, "");

  // A host taken out of the tree ends the wait with empty text and frees the dialog.
  answer.reset();
  engine::start(host, run());
  auto* dialog = host->find_child<FileDialog>("FileDialog");
  ASSERT_NE(dialog, nullptr);
  auto kept = h.root().remove_child(host);
  h.frames(3);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, "");
  h.root().add_child(std::move(kept));
  h.frames(2);
  EXPECT_EQ(host->find_child<FileDialog>("FileDialog"), nullptr);
}

}  // namespace
