// The lobby's top bar: what the card and the currency panel show offline and from the save, the
// EXP bar's rules, digit grouping, the plus buttons' hand-over to the item mall, the face chain
// and the currency fold with its stored state.
#include <gtest/gtest.h>

#include "data/level_caps.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/kit/lobby_top_bar.hpp"
#include "screens/lobby/lobby_widgets.hpp"
#include "lang_scope.hpp"
#include "signin_fixture.hpp"
#include "ui/button.hpp"

namespace {

using namespace torlune;
using screens::LobbyHudFile;
using screens::MainLobby;
using test::SignInFixture;
namespace tb = screens::lobby_top_bar;

// Asks for the lobby, then runs one frame before fetching it, since the new screen is looked up
// once that frame is done. The screen tree owns the result: opening the lobby again makes an
// earlier pointer stale, so callers take the new one.
MainLobby* open_lobby(SignInFixture& f) {
  f.h.tree.change_screen(MainLobby::SCREEN);
  f.h.frame();
  return f.lobby();
}

// Session, save and prompt flag are set before the lobby opens, so its first values already come
// from them. Only the keys in player are handed over; a test leaves one out to see its fallback.
MainLobby* signed_in_lobby(SignInFixture& f, const json& player) {
  f.net.sign_in_as("u1", 3600, false);
  f.net.backend().set_save({{"player", player}});
  f.net.backend().name_prompted = true;
  return open_lobby(f);
}

// Gives null both for a missing row and for a row without a plus button.
ui::Button* plus_of(MainLobby* lobby, const std::string& kind) {
  auto* row = lobby->currency_panel()->find_child<ui::Control>("Row_" + kind);
  return row ? row->find_child<ui::Button>("Plus") : nullptr;
}

TEST(LobbyTopBar, FormatNumberGroupsEveryThirdDigit) {
  // The minus sign is no digit: -1234 groups its four digits as 1 and 234, while 999 stays below
  // the first comma.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"}, {100, "100"}, {999, "999"}, {1000, "1,000"}, {50000, "50,000"}, {1000000, "1,000,000"}, {-1234, "-1,234"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(tb::format_number(value), text) << value;
}

TEST(LobbyTopBar, ExpBarRules) {
  // The tooltips are compared word for word, so the language is held to English for this test.
  test::LangScope english("en");
  // Arguments are level, EXP, the level cap and the hint for a capped account. Level 3 asks for
  // 300 EXP, so 150 fills half.
  const tb::ExpBar half = tb::exp_bar(3, 150, 10, "hint");
  EXPECT_FLOAT_EQ(half.fill, 0.5f);
  EXPECT_EQ(half.tooltip, "Account level 3   EXP 150 / 300");
  EXPECT_FLOAT_EQ(tb::exp_bar(3, 900, 10, "").fill, 1.0f) << "held to 0..1";
  // Reaching the cap (10 of 10) fills the bar whatever the EXP, here 5, and the hint becomes the
  // tooltip's second line.
  const tb::ExpBar capped = tb::exp_bar(10, 5, 10, "Clear stage 2-6 to raise the cap.");
  EXPECT_FLOAT_EQ(capped.fill, 1.0f);
  EXPECT_EQ(capped.tooltip, "Account level 10   MAX for now.\nClear stage 2-6 to raise the cap.");
  EXPECT_EQ(tb::exp_bar(55, 0, 55, "").tooltip, "Account level 55   MAX for now.\n") << "empty second line at the last cap";
  // An EXP of -1 stands for no known value: a fixed 0.35 fill and no tooltip, even though a hint
  // is passed.
  const tb::ExpBar offline = tb::exp_bar(1, -1, 10, "x");
  EXPECT_FLOAT_EQ(offline.fill, 0.35f);
  EXPECT_TRUE(offline.tooltip.empty());
}

TEST(LobbyTopBar, OfflineValues) {
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->name_label()->text(), "Tester");
  EXPECT_EQ(lobby->level_label()->text(), "1");
  EXPECT_FLOAT_EQ(lobby->exp_fill()->value, 0.35f);
  EXPECT_TRUE(lobby->exp_fill()->tooltip_text().empty());
  // Diamonds and rubies are the backend's local amounts, the ones the mall and the market show.
  for (const char* kind : {"diamond", "ruby"}) EXPECT_EQ(lobby->amount_label(kind)->text(), "0") << kind;
  EXPECT_EQ(lobby->amount_label("stamina")->text(), "80/100");
  // Soul power is compared with the backend's own amount, so this checks the wiring and the
  // grouping rather than a fixed number.
  EXPECT_EQ(lobby->amount_label("soul")->text(), tb::format_number(f.net.backend().soul_power()));
  EXPECT_EQ(lobby->profile_hero(), "aiden");

  // Gold is the one local amount the forge and the hero page spend, also after spending.
  EXPECT_EQ(lobby->amount_label("gold")->text(), "50,000");
  f.net.backend()._set_gold(49100);
  // The refresh is called by hand after the backend's gold changes, and the label is read after
  // it.
  lobby->_refresh_currencies();
  EXPECT_EQ(lobby->amount_label("gold")->text(), "49,100");
}

TEST(LobbyTopBar, SaveDrivesTheCardAndThePanel) {
  SignInFixture f;
  // The save leaves out rubies to show the fallback, and has a stamina of four digits to show that
  // this row skips the comma.
  MainLobby* lobby = signed_in_lobby(
      f, {{"game_id", 5}, {"name", "Orrin"}, {"level", 3}, {"exp", 150}, {"gems", 24500}, {"gold", 7}, {"stamina", 1200},
          {"avatar", "mira"}});
  EXPECT_EQ(lobby->name_label()->text(), "Orrin");
  EXPECT_EQ(lobby->level_label()->text(), "3");
  EXPECT_FLOAT_EQ(lobby->exp_fill()->value, 0.5f);
  EXPECT_EQ(lobby->exp_fill()->tooltip_text(), "Account level 3   EXP 150 / 300");
  EXPECT_EQ(lobby->amount_label("diamond")->text(), "24,500");
  EXPECT_EQ(lobby->amount_label("ruby")->text(), "1,000,000") << "an absent key keeps the start value";
  EXPECT_EQ(lobby->amount_label("gold")->text(), "7");
  EXPECT_EQ(lobby->amount_label("stamina")->text(), "1200/" + std::to_string(f.net.backend().stamina_max()))
      << "never grouped";
  EXPECT_EQ(lobby->profile_hero(), "mira");
}

TEST(LobbyTopBar, UnknownAvatarShowsAiden) {
  // An avatar outside the profile table shows Aiden; no EXP key counts as 0.
  SignInFixture g;
  MainLobby* lobby = signed_in_lobby(g, {{"game_id", 5}, {"name", "Orrin"}, {"avatar", "nobody"}});
  EXPECT_EQ(lobby->profile_hero(), "aiden");
  // Signed in, a missing EXP key gives an empty bar, unlike the 0.35 of offline play.
  EXPECT_FLOAT_EQ(lobby->exp_fill()->value, 0.0f);
}

TEST(LobbyTopBar, CappedLevelShowsAFullBar) {
  SignInFixture f;
  // The cap is read from the level table, so the test still holds when the table's cap changes.
  const int cap = data::LevelCaps::account_cap();
  MainLobby* lobby = signed_in_lobby(f, {{"game_id", 5}, {"name", "Orrin"}, {"level", cap}, {"exp", 3}});
  EXPECT_FLOAT_EQ(lobby->exp_fill()->value, 1.0f);
  EXPECT_NE(lobby->exp_fill()->tooltip_text().find("MAX for now."), std::string::npos);
}

TEST(LobbyTopBar, LongNamesShrinkButNotBelowNine) {
  // Bounds for the font size: a short name keeps exactly 21, a long one lands somewhere from 9 to
  // 20 depending on glyph widths, and an even longer one stops at exactly 9.
  struct Case {
    const char* name;
    int low, high;
  } cases[] = {{"Orrin", 21, 21}, {"WWWWWWWWWWWWWWWW", 9, 20}, {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 9, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignInFixture f;
    MainLobby* lobby = signed_in_lobby(f, {{"game_id", 5}, {"name", c.name}});
    const int size = lobby->name_label()->font_size();
    EXPECT_GE(size, c.low);
    EXPECT_LE(size, c.high);
  }
}

TEST(LobbyTopBar, PlusButtonsHandTheTabToTheMall) {
  const std::pair<const char*, const char*> cases[] = {
      {"diamond", "topup"}, {"ruby", "other"}, {"gold", "other"}, {"stamina", "stamina"}};
  for (const auto& [kind, tab] : cases) {
    SCOPED_TRACE(kind);
    // A fresh fixture per row, because the click starts leaving the lobby and a second click could
    // not be judged.
    SignInFixture f;
    MainLobby* lobby = open_lobby(f);
    f.h.advance(1.0);
    ui::Button* plus = plus_of(lobby, kind);
    ASSERT_NE(plus, nullptr);
    ASSERT_TRUE(f.click(plus));
    // Both globals are checked right after the click, while the fade still runs: the mall finds
    // its tab and its way back already set when it opens.
    EXPECT_EQ(f.h.tree.get_global("mall_tab"), tab);
    EXPECT_EQ(f.h.tree.get_global("mall_back"), MainLobby::SCREEN);
    EXPECT_EQ(lobby->leaving_to(), MainLobby::ITEM_MALL);
    f.h.advance(MainLobby::FADE_OUT + 0.05);
    f.h.frame();
    EXPECT_EQ(f.h.tree.current_screen_name(), MainLobby::ITEM_MALL);
  }
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  EXPECT_EQ(plus_of(lobby, "soul"), nullptr);
  f.h.frame();
  // The gap in place of the plus button lines every amount up on one right edge.
  const float right = lobby->amount_label("diamond")->global_rect().end().x;
  EXPECT_NEAR(lobby->amount_label("soul")->global_rect().end().x, right, 0.5f);
}

TEST(LobbyTopBar, CurrencyFoldSlidesAndIsRemembered) {
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  ui::Control* panel = lobby->currency_panel();
  EXPECT_TRUE(lobby->currency_open());
  // Open, the panel spans -204 to -14 from its anchor; folded, 0 to 190. The width stays 190 and
  // only the position slides.
  EXPECT_FLOAT_EQ(panel->offset(ui::SIDE_LEFT), -204);
  EXPECT_FLOAT_EQ(panel->offset(ui::SIDE_RIGHT), -14);
  ASSERT_TRUE(f.click(lobby->currency_tab()));
  // The flag and the stored file change with the click, before the slide has moved the panel.
  EXPECT_FALSE(lobby->currency_tab()->open);
  EXPECT_FALSE(LobbyHudFile::is_open("currency"));
  f.h.advance(0.13);
  const float mid = panel->offset(ui::SIDE_LEFT);
  EXPECT_GT(mid, -204);
  // Cubic out at half time leaves (1 - 0.5)^3 = 0.125 of the way, so the left offset stands near
  // -25.5.
  EXPECT_NEAR(mid, -204 * 0.125f, 0.5f) << "cubic out: seven eighths of the way at half time";
  // A toggle mid-slide starts from where the panel stands.
  lobby->_toggle_currency_panel();
  f.h.advance(0.001);
  // One millisecond after the turn the panel is still within 3 px of where it was; a restart from
  // the folded end would put it near 0.
  EXPECT_NEAR(panel->offset(ui::SIDE_LEFT), mid, 3);
  f.h.advance(0.3);
  EXPECT_FLOAT_EQ(panel->offset(ui::SIDE_LEFT), -204);
  lobby->_toggle_currency_panel();
  f.h.advance(0.3);
  EXPECT_FLOAT_EQ(panel->offset(ui::SIDE_LEFT), 0);
  EXPECT_FLOAT_EQ(panel->offset(ui::SIDE_RIGHT), 190);

  // Back in the lobby the panel is folded at once; only the tab shows at the right edge.
  lobby = open_lobby(f);
  EXPECT_FALSE(lobby->currency_open());
  EXPECT_FLOAT_EQ(lobby->currency_panel()->offset(ui::SIDE_LEFT), 0);
  f.h.frame();
  const engine::Rect2 tab = lobby->currency_tab()->global_rect();
  EXPECT_NEAR(tab.end().x, 1152, 0.5f);
  EXPECT_NEAR(tab.size.x, 22, 0.01f);
}

TEST(LobbyTopBar, FacesAreCachedAndMasked) {
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  const auto aiden = lobby->_face_texture("aiden");
  ASSERT_NE(aiden, nullptr);
  EXPECT_EQ(lobby->_face_texture("aiden"), aiden) << "built once per hero";
  EXPECT_NE(lobby->_face_texture("mira"), aiden);
  EXPECT_EQ(lobby->avatar_face()->texture(), aiden);
  ASSERT_NE(lobby->avatar_face()->material(), nullptr);
  // The card's mask (radius 0.5) is an ellipse: the corners are cut, the middle stays.
  EXPECT_FLOAT_EQ(tb::rounded_coverage(0.5f, 0.5f, 0.5f, 0.01f), 1.0f);
  // The point lies 0.48 from the centre on both axes, a distance of about 0.68, which is outside
  // the radius of 0.5.
  EXPECT_FLOAT_EQ(tb::rounded_coverage(0.02f, 0.02f, 0.5f, 0.01f), 0.0f);
  // A tile's mask (0.17) keeps more of the corner but not its very tip.
  EXPECT_FLOAT_EQ(tb::rounded_coverage(0.08f, 0.08f, 0.17f, 0.01f), 1.0f);
  // The tile's corner circle is centred at 0.17. From there 0.08 is about 0.13 away and inside,
  // while 0.005 is about 0.23 away and cut.
  EXPECT_FLOAT_EQ(tb::rounded_coverage(0.005f, 0.005f, 0.17f, 0.01f), 0.0f);
  // Hovering the face brightens it.
  f.h.frame();
  auto* press = lobby->find_child<ui::Button>("FacePress");
  ASSERT_NE(press, nullptr);
  f.h.move_to(press->global_rect().center());
  EXPECT_FLOAT_EQ(lobby->avatar_face()->modulate().b, 1.25f);
}

TEST(LobbyTopBar, HeadBoxFindsTheHeadUnderThinThings) {
  // A 128 frame: a staff (3 px wide) from the top, a head disc of radius 10 at (70, 40), a body.
  render::Image frame(128, 128);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      // The staff starts at row 5 and the head at row 30, so the topmost painted row is not the
      // top of the head.
      const bool staff = x >= 50 && x < 53 && y >= 5;
      const bool head = (x - 70) * (x - 70) + (y - 40) * (y - 40) <= 100;
      const bool body = x >= 58 && x < 82 && y >= 50 && y < 120;
      if (staff || head || body) frame.set_pixel(x, y, {200, 150, 120, 255});
    }
  }
  const render::PixelRect box = tb::head_box(frame);
  // The width is exact, but the position is only bounded: the box may shift as long as it holds
  // columns 60 to 80 and rows 30 to 50.
  EXPECT_EQ(box.w, 40);
  EXPECT_LE(box.x, 60);
  EXPECT_GE(box.x + box.w, 80) << "the whole head across";
  EXPECT_LE(box.y, 30);
  EXPECT_GE(box.y + box.h, 50) << "the whole head down";
  EXPECT_TRUE(tb::head_box(render::Image(64, 64)).empty()) << "an empty frame";
}

TEST(LobbyTopBar, GemsLabelFollowsTheSave) {
  SignInFixture f;
  MainLobby* lobby = signed_in_lobby(f, {{"game_id", 5}, {"name", "Orrin"}, {"gems", 2000}});
  // The save is edited in place and the label refreshed by hand, first with a new amount and then
  // with the key erased.
  f.net.backend().save()["player"]["gems"] = 1500;
  lobby->_refresh_gems_label();
  EXPECT_EQ(lobby->amount_label("diamond")->text(), "1,500");
  f.net.backend().save()["player"].erase("gems");
  lobby->_refresh_gems_label();
  EXPECT_EQ(lobby->amount_label("diamond")->text(), "1,500") << "absent keeps the current value";
}

}  // namespace
