// The start screen's update offer on builds that patch themselves: nothing for "none" or an
// unreadable manifest, the download page for a new app version (no Later, no close, Escape does
// nothing), and a patch download that fails, is tried again and ends with the restart notice.
#include <gtest/gtest.h>

#include "platform/browser.hpp"
#include "platform/crypto.hpp"
#include "platform/curl_http_client.hpp"
#include "services/patch_host.hpp"
#include "services/patch_loader.hpp"
#include "services/player_profile.hpp"
#include "start_fixture.hpp"
#include "ui_kit/close_button.hpp"

namespace {

using namespace torlune;
using screens::StartScreen;
using services::PatchUpdater;
using test::FakeReply;

// Stands in for the system browser: each address is kept in order and the caller is told it
// opened, so a test can check both the count and the target.
struct RecordingBrowser : platform::Browser {
  std::vector<std::string> opened;
  bool open_url(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

// The updater's settings, the patch level and the screen's browser are static, so they outlive a
// test. The constructor sets them and the destructor puts them back or clears them, which means
// two of these fixtures must not be alive at once. host is built from client and has to stay
// declared after it.
struct UpdateFixture : test::StartFixture {
  platform::CurlHttpClient client;
  std::unique_ptr<services::PatchHost> host = services::make_http_patch_host(client);
  RecordingBrowser browser;
  // Member initialisers run before the constructor body, so supported and page hold the values
  // from before the overwrite, ready for the destructor.
  bool supported = PatchUpdater::supported_build;
  std::string page = PatchUpdater::DOWNLOAD_PAGE;

  UpdateFixture() {
    services::PatchLoader::level = 0;
    services::PlayerProfile::layer_loaded = 0;
    services::PlayerProfile::layer_broken = false;
    PatchUpdater::supported_build = true;
    // The trailing slash matters: the manifest name is joined straight on, and serve_manifest()
    // answers under the same "/patches/" path.
    PatchUpdater::base_url = net.server.http_url() + "/patches/";
    PatchUpdater::DOWNLOAD_PAGE = "https://example.com/download";
    StartScreen::set_updater_factory([this] { return std::make_unique<PatchUpdater>(*host); });
    StartScreen::set_browser(&browser);
  }
  ~UpdateFixture() {
    PatchUpdater::supported_build = supported;
    PatchUpdater::base_url.clear();
    PatchUpdater::DOWNLOAD_PAGE = page;
    // The recorder dies with the fixture, so the screen must not keep a pointer to it.
    StartScreen::set_browser(nullptr);
    services::PatchLoader::level = 0;
  }
  void serve_manifest(const json& m) {
    net.server.on("GET", "/patches/" + PatchUpdater::manifest_name(), FakeReply::json(200, m));
  }
  // Opens the screen and waits until the check has ended (a dialog or nothing).
  StartScreen* open_and_check(int frames = 40) {
    open();
    // The result is dropped on purpose: running out of frames without a dialog is the expected end
    // when nothing is offered.
    run_until([&] { return screen()->update_dialog() != nullptr; }, frames);
    return screen();
  }
};

TEST(StartScreenUpdate, NothingIsOfferedWithoutAPatch) {
  const json manifests[] = {{{"patch", 0}, {"size", 10}}, json::array({1, 2})};
  for (const auto& m : manifests) {
    // A new fixture for each manifest gives each its own request log, so the count below starts
    // from zero.
    UpdateFixture f;
    f.serve_manifest(m);
    StartScreen* s = f.open_and_check(10);
    EXPECT_EQ(s->update_dialog(), nullptr) << m.dump();
    // Without this the test would also pass if the check had never run; one request shows that the
    // manifest was fetched and then turned down.
    EXPECT_EQ(f.net.requests_to("/patches/" + PatchUpdater::manifest_name()).size(), 1u);
  }
}

TEST(StartScreenUpdate, ANewAppVersionOnlyOffersTheDownloadPage) {
  UpdateFixture f;
  // Base 3 leads to the download page, while the base 2 manifests in the tests below lead to a
  // patch offer. No url or hash is needed here.
  f.serve_manifest({{"base", 3}, {"patch", 9}});
  StartScreen* s = f.open_and_check();
  ASSERT_NE(s->update_dialog(), nullptr);
  EXPECT_EQ(s->update_message()->text(), "A new version of the game is out. Please download the app again.");
  EXPECT_EQ(s->update_main_button()->text(), "Download page");
  EXPECT_EQ(s->update_later_button(), nullptr);
  // Either form passes: no close button at all, or one that is hidden.
  EXPECT_FALSE(s->update_dialog()->close_button() && s->update_dialog()->close_button()->is_visible());
  // The shade covers the screen: START cannot be reached; Escape does nothing.
  f.click(s->start_button());
  EXPECT_FALSE(s->leaving());
  f.h.key(engine::keys::ESCAPE);
  EXPECT_TRUE(s->update_dialog()->is_visible());
  ASSERT_TRUE(f.click(s->update_main_button()));
  ASSERT_EQ(f.browser.opened.size(), 1u);
  EXPECT_EQ(f.browser.opened[0], "https://example.com/download");
  EXPECT_TRUE(s->update_dialog()->is_visible());
}

TEST(StartScreenUpdate, APatchFailsIsRetriedAndAsksForARestart) {
  UpdateFixture f;
  // The manifest carries the hash of these bytes, so the first body, "corrupted", fails the
  // checksum and the second one passes. The size of 2621440 is 2.5 * 1024 * 1024, shown as 2.5 MB;
  // it need not match the 21 bytes served.
  const std::string bytes = "pack-bytes-of-level-4";
  // The first download is held until the in-flight state has been looked at.
  auto gate = std::make_shared<test::Gate>();
  f.net.server.on("GET", "/files/p4", FakeReply::text(200, "corrupted", "application/octet-stream").held_by(gate));
  f.serve_manifest({{"base", 2},
                    {"patch", 4},
                    {"size", 2621440},
                    {"url", f.net.server.http_url() + "/files/p4"},
                    {"sha256", platform::Crypto::sha256_hex(bytes)},
                    {"note", "Faster battles"},
                    {"required", false}});
  StartScreen* s = f.open_and_check();
  ASSERT_NE(s->update_dialog(), nullptr);
  EXPECT_EQ(s->update_message()->text(),
            "A new update is ready (2.5 MB). Update now to keep playing with the newest version.\nFaster battles");
  ASSERT_NE(s->update_later_button(), nullptr);
  EXPECT_EQ(s->update_main_button()->text(), "Update now");
  EXPECT_FALSE(s->update_bar()->is_visible());

  ASSERT_TRUE(f.click(s->update_main_button()));
  EXPECT_TRUE(s->update_main_button()->is_disabled());
  EXPECT_TRUE(s->update_later_button()->is_disabled());
  EXPECT_TRUE(s->update_bar()->is_visible());
  EXPECT_EQ(s->update_status()->text(), "Downloading...");
  // Waits until the server is holding the reply, so the next frame surely runs with the download
  // in flight.
  ASSERT_TRUE(gate->wait_held());
  f.h.frame();
  EXPECT_TRUE(s->update_main_button()->is_disabled()) << "still downloading";
  gate->open();
  // The main button coming back marks the end of the attempt; only then is the status text final.
  ASSERT_TRUE(f.run_until([&] { return !s->update_main_button()->is_disabled(); }));
  EXPECT_EQ(s->update_status()->text(), "The update failed (checksum). Check your connection and try again.");
  EXPECT_FALSE(s->update_later_button()->is_disabled());

  // Answers the same path with the right bytes and no gate, so the retry can run through.
  f.net.server.on("GET", "/files/p4", FakeReply::text(200, bytes, "application/octet-stream"));
  ASSERT_TRUE(f.click(s->update_main_button()));
  ASSERT_TRUE(f.run_until([&] { return s->update_status()->text() == "Update installed. Restarting..."; }));
  // This build cannot restart itself: after the pause it asks the player to.
  ASSERT_TRUE(f.run_until([&] { return s->update_main_button()->text() == "Close the game"; }, 30));
  EXPECT_EQ(s->update_status()->text(), "Update installed. Close the game completely and open it again.");
  EXPECT_FALSE(s->update_main_button()->is_disabled());
  // Installing alone must not quit; only the click below asks for it.
  EXPECT_FALSE(f.h.tree.quit_requested());
  ASSERT_TRUE(f.click(s->update_main_button()));
  EXPECT_TRUE(f.h.tree.quit_requested());
}

TEST(StartScreenUpdate, LaterRemovesTheOfferForThisOpening) {
  UpdateFixture f;
  // The hash only has the right length: Later is chosen, so no download is started that would be
  // compared with it.
  f.serve_manifest({{"base", 2}, {"patch", 4}, {"size", 100}, {"url", f.net.server.http_url() + "/files/p4"},
                    {"sha256", std::string(64, 'a')}, {"note", ""}, {"required", false}});
  StartScreen* s = f.open_and_check();
  ASSERT_NE(s->update_later_button(), nullptr);
  ASSERT_TRUE(f.click(s->update_later_button()));
  f.h.frame();
  EXPECT_EQ(s->update_dialog(), nullptr);
  // START works again.
  f.click(s->start_button());
  // The opposite of the forced offer, where the same click left the screen in place.
  EXPECT_TRUE(s->leaving());
}

}  // namespace
