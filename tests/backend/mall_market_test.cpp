// Forge answers signed in, the item mall with top-up, and the player market against the fake
// backend.
#include <gtest/gtest.h>

#include "backend_net.hpp"
#include "core/clock.hpp"
#include "core/text_util.hpp"
#include "json_fields.hpp"
#include "lang_scope.hpp"
#include "platform/curl_http_client.hpp"
#include "supabase_shapes.hpp"

namespace torlune::backend {
namespace {

using test::BackendNet;
using test::FakeReply;
using test::rpc;
namespace sb = test::supabase;

// The amounts are small on purpose: one upgrade answer below costs more gold than the 900 held
// here. Because ensure_player answers with this record, finding 900 gold after a call also proves
// that the save was reloaded.
const json SAVE = {{"player", {{"gold", 900}, {"gems", 70}}}, {"items", {{"torlite", 1}, {"torlite_radiant", 2}}}};

// Shared set-up for the forge, mall and market tests, which use it under their own names. Each
// test starts signed in as u1 with a session key, and ensure_player answers SAVE, so the calls to
// that procedure count the save reloads.
class SignedIn : public ::testing::Test {
 protected:
  void SetUp() override {
    net.sign_in_as("u1");
    be.session_key = "k";
    net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, SAVE));
  }
  // Counts from the start of the test, so a test with several steps has to compare running totals
  // or take differences.
  std::size_t calls(const char* name) const { return net.requests_to(rpc(name)).size(); }

  // Must stay declared before be: members are initialised in the order of declaration, and be
  // refers to the backend held by this object.
  BackendNet net;
  Backend& be = net.backend();
};

using ForgeCalls = SignedIn;

// The lock is read from the cached gear, so the refusal comes before any request. The single
// request count at the end covers all four calls.
TEST_F(ForgeCalls, LockedPieceIsRefusedWithoutACall) {
  be.equipment = json::parse(R"([{"id": "g1", "slot": "helm", "locked": true}])");
  EXPECT_EQ(net.wait(be.enchant_item("g1", 3))["error"], "item is locked");
  EXPECT_EQ(net.wait(be.wipe_row("g1", 0))["error"], "item is locked");
  EXPECT_EQ(net.wait(be.upgrade_item("g1", true))["error"], "item is locked");
  // The lock is also reported when signed out, ahead of any other refusal, provided the cached
  // gear holds the piece.
  be.sign_out(true);
  be.equipment = json::parse(R"([{"id": "g1", "slot": "helm", "locked": true}])");
  EXPECT_EQ(net.wait(be.upgrade_item("g1", false))["error"], "item is locked");
  EXPECT_EQ(net.server.request_count(), 0u);
}

// The server's wording is matched by contained phrase without regard to case, and each forge call
// has its own phrases. Text that matches nothing comes back in lower case, as "Odd" becomes "odd".
// Order matters too: "not enough torlite (radiant)" names both materials and must be reported as
// torlite.
TEST_F(ForgeCalls, RefusalKeys) {
  struct Case {
    const char* rpc;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"enchant_item_radiant", "not enough radiant divezi", "not enough radiant divezi"},
      {"enchant_item_radiant", "Not enough gold", "not enough gold"},
      {"enchant_item_radiant", "not enough stones", "not enough stones"},
      {"enchant_item_radiant", "item maxed", "already at the maximum"},
      {"enchant_item_radiant", "Odd", "odd"},
      {"wipe_row", "no Crystal left", "not enough wipe crystal"},
      {"wipe_row", "row not open", "that row is not open yet"},
      {"wipe_row", "Odd", "odd"},
      {"upgrade_item", "not enough torlite (radiant)", "not enough torlite"},
      {"upgrade_item", "no radiant stone", "not enough radiant"},
      {"upgrade_item", "not enough gold", "not enough gold"},
      {"upgrade_item", "Maxed", "already at +20"},
      {"upgrade_item", "Odd", "odd"},
  };
  // The save and a pity of 2 are set first, so that the checks after the loop can show that no
  // refusal, "upgrade_item" included, changes either.
  be.set_save(SAVE);
  be.upgrade_pity = {{"g1", 2}};
  for (const auto& c : cases) {
    net.server.on("POST", rpc(c.rpc), sb::raised(c.text));
    const std::string name = c.rpc;
    // Picks the call from the procedure name. Whatever is neither a wipe nor an upgrade is an
    // enchant with 2 stones and 1 radiant, the numbers expected in the recorded request below.
    const json a = name == "wipe_row"       ? net.wait(be.wipe_row("g1", 1))
                   : name == "upgrade_item" ? net.wait(be.upgrade_item("g1", false))
                                            : net.wait(be.enchant_item("g1", 2, 1));
    EXPECT_EQ(a["ok"], false) << c.text;
    EXPECT_EQ(a["error"], c.error) << c.text;
  }
  EXPECT_EQ(net.requests_to(rpc("enchant_item_radiant"))[0].json_body(), json({{"p_id", "g1"}, {"p_stones", 2}, {"p_radiant", 1}}));
  EXPECT_EQ(net.requests_to(rpc("wipe_row"))[0].json_body(), json({{"p_id", "g1"}, {"p_row", 1}}));
  EXPECT_EQ(net.requests_to(rpc("upgrade_item"))[0].json_body(), json({{"p_id", "g1"}, {"p_radiant", false}}));
  EXPECT_EQ(be.save(), SAVE);
  EXPECT_EQ(be.pity_of("g1"), 2);
  EXPECT_EQ(calls("ensure_player"), 0u);
}

// An upgrade corrects the cached save from its own answer instead of reloading it. A failed try
// raises the pity of that piece by one, and a success sets it back to zero.
TEST_F(ForgeCalls, UpgradePatchesCountsAndPityWithoutReload) {
  be.set_save(SAVE);
  // Declared before the connection because the lambda holds a reference to it and must not outlive
  // it. It has to stay 0: the patched counts do not announce themselves through save_updated.
  int emitted = 0;
  engine::ScopedConnection c = be.save_updated.connect([&] { ++emitted; });
  const json gear = json::parse(R"([{"id": "g1", "slot": "helm", "upgrade": 7, "equipped_hero": null}])");
  // The same failed answer serves three tries. It takes 1000 gold from the 900 held, so the first
  // try alone would leave -100 without a floor at zero. It has no "dropped" field, which the reply
  // must fill in as false.
  net.server.on("POST", rpc("upgrade_item"),
                FakeReply::json(200, {{"success", false}, {"from", 7}, {"to", 7}, {"chance", 40}, {"spent", 2},
                                      {"radiant", true}, {"gold", 1000}, {"equipment", gear}}));
  // The piece has no pity entry at first, which reads as 0, so three failures give 1, 2 and 3.
  for (int expected_pity : {1, 2, 3}) {
    const json a = net.wait(be.upgrade_item("g1", true));
    EXPECT_EQ(a, json({{"ok", true}, {"error", ""}, {"success", false}, {"dropped", false}, {"from", 7}, {"to", 7},
                       {"chance", 40}, {"spent", 2}}));
    EXPECT_EQ(be.pity_of("g1"), expected_pity);
  }
  EXPECT_EQ(be.torlite(), 0) << "never below zero";
  EXPECT_EQ(be.radiant_torlite(), 0);
  EXPECT_EQ(be.gold(), 0);
  // The server sends null for an unworn piece; the cache stores an empty string, so readers can
  // treat the field as text.
  EXPECT_EQ(be.equipment[0]["equipped_hero"], "");
  net.server.on("POST", rpc("upgrade_item"), FakeReply::json(200, {{"success", true}, {"spent", 1}, {"equipment", gear}}));
  EXPECT_EQ(net.wait(be.upgrade_item("g1", false))["success"], true);
  EXPECT_EQ(be.pity_of("g1"), 0);
  EXPECT_EQ(emitted, 0);
  EXPECT_EQ(calls("ensure_player"), 0u);

  // Pity can also be read from the server. A piece that the answer does not name reads as 0.
  net.server.on("POST", rpc("get_upgrade_pity"), FakeReply::json(200, {{"g7", 4}}));
  net.wait(be.fetch_upgrade_pity());
  EXPECT_EQ(be.pity_of("g7"), 4);
  EXPECT_EQ(be.pity_of("g1"), 0);
}

// Unlike an upgrade, a successful enchant or wipe reloads the save, and the gear in the answer
// replaces the cached gear.
TEST_F(ForgeCalls, EnchantAndWipeStoreTheGearAndReload) {
  const json gear = json::parse(R"([{"id": "g1", "slot": "helm", "enchant_exp": 450}])");
  // The number fields are deliberately untidy: "120" as text must become 120, 1.7 must become 1,
  // and the absent "refilled" must become 0.
  net.server.on("POST", rpc("enchant_item_radiant"),
                FakeReply::json(200, {{"gained", 450}, {"gold", "120"}, {"improved", 1.7}, {"equipment", gear}}));
  EXPECT_EQ(net.wait(be.enchant_item("g1", 3)),
            json({{"ok", true}, {"error", ""}, {"gained", 450}, {"gold", 120}, {"improved", 1}, {"refilled", 0}}));
  EXPECT_EQ(be.equipment[0]["enchant_exp"], 450);
  EXPECT_EQ(calls("ensure_player"), 1u);
  net.server.on("POST", rpc("wipe_row"), FakeReply::json(200, {{"equipment", gear}}));
  EXPECT_EQ(net.wait(be.wipe_row("g1", 0)), json({{"ok", true}, {"error", ""}}));
  // The count runs on from the enchant above, so 2 means one reload for each of the two calls.
  EXPECT_EQ(calls("ensure_player"), 2u);
}

// Fractions are cut towards zero, so -2.9 gives -2. Text is read past surrounding blanks and up to
// the first character that is no digit, so "12abc" gives 12. Null, booleans, arrays, records and
// text without a number give 0. 1e300 stops at a fixed limit that still fits a 64-bit integer,
// since converting such a double directly is undefined in C++.
TEST(NumberReading, AnswerValuesBecomeWholeNumbers) {
  const std::pair<json, std::int64_t> cases[] = {
      {7, 7},       {-3, -3},  {2.9, 2},   {-2.9, -2},       {"15", 15},       {" 42 ", 42},
      {"abc", 0},   {"", 0},   {nullptr, 0}, {json::array({1}), 0}, {json::object(), 0}, {true, 0},
      {"12abc", 12}, {1e300, 9'000'000'000'000'000'000},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(Backend::_num(value), expected) << value.dump();
}

using MallCalls = SignedIn;

// A mall refusal becomes the key phrase found in the text, without regard to case and without the
// rest, so "bad package 75" gives "bad package". With several phrases present the checking order
// decides: "premium only, unknown product" gives "unknown product". Text without a known phrase is
// only lowered.
TEST_F(MallCalls, MallKeys) {
  const std::pair<const char*, const char*> cases[] = {
      {"NOT ENOUGH GEMS", "not enough gems"},
      {"unknown product x", "unknown product"},
      {"premium only", "premium only"},
      {"already claimed today", "already claimed"},
      {"bad package 75", "bad package"},
      {"Ruby Weekly Limit reached", "ruby weekly limit"},
      {"not enough rubies", "not enough"},
      {"bag expand maxed", "bag expand"},
      {"bag_expand maxed", "bag_expand"},
      {"premium only, unknown product", "unknown product"},
      {"Weird", "weird"},
  };
  for (const auto& [text, key] : cases) EXPECT_EQ(Backend::_mall_error(text), key) << text;

  // Through the calls: the request layer's own words for too few diamonds arrive as they are.
  net.server.on("POST", rpc("shop_buy"), sb::raised("not enough gems"));
  // The same words give "not enough gems" when _mall_error is called directly, as in the table
  // above, but "not enough" through the full call. Code that compares the error must use the form
  // that its route delivers.
  const json a = net.wait(be.shop_buy("soul_fragment", 10));
  EXPECT_EQ(a, json({{"ok", false}, {"error", "not enough"}, {"data", json::object()}}));
  EXPECT_EQ(net.server.last().json_body(), json({{"p_product", "soul_fragment"}, {"p_qty", 10}}));
  // The three calls get the same refusal, to show that each of them turns it into a key in the
  // same way.
  for (const char* name : {"buy_pass", "claim_pass_daily", "topup_test"}) {
    net.server.on("POST", rpc(name), sb::raised("premium only"));
  }
  EXPECT_EQ(net.wait(be.buy_pass())["error"], "premium only");
  EXPECT_EQ(net.wait(be.claim_pass_daily())["error"], "premium only");
  EXPECT_EQ(net.wait(be.topup_test(100))["error"], "premium only");
  EXPECT_EQ(net.server.last().json_body(), json({{"p_baht", 100}}));
  EXPECT_EQ(calls("ensure_player"), 0u);
  EXPECT_EQ(calls("get_shop"), 0u) << "mall failures change no cache";
}

// A successful purchase reads both the save and the shop again. An answer without a body still
// counts as success and gives an empty record as data.
TEST_F(MallCalls, PurchasesReloadTheSaveAndTheShop) {
  const json shop = {{"products", json::array()}, {"pass", {{"claimed_today", false}}}};
  net.server.on("POST", rpc("get_shop"), FakeReply::json(200, shop));
  net.server.on("POST", rpc("shop_buy"), FakeReply::empty(204));
  // Raised by hand so that a change is visible: the bag purchase must lower it, while the pass
  // claim further down must leave it raised.
  be.equipment_loaded = true;
  EXPECT_EQ(net.wait(be.shop_buy("bag_expand", 1)), json({{"ok", true}, {"error", ""}, {"data", json::object()}}));
  EXPECT_EQ(be.shop, shop);
  // The test never sets a save itself, so this amount can only come from the reload after the
  // purchase.
  EXPECT_EQ(be.gold(), 900);
  EXPECT_FALSE(be.equipment_loaded) << "the next gear fetch reloads";

  be.equipment_loaded = true;
  net.server.on("POST", rpc("claim_pass_daily"), FakeReply::json(200, {{"gems", 30}}));
  EXPECT_EQ(net.wait(be.claim_pass_daily())["data"], json({{"gems", 30}}));
  EXPECT_TRUE(be.equipment_loaded);
  // One shop read for the purchase and one for the pass claim.
  EXPECT_EQ(calls("get_shop"), 2u);

  // Test top-up counts only a map answer as success.
  net.server.on("POST", rpc("topup_test"), FakeReply::json(200, json::array()));
  EXPECT_EQ(net.wait(be.topup_test(100))["ok"], false);
  net.server.on("POST", rpc("topup_test"), FakeReply::json(200, {{"total", 120}, {"first_bonus", 20}}));
  EXPECT_EQ(net.wait(be.topup_test(100))["data"], json({{"total", 120}, {"first_bonus", 20}}));

  // Signed out the shop empties and nothing is asked.
  be.sign_out(true);
  be.shop = shop;
  // Earlier steps have already sent requests, so the check compares with the count taken here and
  // not with zero.
  const auto before = net.server.request_count();
  net.wait(be.fetch_shop());
  EXPECT_EQ(be.shop, json::object());
  EXPECT_EQ(net.server.request_count(), before);
}

// Slip needs a record with enabled set to true, Test needs a record where it is false or absent,
// and anything else is Unavailable. The middle case matters because an answer that lists packages
// but lacks the flag still means Test.
TEST_F(MallCalls, TopupModeComesOnlyFromAnAnswer) {
  EXPECT_EQ(be.topup_mode(), Backend::TopupMode::Unavailable) << "before the settings are read";
  EXPECT_FALSE(be.topup_enabled());
  struct Case {
    FakeReply answer;
    Backend::TopupMode mode;
    bool enabled;
  };
  // The cases run in this order on one backend, so the failures follow a good answer. A failed
  // read that kept the previous settings would still report Test and fail here.
  const Case cases[] = {
      {FakeReply::json(200, {{"enabled", true}, {"bank", "KBank"}}), Backend::TopupMode::Slip, true},
      {FakeReply::json(200, {{"enabled", false}}), Backend::TopupMode::Test, false},
      {FakeReply::json(200, {{"packages", {35, 100}}}), Backend::TopupMode::Test, false},
      // A failed read must not turn the packages into the free test call.
      {sb::raised("boom"), Backend::TopupMode::Unavailable, false},
      {FakeReply::empty(500), Backend::TopupMode::Unavailable, false},
      {FakeReply::drop(), Backend::TopupMode::Unavailable, false},
      {FakeReply::json(200, json::array()), Backend::TopupMode::Unavailable, false},
  };
  for (const auto& c : cases) {
    net.server.on("POST", rpc("get_topup_info"), c.answer);
    net.wait(be.fetch_topup_info());
    EXPECT_EQ(be.topup_mode(), c.mode) << be.topup_info.dump();
    EXPECT_EQ(be.topup_enabled(), c.enabled);
  }
  // The settings are filled in by hand after signing out, to show that the fetch empties them.
  be.sign_out(true);
  be.topup_info = {{"enabled", true}};
  net.wait(be.fetch_topup_info());
  EXPECT_EQ(be.topup_info, json::object());
  EXPECT_EQ(be.topup_mode(), Backend::TopupMode::Unavailable);
}

// Answers the slip upload with a time-out and hands every other request to the real client.
class SlipTimeout : public platform::HttpClient {
 public:
  // The real client gets the certificate file of the fake server, because the requests passed on
  // still go to that server.
  explicit SlipTimeout(std::string ca_file) : _real(platform::HttpOptions{.ca_file = std::move(ca_file)}) {}
  // The slip upload never reaches the server: its limit and body are recorded, and the callback
  // runs before send returns. Everything else, the save reload included, passes through unchanged.
  void send(platform::HttpRequest request, Callback callback) override {
    if (core::contains(request.url, Backend::TOPUP_SLIP_PATH)) {
      timeouts.push_back(request.timeout_ms);
      bodies.push_back(core::parse_json(request.body));
      platform::HttpResponse timed_out;
      timed_out.result = platform::TransportResult::Timeout;
      // Marks the request as having gone out before the time-out, so the caller cannot know
      // whether the server acted on it.
      timed_out.sent = true;
      callback(std::move(timed_out));
      return;
    }
    _real.send(std::move(request), std::move(callback));
  }
  std::unique_ptr<platform::HttpConnection> open_connection() override { return _real.open_connection(); }
  std::vector<int> timeouts;
  std::vector<json> bodies;

 private:
  platform::CurlHttpClient _real;
};

TEST_F(MallCalls, SlipUploadThatTimesOutReloadsAndAnswersServer) {
  auto client = std::make_unique<SlipTimeout>(net.server.ca_file());
  // The plain pointer is taken before ownership moves to the backend, and is valid only while the
  // backend keeps this client.
  SlipTimeout* slip = client.get();
  be.set_http_client(std::move(client));
  const json a = net.wait(be.topup_slip(100, "aGVsbG8="));
  EXPECT_EQ(a, json({{"ok", false}, {"error", "server"}, {"minutes", 0}, {"data", json::object()}}));
  // Comparing whole vectors checks two things at once: the upload is given 60000 ms, and it is
  // sent exactly once, with no second try after the time-out.
  EXPECT_EQ(slip->timeouts, std::vector<int>{60000});
  EXPECT_EQ(slip->bodies, std::vector<json>{json({{"baht", 100}, {"image", "aGVsbG8="}})});
  EXPECT_EQ(calls("ensure_player"), 1u) << "a credit that arrived anyway shows";
  EXPECT_EQ(be.gold(), 900);
}

// The answer decides what is read again. A credit and a duplicate slip reload both the save and
// the shop. Clear refusals such as "delay", and records that are incomplete, reload nothing. An
// answer that is no record, or a server error, reloads the save only. Success needs both ok and
// data; without data the error becomes "server".
TEST_F(MallCalls, SlipEnvelopes) {
  struct Case {
    const char* name;
    FakeReply answer;
    json expect;
    std::size_t reloads;
    std::size_t shop_reads;
  };
  const Case cases[] = {
      {"credited", FakeReply::json(200, {{"ok", true}, {"data", {{"total", 120}, {"first_bonus", 20}}}}),
       {{"ok", true}, {"error", ""}, {"minutes", 0}, {"data", {{"total", 120}, {"first_bonus", 20}}}}, 1, 1},
      {"delay", FakeReply::json(200, {{"ok", false}, {"error", "delay"}, {"minutes", "15"}}),
       {{"ok", false}, {"error", "delay"}, {"minutes", 15}, {"data", json::object()}}, 0, 0},
      {"duplicate", FakeReply::json(200, {{"ok", false}, {"error", "duplicate slip"}}),
       {{"ok", false}, {"error", "duplicate slip"}, {"minutes", 0}, {"data", json::object()}}, 1, 1},
      {"no error text", FakeReply::json(200, {{"ok", false}}),
       {{"ok", false}, {"error", "server"}, {"minutes", 0}, {"data", json::object()}}, 0, 0},
      {"ok without data", FakeReply::json(200, {{"ok", true}}),
       {{"ok", false}, {"error", "server"}, {"minutes", 0}, {"data", json::object()}}, 0, 0},
      {"not a map", FakeReply::json(200, json::array()),
       {{"ok", false}, {"error", "server"}, {"minutes", 0}, {"data", json::object()}}, 1, 0},
      {"server error", FakeReply::json(502, {{"error", "bank down"}}),
       {{"ok", false}, {"error", "server"}, {"minutes", 0}, {"data", json::object()}}, 1, 0},
  };
  net.server.on("POST", rpc("get_shop"), FakeReply::json(200, json::object()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters grow over the whole table, so each case is measured from its own starting
    // values.
    const auto reloads = calls("ensure_player");
    const auto shop_reads = calls("get_shop");
    net.server.on("POST", Backend::TOPUP_SLIP_PATH, c.answer);
    EXPECT_EQ(net.wait(be.topup_slip(35, "eA==")), c.expect);
    EXPECT_EQ(calls("ensure_player") - reloads, c.reloads);
    EXPECT_EQ(calls("get_shop") - shop_reads, c.shop_reads);
  }
  // The upload goes to its own path and not to a procedure, so its sign-in header is checked
  // separately.
  EXPECT_EQ(net.requests_to(Backend::TOPUP_SLIP_PATH).back().header("Authorization"), "Bearer access-u1");
}

using MarketCalls = SignedIn;

// Filters left at their defaults are not sent at all: the plain call carries just sort, page and
// size, and the material case drops its empty slot and zero rarity. The last case sets every
// filter, so all ten arguments appear.
TEST_F(MarketCalls, BrowseArguments) {
  net.server.on("POST", rpc("market_browse"), FakeReply::json(200, {{"rows", json::array()}, {"total", 0}, {"size", 20}}));
  struct Case {
    std::function<Reply<RpcResult>()> call;
    json args;
  };
  const Case cases[] = {
      {[&] { return be.market_browse(); }, {{"p_sort", "new"}, {"p_page", 0}, {"p_size", 20}}},
      {[&] { return be.market_browse("material", "", 0, "price_asc", 2); },
       {{"p_kind", "material"}, {"p_sort", "price_asc"}, {"p_page", 2}, {"p_size", 20}}},
      {[&] { return be.market_browse("gear", "ring", 3, "price_desc", 1, 5, 10, "crit", 900); },
       {{"p_kind", "gear"}, {"p_slot", "ring"}, {"p_rarity", 3}, {"p_sort", "price_desc"}, {"p_page", 1}, {"p_size", 20},
        {"p_min_upgrade", 5}, {"p_min_enchant", 10}, {"p_stat", "crit"}, {"p_max_price", 900}}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(net.wait(c.call()).ok);
    EXPECT_EQ(test::by_name(net.server.last().json_body()), test::by_name(c.args));
  }
}

// The refresh flag separates writes from reads. A write has to reload the save and mark the gear
// as not loaded before its answer is handed over; a read must leave both alone. A new wrapper
// belongs in this table with the right flag.
TEST_F(MarketCalls, EveryWrapperSendsItsProcedureAndArguments) {
  struct Case {
    const char* rpc;
    std::function<Reply<RpcResult>()> call;
    json args;
    bool refresh;
  };
  // Both listing calls share one procedure and send null for the side that does not apply, whereas
  // browsing leaves unused arguments out. An order claim without an id sends an empty record.
  const Case cases[] = {
      {"market_stats", [&] { return be.market_stats("helm_t2_r3"); }, {{"p_class", "helm_t2_r3"}}, false},
      {"market_list", [&] { return be.market_list_gear("g1", 300, "i1"); },
       {{"p_kind", "gear"}, {"p_equipment", "g1"}, {"p_item", nullptr}, {"p_qty", 1}, {"p_price", 300}, {"p_idem", "i1"}}, true},
      {"market_list", [&] { return be.market_list_material("torlite", 5, 40, "i2"); },
       {{"p_kind", "material"}, {"p_equipment", nullptr}, {"p_item", "torlite"}, {"p_qty", 5}, {"p_price", 40}, {"p_idem", "i2"}},
       true},
      {"market_buy", [&] { return be.market_buy("L7", "i3"); }, {{"p_listing", "L7"}, {"p_idem", "i3"}}, true},
      {"market_cancel", [&] { return be.market_cancel("L7"); }, {{"p_listing", "L7"}}, true},
      {"market_my_listings", [&] { return be.market_my_listings(); }, json::object(), false},
      {"market_history", [&] { return be.market_history(); }, {{"p_limit", 50}}, false},
      {"market_order_items", [&] { return be.market_order_items(); }, json::object(), false},
      {"market_order_book", [&] { return be.market_order_book("torlite"); }, {{"p_item", "torlite"}}, false},
      {"market_order_place", [&] { return be.market_order_place("torlite", 3, 12, "i4"); },
       {{"p_item", "torlite"}, {"p_qty", 3}, {"p_price", 12}, {"p_idem", "i4"}}, true},
      {"market_order_sell", [&] { return be.market_order_sell("O1", 2); }, {{"p_order", "O1"}, {"p_qty", 2}}, true},
      {"market_order_claim", [&] { return be.market_order_claim(); }, json::object(), true},
      {"market_order_claim", [&] { return be.market_order_claim("O1"); }, {{"p_order", "O1"}}, true},
      {"market_order_cancel", [&] { return be.market_order_cancel("O1"); }, {{"p_order", "O1"}}, true},
      {"market_my_orders", [&] { return be.market_my_orders(); }, json::object(), false},
      {"private_offer", [&] { return be.private_offer(1042, "g1", 5000, "i5"); },
       {{"p_friend", 1042}, {"p_equipment", "g1"}, {"p_gold", 5000}, {"p_idem", "i5"}}, true},
      {"private_offer_item", [&] { return be.private_offer_item(1042, "torlite", 4, 800, "i6"); },
       {{"p_friend", 1042}, {"p_item", "torlite"}, {"p_qty", 4}, {"p_gold", 800}, {"p_idem", "i6"}}, true},
      {"private_accept", [&] { return be.private_accept("P1"); }, {{"p_offer", "P1"}}, true},
      {"private_decline", [&] { return be.private_decline("P1"); }, {{"p_offer", "P1"}}, true},
      {"private_my_offers", [&] { return be.private_my_offers(); }, json::object(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rpc);
    // Both caches are put into a known state for each case: gear marked as loaded and an empty
    // save. Otherwise the effects of the previous write would hide what this call does.
    be.equipment_loaded = true;
    be.set_save(json::object());
    const auto reloads = calls("ensure_player");
    net.server.on("POST", rpc(c.rpc), FakeReply::json(200, {{"ok", true}}));
    const RpcResult r = net.wait(c.call());
    // The write is fully refreshed by the time its answer is seen.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.data, json({{"ok", true}}));
    EXPECT_EQ(net.requests_to(rpc(c.rpc)).back().json_body(), c.args);
    EXPECT_EQ(calls("ensure_player") - reloads, c.refresh ? 1u : 0u);
    EXPECT_EQ(be.equipment_loaded, !c.refresh);
    // The save was emptied above, so it can equal SAVE only if the reload has finished by now.
    EXPECT_EQ(be.save() == SAVE, c.refresh);
  }
}

// Market refusals become sentences for the player instead of short keys. Phrases are matched
// without regard to case, and a closed market wins over a locked item when the text names both.
// Unlike in the forge and the mall, unknown text is passed on unchanged, capitals included.
TEST_F(MarketCalls, RefusalTexts) {
  struct Case {
    const char* text;
    const char* en;
  };
  const Case cases[] = {
      {"Market Closed", "The market is closed for now."},
      {"item locked; market closed", "The market is closed for now."},
      {"premium required", "Trading needs the Dovivu Ruvu (premium)."},
      {"link email first", "Link an e-mail to your account to trade (Settings > Account)."},
      {"item listed", "This piece is already for sale."},
      {"not enough gold", "Not enough gold for the listing fee."},
      {"listing gone", "This listing is no longer available."},
      {"friend not premium", "Your friend needs the Dovivu Ruvu to trade."},
      {"own order", "That is your own order."},
      {"bag full", "Gear bag is full: sell or fuse some gear first."},
      {"Something Else", "Something Else"},
  };
  for (const auto& c : cases) EXPECT_EQ(Backend::market_error(c.text), c.en) << c.text;

  net.server.on("POST", rpc("market_buy"), sb::raised("listing gone"));
  be.equipment_loaded = true;
  // Shows the same translation through a real call. A refused write gives null data and, unlike a
  // successful one, triggers no refresh.
  const RpcResult r = net.wait(be.market_buy("L1", Backend::market_idem_key()));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.data.is_null());
  EXPECT_EQ(r.error, "This listing is no longer available.");
  EXPECT_TRUE(be.equipment_loaded) << "a refusal changes no cache";
  EXPECT_EQ(calls("ensure_player"), 0u);

  // Signed out, the answer is made locally; the count taken first proves that nothing was sent.
  be.sign_out(true);
  const auto before = net.server.request_count();
  const RpcResult out = net.wait(be.market_browse());
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.error, "Sign in to use the market.");
  EXPECT_EQ(net.server.request_count(), before);
}

// Only the resulting sentence depends on the language. The lookup still works on the server's
// English words and still ignores capitals.
TEST(MarketKeys, TextsFollowTheLanguage) {
  test::LangScope thai("th");
  EXPECT_EQ(Backend::market_error("market closed"), "ตลาดปิดอยู่ในขณะนี้");
  EXPECT_EQ(Backend::market_error("Own Listing"), "นี่คือรายการขายของคุณเอง");
  EXPECT_EQ(Backend::market_error("Player Not Found"), "ไม่พบผู้เล่น");
}

// Two keys made one after the other usually fall into the same second, so the parts after the time
// have to make them differ. Equal keys would make two separate purchases look like one repeated
// request.
TEST(MarketKeys, IdempotencyKeyHasThreeNumbers) {
  const std::string a = Backend::market_idem_key();
  const std::string b = Backend::market_idem_key();
  EXPECT_NE(a, b);
  const auto parts = core::split(a, '-');
  // Stops the test on a wrong shape, because the first part is indexed at the end.
  ASSERT_EQ(parts.size(), 3u) << a;
  for (const auto& p : parts) {
    // Needed beside the digit check, since an empty part contains no wrong character and would
    // pass it.
    EXPECT_FALSE(p.empty());
    EXPECT_EQ(p.find_first_not_of("0123456789"), std::string::npos) << a;
  }
  EXPECT_EQ(parts[0], std::to_string(core::unix_seconds()));
}

}  // namespace
}  // namespace torlune::backend
