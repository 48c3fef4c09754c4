// The pre-battle formation screen: its template toggles for the squad's size, click to move and
// to swap, Auto, Start saving the choice to its own section of the formations file, and the
// battle driver opening it only with its switch on, the interface hidden meanwhile.
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "battle/battle_context.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "battle/battle_unit.hpp"
#include "battle/squad_placement.hpp"
#include "battle/scene_config.hpp"
#include "battle/scripted_rng.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/formation.hpp"
#include "data/stage_db.hpp"
#include "data/team_plan.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "screens/battle_view/battle_display_services.hpp"
#include "screens/battle_view/formation_screen.hpp"

namespace {

using namespace torlune;
using battle::BattleDriver;
using battle::BattleUnit;
using data::Formation;
using data::TeamAssignment;
using screens::FormationScreen;

// The driver passes this same section to the screen, so both fixtures below look up one section of
// the formations file.
constexpr std::string_view SECTION = BattleDriver::FORMATION_SECTION;

// The constructor body runs after the members at the bottom are built, so h is ready when the
// canvas gets its size. The tree owns field, the units and the screens; tests hold plain pointers
// that go stale once a node is freed.
struct FormationScreenTest : ::testing::Test {
  FormationScreenTest() : ctx(rng) {
    render::set_canvas_size(h.tree, {1152, 648});
    field = h.add<engine::Node>("Field");
  }

  // A squad of `n` heroes in the catalogue's order; the even ones fight from range.
  std::vector<BattleUnit*> squad(int n) {
    // There are six ids, so n must stay within 0 to 6.
    static const char* const IDS[] = {"aiden", "lumi", "vesper", "raina", "orrin", "stella"};
    std::vector<BattleUnit*> out;
    for (int i = 0; i < n; ++i) {
      data::HeroData d;
      d.hero_id = IDS[i];
      // IDS[i] + 1 steps the pointer past the first letter: "aiden" gives "A" + "iden", the
      // "Aiden" that the hint test expects.
      d.hero_name = std::string(1, char(std::toupper(IDS[i][0]))) + (IDS[i] + 1);
      auto* u = field->make_child<BattleUnit>(ctx, d.hero_id);
      u->setup_unit(d);
      // i counts from 0, so lumi (1), raina (3) and stella (5) are the ranged ones. A squad of
      // three is two melee heroes and one ranged.
      u->is_ranged = i % 2 == 1;
      out.push_back(u);
    }
    return out;
  }
  FormationScreen* open(const std::vector<BattleUnit*>& units) {
    auto* screen = h.add<FormationScreen>();
    screen->begin(units, SECTION);
    h.frame();
    return screen;
  }
  void click(ui::Control* c) { h.click(c->global_rect().center()); }
  void click_slot(FormationScreen* s, int slot) { h.click(s->slot_areas()[slot]->global_rect().center()); }
  static std::vector<std::string> labels(FormationScreen* s) {
    std::vector<std::string> out;
    // The " [on]" mark lets one comparison check both the texts and which toggle is pressed.
    for (ui::Button* b : s->template_buttons()) out.push_back(b->text() + (b->is_pressed() ? " [on]" : ""));
    return out;
  }
  // Every unit stands on the feet point of its slot.
  static void expect_on_slots(FormationScreen* s) {
    for (BattleUnit* u : s->units) {
      // at() throws for a hero without a slot, so an incomplete assignment fails the test as well.
      // Positions are compared exactly: after a change, the walk must have ended before this is
      // called.
      const int slot = s->assignment.at(u->hero_data.hero_id);
      EXPECT_EQ(u->position, s->feet()[slot]) << u->hero_data.hero_id;
    }
  }

  test::BackendScope scope;
  test::LangScope lang{"en"};
  test::HeadlessTree h;
  // Members are built in the order they are declared, so rng must stand before ctx, which is
  // constructed from it.
  test::ScriptedRng rng;
  battle::BattleContext ctx;
  engine::Node* field = nullptr;
};

TEST_F(FormationScreenTest, TemplateTogglesForTheSquadsSize) {
  struct Row {
    int heroes;
    std::vector<std::string> shown;  // with the first (the default) pressed
    std::vector<std::string> keys;
  };
  const Row rows[] = {
      {3, {"Front 1 / Back 2 [on]", "Front 2 / Back 1"}, {"1/2", "2/1"}},
      {6, {"Front 3 / Back 3 [on]"}, {"3/3"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.heroes);
    FormationScreen* s = open(squad(row.heroes));
    EXPECT_EQ(labels(s), row.shown);
    EXPECT_EQ(s->template_key, row.keys[0]);
    expect_on_slots(s);
    // The first pass clicks the template that is already on: it has to stay pressed, not toggle
    // off.
    for (std::size_t i = 0; i < row.keys.size(); ++i) {
      click(s->template_buttons()[i]);
      // Units walk to their new slots; the extra 0.05 s carries the clock past the end of the
      // walk, so the exact position check holds.
      h.advance(Formation::WALK_SECONDS + 0.05);
      EXPECT_EQ(s->template_key, row.keys[i]);
      // "1/2" has 1 + 2 = 3 slots. The check is fatal because slot 0's area is read further down.
      ASSERT_EQ(s->slot_areas().size(), std::size_t(Formation::find_template(row.keys[i])->size()));
      for (std::size_t j = 0; j < row.keys.size(); ++j)
        EXPECT_EQ(s->template_buttons()[j]->is_pressed(), i == j) << "only the current template is pressed";
      // The expected assignment is worked out apart from the screen, from the same units: choosing
      // a template brings back its default arrangement.
      const battle::SquadPlacement placed(s->units);
      EXPECT_EQ(s->assignment, Formation::default_assignment(placed.units(), row.keys[i]));
      expect_on_slots(s);
      // A click area reaches from 138 above the feet to 12 below.
      const engine::Rect2 area = s->slot_areas()[0]->rect();
      EXPECT_EQ(area.position.y, s->feet()[0].y - 138);
      EXPECT_EQ(area.end().y, s->feet()[0].y + 12);
    }
    // The screen goes before the next row opens its own, so clicks cannot land on an old one.
    s->queue_free();
    h.frame();
  }
}

TEST_F(FormationScreenTest, ClickToMoveAndToSwap) {
  // Two heroes on a template of three slots: one stays free.
  FormationScreen* s = open(squad(2));
  const std::string idle = "Click the hero to move, then the target slot (an empty one, or another hero to swap)";
  EXPECT_EQ(s->hint()->text(), idle);
  const TeamAssignment start = s->assignment;
  const int a = start.at("aiden"), l = start.at("lumi");
  // The slot numbers add up to 0 + 1 + 2 = 3, so taking away the two used ones leaves the free
  // one: with heroes on 0 and 1 it is 2.
  const int empty = 3 - a - l;  // slots 0, 1, 2

  click_slot(s, empty);
  EXPECT_EQ(s->selected_slot(), -1) << "an empty slot with nothing selected does nothing";
  click_slot(s, a);
  EXPECT_EQ(s->selected_slot(), a);
  EXPECT_EQ(s->hint()->text(), "Aiden selected: click the target slot, or the same hero to cancel");
  click_slot(s, a);
  EXPECT_EQ(s->selected_slot(), -1);
  EXPECT_EQ(s->assignment, start);
  EXPECT_EQ(s->hint()->text(), idle);

  click_slot(s, a);
  click_slot(s, empty);
  EXPECT_EQ(s->assignment, (TeamAssignment{{"aiden", empty}, {"lumi", l}})) << "moved, nothing swapped";
  // Aiden now stands on this slot, so the click selects him; the next one lands on Lumi and the
  // two trade places.
  click_slot(s, empty);
  click_slot(s, l);
  EXPECT_EQ(s->assignment, (TeamAssignment{{"aiden", l}, {"lumi", empty}})) << "swapped";
  EXPECT_EQ(s->selected_slot(), -1);
  // The assignment changes at the click, but the units still have to walk, so positions are
  // checked after the wait.
  h.advance(Formation::WALK_SECONDS + 0.05);
  expect_on_slots(s);

  // No choice was saved before the screen opened, so start is the default arrangement that Auto
  // has to restore.
  s->_on_auto();
  EXPECT_EQ(s->assignment, start);
}

TEST_F(FormationScreenTest, StartSavesToItsOwnSectionAndConfirms) {
  // The main team is stored with copy ids on "3/3"; the screen never touches it.
  data::TeamPlan::save_main({{"aiden#1", 1}, {"lumi#1", 4}});
  // A snapshot taken before the screen opens, to compare the main team's three keys with after
  // Start.
  core::ConfigFile before;
  before.load(core::user_path(Formation::SAVE_PATH));

  const auto units = squad(4);
  FormationScreen* s = open(units);
  int confirmed = 0;
  s->confirmed.connect(s, [&] { ++confirmed; });
  click(s->template_buttons().back());
  const std::string chosen = s->template_key;
  // The swap moves the team off the template's default arrangement, so reopening cannot pass by
  // falling back to the default.
  click_slot(s, s->assignment.at("aiden"));
  click_slot(s, s->assignment.at("lumi"));
  // Copied by value, like chosen: Start removes the screen, and s must not be read after that.
  const TeamAssignment arranged = s->assignment;
  click(s->start_button());
  h.frame();
  EXPECT_EQ(confirmed, 1);
  EXPECT_TRUE(h.root().find_children("FormationScreen", true).empty());

  core::ConfigFile after;
  after.load(core::user_path(Formation::SAVE_PATH));
  EXPECT_EQ(after.get_value(SECTION, "template"), chosen);
  // Plain hero ids in the squad's order, unlike the copy ids such as "aiden#1" in the main team's
  // section.
  EXPECT_EQ(after.get_value(SECTION, "heroes"), json({"aiden", "lumi", "vesper", "raina"}));
  EXPECT_EQ(after.get_value(SECTION, "assignment"), Formation::to_json(arranged));
  for (const char* key : {"heroes", "template", "assignment"})
    EXPECT_EQ(after.get_value("team", key), before.get_value("team", key)) << key;
  EXPECT_EQ(data::TeamPlan::main_assignment().count("aiden#1"), 1u);

  // The next fight offers the saved choice again.
  FormationScreen* again = open(units);
  EXPECT_EQ(again->template_key, chosen);
  EXPECT_EQ(again->assignment, arranged);
}

// --- the driver -----------------------------------------------------------------------------

// Offline services with a fixed line-up whose formation screen is the game's own.
class FormationServices : public battle::BattleServices {
 public:
  // The line-up ignores both arguments, so the scene gets three heroes whatever is stored on disk.
  data::TeamAssignment battle_assignment(std::string_view, const std::vector<std::string>&) override {
    return {{"aiden#1", 1}, {"lumi#1", 4}, {"vesper#1", 0}};
  }
  engine::Task run_formation_screen(BattleDriver& driver, std::string_view section) override {
    // Counted before the wait, so opened is already 1 while the screen is still up.
    ++opened;
    co_await display.run_formation_screen(driver, section);
  }
  screens::BattleDisplayServices display;
  int opened = 0;
};

struct FormationDriverTest : ::testing::Test {
  // The switch, the stage id and the lanes are static and outlive the test. Resetting them in the
  // destructor also covers a test that stopped at a fatal check.
  ~FormationDriverTest() override {
    BattleDriver::FORMATION_SCREEN_ENABLED = false;
    data::StageDB::current_stage_id = "1-1";
    data::Formation::reset_lanes();
  }
  battle::BattlePrototype* open_scene() {
    data::StageDB::current_stage_id = "1-2";
    battle::BattlePrototype::Config config = test::scene_config(services, view);
    // The hook hands the scene the fixture's view and a bare interface layer. It captures this, so
    // the fixture has to outlive the scene.
    config.make_ui = [this](battle::BattleView*& v) {
      v = &view;
      auto ui = std::make_unique<render::CanvasLayer>(10, "BattleUI");
      ui->make_child<engine::Node>("MainControl");
      // Taken before ownership passes to the scene. A later open_scene replaces it, so it refers
      // to the newest scene's layer.
      ui_layer = ui.get();
      return ui;
    };
    return h.add<battle::BattlePrototype>(config);
  }

  test::BackendScope scope;
  test::LangScope lang{"en"};
  battle::NullBattleView view;
  FormationServices services;
  // After what the scene uses: the tree goes first, and a scene still in it leaves (and asks its
  // services to clean up) before they are gone.
  test::HeadlessTree h;
  render::CanvasLayer* ui_layer = nullptr;
};

TEST_F(FormationDriverTest, TheSwitchOpensTheScreenBeforeTheFightWithTheInterfaceHidden) {
  battle::BattlePrototype* scene = open_scene();
  h.frames(2);
  EXPECT_EQ(services.opened, 0) << "off in the game";
  EXPECT_TRUE(scene->driver().battle_started());
  scene->queue_free();
  h.frame();

  // Set before the scene is opened: the run above shows that with the switch off the fight has
  // begun within two frames.
  BattleDriver::FORMATION_SCREEN_ENABLED = true;
  scene = open_scene();
  h.frames(2);
  ASSERT_EQ(services.opened, 1);
  auto* screen = scene->find_child<FormationScreen>("FormationScreen", false);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->stage_id, SECTION);
  // The screen arranges the driver's own units, in the same order, not copies of them.
  EXPECT_EQ(screen->units, scene->driver().player_squad);
  EXPECT_FALSE(ui_layer->is_visible());
  EXPECT_FALSE(scene->driver().battle_started());

  // Start ends the wait in run_formation_screen; the frames after it let the driver show the
  // interface again and begin the fight.
  screen->_on_start();
  h.frames(2);
  EXPECT_TRUE(ui_layer->is_visible());
  EXPECT_TRUE(scene->driver().battle_started());
  core::ConfigFile cfg;
  cfg.load(core::user_path(Formation::SAVE_PATH));
  EXPECT_TRUE(cfg.has_section(SECTION));
  // The line-up came from the services, and the screen's save must not create a main team as a
  // side effect.
  EXPECT_FALSE(cfg.has_section("team"));
}

}  // namespace
