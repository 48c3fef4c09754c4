// Stamina, items and gold, reward codes, story keys and telemetry with the installation id.
#include <gtest/gtest.h>

#include "backend/install_id.hpp"
#include "backend_net.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "supabase_shapes.hpp"

namespace torlune::backend {
namespace {

using test::BackendNet;
using test::rpc;
using test::FakeReply;
namespace sb = test::supabase;

// Twenty lowercase hex digits is the form of a newly made install id. An uppercase letter or a
// dash fails the check, and so does a shorter id that was kept from a file, such as "abcdef12".
bool is_hex_id(const std::string& s) {
  return s.size() == 20 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// One backend goes from signed out to signed in and back. The order matters, because the last
// block reads offline values that were set in the first one.
TEST(Economy, ReadsWithDefaults) {
  BackendNet net;
  auto& be = net.backend();
  EXPECT_EQ(be.gold(), 50000);
  EXPECT_TRUE(be.items().empty());
  be._set_gold(120);
  be.set_offline_item("torlite", 3);
  EXPECT_EQ(be.gold(), 120);
  EXPECT_EQ(be.item_count("torlite"), 3);

  // From here the getters read the account's save. Fields it does not hold fall back to 0, except
  // the stamina cap, which falls back to 100.
  net.sign_in_as("u1");
  EXPECT_EQ(be.stamina(), 0);
  EXPECT_EQ(be.stamina_max(), 100);
  EXPECT_EQ(be.gold(), 0);
  EXPECT_EQ(be.item_count("torlite"), 0) << "the offline counts are not the account's";
  // The values live in separate parts of the save: stamina and gold under player, the cap under
  // stamina_info.max, counts under items. soul_power has no field of its own here; it is the
  // exp_potion count, 9.
  be.set_save({{"player", {{"stamina", 42}, {"gold", 7}}}, {"stamina_info", {{"max", 120}}}, {"items", {{"exp_potion", 9}}}});
  EXPECT_EQ(be.stamina(), 42);
  EXPECT_EQ(be.stamina_max(), 120);
  EXPECT_EQ(be.soul_power(), 9);

  // Setting gold signed in gives the save a new player record.
  const json old_player = be.save()["player"];
  be._set_gold(99);
  EXPECT_EQ(be.gold(), 99);
  EXPECT_EQ(old_player["gold"], 7);
  // The new record must carry over the fields that were not set, so stamina stays 42 while gold
  // goes from 7 to 99.
  EXPECT_EQ(be.save()["player"]["stamina"], 42);

  // Signing out keeps the run's offline values.
  be.sign_out();
  // The 120 was set before the sign-in. The 99 set while signed in went to the save and must not
  // leak into the offline gold.
  EXPECT_EQ(be.gold(), 120);
  EXPECT_EQ(be.item_count("torlite"), 3);
}

TEST(Economy, StaminaPurchasesAndCodes) {
  BackendNet net;
  auto& be = net.backend();
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"stamina", 5}}}}));
  // The "*" entry answers any POST that has no entry of its own. ensure_player keeps its own
  // answer, and its stamina of 5 serves later as the mark of a reloaded save.
  net.server.on("POST", "*", FakeReply::empty(204));

  // Signed out, the purchase and the code are refused locally and the quote falls back to 10000
  // gold for 100 stamina. The request count of 0 below proves that none of the three went to the
  // server.
  EXPECT_EQ(net.wait(be.buy_stamina())["error"], "sign in");
  EXPECT_EQ(net.wait(be.redeem_code("X")), json({{"ok", false}, {"error", "sign in"}, {"rewards", json::object()}}));
  EXPECT_EQ(net.wait(be.stamina_quote()), json({{"currency", "gold"}, {"price", 10000}, {"amount", 100}}));
  EXPECT_EQ(net.server.request_count(), 0u);

  net.sign_in_as("u1");
  be.session_key = "k";
  // Each case pairs the text the server raises with the error the caller gets back.
  struct Case {
    const char* rpc;
    FakeReply answer;
    const char* error;
  };
  // Known phrases are found in any letter case and inside longer text: "not enough rubies (need
  // 50)" is cut to "not enough rubies". Unknown text is kept but lowercased, so "Weird Refusal"
  // gives "weird refusal".
  const Case cases[] = {
      {"buy_stamina", sb::raised("Ladder used up for today"), "ladder used up"},
      {"buy_stamina", sb::raised("not enough rubies (need 50)"), "not enough rubies"},
      {"buy_stamina", sb::raised("Not Enough Gold"), "not enough gold"},
      {"buy_stamina", sb::raised("Weird Refusal"), "weird refusal"},
      {"buy_stamina_gems", sb::raised("diamond limit reached"), "diamond limit reached"},
      // The request layer already put the diamonds refusal into words.
      {"buy_stamina_gems", sb::raised("not enough gems"), "not enough diamonds."},
      {"redeem_code", sb::raised("Invalid code"), "invalid code"},
      {"redeem_code", sb::raised("code expired"), "code expired"},
      {"redeem_code", sb::raised("CODE USED UP"), "code used up"},
      {"redeem_code", sb::raised("already redeemed"), "already redeemed"},
  };
  for (const auto& c : cases) {
    // Registering the same procedure again replaces its answer, so one path can serve several
    // cases in turn.
    net.server.on("POST", rpc(c.rpc), c.answer);
    const std::string name = c.rpc;
    // Every name other than the two stamina procedures ends in redeem_code. A case for another
    // procedure needs its own branch here.
    const json a = name == "buy_stamina"        ? net.wait(be.buy_stamina())
                   : name == "buy_stamina_gems" ? net.wait(be.buy_stamina_gems())
                                                : net.wait(be.redeem_code("CODE1"));
    EXPECT_EQ(a["ok"], false) << c.error;
    EXPECT_EQ(a["error"], c.error);
  }
  // This has to stand before the first success below, because a successful purchase reloads the
  // save through ensure_player.
  EXPECT_TRUE(net.requests_to(rpc("ensure_player")).empty()) << "failures change nothing";

  net.server.on("POST", rpc("buy_stamina"), FakeReply::json(200, {{"paid", 20}}));
  // The server sent only paid; ok, error and the currency are added on the client side. The whole
  // object is compared, so an extra key would fail too.
  EXPECT_EQ(net.wait(be.buy_stamina()), json({{"ok", true}, {"error", ""}, {"paid", 20}, {"currency", "gold"}}));
  EXPECT_EQ(be.stamina(), 5) << "the save was reloaded";
  net.server.on("POST", rpc("redeem_code"), FakeReply::json(200, {{"gems", 50}}));
  // The server's body is placed under rewards as it came.
  EXPECT_EQ(net.wait(be.redeem_code("CODE1"))["rewards"], json({{"gems", 50}}));
  EXPECT_EQ(net.requests_to(rpc("redeem_code")).back().json_body(), json({{"p_code", "CODE1"}}));

  // Signed in, the server's quote replaces the local one, and a currency of "none" reaches the
  // caller unchanged.
  net.server.on("POST", rpc("get_stamina_quote"), FakeReply::json(200, {{"currency", "none"}, {"gem_left", 2}}));
  EXPECT_EQ(net.wait(be.stamina_quote())["currency"], "none");
  // A 200 whose body is not JSON counts as no quote, so the local price of 10000 comes back.
  net.server.on("POST", rpc("get_stamina_quote"), FakeReply::text(200, "oops"));
  EXPECT_EQ(net.wait(be.stamina_quote())["price"], 10000);
}

TEST(Economy, StoryKeys) {
  BackendNet net;
  auto& be = net.backend();
  net.sign_in_as("u1");
  // One answer is used up per call, so the order here must match the three fetches below: a list,
  // an object, then a refusal. Only the list gets through; the other two give an empty array,
  // which callers can loop over without a check.
  net.server.on_sequence("POST", rpc("get_story_seen"),
                         {FakeReply::json(200, json::array({"a", "b"})), FakeReply::json(200, {{"a", 1}}),
                          sb::raised("nope")});
  EXPECT_EQ(net.wait(be.fetch_story_seen()), json::array({"a", "b"}));
  EXPECT_EQ(net.wait(be.fetch_story_seen()), json::array());
  EXPECT_EQ(net.wait(be.fetch_story_seen()), json::array());
  net.server.on("POST", rpc("mark_story_seen"), FakeReply::empty(204));
  // A 204 has no body and still counts as ok.
  EXPECT_TRUE(net.wait(be.mark_story_seen(json::array({"tut:lesson:basics"}))).ok);
  EXPECT_EQ(net.server.last().json_body(), json({{"p_keys", {"tut:lesson:basics"}}}));
}

TEST(Telemetry, OnceKeysInstallIdAndBody) {
  BackendNet net;
  auto& be = net.backend();
  net.server.on("POST", rpc("log_event"), FakeReply::empty(204));
  net.sign_in_as("u1");
  be.session_key = "k";
  be.set_patch_level_source([] { return 3; });

  // The third argument is a once key. The second app_open repeats the key and is dropped although
  // its data differs; battle_start has no key, so both go out; the two tut_step keys differ, so
  // both go out. That makes 1 + 2 + 2 = 5 requests.
  be.log_event("app_open", {{"boot_ms", 812}, {"lang", "th"}}, "app_open");
  be.log_event("app_open", {{"boot_ms", 900}}, "app_open");
  be.log_event("battle_start", {{"stage", "1-1"}, {"practice", false}});
  be.log_event("battle_start", {{"stage", "1-1"}, {"practice", false}});
  be.log_event("tut_step", {{"id", "a"}}, "tut_step:a");
  be.log_event("tut_step", {{"id", "b"}}, "tut_step:b");
  // log_event gives nothing to wait on, so the requests must be settled before they are counted.
  net.settle();

  const auto sent = net.requests_to(rpc("log_event"));
  ASSERT_EQ(sent.size(), 5u);
  // Events go out side by side; they may arrive in any order.
  std::map<std::string, int> per_event;
  // Holds the body of the app_open event, whichever place it arrived in.
  json first;
  for (const auto& r : sent) {
    ++per_event[core::text(r.json_body(), "p_event")];
    if (r.json_body()["p_event"] == "app_open") first = r.json_body();
  }
  EXPECT_EQ(per_event, (std::map<std::string, int>{{"app_open", 1}, {"battle_start", 2}, {"tut_step", 2}}));
  EXPECT_EQ(first["p_event"], "app_open");
  // The 812 shows that the first call was the one sent; the dropped repeat had 900.
  EXPECT_EQ(first["p_data"], json({{"boot_ms", 812}, {"lang", "th"}}));
  EXPECT_TRUE(is_hex_id(core::text(first, "p_install"))) << first.dump();
  EXPECT_EQ(first["p_platform"], "linux");
  // The patch level of 3 from the source set above is appended to the build version as " p3".
  EXPECT_EQ(first["p_version"], std::string(TORLUNE_VERSION) + " p3");
  for (const auto& r : sent) {
    // A user is signed in and a session key is set, yet events carry only the project key and no
    // session header.
    EXPECT_EQ(r.header("Authorization"), std::string("Bearer ") + BackendNet::KEY) << "no user token";
    EXPECT_EQ(r.header("x-tl-session"), "");
    EXPECT_EQ(r.json_body()["p_install"], first["p_install"]);
  }
  // The id is kept in install.cfg.
  core::ConfigFile cfg;
  ASSERT_EQ(cfg.load(core::user_path("install.cfg")), core::ConfigFile::LoadResult::Ok);
  EXPECT_EQ(cfg.get_value("install", "id"), first["p_install"]);
}

TEST(Telemetry, FailedSendIsNotRepeatedAndSwitchesSilenceIt) {
  BackendNet net;
  auto& be = net.backend();
  net.server.on("POST", rpc("log_event"), FakeReply::empty(500));
  // Nobody is signed in here, and the event is still sent.
  be.log_event("lobby_open", {}, "lobby_open");
  net.settle();
  // The once key is spent when the event is logged, not when it is delivered. After the 500 the
  // same key sends nothing more, and there is no retry either, so the total stays 1.
  be.log_event("lobby_open", {}, "lobby_open");
  net.settle();
  EXPECT_EQ(net.requests_to(rpc("log_event")).size(), 1u);

  // Each switch is turned off before the other goes on, so each has to silence events alone.
  // battle_end is logged without a once key, so a spent key cannot explain the silence.
  be.set_headless(true);
  be.log_event("battle_end");
  be.set_headless(false);
  be.set_training_lab(true);
  be.log_event("battle_end");
  be.set_training_lab(false);
  net.settle();
  EXPECT_EQ(net.requests_to(rpc("log_event")).size(), 1u);
  EXPECT_FALSE(be.is_signed_in()) << "a failed event never touches the session";
}

TEST(Telemetry, InstallIdFile) {
  test::TempUserDir dir;
  struct Case {
    const char* name;
    const char* file;  // null: no file
    bool keeps;
  };
  // Three characters are too few and eight are enough, even though new ids have twenty. A missing
  // or unreadable file leads to a new id, not to an error.
  const Case cases[] = {
      {"missing", nullptr, false},
      {"three characters", "[install]\nid=\"abc\"\n", false},
      {"corrupt", "[install\nid=", false},
      {"eight characters", "[install]\nid=\"abcdef12\"\n", true},
  };
  for (const auto& c : cases) {
    const auto path = core::user_path(InstallId::FILE_NAME);
    // The call before this one left an id on disk, so each case starts by clearing it. Removing a
    // file that is not there is no error.
    std::filesystem::remove(path);
    if (c.file) {
      ASSERT_TRUE(core::write_file_atomic(path, c.file));
    }
    const std::string id = InstallId::read_or_make();
    if (c.keeps) {
      EXPECT_EQ(id, "abcdef12") << c.name;
    } else {
      EXPECT_TRUE(is_hex_id(id)) << c.name << ": " << id;
    }
    // For the rejected files a second read would make yet another id unless the first one had been
    // saved.
    EXPECT_EQ(InstallId::read_or_make(), id) << c.name << ": written back";
  }
}

}  // namespace
}  // namespace torlune::backend
