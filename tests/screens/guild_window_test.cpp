// The guild window against the fake backend: its text forms, tab rows by role, the refresh that
// skips pages holding typed text or loaded lists, the action runner's busy guard and colours, one
// confirmation at a time with Escape closing it first, the find page's card buttons, the local
// name refusal with the trimmed name sent, members' buttons by role, log sentences, the shop's
// Buy states and hero pick, and the leave note and question.
#include <gtest/gtest.h>

#include <algorithm>

#include "backend/backend.hpp"
#include "modes_window_fixture.hpp"
#include "screens/guild/guild_window.hpp"
#include "screens/kit/mode_window_parts.hpp"
#include "supabase_shapes.hpp"
#include "ui/option_button.hpp"
#include "ui/scroll_container.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/virtual_list.hpp"
#include "screens/kit/tab_plates.hpp"

namespace {

using namespace torlune;
using screens::guild::Emblem;
using screens::guild::GuildWindow;
using test::FakeReply;
using test::rpc;
namespace mp = screens::modes::mode_parts;
namespace sb = test::supabase;

// Matches a whole string only, never a part of one, so each expected text below must equal a
// label's full text, spacing included.
bool has(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// Pure helpers, called with no window open. Most cases sit on a boundary or give input of the
// wrong type, because these helpers read server data as it comes.
TEST(GuildWindowText, NumbersPercentagesAgesAndRules) {
  test::LangScope en("en");
  EXPECT_EQ(screens::kit::commas(1200000), "1,200,000");
  EXPECT_EQ(screens::kit::commas(-5000), "-5,000");
  EXPECT_EQ(screens::kit::commas(999), "999");
  // The input is a fraction and the text is in percent with no trailing zeros: 0.0125 gives
  // "1.25", while 0.005 gives "0.5" and not "0.50".
  const std::pair<double, const char*> percents[] = {{0.0025, "0.25"}, {0.005, "0.5"}, {0.01, "1"}, {0.0125, "1.25"}, {0, "0"}};
  for (const auto& [f, text] : percents) EXPECT_EQ(GuildWindow::percent(f), text) << f;
  // Ages are in whole minutes and round down to the largest unit that fits: 1439 / 60 gives 23 h,
  // 1440 turns to days, and 4400 / 1440 gives 3. Zero is lifted to "1 min ago".
  const std::pair<long long, const char*> ages[] = {{0, "1 min ago"},    {59, "59 min ago"},   {60, "1 h ago"},
                                                    {1439, "23 h ago"},  {1440, "1 days ago"}, {4400, "3 days ago"}};
  for (const auto& [m, text] : ages) EXPECT_EQ(GuildWindow::_ago(m), text) << m;
  // The default of 5 is not used here: it stands in for a missing field only, not for one of the
  // wrong type.
  EXPECT_EQ(GuildWindow::whole({{"n", "12"}}, "n", 5), 0) << "a value that is not a number counts as 0";
  // A fraction is cut off, not rounded, so 7.9 gives 7.
  EXPECT_EQ(GuildWindow::whole({{"n", 7.9}}, "n"), 7);
  EXPECT_EQ(GuildWindow::whole(json::object(), "n", 15), 15) << "a missing field takes its default";
  // Spaces and tabs go from both ends; the space inside the name stays.
  EXPECT_EQ(GuildWindow::trimmed("  Owl s \t"), "Owl s");
  // Rules: the state's value when it is a number, else the default; a `rules` that is no map
  // gives every default.
  EXPECT_EQ(GuildWindow::rule({{"rules", {{"donate_daily", 5}}}}, "donate_daily"), 5);
  // Unlike whole(), which turns text into 0, rule() falls back to the default. A limit sent as
  // text therefore reads as 3 donations, not as none.
  EXPECT_EQ(GuildWindow::rule({{"rules", {{"donate_daily", "5"}}}}, "donate_daily"), 3);
  EXPECT_EQ(GuildWindow::rule({{"rules", json::array()}}, "create_gold"), 100000);
  EXPECT_EQ(GuildWindow::rule(json::object(), "power_per_level"), 0.0025);
  // A role outside 0 to 2 reads as plain "Member", so an unknown number never shows a higher rank.
  for (const auto& [role, name] : std::vector<std::pair<int, std::string>>{{2, "Leader"}, {1, "Deputy"}, {0, "Member"}, {7, "Member"}})
    EXPECT_EQ(GuildWindow::role_name(role), name);
}

// The raw error text is searched for known phrases, and the numbers in the sentence come from the
// rules passed in. This keeps the message in step with limits the server may change.
TEST(GuildWindowText, ErrorTextsNameTheServersRules) {
  test::LangScope en("en");
  const json rules = {{"donate_daily", 5}, {"rejoin_hours", 12}};
  // The phrase is found even behind the "ERROR: " prefix, so the raw text need not equal it.
  EXPECT_EQ(backend::Backend::guild_error("ERROR: donate limit", rules), "You used today's 5 donations.");
  EXPECT_EQ(backend::Backend::guild_error("guild wait", rules), "You left a guild recently. Wait 12 hours before joining another.");
  // With no rules passed the wait falls back to 24 hours; the line before took 12 from the rules.
  EXPECT_EQ(backend::Backend::guild_error("guild wait"), "You left a guild recently. Wait 24 hours before joining another.");
  // A rule that is not a number gives the default of 3, as in GuildWindow::rule.
  EXPECT_EQ(backend::Backend::guild_error("donate limit", json{{"donate_daily", "x"}}), "You used today's 3 donations.");
  // Written order: "guild applications full" comes before "guild full".
  EXPECT_EQ(backend::Backend::guild_error("guild applications full"), "That guild has too many applications waiting.");
  // Text that matches no known phrase is handed back unchanged, so an unexpected server error
  // still reaches the player.
  EXPECT_EQ(backend::Backend::guild_error("something else"), "something else");
  // The inner scope switches the language for the rest of the test; the same rules must fill the
  // number into the Thai sentence too.
  test::LangScope th("th");
  EXPECT_EQ(backend::Backend::guild_error("donate limit", rules), "คุณบริจาคครบ 5 ครั้งของวันนี้แล้ว");
}

// Tab rows are compared as ordered pairs of key and label, so a tab in the wrong place fails as
// surely as a missing one.
TEST(GuildWindowText, TabRowsByRoleAndMembership) {
  test::LangScope en("en");
  using Tabs = std::vector<std::pair<std::string, std::string>>;
  const Tabs outside = {{"find", "Find a guild"}, {"create", "Create a guild"}};
  const Tabs member = {{"main", "Overview"}, {"members", "Members"}, {"shop", "Shop"}, {"boss", "Boss"}, {"log", "Log"}, {"settings", "Settings"}};
  // Builds the row a deputy or leader sees from a copy of the member row, which stays as it is for
  // the other cases.
  auto with_joins = [&](const std::string& label) {
    Tabs t = member;
    // Index 2 puts the tab after Members and before Shop.
    t.insert(t.begin() + 2, {"requests", label});
    return t;
  };
  const struct {
    const char* name;
    json state;
    Tabs tabs;
  } cases[] = {
      {"outside", {{"in_guild", false}, {"my_role", 2}}, outside},
      {"member", {{"in_guild", true}, {"my_role", 0}, {"applications", 3}}, member},
      {"deputy with three waiting", {{"in_guild", true}, {"my_role", 1}, {"applications", 3}}, with_joins("Joins (3)")},
      {"leader with none", {{"in_guild", true}, {"my_role", 2}, {"applications", 0}}, with_joins("Joins")},
      {"leader, count not a number", {{"in_guild", true}, {"my_role", 2}, {"applications", "4"}}, with_joins("Joins")},
  };
  // Membership is checked before role: the "outside" case carries my_role 2 and still gets the two
  // outside tabs. A plain member gets no Joins tab even with 3 applications waiting, and a count
  // sent as the text "4" is treated as 0, which leaves the label without a number.
  for (const auto& c : cases) EXPECT_EQ(GuildWindow::tabs_for(c.state), c.tabs) << c.name;
  // The false rows are the pages where a timed redraw would cost the player something: text being
  // typed, or a list that was loaded separately. A new page with an input field belongs among
  // them.
  const std::pair<const char*, bool> redraws[] = {{"main", true},     {"members", true}, {"requests", true}, {"boss", true},
                                                  {"log", true},      {"find", false},   {"create", false},  {"settings", false},
                                                  {"shop", false}};
  for (const auto& [mode, redrawn] : redraws) EXPECT_EQ(GuildWindow::refresh_redraws(mode), redrawn) << mode;
}

// Each sentence is built from one log entry, and the fields that matter depend on its kind.
TEST(GuildWindowText, LogSentencesByKind) {
  test::LangScope en("en");
  // For "role" the amount is the new role, so 1 reads as a promotion and 0 as a demotion. For
  // "donate" the target is the currency, with "gems" shown as diamonds. "level" needs no actor. An
  // unknown kind such as "feast" shows its raw name instead of an empty line.
  const std::pair<json, const char*> cases[] = {
      {{{"kind", "create"}, {"actor", "Ann"}}, "Ann founded the guild."},
      {{{"kind", "kick"}, {"actor", "Ann"}, {"target", "Bo"}}, "Ann removed Bo."},
      {{{"kind", "role"}, {"actor", "Bo"}, {"amount", 1}}, "Bo became a deputy."},
      {{{"kind", "role"}, {"actor", "Bo"}, {"amount", 0}}, "Bo is a member again."},
      {{{"kind", "donate"}, {"actor", "Cy"}, {"target", "gold"}, {"amount", 30}}, "Cy donated gold: EXP +30"},
      {{{"kind", "donate"}, {"actor", "Cy"}, {"target", "gems"}, {"amount", 100}}, "Cy donated diamonds: EXP +100"},
      {{{"kind", "level"}, {"amount", 4}}, "The guild reached level 4!"},
      {{{"kind", "rename"}, {"actor", "Ann"}, {"target", "Hawks"}}, "Ann renamed the guild to Hawks."},
      {{{"kind", "feast"}, {"actor", "Ann"}}, "feast"},
  };
  for (const auto& [entry, text] : cases) EXPECT_EQ(GuildWindow::log_sentence(entry), text) << entry.dump();
}

TEST(GuildWindowPieces, EmblemClampAndInitialAndPlatesOncePerKind) {
  const struct {
    int index;
    const char* name;
    int shown;
    const char* initial;
  } cases[] = {{0, "owls", 1, "O"}, {13, "Hawks", 12, "H"}, {6, "", 6, ""}, {-4, "?", 1, "?"}};
  // The index is held within 1 to 12, so 13 shows emblem 12 while 0 and -4 show emblem 1. The
  // initial is the first character in upper case, and an empty name gives an empty initial. The
  // colour must follow the clamped index, not the one passed in.
  for (const auto& c : cases) {
    auto e = GuildWindow::_emblem(c.index, c.name, 64);
    EXPECT_EQ(e->index(), c.shown) << c.index;
    EXPECT_EQ(e->initial(), c.initial) << c.name;
    EXPECT_EQ(e->color(), GuildWindow::emblem_color(c.shown));
  }
  // Plates are painted once per kind for the run, whoever asks first; unknown kinds share "off".
  auto on = screens::kit::tab_style("on");
  // The counter covers the whole run, and other tests may have painted plates earlier. The checks
  // below therefore use bounds and no exact count.
  const int painted = screens::kit::tab_plates_painted();
  EXPECT_EQ(screens::kit::tab_style("on"), on);
  EXPECT_EQ(screens::kit::tab_style("anything"), screens::kit::tab_style("off"));
  screens::kit::tab_style("hover");
  // The three kinds are "on", "off" and "hover". Had "anything" been given a plate of its own, the
  // count could reach 4.
  EXPECT_LE(screens::kit::tab_plates_painted(), 3);
  EXPECT_GE(screens::kit::tab_plates_painted(), painted);
  // The plate's corners are clear and its middle opaque; the rim is lighter than the fill on "on".
  const auto px = screens::kit::paint_plate("on");
  // The plate is a flat byte array, row by row, 96 pixels wide with 4 bytes a pixel, alpha last.
  // Pixel (48, 44) has its alpha at (44 * 96 + 48) * 4 + 3 = 17091.
  auto alpha = [&](int x, int y) { return px[static_cast<std::size_t>((y * 96 + x) * 4 + 3)]; };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(95, 87), 0);
  EXPECT_EQ(alpha(48, 44), 255);
  // Compares the third colour byte of column 48 in row 1, inside the rim, with the same byte in
  // row 60, well into the fill.
  EXPECT_GT(px[(1 * 96 + 48) * 4 + 2], px[(60 * 96 + 48) * 4 + 2]) << "the top rim is paler than the fill below";
}

// Shared helpers for the window tests. A test describes the guild with inside() and member(),
// opens the window on it with open(), sets replies for the actions it presses, and then reads the
// window's texts and the requests the fake server received.
struct GuildWindowTest : test::ModeWindowTest {
  // One entry of the member list. Fields in `more` are written last, so they replace a default or
  // add a field such as "online".
  static json member(long long id, const std::string& name, int role, json more = json::object()) {
    json m = {{"game_id", id}, {"name", name}, {"role", role}, {"level", 20}, {"contributed", 1500}};
    for (auto& [k, v] : more.items()) m[k] = v;
    return m;
  }
  // A guild state as the server would send it. Member 77 is the player and carries the given role.
  // Ann leads unless the player does, in which case she becomes a deputy, so the list has exactly
  // one leader.
  static json inside(int role, json more = json::object()) {
    json s = {{"in_guild", true},
              {"name", "Owls"},
              {"level", 3},
              {"exp", 120},
              {"need", 400},
              {"active", 4},
              {"gate", 5},
              {"my_role", role},
              {"points", 1250},
              {"donations_left", 2},
              {"members", json::array({member(77, "Me", role), member(5, "Ann", role == 2 ? 1 : 2),
                                       member(6, "Bo", 0, {{"online", true}}), member(8, "Cy", 1)})}};
    // Replacement is by top-level key only: passing "members" swaps the whole list and does not
    // merge with the four above.
    for (auto& [k, v] : more.items()) s[k] = v;
    return s;
  }
  // Sets the state in two places: the one the backend already holds and the one guild_get answers
  // with. If they differed, the page could change under a test when the first fetch lands.
  void serve_state(const json& state) {
    net.backend().guild = state;
    net.server.on("POST", rpc("guild_get"), FakeReply::json(200, state));
  }
  // Signs in, serves the state and returns a window whose first fetch is finished. Replies for
  // actions may be set after this call, but the state must be complete before it.
  GuildWindow* open(const json& state) {
    // A fetch of a window closed before may still be on its way: let it land first.
    net.settle();
    h.frames(2);
    sign_in_player();
    serve_state(state);
    net.server.on("POST", rpc("guild_list"), FakeReply::json(200, json::array()));
    // Taken before the window exists, because some tests open several windows in a loop. Waiting
    // for just any guild_get request would be met at once by an earlier window's fetch.
    const auto fetches = net.requests_to(rpc("guild_get")).size();
    auto* w = host->make_child<GuildWindow>();
    // EXPECT and not ASSERT, since gtest's fatal assertions return without a value and cannot be
    // used in a function that returns a pointer.
    EXPECT_TRUE(test::frames_until(h, [&] { return net.requests_to(rpc("guild_get")).size() > fetches && !w->busy(); }));
    // The first fetch's answer lands and draws before the caller counts builds.
    net.settle();
    h.frames(3);
    return w;
  }
  // The buttons of each row named `row`, by their texts.
  static std::vector<std::vector<std::string>> row_buttons(GuildWindow* w, const std::string& row) {
    // A row without buttons still adds an empty list, so index i here stays the i-th row on the
    // page.
    std::vector<std::vector<std::string>> out;
    for (ui::Control* r : w->rows(row)) {
      std::vector<std::string> texts;
      for (ui::Button* b : w->buttons_in(r)) texts.push_back(b->text());
      out.push_back(texts);
    }
    return out;
  }
  // The body of the newest request to a procedure, whatever was sent to it before.
  json last_sent(const std::string& procedure) {
    auto reqs = net.requests_to(rpc(procedure));
    // With no request yet this is a null json, so a comparison with the expected body fails
    // cleanly instead of reading the back of an empty list.
    return reqs.empty() ? json() : reqs.back().json_body();
  }
};

TEST_F(GuildWindowTest, SignedOutShowsOnlyTheSignInLine) {
  // Made directly, because open() would sign the player in.
  auto* w = host->make_child<GuildWindow>();
  h.frames(2);
  EXPECT_EQ(w->body_texts(), std::vector<std::string>{"Sign in to use guilds."});
  EXPECT_EQ(w->tab("main"), nullptr);
  // One second past the refresh interval, so the timer has had its chance; being signed out, the
  // page must still show the one line.
  h.advance(GuildWindow::REFRESH_SECONDS + 1);
  EXPECT_EQ(w->body_texts(), std::vector<std::string>{"Sign in to use guilds."});
}

TEST_F(GuildWindowTest, RefreshRedrawsOnlyPagesWithoutTypedTextAndWaitsForActions) {
  GuildWindow* w = open(inside(2));
  ASSERT_EQ(w->mode(), "main");
  // The overview follows the fetched state; the settings page keeps what is typed.
  serve_state(inside(2, {{"applications", 2}}));
  // builds() counts how often the page was drawn. The tests compare it with an earlier value,
  // since the starting count is not theirs to know.
  int before = w->builds();
  // Half a second over the interval makes the timer due once without reaching a second round.
  h.advance(GuildWindow::REFRESH_SECONDS + 0.5);
  ASSERT_TRUE(test::frames_until(h, [&] { return w->builds() > before; }));
  EXPECT_EQ(w->tab("requests")->text(), "Joins (2)");

  w->_go("settings");
  w->field("NoticeField")->set_text("typing...");
  before = w->builds();
  // The count of fetches proves that the timer did fire on the settings page. Without it, an
  // unchanged build count could simply mean that no refresh had happened yet.
  const auto fetches = net.requests_to(rpc("guild_get")).size();
  h.advance(GuildWindow::REFRESH_SECONDS + 0.5);
  ASSERT_TRUE(test::frames_until(h, [&] { return net.requests_to(rpc("guild_get")).size() > fetches; }));
  // Gives the arrived answer a few frames in which a wrong redraw would show up.
  h.frames(3);
  EXPECT_EQ(w->builds(), before) << "the settings page is not redrawn by the timer";
  EXPECT_EQ(w->field("NoticeField")->text(), "typing...");

  // While an action waits, a second press does nothing and the timer does not fetch.
  w->_go("main");
  // The reply is held back until gate->open(), which keeps the window busy for as long as the
  // checks need.
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("guild_checkin"), FakeReply::json(200, inside(2, {{"checked_in", true}})).held_by(gate));
  const auto fetches2 = net.requests_to(rpc("guild_get")).size();
  w->button("Guild check-in  +20")->pressed.emit();
  EXPECT_TRUE(w->busy());
  // This press falls while the check-in is still waiting. The button can be pressed, but the
  // runner must drop the action: no guild_donate request may appear, then or later.
  w->button("Donate 10,000 gold  +30")->pressed.emit();
  h.advance(GuildWindow::REFRESH_SECONDS + 0.5);
  EXPECT_EQ(net.requests_to(rpc("guild_get")).size(), fetches2);
  EXPECT_TRUE(net.requests_to(rpc("guild_donate")).empty());
  // Let the held reply go and wait for the runner to finish, so that no request is left hanging
  // when the test ends.
  gate->open();
  ASSERT_TRUE(test::frames_until(h, [&] { return !w->busy(); }));
}

TEST_F(GuildWindowTest, ActionRunnerShowsRedOrGreenAndRedrawsFromTheAnswer) {
  // The rule of 4 differs from the default of 3, so the error text below shows that the numbers
  // come from the fetched state.
  GuildWindow* w = open(inside(0, {{"rules", {{"donate_daily", 4}}}}));
  net.server.on("POST", rpc("guild_donate"), sb::raised("donate limit"));
  w->button("Donate 10,000 gold  +30")->pressed.emit();
  // Waits for the text as well as for the runner, since an idle window with an empty message would
  // be one where nothing had happened yet.
  ASSERT_TRUE(test::frames_until(h, [&] { return !w->busy() && !w->message()->text().empty(); }));
  EXPECT_EQ(w->message()->text(), "You used today's 4 donations.");
  EXPECT_EQ(w->message()->font_color(), mp::ERROR_RED);
  // A refused donation is sent once and not tried again.
  EXPECT_TRUE(net.requests_to(rpc("guild_donate")).size() == 1);

  net.server.on("POST", rpc("guild_checkin"), FakeReply::json(200, inside(0, {{"checked_in", true}, {"gained", 20}})));
  w->button("Guild check-in  +20")->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return w->message()->text() == "Checked in: guild EXP +20"; }));
  EXPECT_EQ(w->message()->font_color(), mp::OK_GREEN);
  // The old button is gone because the page was drawn again from the action's own answer, which
  // carries checked_in, and not after another fetch.
  ASSERT_NE(w->button("Checked in"), nullptr);
  EXPECT_TRUE(w->button("Checked in")->is_disabled());

  // The gold donation goes at once; the diamond one only after Yes.
  net.server.on("POST", rpc("guild_donate"), FakeReply::json(200, inside(0, {{"donations_left", 0}})));
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"game_id", 77}, {"level", 30}}}}));
  w->button("Donate 200 diamonds  +100")->pressed.emit();
  h.frames(2);
  // The one request is still the refused gold donation from above; the diamond press has only
  // opened the question.
  EXPECT_EQ(net.requests_to(rpc("guild_donate")).size(), 1u);
  ASSERT_NE(w->confirmation(), nullptr);
  w->button("Yes")->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return w->message()->text() == "Donated: guild EXP +100"; }));
  EXPECT_EQ(last_sent("guild_donate"), json({{"p_kind", "gems"}}));
  // Both donation buttons draw on the same daily count: after a diamond donation leaves
  // donations_left at 0, the gold button is off too.
  EXPECT_TRUE(w->button("Donate 10,000 gold  +30")->is_disabled());
}

TEST_F(GuildWindowTest, OneConfirmationAtATimeAndEscapeClosesItFirst) {
  GuildWindow* w = open(inside(2));
  w->_ask("First?", [] {});
  // Kept only to compare addresses with the second question.
  ui_kit::DialogLayer* first = w->confirmation();
  w->_ask("Second?", [] {});
  h.frame();
  EXPECT_NE(w->confirmation(), first);
  // Counts the layers a player could see. A replaced question may stay in the tree until it is
  // freed, so nodes queued for deletion are left out.
  int open_ones = 0;
  for (engine::Node* n : w->find_children("GuildConfirm*"))
    if (!n->is_queued_for_deletion() && dynamic_cast<ui_kit::DialogLayer*>(n)->is_visible()) ++open_ones;
  EXPECT_EQ(open_ones, 1);
  h.key(engine::keys::ESCAPE);
  h.frame();
  EXPECT_EQ(w->confirmation(), nullptr);
  EXPECT_TRUE(w->dialog()->is_visible()) << "the first Escape only closes the question";
  // With no question left, the second Escape reaches the window itself, which closes and is gone
  // from the host two frames later.
  h.key(engine::keys::ESCAPE);
  h.frames(2);
  EXPECT_TRUE(host->find_children("GuildWindow").empty());
}

TEST_F(GuildWindowTest, FindPageCardButtonsByStateAndTheRejoinWait) {
  // Each guild isolates one state: g1 is open with room, g2 is closed, g3 is full at 15 of 15, g4
  // has room but asks for level 40, and g5 is closed and full yet already applied to. Missing
  // fields are left out on purpose to exercise the card's defaults.
  const json guilds = json::array({
      {{"id", "g1"}, {"name", "Open"}, {"join_mode", 0}, {"members", 3}},
      {{"id", "g2"}, {"name", "Closed"}, {"join_mode", 2}},
      {{"id", "g3"}, {"name", "Full"}, {"join_mode", 1}, {"members", 15}, {"slots", 15}},
      {{"id", "g4"}, {"name", "Picky"}, {"join_mode", 1}, {"min_level", 40}},
      {{"id", "g5"}, {"name", "Asked"}, {"join_mode", 2}, {"members", 15}},
  });
  // The steps of open() are written out here because that helper serves an empty guild list.
  sign_in_player();
  serve_state({{"in_guild", false}, {"points", 40}, {"wait_seconds", 5400}, {"applied", {"g5"}}});
  net.server.on("POST", rpc("guild_list"), FakeReply::json(200, guilds));
  auto* w = host->make_child<GuildWindow>();
  ASSERT_TRUE(test::frames_until(h, [&] { return w->rows("GuildCard").size() == 5; }));
  EXPECT_EQ(w->mode(), "find");
  // Text and enabled state in card order. A pending application comes before every other state, so
  // g5 can be cancelled although the guild is closed and full.
  const std::vector<std::pair<std::string, bool>> expected = {
      {"Join", true}, {"Apply", false}, {"Apply", false}, {"Apply", false}, {"Cancel request", true}};
  const auto cards = w->rows("GuildCard");
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const auto buttons = w->buttons_in(cards[i]);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->text(), expected[i].first) << i;
    EXPECT_EQ(!buttons[0]->is_disabled(), expected[i].second) << i;
  }
  const auto texts = w->body_texts();
  // 5400 seconds are shown as 1 h 30 min. The wait appears in this line and leaves the Join button
  // of the first card enabled.
  EXPECT_TRUE(has(texts, "Your guild points: 40     You can join a guild again in 1 h 30 min."));
  // This card is g4: its missing member count reads as 0, the missing slots as 15, and the missing
  // leader as "?". The level part shows only when a minimum is set, as the next line's card has
  // none.
  EXPECT_TRUE(has(texts, "0/15 members   by approval   leader ?   min Lv.40"));
  EXPECT_TRUE(has(texts, "3/15 members   open   leader ?"));

  // Joining an open guild moves to the overview without reloading the list.
  const auto lists = net.requests_to(rpc("guild_list")).size();
  net.server.on("POST", rpc("guild_apply"), FakeReply::json(200, inside(0)));
  w->buttons_in(cards[0])[0]->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return w->mode() == "main"; }));
  EXPECT_EQ(w->message()->text(), "Joined the guild!");
  EXPECT_EQ(last_sent("guild_apply"), json({{"p_guild", "g1"}, {"p_note", ""}}));
  // The answer already holds the guild's state, so the move to the overview needs no further list
  // request.
  EXPECT_EQ(net.requests_to(rpc("guild_list")).size(), lists);
}

// An empty list has two titles: one for a list asked without a search text, and one for a search
// that found nothing.
TEST_F(GuildWindowTest, EmptyListTitlesFollowTheSearchText) {
  GuildWindow* w = open({{"in_guild", false}});
  ASSERT_TRUE(test::frames_until(h, [&] { return has(w->body_texts(), "No guild has been founded yet"); }));
  w->field("SearchField")->set_text("zz");
  // The signal is emitted by hand because the window takes the typed text from it; the founding
  // test below emits it alone.
  w->field("SearchField")->text_changed.emit("zz");
  w->button("Search")->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return has(w->body_texts(), "No guild here yet"); }));
  EXPECT_EQ(last_sent("guild_list"), json({{"p_query", "zz"}}));
}

// Every guild of a long answer has its card, built as the page scrolls to it: the 1,200th is
// reached and applied to, no note cuts the list short, and entries that are no guild are neither
// shown nor counted. A new search keeps the view, showing the new answer's cards at that place.
TEST_F(GuildWindowTest, EveryGuildOfALongListHasItsCard) {
  test::LangScope en("en");
  // Three entries that are no objects come first. They would shift every later index by 3 if they
  // were counted.
  json guilds = json::array({7, nullptr, "x"});
  const int total = 1334;
  for (int i = 0; i < total; ++i) guilds.push_back({{"id", "g" + std::to_string(i)}, {"name", "Guild " + std::to_string(i)}});
  sign_in_player();
  serve_state({{"in_guild", false}});
  net.server.on("POST", rpc("guild_list"), FakeReply::json(200, guilds));
  auto* w = host->make_child<GuildWindow>();
  ASSERT_TRUE(test::frames_until(h, [&] { return !w->rows("GuildCard").empty(); }));
  auto* list = w->body()->find_child<ui_kit::VirtualList>("CardList", true);
  ASSERT_NE(list, nullptr);
  // 1334 and not 1337: the number, the null and the string are dropped before the list is sized.
  EXPECT_EQ(list->count(), total);
  EXPECT_LT(w->rows("GuildCard").size(), 20u) << "only the cards near the view are built";
  for (const std::string& t : w->body_texts()) EXPECT_EQ(t.find("Showing the first"), std::string::npos) << t;

  // Names of the rows from the first to the last in view, both included. A row in view without a
  // card gives "(not built)", so a gap shows up in the comparison instead of crashing on a null
  // pointer.
  auto names_in_view = [&](ui_kit::VirtualList* l) {
    std::vector<std::string> out;
    const auto [first, last] = l->rows_in_view();
    for (int i = first; i <= last; ++i) {
      ui::Control* c = l->row(i);
      out.push_back(c ? c->find_child<ui::Label>("Name", true)->text() : "(not built)");
    }
    return out;
  };
  ui::ScrollContainer* scroll = list->scroll_area();
  ASSERT_NE(scroll, nullptr);
  // Scrolls just far enough to bring the row in, which is why card 1200 is the last one in view
  // below and not the first.
  list->show_row(1200);
  h.frame();
  ui::Control* card = list->row(1200);
  ASSERT_NE(card, nullptr);
  // The number in the node's name is the row's index in the list.
  EXPECT_EQ(card->name(), "GuildCard1200");
  EXPECT_EQ(card->find_child<ui::Label>("Name", true)->text(), "Guild 1200   Lv.1");
  const auto shown = names_in_view(list);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "Guild 1200   Lv.1");
  EXPECT_EQ(shown.front(), "Guild " + std::to_string(list->rows_in_view().first) + "   Lv.1");

  // The answer leaves the player outside with an application waiting, so the find page is drawn
  // again and not replaced by the overview.
  net.server.on("POST", rpc("guild_apply"), FakeReply::json(200, {{"in_guild", false}, {"applied", {"g1200"}}}));
  // A real click at the button's place on screen, where other tests emit the signal. It works only
  // if the scrolled card is laid out where it is drawn.
  ASSERT_TRUE(h.click(w->buttons_in(card)[0]->global_rect().center())) << "the card's button is in view";
  ASSERT_TRUE(test::frames_until(h, [&] { return !net.requests_to(rpc("guild_apply")).empty() && !w->busy(); }));
  EXPECT_EQ(last_sent("guild_apply"), json({{"p_guild", "g1200"}, {"p_note", ""}}));
  h.frames(2);
  // Looked up again, because the redraw may have built a new list and the old pointer must not be
  // used after it.
  list = w->body()->find_child<ui_kit::VirtualList>("CardList", true);
  EXPECT_EQ(names_in_view(list), shown) << "the page drawn again after the answer stays at the card";
  EXPECT_EQ(w->buttons_in(list->row(1200))[0]->text(), "Cancel request");

  // A search answering other guilds: the same view shows the new list's cards at that place.
  json others = json::array();
  for (int i = 0; i < total; ++i) others.push_back({{"id", "o" + std::to_string(i)}, {"name", "Other " + std::to_string(i)}});
  net.server.on("POST", rpc("guild_list"), FakeReply::json(200, others));
  const float offset = scroll->v_scroll();
  w->button("Search")->pressed.emit();
  // The list is looked up on every try and each step is checked for null, since during the reload
  // there may be no list or no row 1200 yet.
  ASSERT_TRUE(test::frames_until(h, [&] {
    auto* l = w->body()->find_child<ui_kit::VirtualList>("CardList", true);
    return l && l->row(1200) && l->row(1200)->find_child<ui::Label>("Name", true)->text() == "Other 1200   Lv.1";
  }));
  list = w->body()->find_child<ui_kit::VirtualList>("CardList", true);
  // The scroll area is the same object as before the redraws. Both answers have 1334 guilds, so
  // the old offset is still valid and row 1200 stays last in view.
  EXPECT_EQ(scroll->v_scroll(), offset);
  const auto [first, last] = list->rows_in_view();
  EXPECT_EQ(last, 1200);
  EXPECT_EQ(names_in_view(list).front(), "Other " + std::to_string(first) + "   Lv.1");
}

TEST_F(GuildWindowTest, FoundingRefusesShortNamesAndSendsTheTrimmedName) {
  GuildWindow* w = open({{"in_guild", false}});
  w->tab("create")->pressed.emit();
  h.frame();
  ASSERT_EQ(w->mode(), "create");
  EXPECT_TRUE(has(w->body_texts(), "Your guild"));
  // Six characters as typed but two once trimmed: the length check must run on the trimmed name.
  w->field("NameField")->text_changed.emit("  ab  ");
  w->button("Create guild (100,000 gold)")->pressed.emit();
  // Checked without running a frame, since the refusal is made by the window itself and waits for
  // no server.
  EXPECT_EQ(w->message()->text(), "A guild name has 3 to 16 characters.");
  EXPECT_EQ(w->confirmation(), nullptr);

  dynamic_cast<ui::Button*>(w->rows("Swatch_7").at(0))->pressed.emit();
  EXPECT_EQ(w->create_emblem(), 7);
  // Trimmed, this is exactly 3 characters, the shortest name allowed.
  w->field("NameField")->text_changed.emit("  owl  ");
  EXPECT_TRUE(has(w->body_texts(), "  owl  ")) << "the preview follows the typing";
  net.server.on("POST", rpc("guild_create"), FakeReply::json(200, inside(2)));
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"game_id", 77}}}}));
  w->button("Create guild (100,000 gold)")->pressed.emit();
  ASSERT_NE(w->confirmation(), nullptr);
  // The question already names the trimmed form, so the player confirms the same name that is
  // sent.
  EXPECT_TRUE(has(mp::label_texts(w->confirmation()), "Create the guild \"owl\" for 100,000 gold?"));
  w->button("Yes")->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return w->mode() == "main"; }));
  EXPECT_EQ(last_sent("guild_create"), json({{"p_name", "owl"}, {"p_emblem", 7}}));
  EXPECT_EQ(w->message()->text(), "Guild created!");
}

TEST_F(GuildWindowTest, MemberButtonsByRole) {
  using Rows = std::vector<std::vector<std::string>>;
  // Rows: me, Ann, Bo (member), Cy (deputy). Ann is the leader unless I am.
  const struct {
    int role;
    Rows rows;
  } cases[] = {
      {2, {{}, {"Demote", "Lead", "Kick"}, {"Promote", "Lead", "Kick"}, {"Demote", "Lead", "Kick"}}},
      {1, {{}, {}, {"Kick"}, {}}},
      {0, {{}, {}, {}, {}}},
  };
  // The leader gets Demote on a deputy and Promote on a member. A deputy may only kick plain
  // members, so Ann the leader and Cy the other deputy get no buttons. The player's own row has
  // none in any role.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role);
    GuildWindow* w = open(inside(c.role, {{"members", json::array({member(77, "Me", c.role), member(5, "Ann", c.role == 2 ? 1 : 2),
                                                                   member(6, "Bo", 0), member(8, "Cy", 1)})}}));
    w->tab("members")->pressed.emit();
    h.frame();
    EXPECT_EQ(row_buttons(w, "MemberRow"), c.rows);
    // Removes this window before the next case opens its own; the frame lets the deletion take
    // place.
    w->queue_free();
    h.frame();
  }
}

TEST_F(GuildWindowTest, MemberPresenceAndKickAsksFirst) {
  // "online" wins over an old seen_minutes of 500. Bo, seen 0 minutes ago but not online, gets an
  // age, and Cy, who has neither field, reads as offline.
  GuildWindow* w = open(inside(2, {{"members", json::array({member(77, "Me", 2, {{"online", true}, {"seen_minutes", 500}}),
                                                            member(6, "Bo", 0, {{"seen_minutes", 0}, {"checked_in", true}}),
                                                            member(8, "Cy", 0)})}}));
  w->tab("members")->pressed.emit();
  h.frame();
  const auto texts = w->body_texts();
  EXPECT_TRUE(has(texts, "Lv.20    EXP given 1,500    online"));
  EXPECT_TRUE(has(texts, "Lv.20    EXP given 1,500    1 min ago    checked in"));
  EXPECT_TRUE(has(texts, "Lv.20    EXP given 1,500    offline"));
  net.server.on("POST", rpc("guild_kick"), FakeReply::json(200, inside(2)));
  // Row 1 is Bo, and Kick is the last button in a row a leader can act on.
  w->buttons_in(w->rows("MemberRow")[1]).back()->pressed.emit();
  ASSERT_NE(w->confirmation(), nullptr);
  EXPECT_TRUE(has(mp::label_texts(w->confirmation()), "Remove Bo from the guild?"));
  EXPECT_TRUE(net.requests_to(rpc("guild_kick")).empty());
  w->button("Yes")->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return w->message()->text() == "Removed from the guild."; }));
  EXPECT_EQ(last_sent("guild_kick"), json({{"p_game_id", 6}}));
}

// The request list is not part of the guild state; the page asks for it separately, and must ask
// again after an answer whether it succeeded or failed.
TEST_F(GuildWindowTest, JoinsAskAgainAfterEveryAnswer) {
  GuildWindow* w = open(inside(1, {{"applications", 1}}));
  const json one = json::array({{{"id", 31}, {"game_id", 900}, {"name", "Dee"}, {"level", 12}}});
  net.server.on("POST", rpc("guild_applications"), FakeReply::json(200, one));
  w->tab("requests")->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return w->rows("RequestRow").size() == 1; }));
  EXPECT_TRUE(has(w->body_texts(), "Lv.12    ID 900"));
  net.server.on("POST", rpc("guild_respond"), sb::raised("application gone"));
  // Replaces the list reply before Accept is pressed, so the empty page below can only come from a
  // second request.
  net.server.on("POST", rpc("guild_applications"), FakeReply::json(200, json::array()));
  w->button("Accept")->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return has(w->body_texts(), "No requests right now."); }));
  // The error stays readable although the page was drawn again after it.
  EXPECT_EQ(w->message()->text(), "That application is gone.");
  EXPECT_EQ(w->message()->font_color(), mp::ERROR_RED);
  EXPECT_EQ(last_sent("guild_respond"), json({{"p_application", 31}, {"p_accept", true}}));
}

TEST_F(GuildWindowTest, ShopBuyStatesAndTheKeptHero) {
  // One product for each Buy state: p1 can be bought, p2 needs guild level 5 while the guild has
  // 3, p3 is used up at 2 of 2, p4 costs one point more than the 500 held, p5 has no weekly
  // amount, and p6 can be bought with a hero picked.
  const json shop = {{"points", 500},
                     {"guild_level", 3},
                     {"reset_seconds", 25 * 3600},
                     {"heroes", {"mira", "lumi"}},
                     {"products", json::array({
                                      {{"id", "p1"}, {"item_id", "torlite"}, {"qty", 2}, {"price", 100}, {"weekly", 5}, {"bought", 1}},
                                      {{"id", "p2"}, {"item_id", "soul_crystal"}, {"price", 10}, {"weekly", 1}, {"guild_level", 5}},
                                      {{"id", "p3"}, {"item_id", "gold"}, {"price", 10}, {"weekly", 2}, {"bought", 2}},
                                      {{"id", "p4"}, {"item_id", "mystery"}, {"price", 501}, {"weekly", 2}},
                                      {{"id", "p5"}, {"item_id", "exp_potion"}, {"price", 10}},
                                      {{"id", "p6"}, {"item_id", "hero_shard"}, {"qty", 1000}, {"price", 50}, {"weekly", 3}},
                                  })}};
  GuildWindow* w = open(inside(0));
  net.server.on("POST", rpc("guild_shop_get"), FakeReply::json(200, shop));
  w->tab("shop")->pressed.emit();
  // Read right after the press, before the shop's answer can arrive.
  EXPECT_TRUE(has(w->body_texts(), "Loading..."));
  ASSERT_TRUE(test::frames_until(h, [&] { return w->rows("ProductCard").size() == 6; }));
  const auto cards = w->rows("ProductCard");
  const bool enabled[] = {true, false, false, false, false, true};
  // Buy is taken as the last button of each card.
  for (std::size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(!w->buttons_in(cards[i]).back()->is_disabled(), enabled[i]) << i;
  const auto texts = w->body_texts();
  // 25 hours are shown as 1 d 1 h.
  EXPECT_TRUE(has(texts, "Your guild points: 500        New stock in 1 d 1 h"));
  EXPECT_TRUE(has(texts, "Opens at guild level 5"));
  // An item the game does not know shows its raw id, and a missing qty counts as 1.
  EXPECT_TRUE(has(texts, "mystery  x1"));
  EXPECT_TRUE(has(texts, "Hero Shard (your pick)  x1,000"));
  // Before any choice the first hero of the shop's list is picked.
  EXPECT_EQ(w->shop_hero(), "mira");
  EXPECT_EQ(w->rows("HeroPick").size(), 1u);

  auto* pick = dynamic_cast<ui::OptionButton*>(w->rows("HeroPick")[0]);
  ASSERT_NE(pick, nullptr);
  // Index 1 in the list of heroes is "lumi"; emitting the signal stands for choosing it in the
  // menu.
  pick->item_selected.emit(1);
  net.server.on("POST", rpc("guild_shop_buy"), FakeReply::json(200, shop));
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"game_id", 77}}}}));
  w->buttons_in(w->rows("ProductCard")[5]).back()->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return w->message()->text() == "Bought: Hero Shard (your pick) x1,000"; }));
  EXPECT_EQ(last_sent("guild_shop_buy"), json({{"p_product", "p6"}, {"p_hero", "lumi"}}));
  // A purchase also leaves a line in the system log, with the same item text as the message.
  EXPECT_EQ(net.backend().system_log.back()["body"], "Guild shop: Hero Shard (your pick) x1,000");
  w->_go("main");
  w->_go("shop");
  EXPECT_EQ(w->shop_hero(), "lumi") << "the kept hero survives a purchase and a revisit";
  // Going back to the page loads the shop again, so the cards have to be waited for before one is
  // pressed.
  ASSERT_TRUE(test::frames_until(h, [&] { return w->rows("ProductCard").size() == 6; }));
  w->buttons_in(w->rows("ProductCard")[0]).back()->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return !w->busy() && w->message()->text() == "Bought: Torlite x2"; }));
  // The kept hero is sent only with the product that needs one; for torlite p_hero is null even
  // though "lumi" is still picked.
  EXPECT_EQ(last_sent("guild_shop_buy"), json({{"p_product", "p1"}, {"p_hero", nullptr}}));
}

TEST_F(GuildWindowTest, SettingsSectionsByRoleAndTheLeaveQuestion) {
  const struct {
    const char* name;
    int role;
    int members;
    bool notice, rename, leave_on;
    const char* note;
    const char* question;
  } cases[] = {
      {"member", 0, 3, false, false, true,
       "After leaving you wait 24 hours before joining another guild. Your guild points stay with you.", "Leave the guild?"},
      {"deputy", 1, 3, true, false, true,
       "After leaving you wait 24 hours before joining another guild. Your guild points stay with you.", "Leave the guild?"},
      {"leader with others", 2, 3, true, true, false,
       "You are the leader: hand the guild to another member (Members tab) before you can leave.", nullptr},
      {"leader alone", 2, 1, true, true, true, "You are the only member: leaving deletes the guild.", "Leave and DELETE the guild?"},
  };
  // Notice editing starts at deputy and renaming at leader. Leaving is barred only to a leader
  // with others in the guild; a leader alone may leave, and the note and question then say that
  // the guild is deleted.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json members = json::array();
    // Member 77 is the player and carries the case's role; the others are plain members, so a
    // leader in these lists has no second one.
    for (int i = 0; i < c.members; ++i) members.push_back(member(77 + i, "M" + std::to_string(i), i == 0 ? c.role : 0));
    GuildWindow* w = open(inside(c.role, {{"members", members}, {"min_level", 3}}));
    w->tab("settings")->pressed.emit();
    h.frame();
    EXPECT_EQ(w->field("NoticeField") != nullptr, c.notice);
    EXPECT_EQ(w->field("RenameField") != nullptr, c.rename);
    EXPECT_TRUE(has(w->body_texts(), c.note));
    ui::Button* leave = w->button("Leave the guild");
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(!leave->is_disabled(), c.leave_on);
    // The case without a question is the leader with others, whose button is disabled and is not
    // pressed.
    if (c.question) {
      leave->pressed.emit();
      ASSERT_NE(w->confirmation(), nullptr);
      EXPECT_TRUE(has(mp::label_texts(w->confirmation()), c.question));
    }
    w->queue_free();
    h.frame();
  }
}

TEST_F(GuildWindowTest, SettingsSendOneValueAndFloorTheMinimumLevel) {
  GuildWindow* w = open(inside(1, {{"min_level", 3}, {"notice", "Be kind"}}));
  w->tab("settings")->pressed.emit();
  h.frame();
  EXPECT_EQ(w->field("NoticeField")->text(), "Be kind");
  net.server.on("POST", rpc("guild_settings"), FakeReply::json(200, inside(1, {{"min_level", 1}, {"notice", "Be kind"}})));
  // 3 - 5 would be -2; the window raises it to 1 before sending.
  w->button("-5")->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return !w->busy() && net.requests_to(rpc("guild_settings")).size() == 1; }));
  // Only the changed value is filled in. The others go as null, which sets them apart from a real
  // value such as an empty notice.
  EXPECT_EQ(last_sent("guild_settings"), json({{"p_notice", nullptr}, {"p_join_mode", nullptr}, {"p_min_level", 1}, {"p_emblem", nullptr}}));
  EXPECT_EQ(w->mode(), "settings");
  // The minimum is already 1, so 1 - 1 is raised back to 1. The press still sends a request, which
  // the count of 2 below waits for.
  w->button("-1")->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return !w->busy() && net.requests_to(rpc("guild_settings")).size() == 2; }));
  EXPECT_EQ(last_sent("guild_settings")["p_min_level"], 1);
  // An emptied field sends an empty notice when saved.
  w->field("NoticeField")->text_changed.emit("");
  w->button("Save")->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return w->message()->text() == "Notice saved."; }));
  // An empty string and not null: null is what the level buttons send for a notice they do not
  // touch, so clearing it needs a value of its own.
  EXPECT_EQ(last_sent("guild_settings")["p_notice"], "");
}

TEST_F(GuildWindowTest, RenameRefusesShortNamesAndLeavingTurnsToTheFindPage) {
  // The player is the only member, because a leader with others could not press the leave button
  // used at the end.
  GuildWindow* w = open(inside(2, {{"members", json::array({member(77, "Me", 2)})}}));
  w->tab("settings")->pressed.emit();
  h.frame();
  // One character once trimmed, so it is refused like the short name on the founding page, with
  // the same text.
  w->field("RenameField")->text_changed.emit(" x ");
  w->button("Rename")->pressed.emit();
  EXPECT_EQ(w->message()->text(), "A guild name has 3 to 16 characters.");
  w->field("RenameField")->text_changed.emit(" Hawks ");
  w->button("Rename")->pressed.emit();
  ASSERT_NE(w->confirmation(), nullptr);
  EXPECT_TRUE(has(mp::label_texts(w->confirmation()), "Rename the guild to \"Hawks\" for 2,000 diamonds?"));
  w->button("Cancel")->pressed.emit();
  h.frame();
  EXPECT_EQ(w->confirmation(), nullptr);
  // Cancel drops the stored action together with the question, so no rename is sent.
  EXPECT_TRUE(net.requests_to(rpc("guild_rename")).empty());

  net.server.on("POST", rpc("guild_leave"), FakeReply::json(200, {{"in_guild", false}, {"points", 1250}}));
  // Counted before leaving, because the find page must ask for the list when the answer turns the
  // window to it. This is the reverse of joining, where no list is needed.
  const auto lists = net.requests_to(rpc("guild_list")).size();
  w->button("Leave the guild")->pressed.emit();
  w->button("Yes")->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return w->mode() == "find" && net.requests_to(rpc("guild_list")).size() > lists; }));
  EXPECT_EQ(w->message()->text(), "You left the guild.");
}

}  // namespace
