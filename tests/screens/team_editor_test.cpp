// The team editor: what a roster press does, the last hero that cannot leave, Auto's order, the
// team bonus dialog, Save of a mode team and of the main team (with the server answering and
// refusing), and Close and Escape.
#include <gtest/gtest.h>

#include "adventure_fixture.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/fake_stage_server.hpp"
#include "data/formation.hpp"
#include "data/team_plan.hpp"
#include "screens/kit/scene_fade.hpp"
#include "screens/kit/team/team_screen.hpp"
#include "screens/kit/team/arena_team_screen.hpp"
#include "signin_fixture.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace {

using namespace torlune;
using data::TeamAssignment;
using screens::TeamScreen;

// Eight copies of seven heroes; aiden has two.
json copies() {
  // The level 12 copy of aiden stands second here on purpose for the order checks: sorted by level
  // it belongs between orrin (14) and stella (10), so keeping the input order would show.
  const std::pair<const char*, int> rows[] = {{"aiden#1", 30},   {"aiden#2", 12},   {"lumi#1", 30},  {"raina#1", 20},
                                              {"vesper#1", 18},  {"sylvara#1", 16}, {"orrin#1", 14}, {"stella#1", 10}};
  json out = json::array();
  for (const auto& [id, level] : rows) {
    const std::string copy = id;
    // The hero id is the part before '#': "aiden#2" gives "aiden", so both copies name one hero.
    out.push_back({{"id", copy}, {"hero_id", copy.substr(0, copy.find('#'))}, {"level", level}});
  }
  return out;
}

json save_heroes(const json& list) {
  // An explicit array, since a default json is null and would stay null for an empty list. A hero
  // with two copies is listed twice.
  json heroes = json::array();
  for (const json& c : list) heroes.push_back({{"hero_id", c["hero_id"]}});
  return {{"player", {{"level", 10}}}, {"heroes", heroes}};
}

// Opens an editor for a team key, "" being the main team, under a host that fills the canvas. The
// host owns the editor; the returned pointer is good until the editor closes and a frame has
// passed.
TeamScreen* open_editor(test::HeadlessTree& h, const std::string& key) {
  auto* host = h.add<ui::Control>("Host");
  host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  auto editor = std::make_unique<TeamScreen>();
  // The key is set before the editor joins the tree, so title, limit and stored team can follow it
  // from the first frame.
  editor->team_key = key;
  auto* raw = host->add_child(std::move(editor));
  h.frame();
  return raw;
}

struct TeamEditorTest : test::AdventureTest {
  void SetUp() override {
    // The base prepares the scope first; the sign-in below builds on it.
    AdventureTest::SetUp();
    scope.sign_in(save_heroes(copies()), copies());
    // Marks the gear as loaded, so that team power does not wait on a request. The last test
    // leaves this unset and does see one.
    scope.backend().equipment_loaded = true;
  }
  TeamScreen* editor(const std::string& key = "") { return open_editor(h, key); }
  screens::RosterCell* cell(TeamScreen* w, const std::string& copy) {
    // A frame passes first, so a cell moved by the last refresh has its current rectangle when the
    // caller clicks its centre.
    h.frame();
    // A cell's hero_id holds a copy id such as "aiden#2", so two copies of one hero are told
    // apart.
    for (auto* c : w->roster()->cells())
      if (c->hero_id == copy) return c;
    ADD_FAILURE() << "no roster cell for " << copy;
    return nullptr;
  }
  // A message fades by its alpha while its text stays in place, so a fully faded one has to count
  // as nothing said.
  static std::string said(TeamScreen* w) { return w->message()->modulate().a > 0 ? w->message()->text() : ""; }
  // Reads the team back from the formations file instead of asking the editor. The 6 is the main
  // team's limit, and callers pass "team".
  static TeamAssignment stored(const std::string& section) {
    return data::TeamPlan::_clean(data::Formation::load_raw(section), 6);
  }
  test::FakeStageServer server{&h.tree};
};

// Slots count from 0: 0 to 2 are the front row and 3 to 5 the back, with 1 and 4 in the middle. Of
// the eight copies, aiden#2 and stella#1 are left out.
const TeamAssignment FULL_MAIN{{"aiden#1", 1}, {"lumi#1", 4},   {"raina#1", 3},
                               {"vesper#1", 0}, {"sylvara#1", 5}, {"orrin#1", 2}};
// Slot 2 is free on purpose: a refusal here comes from the limit of 5, not from a lack of room.
const TeamAssignment FULL_TOWER{{"aiden#1", 1}, {"lumi#1", 4}, {"raina#1", 3}, {"vesper#1", 0}, {"sylvara#1", 5}};

TEST_F(TeamEditorTest, RosterPressTable) {
  struct Row {
    const char* what;
    const char* key;
    TeamAssignment start;
    const char* press;
    TeamAssignment want;
    const char* message;
  };
  // An empty message means that the press must say nothing. The refused rows expect the starting
  // team back unchanged.
  const Row rows[] = {
      {"a ranged hero joins the back row's middle first, then its top", "", {{"aiden#1", 1}, {"lumi#1", 4}}, "raina#1",
       {{"aiden#1", 1}, {"lumi#1", 4}, {"raina#1", 3}}, ""},
      {"a melee hero takes the front row after its middle", "", {{"aiden#1", 1}, {"lumi#1", 4}}, "vesper#1",
       {{"aiden#1", 1}, {"lumi#1", 4}, {"vesper#1", 0}}, ""},
      {"a placed copy leaves", "", {{"aiden#1", 1}, {"lumi#1", 4}}, "lumi#1", {{"aiden#1", 1}}, ""},
      {"the only hero stays", "dungeon", {{"aiden#1", 1}}, "aiden#1", {{"aiden#1", 1}},
       "The team needs at least one hero."},
      {"a seventh hero for a full main team", "", FULL_MAIN, "stella#1", FULL_MAIN,
       "The main team holds up to 6 heroes."},
      {"another copy of a placed hero takes its slot, full or not", "", FULL_MAIN, "aiden#2",
       {{"aiden#2", 1}, {"lumi#1", 4}, {"raina#1", 3}, {"vesper#1", 0}, {"sylvara#1", 5}, {"orrin#1", 2}}, ""},
      {"a full tower team names its own limit", "tower", FULL_TOWER, "stella#1", FULL_TOWER,
       "This team allows up to 5 heroes."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new editor for each row, so a message from the row before cannot be taken for this one's.
    TeamScreen* w = editor(row.key);
    // assignment() gives access to the editor's own map; writing to it redraws nothing, so
    // _refresh has to follow before the click.
    w->assignment() = row.start;
    w->_refresh();
    h.click(cell(w, row.press)->global_rect().center());
    EXPECT_EQ(w->assignment(), row.want);
    EXPECT_EQ(said(w), row.message);
    // The first row ends with three heroes on the main team and reads "3 / 6"; the dungeon row
    // reads "1 / 3".
    EXPECT_EQ(w->count_label()->text(),
              std::to_string(row.want.size()) + " / " + std::to_string(TeamScreen::limit_for(row.key)));
    w->_close();
    h.frame();
  }
}

TEST_F(TeamEditorTest, TheLastHeroCannotLeaveByAnyRoad) {
  TeamScreen* w = editor("dungeon");
  w->assignment() = {{"lumi#1", 4}};
  w->_refresh();
  EXPECT_FALSE(w->remove_button()->is_visible());
  // Selecting the hero on the field is what brings up the remove button, which was hidden while
  // nothing was selected.
  w->_on_field_clicked("lumi#1");
  ASSERT_TRUE(w->remove_button()->is_visible());
  EXPECT_EQ(w->field()->selected, "lumi#1");

  const engine::Vec2 over_roster = w->right_panel()->global_rect().center();
  // The order matters: the button's road needs lumi#1 still selected, so the refusal before it
  // must leave the selection alone.
  const std::function<void()> roads[] = {
      [&] { h.click(cell(w, "lumi#1")->global_rect().center()); },
      [&] { click(w->remove_button()); },
      [&] { w->_on_dragged_out("lumi#1", over_roster); },
  };
  for (const auto& road : roads) {
    // Cleared each time, so that every road has to write the message itself and cannot pass on the
    // last one's text.
    w->message()->set_text("");
    road();
    EXPECT_EQ(w->assignment(), (TeamAssignment{{"lumi#1", 4}}));
    EXPECT_EQ(said(w), "The team needs at least one hero.");
  }

  // With two heroes: released over the left panel or outside the window it stays; over the
  // roster it leaves, and the selection goes with it.
  w->_on_roster_pressed("aiden#1");
  w->_on_dragged_out("aiden#1", w->field()->global_rect().center());
  w->_on_dragged_out("aiden#1", {2, 2});
  EXPECT_EQ(w->assignment().size(), 2u);
  // Aiden is still placed, so two heroes become one and the rule of at least one hero allows it.
  w->_on_dragged_out("lumi#1", over_roster);
  EXPECT_EQ(w->assignment(), (TeamAssignment{{"aiden#1", 1}}));
  EXPECT_EQ(w->selected(), "");
  EXPECT_FALSE(w->remove_button()->is_visible());
}

TEST_F(TeamEditorTest, AutoTakesTheBestCopyOfEachHeroByLevelThenName) {
  // Level 30 twice (Aiden sorts before Lumi), then aiden's second copy (skipped), then 20.
  TeamScreen* w = editor("dungeon");
  std::vector<std::string> order;
  for (const auto& m : w->members()) order.push_back(m.copy_id);
  // The levels run 30, 30, 20, 18, 16, 14, 12, 10. Equal levels fall back to the name, and aiden's
  // second copy comes seventh by its own level.
  EXPECT_EQ(order, (std::vector<std::string>{"aiden#1", "lumi#1", "raina#1", "vesper#1", "sylvara#1", "orrin#1",
                                             "aiden#2", "stella#1"}));
  // Auto starts afresh: orrin#1 is placed beforehand and must be gone, as the limit of 3 is filled
  // by stronger heroes.
  w->assignment() = {{"orrin#1", 1}};
  w->_on_auto();
  EXPECT_EQ(w->assignment(), (TeamAssignment{{"aiden#1", 1}, {"lumi#1", 4}, {"raina#1", 3}}));
  // The main team: six heroes, melee in the front row, ranged in the back.
  TeamScreen* main = editor("");
  // The first six members are six different heroes, so the limit is reached before aiden's second
  // copy has a turn.
  main->_on_auto();
  EXPECT_EQ(main->assignment(),
            (TeamAssignment{{"aiden#1", 1}, {"lumi#1", 4}, {"raina#1", 3}, {"vesper#1", 0}, {"sylvara#1", 5}, {"orrin#1", 2}}));
  EXPECT_TRUE(server.calls.empty()) << "Auto stores nothing";
}

TEST_F(TeamEditorTest, AutoWithoutCopiesLeavesTheTeamEmptyAndSaveStoresIt) {
  // Signs in again over the setup's account data, this time with no copies, so Auto has nobody to
  // place.
  scope.sign_in(save_heroes(json::array()), json::array());
  TeamScreen* w = editor("arena_def");
  w->_on_auto();
  EXPECT_TRUE(w->assignment().empty());
  EXPECT_EQ(w->team_power(), 0);
  w->_on_save();
  core::ConfigFile cfg;
  cfg.load(core::user_path(data::Formation::SAVE_PATH));
  // The nullptr default tells the two cases apart: a section that was not written gives null, a
  // stored empty team gives {}.
  EXPECT_EQ(cfg.get_value("arena_def", "assignment", nullptr), json::object());
}

TEST_F(TeamEditorTest, TitlesHelpAndLimitsByKey) {
  struct Row {
    const char* key;
    const char* title;
    int limit;
  };
  const Row rows[] = {{"", "MAIN TEAM", 6},          {"arena", "ATTACK TEAM", 5}, {"arena_def", "DEFENSE TEAM", 5},
                      {"worldboss", "WORLD BOSS TEAM", 6}, {"tower", "TOWER TEAM", 5}, {"dungeon", "DUNGEON TEAM", 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    TeamScreen* w = editor(row.key);
    EXPECT_EQ(w->title()->text(), row.title);
    EXPECT_EQ(w->hero_limit(), row.limit);
    // The field keeps a limit of its own for drops, so it has to agree with the editor's.
    EXPECT_EQ(w->field()->limit, row.limit);
    const std::string help = w->help_label()->text();
    // The help starts with six spaces, so its first sentence begins at index 6, the position
    // expected below.
    EXPECT_EQ(help.substr(0, 6), "      ");
    // The key's first character is zero for the main team only. A mode team's help opens with its
    // limit; the main team's explains the rows, counting slots from 1.
    if (*row.key) EXPECT_EQ(help.find("This team takes up to " + std::to_string(row.limit) + " heroes. Drag a "), 6u);
    else EXPECT_NE(help.find("Slots 1-3 are the front row"), std::string::npos);
    w->_close();
    h.frame();
  }
}

TEST_F(TeamEditorTest, TheArenaOpensTheEditorOverItsWindows) {
  // The fixture registered every screen, and with them the editor as the arena's.
  for (const std::string key : {"arena", "arena_def"}) {
    std::unique_ptr<ui::Control> made = screens::modes::make_arena_team_screen(key);
    // The plain pointer is taken before ownership moves to the host. The cast also proves which
    // screen was registered for the arena.
    auto* editor = dynamic_cast<TeamScreen*>(made.get());
    ASSERT_NE(editor, nullptr) << key;
    EXPECT_EQ(editor->team_key, key);
    auto* host = h.add<ui::Control>("Host");
    host->add_child(std::move(made));
    h.frame();
    // The order in depth is what puts the editor above the arena's windows.
    EXPECT_EQ(editor->z_index(), TeamScreen::MODE_ORDER);
    EXPECT_EQ(editor->hero_limit(), 5);
    editor->_close();
    h.frame();
  }
}

TEST_F(TeamEditorTest, ARefusedDropOnTheFieldShowsTheFullTeamMessage) {
  TeamScreen* w = editor("tower");
  w->assignment() = FULL_TOWER;
  w->_refresh();
  // The field's signal is emitted directly, so this covers the editor's answer to a refusal and
  // not the drag itself.
  w->field()->rejected.emit();
  EXPECT_EQ(said(w), "This team allows up to 5 heroes.");
  // 1.4 + 0.4 + 0.05 = 1.85 s, just past the end of the fade.
  h.advance(1.4 + 0.4 + 0.05);
  EXPECT_EQ(said(w), "") << "held 1.4 s, then faded over 0.4 s";
}

TEST_F(TeamEditorTest, TeamBonusDialogIsAPictureOfTheTeamWhenOpened) {
  // Vesper is Fire; two Light heroes count with it. Light and Dark alone start nothing.
  struct Row {
    TeamAssignment team;
    int tier;
    const char* line;
  };
  // In the first row one Fire hero and two Light ones make 3, which is tier 0. In the second, tier
  // -1 matches no i from 0 to 3, so a green row would fail.
  const Row rows[] = {
      {{{"vesper#1", 0}, {"aiden#1", 1}, {"stella#1", 4}}, 0, "Your team: 3 × Fire  →  HP +10%, ATK +5%"},
      {{{"aiden#1", 1}, {"orrin#1", 0}, {"stella#1", 4}}, -1, "Your team: no bonus yet (needs 3 heroes of one element)."},
  };
  for (const Row& row : rows) {
    TeamScreen* w = editor("");
    // No _refresh is needed here: the dialog reads the assignment at the moment it opens.
    w->assignment() = row.team;
    click(w->bonus_button());
    ui_kit::DialogLayer* d = w->bonus_dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->is_visible());
    engine::Node* yours = d->find_child("YourTeam");
    ASSERT_NE(yours, nullptr);
    EXPECT_EQ(yours->get_meta("text"), row.line);
    for (int i = 0; i < 4; ++i) {
      auto* numbers = d->find_child("Tier" + std::to_string(i))->find_child<ui::Label>("Numbers", false);
      // A red part under 0.6 is taken as green text, which leaves the exact shades free to change.
      EXPECT_EQ(i == row.tier, numbers->font_color().r < 0.6f) << "green numbers on the team's row only, " << i;
    }
    auto* first = d->find_child("Tier0")->find_child<ui::Label>("Heroes", false);
    EXPECT_EQ(first->text(), "3 heroes of one element");
    // Later edits leave it as it was; a second opening replaces it.
    w->_on_roster_pressed("aiden#1");
    EXPECT_EQ(yours->get_meta("text"), row.line);
    // The old dialog is replaced, and the frame lets it leave the tree. From here d and yours may
    // be gone, so d is compared as an address and not read.
    w->_open_bonus();
    h.frame();
    EXPECT_NE(w->bonus_dialog(), d);
    int dialogs = 0;
    // Counts by type among the editor's direct children, so an old dialog left behind would make
    // it 2.
    for (engine::Node* n : w->get_children()) dialogs += dynamic_cast<ui_kit::DialogLayer*>(n) != nullptr;
    EXPECT_EQ(dialogs, 1);
    w->_close();
    h.frame();
  }
}

TEST_F(TeamEditorTest, SaveOfAModeTeamWritesOnlyItsSection) {
  TeamScreen* w = editor("tower");
  int closed = 0;
  w->closed.connect(w, [&] { ++closed; });
  // Two heroes on slots of the six-slot grid: the template is stored as "3/3" however few are
  // placed.
  w->assignment() = {{"raina#1", 3}, {"vesper#1", 1}};
  click(w->save_button());
  h.frame();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(server.calls.empty()) << "nothing is sent for a mode team";
  core::ConfigFile cfg;
  cfg.load(core::user_path(data::Formation::SAVE_PATH));
  EXPECT_EQ(cfg.get_value("tower", "heroes", nullptr), json({"raina#1", "vesper#1"}));
  EXPECT_EQ(cfg.get_value("tower", "template", nullptr), "3/3");
  EXPECT_EQ(cfg.get_value("tower", "assignment", nullptr), json({{"raina#1", 3}, {"vesper#1", 1}}));
  EXPECT_FALSE(cfg.has_section("team"));
  // Save has removed the editor by now, so w must not be used any more.
  EXPECT_TRUE(h.root().find_children("TeamScreen", true).empty());
}

TEST_F(TeamEditorTest, SaveOfTheMainTeamWaitsForTheServer) {
  TeamScreen* w = editor("");
  int closed = 0;
  w->closed.connect(w, [&] { ++closed; });
  w->assignment() = {{"lumi#1", 4}, {"aiden#2", 1}};
  // The first answer is a refusal. The checks after it show the order of a main-team save: the
  // edit is stored on the device first, and the editor closes only on the server's yes.
  server.save_team_answer = test::FakeStageServer::fail("timeout");
  w->_on_save();
  h.frame();
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(said(w), "friendly: timeout");
  EXPECT_FALSE(w->save_button()->is_disabled()) << "Save can be tried again";
  EXPECT_EQ(stored("team"), (TeamAssignment{{"lumi#1", 4}, {"aiden#2", 1}})) << "the file holds the edit";
  // The save held in memory has the edit too, so the file and the save agree even though the
  // server said no.
  EXPECT_EQ(scope.backend().save()["team"],
            json({{"template", "3/3"}, {"assignment", {{"aiden#2", 1}, {"lumi#1", 4}}}}));

  server.save_team_answer = test::FakeStageServer::ok(nullptr);
  w->_on_save();
  h.frame();
  EXPECT_EQ(closed, 1);
  // Both attempts are recorded, so index 1 is the second try. It carries the whole team again, not
  // a difference.
  const auto sent = server.calls_named("save_team");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].args, json({{"template", "3/3"}, {"assignment", {{"aiden#2", 1}, {"lumi#1", 4}}}}));

  // Signed out: only the file.
  scope.backend().set_access_token("");
  TeamScreen* offline = editor("");
  offline->assignment() = {{"raina#1", 3}};
  offline->_on_save();
  h.frame();
  // Still the two calls from before: without an access token, Save goes to the file and sends
  // nothing.
  EXPECT_EQ(server.calls_named("save_team").size(), 2u);
  EXPECT_EQ(stored("team"), (TeamAssignment{{"raina#1", 3}}));
}

TEST_F(TeamEditorTest, CloseAndEscapeStoreNothing) {
  // What the stored team was before the edits; leaving by any of the roads must give the same
  // value back.
  const TeamAssignment before = data::TeamPlan::main_assignment();
  const std::function<void(TeamScreen*)> roads[] = {
      [&](TeamScreen* w) { click(w->close_button()); },
      [&](TeamScreen*) { escape(); },
      [&](TeamScreen* w) {
        // One press has to close the editor itself, not just the dialog on top of it.
        w->_open_bonus();
        h.frame();
        escape();  // also with the bonus dialog up
      },
  };
  for (const auto& road : roads) {
    TeamScreen* w = editor("");
    int closed = 0;
    w->closed.connect(w, [&] { ++closed; });
    // Auto and a change of aiden's copy leave an unsaved edit, so there is something that closing
    // could wrongly store.
    w->_on_auto();
    w->_on_roster_pressed("aiden#2");
    road(w);
    h.frame();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(h.root().find_children("TeamScreen", true).empty());
    EXPECT_EQ(data::TeamPlan::main_assignment(), before);
  }
  // A held key's repeats do not close a fresh editor.
  TeamScreen* w = editor("");
  // The Escape that closed one editor can still be held down when the next opens; without this
  // rule its repeats would close that one too.
  h.key(engine::keys::ESCAPE, engine::mods::NONE, true, true);
  h.frame();
  EXPECT_EQ(h.root().find_children("TeamScreen", true).size(), 1u);
  EXPECT_TRUE(server.calls.empty());
  (void)w;
}

// Against the fake backend: a refused main-team save keeps the edit on this device, and a save
// reload answering the server's older team does not replace it.
TEST(TeamEditorServer, ARefusedSaveSurvivesTheNextReload) {
  test::SignInFixture f;
  auto& be = f.net.backend();
  f.net.sign_in_as("u1");
  be.set_hero_copies(copies());
  be.set_save(save_heroes(copies()));
  be.equipment_loaded = true;
  // The server's view for the reloads below: the same heroes, but a main team of aiden#1 alone.
  json older = save_heroes(copies());
  older["team"] = {{"template", "3/3"}, {"assignment", {{"aiden#1", 1}}}};
  f.script_save(older);
  f.net.server.on("POST", test::rpc("get_hero_copies"), test::FakeReply::json(200, copies()));
  // Answers are used in order: the first save is accepted, the second gets a 503.
  f.net.server.on_sequence("POST", test::rpc("save_team"),
                           {test::FakeReply::json(200, true), test::FakeReply::json(503, {{"message", "busy"}})});

  // Answered: the editor closes.
  TeamScreen* w = open_editor(f.h, "");
  bool closed = false;
  w->closed.connect(w, [&] { closed = true; });
  w->assignment() = {{"aiden#1", 1}, {"lumi#1", 4}};
  w->_on_save();
  // The request is still under way when _on_save returns; the outcome arrives while run_until
  // turns the frames.
  EXPECT_TRUE(w->saving());
  ASSERT_TRUE(f.run_until([&] { return closed; }));
  ASSERT_EQ(f.net.requests_to(test::rpc("save_team")).size(), 1u);
  EXPECT_EQ(f.net.requests_to(test::rpc("save_team"))[0].json_body(),
            json({{"p_template", "3/3"}, {"p_assignment", {{"aiden#1", 1}, {"lumi#1", 4}}}}));
  // After an accepted save nothing is left waiting, so a later reload may take the server's team.
  EXPECT_TRUE(be.unconfirmed_team().is_null());

  // Refused: it stays open with the error and the edit.
  w = open_editor(f.h, "");
  // Reset because the first editor set it; a stale true would hide whether the refused one stays
  // open.
  closed = false;
  w->closed.connect(w, [&] { closed = true; });
  w->assignment() = {{"raina#1", 3}, {"vesper#1", 1}};
  w->_on_save();
  // Waits for the end of saving and not for closed, which a refused save does not emit.
  ASSERT_TRUE(f.run_until([&] { return !w->saving(); }));
  EXPECT_FALSE(closed);
  EXPECT_NE(w->message()->text(), "");
  EXPECT_EQ(w->assignment(), (TeamAssignment{{"raina#1", 3}, {"vesper#1", 1}}));
  // The unconfirmed edit is kept apart in the backend. The reload below consults it, which is why
  // the device's team wins over the older one.
  const json edit = {{"template", "3/3"}, {"assignment", {{"raina#1", 3}, {"vesper#1", 1}}}};
  EXPECT_EQ(be.unconfirmed_team(), edit);

  // The next reload brings the server's older team: the device's newer one stays.
  ASSERT_TRUE(f.net.wait(be.load_save()).ok);
  EXPECT_EQ(be.save()["team"], edit);
  EXPECT_EQ(data::TeamPlan::_clean(data::Formation::load_raw("team"), 6),
            (TeamAssignment{{"raina#1", 3}, {"vesper#1", 1}}));

  // Another account's reload takes its own team.
  f.net.sign_in_as("u2");
  ASSERT_TRUE(f.net.wait(be.load_save()).ok);
  // The server's answer is the same as for the first account, so the difference comes from the
  // account alone: the edit waiting for u1 must not leak into u2's team.
  EXPECT_EQ(be.save()["team"], older["team"]);
}

// The team power first counts no gear and rises once the gear list arrives; an editor closed
// before it arrives hears nothing of it.
TEST(TeamEditorServer, TeamPowerCountsTheGearOnceItArrives) {
  test::BackendNet net;
  test::HeadlessTree h;
  render::set_canvas_size(h.tree, {1152, 648});
  auto& be = net.backend();
  net.sign_in_as("u1");
  be.set_save(save_heroes(copies()));
  be.set_hero_copies(copies());
  // The gate holds back the gear reply until the test opens it, which makes the time before the
  // gear arrives one that can be checked.
  auto gate = std::make_shared<test::Gate>();
  const json sword = {{"id", "g1"}, {"slot", "weapon"}, {"weapon_type", "sword"}, {"rarity", 3},
                      {"tier", 1},  {"upgrade", 10},    {"equipped_hero", "aiden#1"}};
  net.server.on("POST", test::rpc("get_equipment"), test::FakeReply::json(200, json::array({sword})).held_by(gate));
  net.server.on("POST", test::rpc("log_event"), test::FakeReply::empty(204));

  TeamScreen* w = open_editor(h, "dungeon");
  // Wait until the gear request has reached the server, so the power read next is surely the one
  // without gear.
  ASSERT_TRUE(gate->wait_held());
  // The sword is worn by aiden#1. Without that copy in the opening team, its arrival would change
  // nothing and the wait below would run out.
  ASSERT_TRUE(w->assignment().count("aiden#1"));
  const long long before = w->team_power();
  EXPECT_EQ(w->power_label()->text(), "Team power\n" + std::to_string(before));
  // This second editor closes and is freed while the reply is still held. Opening the gate then
  // must not reach it.
  TeamScreen* gone = open_editor(h, "tower");
  gone->_close();
  h.frame();
  gate->open();
  // Waits for any change; the comparison after it checks the direction, so a drop in power fails
  // too.
  ASSERT_TRUE(test::frames_until(h, [&] { return w->team_power() != before; }));
  EXPECT_GT(w->team_power(), before);
  // The label has to follow by itself, with no press or refresh from the test.
  EXPECT_EQ(w->power_label()->text(), "Team power\n" + std::to_string(w->team_power()));
}

}  // namespace
