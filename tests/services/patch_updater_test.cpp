/*
 * Runs the patch updater against a fake HTTP server, through a real curl client and into a
 * temporary user folder. A check turns the server's manifest into a state (none, patch, full or
 * error) and a manifest whose size covers what still has to be fetched. A download takes that
 * manifest, verifies the bytes, stores the pack, writes the state file and prunes old packs.
 * Replies become ready only while the main queue and frames are pumped, so tests wait through the
 * fixture. The running level, the layer flags and the claim on the patch folder are static, shared
 * by all updaters.
 */
#include "services/patch_updater.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "core/config_file.hpp"
#include "fake_server.hpp"
#include "headless_tree.hpp"
#include "main_queue_wait.hpp"
#include "platform/crypto.hpp"
#include "platform/curl_http_client.hpp"
#include "services/patch_loader.hpp"
#include "services/player_profile.hpp"
#include "test_dir.hpp"

using namespace torlune;
using services::PatchLoader;
using services::PatchUpdater;
using services::PlayerProfile;
using test::FakeReply;
namespace fs = std::filesystem;

namespace {
// Member order matters: destruction runs in reverse, so the tree and the updaters it owns go
// before the host they refer to, and the host goes before its client. The pointer to the updater
// does not own it.
struct UpdaterFixture : ::testing::Test {
  test::TempUserDir dir;
  test::FakeServer server;
  platform::CurlHttpClient client;
  std::unique_ptr<services::PatchHost> host = services::make_http_patch_host(client);
  test::HeadlessTree h;
  PatchUpdater* up = nullptr;

  void SetUp() override {
    // Statics outlive a test, and a level left behind would change what the next check compares
    // the manifest with.
    PatchLoader::level = 0;
    PlayerProfile::layer_loaded = 0;
    PlayerProfile::layer_broken = false;
    PatchUpdater::base_url = server.http_url() + "/patches/";
    up = h.add<PatchUpdater>(*host);
  }
  // Resets again on the way out, for tests in the same process that do not use this fixture.
  void TearDown() override {
    PatchLoader::level = 0;
    PlayerProfile::layer_loaded = 0;
    PlayerProfile::layer_broken = false;
  }
  // Pumps one frame per turn until the reply is ready. If the drain gives up, it records a failure
  // and returns a default value, because an unready reply has nothing to read.
  template <class T>
  T wait(engine::Reply<T> r) {
    EXPECT_TRUE(test::drain_until([&] {
      h.frame();
      return r.ready();
    }));
    return r.ready() ? r.value() : T{};
  }
  // Calling this again replaces the answer for the same route, which is how tests change the
  // manifest between two checks.
  void serve_manifest(const json& m) { server.on("GET", "/patches/manifest_b2_windows.json", FakeReply::json(200, m)); }
  std::string serve_pack(const std::string& name, const std::string& bytes) {
    server.on("GET", "/files/" + name, FakeReply::text(200, bytes, "application/octet-stream"));
    return server.http_url() + "/files/" + name;
  }
  void local_pack(const std::string& name, const std::string& bytes) {
    fs::create_directories(PatchLoader::patch_dir());
    std::ofstream(PatchLoader::patch_dir() / name, std::ios::binary) << bytes;
  }
  // Size and digest come from the same bytes the server hands out, so the manifest is valid until
  // a test alters a field.
  json patch_manifest(int level, const std::string& bytes, const std::string& url) {
    return {{"base", 2}, {"patch", level}, {"size", bytes.size()}, {"url", url},
            {"sha256", platform::Crypto::sha256_hex(bytes)}, {"note", ""}, {"required", false}};
  }
};
}  // namespace

TEST_F(UpdaterFixture, CheckStates) {
  // The running base is 2, so base 3 gives "full" even though patch 9 is also above the running
  // level 0.
  serve_manifest({{"base", 3}, {"patch", 9}});
  EXPECT_EQ(wait(up->check()).state, "full");

  PatchLoader::level = 4;
  serve_manifest({{"patch", 4}, {"size", 10}});  // base missing means 2
  EXPECT_EQ(wait(up->check()).state, "none");

  serve_manifest({{"base", 2}, {"patch", 5}, {"size", 1234}});
  auto c = wait(up->check());
  EXPECT_EQ(c.state, "patch");
  EXPECT_EQ(c.manifest["size"], 1234);
  // With no layer in the manifest, the total and the patch's own size are equal.
  EXPECT_EQ(c.manifest["patch_size"], 1234);

  PlayerProfile::layer_broken = true;  // unchanged level, broken layer: required
  serve_manifest({{"patch", 4}, {"size", 50}});
  c = wait(up->check());
  EXPECT_EQ(c.state, "patch");
  EXPECT_EQ(c.manifest["required"], true);

  server.on("GET", "/patches/manifest_b2_windows.json", FakeReply::json(404, {{"message", "nope"}}));
  EXPECT_EQ(wait(up->check()).state, "error");
  // This is valid JSON with status 200, but an array and not an object, so it must end as an error
  // with an empty manifest.
  server.on("GET", "/patches/manifest_b2_windows.json", FakeReply::json(200, json::array({1, 2})));
  auto e = wait(up->check());
  EXPECT_EQ(e.state, "error");
  EXPECT_TRUE(e.manifest.empty());
  EXPECT_FALSE(server.last().query.empty());  // "?t=..." so no cache answers
}

TEST_F(UpdaterFixture, NewLayerSizeAndReuseOfTheRunningPatch) {
  PatchLoader::level = 3;
  const std::string layer_bytes = "layer-content";
  json m = {{"patch", 4}, {"size", 100},
            {"layer", {{"id", 7}, {"size", layer_bytes.size()}, {"url", "x"}, {"sha256", platform::Crypto::sha256_hex(layer_bytes)}}}};
  serve_manifest(m);
  // The layer text has 13 bytes, so the total is 100 + 13 = 113. Once a local pack with the same
  // digest exists, the layer costs nothing and the total drops to 100.
  EXPECT_EQ(wait(up->check()).manifest["size"], 100 + layer_bytes.size());
  local_pack("patch_3.pck", layer_bytes);  // the running patch is the new layer
  EXPECT_EQ(wait(up->check()).manifest["size"], 100);
}

TEST_F(UpdaterFixture, DownloadVerifiesWritesStateAndPrunes) {
  PatchLoader::level = 3;
  local_pack("patch_3.pck", "three");
  const std::string four = std::string(5000, 'x') + "four";
  serve_manifest(patch_manifest(4, four, serve_pack("p4", four)));
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ticks;
  up->progress.connect(up, [&](std::uint64_t d, std::uint64_t t) { ticks.emplace_back(d, t); });
  auto c = wait(up->check());
  ASSERT_EQ(c.state, "patch");
  auto d = wait(up->download(c.manifest));
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_TRUE(fs::exists(PatchLoader::patch_pack(4)));
  EXPECT_TRUE(fs::exists(PatchLoader::patch_pack(3)));  // running level kept
  ASSERT_FALSE(ticks.empty());
  // The last tick reports the full size on both sides, here 5004 of 5004 bytes, so a progress bar
  // ends full.
  EXPECT_EQ(ticks.back(), (std::pair<std::uint64_t, std::uint64_t>{four.size(), four.size()}));
  core::ConfigFile st;
  ASSERT_EQ(st.load(PatchLoader::state_path()), core::ConfigFile::LoadResult::Ok);
  EXPECT_EQ(st.get_value("patch", "level"), 4);
  EXPECT_EQ(st.get_value("patch", "base"), 2);
  // A manifest without a layer is stored as layer 0.
  EXPECT_EQ(st.get_value("patch", "layer"), 0);

  // Level 5 while 3 still runs: keeps 3 and 5, removes 4; leaves foreign files alone.
  local_pack("notes.txt", "mine");
  // This leftover has a pack name, so pruning may delete it; notes.txt does not fit the name
  // pattern and has to survive.
  local_pack("patch_2.pck.part", "stale");
  const std::string five = "five";
  serve_manifest(patch_manifest(5, five, serve_pack("p5", five)));
  ASSERT_TRUE(wait(up->download(wait(up->check()).manifest)).ok);
  EXPECT_TRUE(fs::exists(PatchLoader::patch_pack(3)));
  EXPECT_TRUE(fs::exists(PatchLoader::patch_pack(5)));
  EXPECT_FALSE(fs::exists(PatchLoader::patch_pack(4)));
  EXPECT_FALSE(fs::exists(PatchLoader::patch_dir() / "patch_2.pck.part"));
  EXPECT_TRUE(fs::exists(PatchLoader::patch_dir() / "notes.txt"));
}

// The state file starts at level 1, so a write by the failed download would show up as level 2.
TEST_F(UpdaterFixture, BadDigestLeavesNothingAndKeepsState) {
  core::ConfigFile st;
  st.set_value("patch", "base", 2);
  st.set_value("patch", "level", 1);
  st.save(PatchLoader::state_path());
  const std::string bytes = "real bytes";
  json m = patch_manifest(2, bytes, serve_pack("p2", bytes));
  // The size still fits the served bytes, so only the digest can reject them.
  m["sha256"] = platform::Crypto::sha256_hex("other bytes");
  serve_manifest(m);
  auto d = wait(up->download(wait(up->check()).manifest));
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.error, "checksum");
  EXPECT_FALSE(fs::exists(PatchLoader::patch_dir() / "patch_2.pck.part"));
  EXPECT_FALSE(fs::exists(PatchLoader::patch_pack(2)));
  core::ConfigFile again;
  again.load(PatchLoader::state_path());
  EXPECT_EQ(again.get_value("patch", "level"), 1);

  m["sha256"] = "";  // no digest: never stored
  serve_manifest(m);
  EXPECT_EQ(wait(up->download(wait(up->check()).manifest)).error, "checksum");
  server.on("GET", "/files/p2", FakeReply::text(500, "<html>oops</html>", "text/html"));
  // With the right digest back in place, the server's status 500 is the only reason left to fail,
  // and the error changes from "checksum" to "download".
  m["sha256"] = platform::Crypto::sha256_hex(bytes);
  serve_manifest(m);
  EXPECT_EQ(wait(up->download(wait(up->check()).manifest)).error, "download");
}

TEST_F(UpdaterFixture, ManifestCannotNameAPathOrAbsurdPack) {
  // The level becomes part of a file name such as patch_2.pck, so text, negative and huge values
  // must be turned away.
  for (json bad : {json("../x"), json(-3), json(1e12)}) {
    serve_manifest({{"patch", bad}, {"size", 3}, {"url", "x"}, {"sha256", "ab"}});
    auto c = wait(up->check());
    EXPECT_NE(c.state, "patch") << bad.dump();
    // Called with a handmade manifest because download has to refuse such a level itself, without
    // relying on an earlier check.
    auto d = wait(up->download({{"patch", bad}, {"size", 3}, {"url", "x"}, {"sha256", "ab"}}));
    EXPECT_FALSE(d.ok);
  }
  EXPECT_TRUE(PatchUpdater::is_pack_name("patch_12.pck"));
  EXPECT_TRUE(PatchUpdater::is_pack_name("layer_3.pck.part"));
  // The whole name has to fit: a known prefix, digits only, .pck and at most a .part after it. One
  // name here lacks digits, one has an extra tail, one a folder in front, one a letter after the
  // digit, and one no extension.
  for (const char* n : {"patch_.pck", "patch_1.pck.exe", "../patch_1.pck", "patch_1a.pck", "layer_1"})
    EXPECT_FALSE(PatchUpdater::is_pack_name(n)) << n;
}

TEST_F(UpdaterFixture, TwoUpdatersDownloadOneAfterTheOther) {
  const std::string bytes = "pack";
  json m = patch_manifest(2, bytes, serve_pack("p2", bytes));
  m["size"] = bytes.size();
  auto* second = h.add<PatchUpdater>(*host);
  // Both downloads are asked for before any frame is pumped, and both target the same pack file,
  // so one has to wait until the other gives up the folder.
  auto a = up->download(m);
  auto b = second->download(m);
  EXPECT_TRUE(wait(a).ok);
  EXPECT_TRUE(wait(b).ok);
  EXPECT_TRUE(fs::exists(PatchLoader::patch_pack(2)));
}

TEST(PatchUpdaterNames, VersionManifestAndFolder) {
  PatchLoader::level = 0;
  EXPECT_EQ(PatchUpdater::manifest_name(), "manifest_b2_windows.json");
  EXPECT_EQ(PatchUpdater::version_text(), "1.0.0");
  PatchLoader::level = 6;
  EXPECT_EQ(PatchUpdater::version_text(), "1.0.0 (patch 6)");
  PatchLoader::level = 0;
  PatchUpdater::base_url = "https://host/patches/";
  // The last --patchurl wins and other arguments are skipped; with none given, the static base
  // address is used.
  EXPECT_EQ(PatchUpdater::folder_url({"--patchurl=http://a/", "--x", "--patchurl=http://b/p/"}), "http://b/p/");
  EXPECT_EQ(PatchUpdater::folder_url({}), "https://host/patches/");
}

TEST_F(UpdaterFixture, PruneNeverRunsWhileADownloadOwnsTheFolder) {
  // The gate holds the server's reply, which keeps the download in flight for as long as the test
  // needs.
  auto gate = std::make_shared<test::Gate>();
  const std::string bytes = "pack";
  server.on("GET", "/files/p2", FakeReply::text(200, bytes, "application/octet-stream").held_by(gate));
  json m = patch_manifest(2, bytes, server.http_url() + "/files/p2");
  // A partial file of another level is something pruning would delete, so its survival shows that
  // pruning did not run.
  local_pack("patch_7.pck.part", "being written");
  auto d = up->download(m);
  ASSERT_TRUE(gate->wait_held());
  EXPECT_TRUE(PatchUpdater::folder_busy());
  EXPECT_FALSE(PatchUpdater::prune(0, 0));  // the other updater's pruning waits its turn
  EXPECT_TRUE(fs::exists(PatchLoader::patch_dir() / "patch_7.pck.part"));
  gate->open();
  EXPECT_TRUE(wait(d).ok);
  EXPECT_FALSE(PatchUpdater::folder_busy());
  // The result tells whether pruning ran: false while the folder was claimed, true now that the
  // download has released it.
  EXPECT_TRUE(PatchUpdater::prune(2, 0));
  EXPECT_FALSE(fs::exists(PatchLoader::patch_dir() / "patch_7.pck.part"));
  EXPECT_TRUE(fs::exists(PatchLoader::patch_pack(2)));
}

TEST_F(UpdaterFixture, AFreedUpdaterHoldsTheFolderUntilItsTransferEnds) {
  // The start screen goes while its download runs; the watcher's download must not write the
  // same file while the first transfer is still writing.
  auto gate = std::make_shared<test::Gate>();
  const std::string bytes = "pack";
  server.on("GET", "/files/p2", FakeReply::text(200, bytes, "application/octet-stream").held_by(gate));
  json m = patch_manifest(2, bytes, server.http_url() + "/files/p2");
  up->download(m);
  ASSERT_TRUE(gate->wait_held());
  // Destroys the updater while its transfer is held at the gate. The host and client belong to the
  // fixture and live on, so the transfer can still finish and release the folder.
  h.root().remove_child(up).reset();  // freed with its task
  up = nullptr;
  h.frame();
  EXPECT_TRUE(PatchUpdater::folder_busy());
  auto* watcher_updater = h.add<PatchUpdater>(*host);
  auto second = watcher_updater->download(m);
  // Gives the second download several frames in which it could wrongly start before the check that
  // it is still waiting.
  h.frames(3);
  EXPECT_FALSE(second.ready());  // waiting for the folder
  gate->open();
  EXPECT_TRUE(wait(second).ok);
  EXPECT_FALSE(PatchUpdater::folder_busy());
  EXPECT_TRUE(fs::exists(PatchLoader::patch_pack(2)));
}

TEST_F(UpdaterFixture, RestartStartsTheGameAgainWithTheSameArguments) {
  const std::vector<std::string> args = {"--patchurl=https://h/p/", "--windowed"};
  auto* mine = h.add<PatchUpdater>(*host, args);
  PatchUpdater::relaunch = nullptr;
  EXPECT_FALSE(mine->restart());  // no way to start itself on this build
  std::vector<std::string> started;
  // The callback's return value decides the outcome: true asks the tree to quit, false makes
  // restart report failure.
  PatchUpdater::relaunch = [&](const std::vector<std::string>& a) {
    started = a;
    return true;
  };
  PatchUpdater::android = true;
  EXPECT_FALSE(mine->restart());  // Android never restarts itself
  EXPECT_TRUE(started.empty());
  EXPECT_FALSE(h.tree.quit_requested());
  // The platform flag is static as well, so it has to be set back before the desktop case and for
  // later tests.
  PatchUpdater::android = false;
  EXPECT_TRUE(mine->restart());
  EXPECT_EQ(started, args);
  EXPECT_TRUE(h.tree.quit_requested());  // this run ends
  PatchUpdater::relaunch = [](const std::vector<std::string>&) { return false; };
  EXPECT_FALSE(h.add<PatchUpdater>(*host)->restart());  // a failed start keeps the game running
  // The earlier callback held a reference to a local, and the static must not carry any callback
  // into the next test.
  PatchUpdater::relaunch = nullptr;
}

TEST_F(UpdaterFixture, PackIsWrittenAsItArrivesWithProgressOnTheMainThread) {
  const std::string bytes(300 * 1024, 'p');
  const std::string url = serve_pack("big", bytes);
  const fs::path path = dir.path() / "big.part";
  std::vector<std::uint64_t> told;
  // The list needs no lock, because the callback runs on the main thread while the wait below
  // pumps it.
  auto answer = host->download(url, path, [&](std::uint64_t n) { told.push_back(n); });
  platform::HttpResponse r = wait(answer);
  EXPECT_TRUE(r.ok()) << r.error;
  // The bytes went to the file as they arrived, so the response carries no second copy in memory.
  EXPECT_TRUE(r.body.empty());
  // 300 KiB holds four full steps of 64 KiB, at 64, 128, 192 and 256, with 44 KiB left for the
  // final report.
  ASSERT_GE(told.size(), 4u);  // every 64 KiB, then the end
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_EQ(told.back(), bytes.size());
  EXPECT_EQ(fs::file_size(path), bytes.size());
}

TEST_F(UpdaterFixture, RunningPatchNamedAsTheNewLayerIsCopiedNotDownloaded) {
  PatchLoader::level = 3;
  const std::string layer_bytes = "the old patch, now a layer";
  local_pack("patch_3.pck", layer_bytes);
  const std::string four = "patch four";
  json m = patch_manifest(4, four, serve_pack("p4", four));
  // No reply is registered for this address. The digest equals that of the local patch_3.pck, and
  // that match is what makes the download unnecessary.
  m["layer"] = {{"id", 7}, {"size", layer_bytes.size()}, {"url", server.http_url() + "/files/never"},
                {"sha256", platform::Crypto::sha256_hex(layer_bytes)}};
  serve_manifest(m);
  auto c = wait(up->check());
  ASSERT_EQ(c.state, "patch");
  EXPECT_EQ(c.manifest["size"], four.size());  // the layer counts nothing
  ASSERT_TRUE(wait(up->download(c.manifest)).ok);
  // Looks through the server's whole request log, so even a failed attempt to fetch the layer
  // would be noticed.
  for (const auto& r : server.requests()) EXPECT_NE(r.path, "/files/never");
  std::ifstream in(PatchLoader::layer_pack(7), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), layer_bytes);
  EXPECT_FALSE(fs::exists(PatchLoader::patch_dir() / "layer_7.pck.part"));
  core::ConfigFile st;
  ASSERT_EQ(st.load(PatchLoader::state_path()), core::ConfigFile::LoadResult::Ok);
  EXPECT_EQ(st.get_value("patch", "layer"), 7);
  EXPECT_EQ(st.get_value("patch", "level"), 4);
  // The layer has to be a copy and not a rename, since level 3 is still running from this pack.
  EXPECT_TRUE(fs::exists(PatchLoader::patch_pack(3)));  // the running pack stays
}
