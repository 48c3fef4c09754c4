// The summon hub, its reveal and the banner orb in the headless tree against the fake backend:
// buying missing items (at the shop's price), the pull request and the pity bar after a failed
// reload, the drop-rate lines, the signed-out road, Escape, the reveal's automatic flips and
// glowing hero card on the manual clock, the skip setting, and the orb's detail levels as drawn
// into the recording canvas.
#include <gtest/gtest.h>

#include "backend_net.hpp"
#include "render/canvas_queries.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "render/recording_canvas.hpp"
#include "screens/summon/soul_orb.hpp"
#include "screens/summon/summon_art.hpp"
#include "screens/summon/summon_hub.hpp"
#include "screens/summon/summon_result.hpp"
#include "services/game_settings.hpp"
#include "ui/label.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace {

using namespace torlune;
using screens::summon::SoulOrb;
using screens::summon::SummonHub;
using screens::summon::SummonResult;
using test::BackendNet;
using test::FakeReply;
using test::rpc;

// Text of the first label with that name. The fallback matches no expected line, so a missing
// label fails the comparison with a readable value instead of crashing on a null.
std::string text_of(ui::Control* root, const std::string& name) {
  for (auto* n : root->find_children(name))
    if (auto* l = dynamic_cast<ui::Label*>(n)) return l->text();
  return "<none>";
}

json banner_row(const std::string& id) {
  return {{"id", id},         {"hero_rate", 0.03}, {"soft_pity", 75},
          {"hard_pity", 90},  {"heroes", {"lumi"}}, {"items", {{{"item_id", "gold_2000"}, {"weight", 1}}}}};
}

// One hero, at index 4, among nine gold pouches; the reveal tests pick out card 4 by that index.
json ten_pull() {
  json results = json::array();
  for (int i = 0; i < 10; ++i) {
    if (i == 4) results.push_back({{"kind", "hero"}, {"id", "lumi"}, {"new", false}});
    else results.push_back({{"kind", "material"}, {"id", "gold_2000"}, {"item_kind", "gold"}});
  }
  return results;
}

// Runs the hub against the fake backend, with the hub and a bare lobby as the screens the tree
// knows. Members are destroyed from the bottom up, so settings would die before the tree; the
// destructor first takes it out of the global slot, so nothing reaches it while the tree comes
// down.
struct SummonHubTest : ::testing::Test {
  BackendNet net;
  test::HeadlessTree h;
  services::GameSettings settings;

  SummonHubTest() {
    services::GameSettings::set_instance(&settings);
    render::set_canvas_size(h.tree, {1152, 648});
    h.tree.register_screen(SummonHub::SCREEN, [] { return std::make_unique<SummonHub>(); });
    h.tree.register_screen(SummonHub::LOBBY, [] { return std::make_unique<ui::Control>("Lobby"); });
  }
  ~SummonHubTest() override { services::GameSettings::set_instance(nullptr); }

  // Must run before open(), which decides by the sign-in whether to wait for banners.
  // ensure_player answers 500 here, so a reload after a pull fails and the save given here stays,
  // unless a test sets its own answer for it.
  void signed_in(json items, std::int64_t gems = 0, json pity = json::object()) {
    net.sign_in_as("u1");
    net.backend().set_save({{"player", {{"gems", gems}}}, {"items", std::move(items)}, {"pity", std::move(pity)}});
    net.server.on("GET", "/rest/v1/gacha_banners", FakeReply::json(200, {banner_row("normal"), banner_row("legend")}));
    net.server.on("POST", rpc("ensure_player"), FakeReply::json(500, {{"message", "down"}}));
  }

  // Signed in, it waits until both banner rows have arrived, since their rates and limits go into
  // the texts. Signed out, the hub sends nothing, so there is nothing to wait for. Gives null if
  // the current screen is not a hub.
  SummonHub* open() {
    EXPECT_TRUE(h.tree.change_screen(SummonHub::SCREEN));
    h.frame();
    auto* hub = dynamic_cast<SummonHub*>(h.tree.current_screen());
    if (hub && net.backend().is_signed_in()) {
      EXPECT_TRUE(test::frames_until(h, [&] { return hub->rows().size() == 2; }));
    }
    return hub;
  }
};

TEST_F(SummonHubTest, MissingItemsAreOfferedAtTheShopsPriceElseTheFixedOne) {
  signed_in({{"soul_fragment", 7}}, 120);
  SummonHub* hub = open();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->item_count(0)->text(), "x7");
  // Ten are needed and 7 held, so 3 are missing: 3 x 50 = 150 at the fixed price. Emitting the
  // signal runs the button's handler directly, with no pointer position involved.
  hub->summon_button(0, 10)->pressed.emit();
  auto* dialog = hub->buy_dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(text_of(dialog, "Line1"), "You do not have enough Soul Fragment (need 10, missing 3).");
  EXPECT_EQ(text_of(dialog, "Line2"), "Buy 3 for 150 diamonds and summon?");
  EXPECT_EQ(text_of(dialog, "Line3"), "You have 120 diamonds.");
  EXPECT_TRUE(net.requests_to(rpc("gacha_pull")).empty());

  // 120 diamonds do not pay 150: a toast, and nothing is bought.
  for (auto* n : dialog->find_children("Buy"))
    if (auto* b = dynamic_cast<ui::Button*>(n)) b->pressed.emit();
  h.frames(2);
  EXPECT_EQ(hub->toast()->text(), "Not enough diamonds: you need 150.");
  EXPECT_TRUE(net.requests_to(rpc("shop_buy")).empty());

  // With the shop's price cached, that price is asked (what the server will charge).
  net.backend().shop = {{"products", {{{"id", "soul_crystal"}, {"item_id", "soul_crystal"}, {"price_gems", 90}}}}};
  // Row 1 pays with soul_crystal, which this save does not hold, so a single pull already opens
  // the window.
  hub->summon_button(1, 1)->pressed.emit();
  ASSERT_NE(hub->buy_dialog(), nullptr);
  EXPECT_EQ(text_of(hub->buy_dialog(), "Line2"), "Buy 1 for 90 diamonds and summon?");
  // With no products cached the fixed price returns, 100 for a crystal. The next press has to ask
  // the price again and not keep the 90 shown before.
  net.backend().shop = json::object();
  hub->summon_button(1, 1)->pressed.emit();
  EXPECT_EQ(text_of(hub->buy_dialog(), "Line2"), "Buy 1 for 100 diamonds and summon?");
}

// A pull answered without a list of what it brought opens no empty reveal and says so.
TEST_F(SummonHubTest, APullAnsweredWithoutItsResultsSaysSoAndOpensNoReveal) {
  // Five shapes without a usable result: an empty object, bare text, an empty list, `results` that
  // is text, and `results` that is an empty list. Checking that the key exists would not be
  // enough.
  const json answers[] = {json::object(), "surprise", json::array(), {{"results", "ten heroes"}}, {{"results", json::array()}}};
  for (const json& answer : answers) {
    SCOPED_TRACE(answer.dump());
    // The save is set again in each round, so there are fragments for the pull and no purchase
    // window gets in its way.
    signed_in({{"soul_fragment", 10}}, 0, json::object());
    SummonHub* hub = open();
    ASSERT_NE(hub, nullptr);
    net.server.on("POST", rpc("gacha_pull"), FakeReply::json(200, answer));
    hub->summon_button(0, 1)->pressed.emit();
    // The hub must also let go of its busy state after an unreadable answer, or no further summon
    // could be started.
    ASSERT_TRUE(test::frames_until(h, [&] { return !hub->busy(); }));
    EXPECT_EQ(hub->reveal(), nullptr);
    EXPECT_EQ(hub->toast()->text(), "The summon result could not be read. Check your heroes.");
  }
}

TEST_F(SummonHubTest, APullSendsItsBannerAndKeepsTheAnswersPityWhenTheReloadFails) {
  signed_in({{"soul_fragment", 10}}, 0, {{"normal", {{"pulls", 3}, {"newbie_left", 5}}}});
  SummonHub* hub = open();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(text_of(hub, "RateLine"), "Hero chance 3% per pull • rises from pull 75");
  // 3 pulls before and 10 now make 13. The answer's pity names nothing but the count and leaves
  // out newbie_left.
  net.server.on("POST", rpc("gacha_pull"), FakeReply::json(200, {{"results", ten_pull()}, {"pity", {{"pulls", 13}}}}));
  hub->summon_button(0, 10)->pressed.emit();
  // Busy from the press itself, not from the reply, so a second press in the same frame is already
  // turned away.
  EXPECT_TRUE(hub->busy());
  hub->summon_button(0, 1)->pressed.emit();  // ignored while busy
  ASSERT_TRUE(test::frames_until(h, [&] { return !hub->busy(); }));
  const auto sent = net.requests_to(rpc("gacha_pull"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(json::parse(sent[0].body), json({{"p_banner", "normal"}, {"p_count", 10}, {"p_currency", "item"}}));
  // The reload answers 500, so 13 can only have come from the pull's own answer.
  EXPECT_EQ(hub->pity_bar(0)->value(), 13);
  EXPECT_EQ(hub->pity_bar(0)->max_value(), 90);
  EXPECT_EQ(hub->count_line(0)->text(), "Pulled 13 times • a hero is guaranteed at 90 (77 to go)");
  // The answer's pity is merged into the saved one, not put in its place: newbie_left was not in
  // the answer and has to survive.
  EXPECT_EQ(net.backend().save()["pity"]["normal"]["newbie_left"], 5);
  const json& log = net.backend().system_log;
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back()["body"].get<std::string>().rfind("Summoned x10: ", 0), 0u);
  auto* reveal = dynamic_cast<SummonResult*>(hub->reveal());
  ASSERT_NE(reveal, nullptr);
  EXPECT_EQ(reveal->card_count(), 10);
}

TEST_F(SummonHubTest, BuyingTheMissingItemsBuysThemWithoutAPriceThenPulls) {
  signed_in({{"soul_fragment", 7}}, 2000);
  SummonHub* hub = open();
  ASSERT_NE(hub, nullptr);
  net.server.on("POST", rpc("shop_buy"), FakeReply::json(200, json::object()));
  // Replaces the 500 from signed_in: 2000 - 150 = 1850 diamonds and 7 + 3 = 10 fragments, just
  // enough for the ten-pull that follows.
  net.server.on("POST", rpc("ensure_player"),
                FakeReply::json(200, {{"player", {{"gems", 1850}}}, {"items", {{"soul_fragment", 10}}}, {"pity", json::object()}}));
  net.server.on("POST", rpc("gacha_pull"), FakeReply::json(200, {{"results", ten_pull()}, {"pity", {{"pulls", 10}}}}));
  hub->summon_button(0, 10)->pressed.emit();
  ASSERT_NE(hub->buy_dialog(), nullptr);
  for (auto* n : hub->buy_dialog()->find_children("Buy"))
    if (auto* b = dynamic_cast<ui::Button*>(n)) b->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return hub->reveal() != nullptr; }));
  const auto bought = net.requests_to(rpc("shop_buy"));
  ASSERT_EQ(bought.size(), 1u);
  // The body carries product and quantity but no price: the amount to charge is the server's to
  // decide.
  EXPECT_EQ(json::parse(bought[0].body), json({{"p_product", "soul_fragment"}, {"p_qty", 3}}));
  EXPECT_EQ(net.requests_to(rpc("gacha_pull")).size(), 1u);
  bool said = false;
  for (const json& line : net.backend().system_log) said |= line["body"] == "Bought Soul Fragment x3 for 150 diamonds.";
  EXPECT_TRUE(said);
}

TEST_F(SummonHubTest, TheRevealsAgainButtonPullsOnceMoreAndOpensANewReveal) {
  signed_in({{"soul_crystal", 5}});
  SummonHub* hub = open();
  net.server.on("POST", rpc("gacha_pull"), FakeReply::json(200, {{"results", {{{"kind", "hero"}, {"id", "aiden"}}}}}));
  // With this on, the reveal ends by itself without a tap on the hero card, so its end buttons are
  // there after the 0.4 s below.
  settings.set_value("skip_summon", true, false);
  hub->summon_button(1, 1)->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return hub->reveal() != nullptr; }));
  auto* first = dynamic_cast<SummonResult*>(hub->reveal());
  h.advance(0.4);
  ASSERT_NE(first->again_button(), nullptr);
  EXPECT_EQ(first->again_button()->text(), "Summon x1 again");
  first->again_button()->pressed.emit();
  // The request count alone is not enough: it reaches 2 when the request is sent, while the new
  // reveal opens with the answer.
  ASSERT_TRUE(test::frames_until(h, [&] { return net.requests_to(rpc("gacha_pull")).size() == 2 && !hub->busy(); }));
  EXPECT_NE(hub->reveal(), first);  // the new reveal stands on top of the old one
  // Time for the old reveal to close under the new one. `first` was compared as an address above
  // and must not be followed from here on.
  h.advance(0.5);
  h.frame();
  int reveals = 0;
  for (engine::Node* n : hub->get_children()) reveals += dynamic_cast<SummonResult*>(n) != nullptr;
  EXPECT_EQ(reveals, 1);
}

TEST_F(SummonHubTest, AFailedPullShowsTheServersWordsAndOpensNoReveal) {
  signed_in({{"soul_crystal", 1}});
  SummonHub* hub = open();
  net.server.on("POST", rpc("gacha_pull"), FakeReply::json(400, {{"message", "banner closed"}}));
  hub->summon_button(1, 1)->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return !hub->busy(); }));
  EXPECT_EQ(hub->toast()->text(), "banner closed");
  EXPECT_EQ(hub->reveal(), nullptr);
}

TEST_F(SummonHubTest, SignedOutNothingIsSentAndTheWindowAsksToSignIn) {
  SummonHub* hub = open();
  ASSERT_NE(hub, nullptr);
  hub->summon_button(0, 10)->pressed.emit();
  EXPECT_EQ(hub->toast()->text(), "Sign in to summon.");
  // The sign-in check comes before the item count; otherwise, with no items held, the purchase
  // window would open.
  EXPECT_EQ(hub->buy_dialog(), nullptr);
  EXPECT_EQ(hub->count_line(0)->text(), "Pulled 0 times • a hero is guaranteed at 90 (90 to go)");
  EXPECT_EQ(hub->rate_line(1)->text(), "A hero is guaranteed at 90 pulls");
  hub->_show_odds(0);
  EXPECT_EQ(hub->odds_body()->text(), "Sign in to see the drop rates of this summon.");
  EXPECT_EQ(net.server.requests().size(), 0u);
}

TEST_F(SummonHubTest, EscapeClosesTheDropRatesFirstThenLeaves) {
  SummonHub* hub = open();
  hub->_show_odds(0);
  hub->_show_odds(1);  // replaces the open window
  h.frame();
  ASSERT_NE(hub->odds_window(), nullptr);
  int windows = 0;
  for (engine::Node* n : hub->get_children()) windows += n->name().starts_with("DropRatesWindow");
  EXPECT_EQ(windows, 1);
  h.tap_key(engine::keys::ESCAPE);
  h.frame();
  EXPECT_EQ(hub->odds_window(), nullptr);
  EXPECT_EQ(h.tree.current_screen(), hub);
  h.tap_key(engine::keys::ESCAPE);
  h.frame();
  EXPECT_NE(h.tree.current_screen(), hub);
}

TEST(SummonHubRules, PercentTexts) {
  const std::pair<double, const char*> cases[] = {{0.03, "3%"}, {0.015, "1.5%"}, {0.0125, "1.25%"}, {0.0, "0%"}, {0.72, "72%"}};
  for (const auto& [fraction, text] : cases) EXPECT_EQ(SummonHub::_percent(fraction), text) << fraction;
}

TEST(SummonHubRules, DropRateLinesSplitLightAndDarkOnlyForAMixedBanner) {
  test::LangScope lang("en");
  auto lines = [](const json& row) { return SummonHub::odds_text(row); };
  // A fifth of the 5% goes to Light and Dark, 0.05 x 0.2 = 1%, and the other 4% to the rest.
  json row = {{"hero_rate", 0.05}, {"light_dark_share", 0.2}, {"heroes", {"aiden", "vesper"}}, {"items", json::array()}};
  // Aiden is a Light hero, Vesper a Fire one.
  EXPECT_NE(lines(row).find("   - a Light or Dark hero  1%\n   - a Fire, Water, Wind or Earth hero  4%"), std::string::npos);
  // The same mixed heroes without a share give one line with the full 5%: there is nothing to
  // split by.
  row["light_dark_share"] = nullptr;
  EXPECT_NE(lines(row).find("   - a hero  5%"), std::string::npos);
  // Items share what the hero rate leaves, by weight: 0.96 x 3/4 = 72% and 0.96 x 1/4 = 24%. An id
  // without a known name is shown as it stands, and an empty hero list brings no hero line.
  row = {{"hero_rate", 0.04}, {"heroes", json::array()},
         {"items", {{{"item_id", "gold_2000"}, {"weight", 3}}, {{"item_id", "mystery"}, {"weight", 1}}}}};
  const std::string text = lines(row);
  EXPECT_NE(text.find("   - Gold Pouch  72%\n   - mystery  24%"), std::string::npos);
  EXPECT_EQ(text.find("   - a hero"), std::string::npos);
  // The row has no pity fields, so these numbers are fallbacks.
  EXPECT_NE(text.find("From pull 70 the chance rises by 6% each pull, and a hero is guaranteed by pull 90"), std::string::npos);
  // The weights add up to zero; the share must come out as 0% and not as a division by zero.
  row["items"] = {{{"item_id", "gold_2000"}, {"weight", 0}}};
  EXPECT_NE(lines(row).find("Gold Pouch  0%"), std::string::npos);
}

// ==== the reveal ===============================================================================

struct RevealTest : SummonHubTest {
  // Opens a reveal on the current screen without any pull, so open() has to come first to give it
  // a host. The function passed in makes the item icons; the returned pointer is good until the
  // reveal closes.
  SummonResult* reveal(const json& results) {
    auto* host = h.tree.current_screen() ? dynamic_cast<ui::Control*>(h.tree.current_screen()) : nullptr;
    auto* r = SummonResult::open(host, results, [](const std::string& id, const std::string& kind) {
      return std::make_unique<screens::summon::SummonItemIcon>(id, kind);
    });
    h.frame();
    return r;
  }
};

TEST_F(RevealTest, ItemsTurnByThemselvesAndTheHeroWaitsGlowingForItsKey) {
  open();
  SummonResult* r = reveal(ten_pull());
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->card_count(), 10);
  h.advance(0.4);  // faded in, board built
  EXPECT_EQ(r->card_holder(0)->position(), (engine::Vec2{165, 108}));
  EXPECT_EQ(r->card_holder(0)->size(), (engine::Vec2{150, 225}));
  EXPECT_FALSE(r->card_open(0));
  // 1.2 s before the turning, then 0.13 + 0.35 + 0.14 = 0.62 s for each of the nine items: 6.78 s
  // in all. The hero is left shut.
  h.advance(1.2 + 9 * (0.13 + 0.35 + 0.14));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(r->card_open(i), i != 4) << i;
  EXPECT_TRUE(r->armed());
  EXPECT_TRUE(r->card_glowing(4));
  EXPECT_FALSE(r->card_glowing(3));
  EXPECT_TRUE(r->hint()->is_visible());
  EXPECT_EQ(r->hint()->text(), "Tap a glowing card to reveal it");
  EXPECT_EQ(r->again_button(), nullptr);
  h.tap_key(engine::keys::SPACE);
  // A card counts as open from the press, but its face shows after the flip; the 0.8 s below are
  // for that.
  EXPECT_TRUE(r->card_open(4));
  h.advance(0.8);
  EXPECT_TRUE(r->face_shown(4));
  EXPECT_TRUE(r->finishing());
  h.advance(0.4);
  EXPECT_TRUE(r->finished());
  ASSERT_NE(r->exit_button(), nullptr);
  h.tap_key(engine::keys::ESCAPE);  // after the end: closes
  h.advance(0.3);
  h.frame();
  EXPECT_EQ(dynamic_cast<SummonHub*>(h.tree.current_screen())->reveal(), nullptr);
}

TEST_F(RevealTest, EscapeDuringTheShowOpensEverythingAndASingleHeroIsBig) {
  open();
  SummonResult* r = reveal(json::array({{{"hero_id", "lumi"}, {"new", true}}}));
  h.advance(0.4);
  // One card is centred across the canvas: (1152 - 330) / 2 = 411. It keeps the 2:3 shape of the
  // small ones, 330 x 495 against 150 x 225.
  EXPECT_EQ(r->card_holder(0)->position(), (engine::Vec2{411, 44}));
  EXPECT_EQ(r->card_holder(0)->size(), (engine::Vec2{330, 495}));
  EXPECT_EQ(r->skip_button(), nullptr);
  EXPECT_EQ(r->title(), nullptr);
  h.advance(1.0);
  EXPECT_EQ(r->hint()->text(), "Tap the card to reveal it");
  // During the show Escape opens the cards; the same key closes the reveal once it has finished.
  h.tap_key(engine::keys::ESCAPE);
  EXPECT_TRUE(r->card_open(0));
  EXPECT_TRUE(r->face_shown(0));
  h.frame();
  EXPECT_TRUE(r->finished());  // skipped: the end buttons come at once
}

TEST_F(RevealTest, WithTheSkipSettingEveryFaceShowsAtOnceAndTheBoxOnlyChangesTheNextReveal) {
  open();
  settings.set_value("skip_summon", true, false);
  SummonResult* r = reveal(ten_pull());
  h.advance(0.4);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(r->face_shown(i)) << i;
  EXPECT_TRUE(r->finished());
  r->skip_box()->set_pressed(false);  // untick: stored at once
  EXPECT_FALSE(settings.get_flag("skip_summon"));
  EXPECT_TRUE(r->finished());
}

TEST_F(RevealTest, ATenPullWithoutHeroesFinishesByItselfWithoutAHint) {
  open();
  json items = json::array();
  for (int i = 0; i < 10; ++i) items.push_back({{"kind", "material"}, {"id", "soul_fragment"}, {"amount", 2}});
  SummonResult* r = reveal(items);
  EXPECT_EQ(r->card(0).note, "x2");
  EXPECT_EQ(r->card(0).name, "Soul Fragment");
  // Ten items need about 0.4 + 1.2 + 10 x 0.62 = 7.8 s, so 10 s leave room for the closing steps.
  h.advance(10.0);
  EXPECT_TRUE(r->finished());
  EXPECT_FALSE(r->hint()->is_visible());
}

TEST(RevealRules, CardsReadTheirDefaultsAndNotes) {
  test::LangScope lang("en");
  const json results = {{{"hero_id", "lumi"}},
                        {{"kind", "material"}, {"id", "exp_potion"}, {"amount", 500}},
                        {{"kind", "material"}, {"id", "gold_10000"}},
                        {{"kind", "material"}, {"id", "who_knows"}, {"amount", 3}},
                        "not a map"};
  // Entries that are not objects are dropped, so five entries give four cards.
  const auto cards = SummonResult::cards_of(results);
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_EQ(cards[0].type, "hero");
  EXPECT_EQ(cards[0].id, "lumi");
  EXPECT_FALSE(cards[0].is_new);
  EXPECT_EQ(cards[1].note, "+500 EXP");
  EXPECT_EQ(cards[1].name, "Soul Power");
  EXPECT_EQ(cards[2].note, "+10,000 Gold");
  EXPECT_EQ(cards[3].name, "who_knows");
  EXPECT_EQ(cards[3].note, "x3");
  // The longer word gets the smaller type on a ribbon of the same size: 12 for three letters, 9
  // for nine.
  EXPECT_EQ(screens::summon::Ribbon::text_size(100, "NEW"), 12);
  EXPECT_EQ(screens::summon::Ribbon::text_size(100, "DUPLICATE"), 9);
  EXPECT_EQ(SummonResult::layout(3).top, 199.5f);
  EXPECT_EQ(SummonResult::layout(12).top, 104.0f);
}

// ==== the orb ==================================================================================

struct OrbDraw {
  size_t textures = 0, polygons = 0, arcs = 0, polylines = 0;
};
OrbDraw count(const render::RecordingCanvas& c) {
  return {test::commands_of(c, render::DrawKind::TextureRect).size(), test::commands_of(c, render::DrawKind::Polygon).size(),
          test::commands_of(c, render::DrawKind::Arc).size(), test::commands_of(c, render::DrawKind::Polyline).size()};
}

TEST(SoulOrbDetail, EachLightLevelDrawsItsRow) {
  services::GameSettings settings;
  services::GameSettings::set_instance(&settings);
  for (int level = 0; level <= 3; ++level) {
    SCOPED_TRACE(level);
    settings.set_value("light_fx", level, false);
    SoulOrb orb;
    orb.setup("fragment", 188, {0.22f, 0.58f, 1.0f});
    EXPECT_EQ(orb.level(), level);
    orb.advance(0.6);  // twinkles 0..2 bright, the comet on the front half
    // At level 0 the orb's clock stands still.
    EXPECT_EQ(orb.time(), level == 0 ? 0.0 : 0.6);
    render::RecordingCanvas back, front;
    orb.draw_orb(back);
    orb.draw_front(front);
    const OrbDraw b = count(back), f = count(front);
    // Glow discs always; rays from 2; the ring (26 pieces x 3 arcs per half) and comet from 1.
    EXPECT_EQ(b.polygons, level >= 2 ? 8u : 0u);
    EXPECT_EQ(b.arcs, level >= 1 ? 78u : 0u);
    // Two glow discs and no comet, which at 0.6 s is on the front half.
    EXPECT_EQ(b.textures, 2u);
    EXPECT_EQ(f.arcs, level >= 1 ? 78u : 0u);
    size_t motes = 0;
    for (int i = 0; i < SoulOrb::MOTE_COUNT; ++i) motes += orb.mote_shown(i);
    if (level == 3) {
      EXPECT_EQ(motes, 16u);
    } else if (level < 2) {
      EXPECT_EQ(motes, 0u);
    }
    // The front: the comet (levels 1+), then the motes.
    EXPECT_EQ(f.textures, level >= 1 ? 1 + motes : 0u);
    EXPECT_EQ(f.polygons > 0, level >= 2);  // twinkles
  }
  // The settings object is a local, so the global pointer must be cleared before it goes.
  services::GameSettings::set_instance(nullptr);
}

TEST(SoulOrbDetail, TheCrystalKindHasWingsAndStarAndAPictureHidesThem) {
  services::GameSettings settings;
  services::GameSettings::set_instance(&settings);
  SoulOrb fragment, crystal;
  fragment.setup("fragment", 188, {0.22f, 0.58f, 1.0f});
  crystal.setup("crystal", 188, {0.62f, 0.45f, 1.0f});
  render::RecordingCanvas a, b;
  fragment.draw_crystal_layer(a);
  crystal.draw_crystal_layer(b);
  // Three crystals of six facets each; the crystal kind adds 4 wing diamonds and the two star diamonds.
  EXPECT_EQ(count(a).polygons, 18u);
  EXPECT_EQ(count(b).polygons, 18u + 4u + 2u);
  EXPECT_EQ(count(b).polylines, count(a).polylines + 12u);
  // Shades run from the darkened base to the lightened one.
  EXPECT_LT(crystal.shade_color(0).b, crystal.shade_color(0.5f).b);
  EXPECT_GT(crystal.shade_color(1).r, crystal.shade_color(0.5f).r);
  services::GameSettings::set_instance(nullptr);
}

TEST(SoulOrbDetail, TheCometDrawsBehindOnTheBackHalfAndInFrontOnTheFrontHalf) {
  services::GameSettings settings;
  services::GameSettings::set_instance(&settings);
  // Level 1 has the comet but no motes, rays or twinkles, so the texture counts show where the
  // comet is: two glow discs plus the comet behind, nothing in front.
  settings.set_value("light_fx", 1, false);
  SoulOrb orb;
  orb.setup("fragment", 188, {0.22f, 0.58f, 1.0f});
  orb.advance(3.0);  // theta = 3.9 rad: the back half
  render::RecordingCanvas back, front;
  orb.draw_orb(back);
  orb.draw_front(front);
  EXPECT_EQ(count(back).textures, 3u);
  EXPECT_EQ(count(front).textures, 0u);
  services::GameSettings::set_instance(nullptr);
}

TEST(SummonHubRules, RecolourChangesOnlySaturatedBlueToViolet) {
  render::Image img(3, 1);
  img.set_pixel(0, 0, {40, 80, 220, 255});   // saturated blue
  img.set_pixel(1, 0, {200, 60, 40, 255});   // red
  img.set_pixel(2, 0, {120, 125, 130, 200});  // grey-blue, hardly saturated
  // Saturation tells the blues apart: the first has (220 - 40) / 220 = 0.82, the grey-blue (130 -
  // 120) / 130 = 0.08. The red is as strong, (200 - 60 + 20) / 200 = 0.8, so its hue is what
  // spares it.
  SummonHub::recolor(img, 0.11f, 1.1f, 1.1f);
  EXPECT_NE(img.pixel(0, 0), (render::Rgba8{40, 80, 220, 255}));
  EXPECT_EQ(img.pixel(1, 0), (render::Rgba8{200, 60, 40, 255}));
  EXPECT_EQ(img.pixel(2, 0), (render::Rgba8{120, 125, 130, 200}));
  EXPECT_EQ(img.pixel(0, 0).a, 255);
}

}  // namespace
