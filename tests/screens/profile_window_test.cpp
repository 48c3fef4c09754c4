// The player profile window: zodiac boundaries, birthday, seen and league texts, the relation row,
// Save and Clear with their call orders (a lost connection told apart from a refused date), Add
// friend's error texts, Change name and Escape closing the popup first.
#include <gtest/gtest.h>

#include "profile_fixture.hpp"
#include "screens/social/profile_window.hpp"
#include "ui/line_edit.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace {

using namespace torlune;
using screens::social::PlayerProfileWindow;
using test::FakeReply;
using test::SocialHost;

// Builds a full answer, then lets `extra` overwrite single keys. A null in `extra` replaces the
// value but keeps the key: {"rank", nullptr} gives a profile whose rank is null, not one without a
// rank.
json profile(const std::string& relation, json extra = json::object()) {
  json p = {{"name", "Rin"}, {"level", 12}, {"game_id", 77}, {"online", false}, {"seen_minutes", 90}, {"avatar", "lumi"},
            {"birth_month", 3}, {"birth_day", 5}, {"bio", "hello"}, {"power", 123456}, {"rank", 8}, {"rating", 1500},
            {"heroes", 14}, {"stages", 40}, {"relation", relation}};
  p.update(extra);
  return p;
}

// Finds the row at any depth, then its direct child "Value". Neither lookup is checked for null,
// so call this only after waiting for the card to be built.
std::string fact(PlayerProfileWindow* w, const std::string& row) {
  return w->body()->find_child<ui::Control>(row, true)->find_child<ui::Label>("Value", false)->text();
}

// The dates sit on both sides of a sign's edge: January 19 is still Capricorn and January 20 is
// Aquarius. December 22 and January 1 check that Capricorn runs across the turn of the year.
TEST(ProfileTexts, ZodiacBoundaries) {
  struct Row {
    int month, day;
    const char* en;
    const char* th;
  } rows[] = {{1, 19, "Capricorn", "ราศีมกร"},   {1, 20, "Aquarius", "ราศีกุมภ์"},   {3, 20, "Pisces", "ราศีมีน"},
              {3, 21, "Aries", "ราศีเมษ"},       {12, 21, "Sagittarius", "ราศีธนู"}, {12, 22, "Capricorn", "ราศีมกร"},
              {7, 23, "Leo", "ราศีสิงห์"},        {1, 1, "Capricorn", "ราศีมกร"}};
  for (const Row& r : rows) {
    test::LangScope en("en");
    EXPECT_EQ(PlayerProfileWindow::zodiac_name(r.month, r.day), r.en) << r.month << "/" << r.day;
    // This scope is nested in the English one, and both end with the iteration in reverse order,
    // so the language is put back step by step before the next row.
    test::LangScope th("th");
    EXPECT_EQ(PlayerProfileWindow::zodiac_name(r.month, r.day), r.th) << r.month << "/" << r.day;
  }
}

TEST(ProfileTexts, BirthdaySeenAndLeague) {
  test::LangScope lang("en");
  EXPECT_EQ(PlayerProfileWindow::birthday_text(3, 5), "5 Mar");
  EXPECT_EQ(PlayerProfileWindow::birthday_text(14, 2), "2 Dec") << "the month is clamped";
  // Being online wins over the minutes, and null minutes give a dash. Otherwise the count is
  // rounded down within its unit but shown as at least 1 minute: 1439 / 60 gives 23 h, 1440 is the
  // first value in days, and 4000 / 1440 gives 2 days.
  const std::pair<json, const char*> seen[] = {
      {{{"online", true}, {"seen_minutes", 500}}, "Online now"}, {{{"seen_minutes", nullptr}}, "-"},
      {{{"seen_minutes", 0}}, "1 min ago"},    {{{"seen_minutes", 59}}, "59 min ago"}, {{{"seen_minutes", 60}}, "1 h ago"},
      {{{"seen_minutes", 1439}}, "23 h ago"},  {{{"seen_minutes", 1440}}, "1 days ago"}, {{{"seen_minutes", 4000}}, "2 days ago"},
  };
  for (const auto& [data, text] : seen) EXPECT_EQ(PlayerProfileWindow::seen_text(data), text) << data.dump();
  // 1500 is the lowest rating of its league, so 1499 falls into the one below. A negative rating
  // has no league and gives an empty text.
  EXPECT_EQ(PlayerProfileWindow::league_name(1500), "Platinum League");
  EXPECT_EQ(PlayerProfileWindow::league_name(1499), "Gold League");
  EXPECT_EQ(PlayerProfileWindow::league_name(-1), "");
  test::LangScope th("th");
  EXPECT_EQ(PlayerProfileWindow::league_name(1500), "แพลตตินัมลีก");
}

TEST(ProfileWindow, CardFactsAndRelationRows) {
  // `control` is the child expected in the relation row. Null stands for a relation the window
  // doesn't know, which must leave the row empty.
  struct Case {
    const char* relation;
    const char* control;
  } cases[] = {{"self", "Settings"}, {"none", "AddFriend"}, {"friend", "RelationText"}, {"sent", "RelationText"}, {"odd", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relation);
    SocialHost t;
    t.on("get_profile", profile(c.relation, {{"birth_month", c.relation == std::string("none") ? json(0) : json(3)}}));
    // The id is 77 in every case, although the signed-in player is 4242. The "self" case still
    // gets its Settings button, so the row follows the answer's relation and not a comparison of
    // ids.
    auto* w = t.open<PlayerProfileWindow>(77);
    // The card is built only once get_profile has been answered, so nothing below may be looked up
    // before this wait.
    ASSERT_TRUE(t.until([&] { return w->body()->find_child<ui::Control>("Relation", true) != nullptr; }));
    auto* relation = w->body()->find_child<ui::Control>("Relation", true);
    if (c.control) EXPECT_NE(relation->find_child<ui::Control>(c.control, false), nullptr);
    else EXPECT_EQ(relation->get_child_count(), 0);
    EXPECT_EQ(fact(w, "Power"), "123,456");
    EXPECT_EQ(fact(w, "Arena"), "Platinum League   #8");
    EXPECT_EQ(fact(w, "Seen"), "1 h ago");
    const std::string zodiac = w->body()->find_child<ui::Label>("Zodiac", true)->text();
    EXPECT_EQ(zodiac, c.relation == std::string("none") ? "Zodiac  -" : "Zodiac  Pisces") << "month 0: no birthday";
  }
  // The rating is still 1500 here, yet the Arena row shows a dash: without a rank the league is
  // not shown either.
  SocialHost unranked;
  unranked.on("get_profile", profile("none", {{"rank", nullptr}, {"power", nullptr}}));
  auto* u = unranked.open<PlayerProfileWindow>(77);
  ASSERT_TRUE(unranked.until([&] { return u->body()->find_child<ui::Control>("Arena", true) != nullptr; }));
  EXPECT_EQ(fact(u, "Arena"), "-");
  EXPECT_EQ(fact(u, "Power"), "-");

  // An error raised by the backend replaces the card with a "Failed" label.
  SocialHost missing;
  missing.on("get_profile", test::supabase::raised("player not found"));
  auto* m = missing.open<PlayerProfileWindow>(5);
  ASSERT_TRUE(missing.until([&] { return m->body()->find_child<ui::Label>("Failed", true) != nullptr; }));
  EXPECT_EQ(m->body()->find_child<ui::Label>("Failed", true)->text(), "No player found.");
}

TEST(ProfileWindow, SaveAndClearCallOrders) {
  SocialHost t;
  t.on("get_profile", profile("self"));
  t.on("set_bio", json::object());
  t.on("set_birthday", json::object());
  auto* w = t.open<PlayerProfileWindow>(SocialHost::OWN_ID);
  ASSERT_TRUE(t.until([&] { return w->button("Settings") != nullptr; }));
  ASSERT_TRUE(t.press(w->button("Settings")));
  ASSERT_NE(w->settings(), nullptr);
  // The popup must start from the loaded profile, because Save sends all its fields, including
  // those the player left alone.
  EXPECT_EQ(w->day_picker()->selected_id(), 5);
  EXPECT_EQ(w->month_picker()->selected_id(), 3);
  EXPECT_EQ(w->intro_field()->text(), "hello");
  w->intro_field()->set_text("new line");
  // select() takes a position while selected_id() gives the day itself. Positions start at 0 and
  // days at 1, so position 30 is day 31, as the request below shows.
  w->day_picker()->select(30);
  w->_save();
  // Both conditions are needed: the popup has closed, and the card has been built again from the
  // second get_profile.
  ASSERT_TRUE(t.until([&] { return w->settings() == nullptr && w->button("Settings") != nullptr; }));
  // The intro goes first, then the birthday, and the profile is reloaded only after both. A
  // refused intro can therefore stop the save before the birthday is sent.
  EXPECT_EQ(t.calls(), (std::vector<std::string>{"get_profile", "set_bio", "set_birthday", "get_profile"}));
  EXPECT_EQ(t.sent("set_bio").back().json_body()["p_text"], "new line");
  EXPECT_EQ(t.sent("set_birthday").back().json_body(), (json{{"p_month", 3}, {"p_day", 31}}));

  w->_open_settings_popup();
  w->_clear_birthday();
  // The third get_profile is the reload after Clear; the first came from opening the window and
  // the second from Save.
  ASSERT_TRUE(t.until([&] { return w->settings() == nullptr && t.sent("get_profile").size() == 3; }));
  const auto calls = t.calls();
  // Clear sends its two calls in the opposite order to Save. Taking the last three entries is
  // valid because the wait above has already seen more calls than that.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"set_birthday", "set_bio", "get_profile"}));
  // Month 0 and day 0 stand for no birthday, the same form the card shows as a dash. Clear empties
  // the intro as well.
  EXPECT_EQ(t.sent("set_birthday").back().json_body(), (json{{"p_month", 0}, {"p_day", 0}}));
  EXPECT_EQ(t.sent("set_bio").back().json_body()["p_text"], "");
}

TEST(ProfileWindow, SaveFailuresKeepThePopupWithTheirOwnNotes) {
  // `note` is the exact text expected, or null where the wording is the backend's. `birthdays`
  // counts the set_birthday requests: 0 when the intro was refused first, 1 when the birthday
  // itself failed.
  struct Case {
    const char* what;
    FakeReply bio, birthday;
    const char* note;
    size_t birthdays;
  } cases[] = {
      {"blocked word", test::supabase::raised("blocked word"), FakeReply::json(200, json::object()),
       nullptr, 0},  // the backend's own text for the refusal
      {"refused date", FakeReply::json(200, json::object()), test::supabase::raised("invalid date"), "That date does not exist.", 1},
      {"lost connection", FakeReply::json(200, json::object()), FakeReply::drop(),
       "Could not save the birthday. Check your connection and try again.", 1},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    SocialHost t;
    t.on("get_profile", profile("self"));
    t.on("set_bio", c.bio);
    t.on("set_birthday", c.birthday);
    auto* w = t.open<PlayerProfileWindow>(SocialHost::OWN_ID);
    ASSERT_TRUE(t.until([&] { return w->button("Settings") != nullptr; }));
    w->_open_settings_popup();
    w->_save();
    // The note may not exist yet or may still be empty while the calls are under way, so both are
    // checked on each try.
    ASSERT_TRUE(t.until([&] { return w->settings_note() && !w->settings_note()->text().empty(); }));
    if (c.note) EXPECT_EQ(w->settings_note()->text(), c.note);
    else EXPECT_NE(w->settings_note()->text(), "That date does not exist.");
    EXPECT_EQ(t.sent("set_birthday").size(), c.birthdays);
    // The popup stays open after a failure, so the player's input is still there for another try.
    EXPECT_NE(w->settings(), nullptr);
  }
}

TEST(ProfileWindow, AddFriendChangeNameAndEscape) {
  SocialHost t;
  t.on("get_profile", profile("none"));
  t.on("friend_request", test::supabase::raised("Already requested"));
  auto* w = t.open<PlayerProfileWindow>(77);
  ASSERT_TRUE(t.until([&] { return w->button("AddFriend") != nullptr; }));
  ASSERT_TRUE(t.press(w->button("AddFriend")));
  ASSERT_TRUE(t.until([&] { return !w->message()->text().empty(); }));
  EXPECT_EQ(w->message()->text(), "You already sent a request.");
  // After a refusal the button can be pressed again.
  EXPECT_FALSE(w->button("AddFriend")->is_disabled());

  SocialHost own;
  own.on("get_profile", profile("self"));
  int renames = 0;
  auto* o = own.open<PlayerProfileWindow>(SocialHost::OWN_ID);
  o->rename_callback = [&renames] { ++renames; };
  ASSERT_TRUE(own.until([&] { return o->button("Settings") != nullptr; }));
  ASSERT_TRUE(own.press(o->button("Settings")));
  // The popup and the window could both react to Escape. One key press must close just the popup,
  // so the window's dialog is checked as still visible afterwards.
  own.f.h.key(engine::keys::ESCAPE);
  own.f.h.frame();
  EXPECT_EQ(o->settings(), nullptr) << "Escape closes the popup first";
  EXPECT_TRUE(o->dialog()->is_visible());
  ASSERT_TRUE(own.press(o->button("ChangeName")));
  EXPECT_EQ(renames, 1);
  own.f.h.frame();
  // Change name runs the callback once and also closes the window. It is searched for through the
  // host, since `o` may no longer point to a live window.
  EXPECT_TRUE(own.host->find_children("PlayerProfileWindow").empty());
}

}  // namespace
