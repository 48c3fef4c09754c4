/*
 * Runs the `Formation` rules against fake units that record what is done to them: the slot tables,
 * the default arrangement, walking to a slot, validity, and storage in a config file. Placing goes
 * from a template key to its slot list, then through one slot index per unit to the unit's
 * setters, so most checks read a fake's `pos`, `row` or `z_index`. Two things are shared through
 * `Formation` rather than passed in: the static battle lane limits and the file at `SAVE_PATH`.
 * The fixture restores the lanes after each test and holds the scope that gives each test its own
 * user folder.
 */
#include "data/formation.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "backend_scope.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "headless_tree.hpp"

using namespace torlune;
using namespace torlune::data;
using engine::Vec2;

namespace {

// A unit as the formation rules see it.
class FakeUnit : public FormationUnit {
 public:
  // Not explicit, so a test can build a whole team from braces: `{{"a"}, {"b"}}` gives two melee
  // ATTACK units.
  FakeUnit(std::string id, HeroRole role = HeroRole::ATTACK, bool ranged = false) : _ranged(ranged) {
    _data.hero_id = std::move(id);
    _data.role = role;
  }
  const HeroData& hero_data() const override { return _data; }
  bool is_ranged() const override { return _ranged; }
  void set_grid_position(FormationRow r, FormationLane l) override {
    row = r;
    lane = l;
  }
  void set_z_index(int z) override { z_index = z; }
  Vec2 position() const override { return pos; }
  void set_position(Vec2 p) override {
    pos = p;
    ++moves;
  }

  FormationRow row = FormationRow::FRONT;
  FormationLane lane = FormationLane::MID;
  int z_index = -1;
  Vec2 pos{-1, -1};
  // Counts position writes, so a test can tell a unit that was left alone from one that was placed
  // again on the same spot.
  int moves = 0;

 private:
  HeroData _data;
  bool _ranged;
};

// A unit carried by a scene node, as battle units are.
class NodeUnit : public engine::Node, public FakeUnit {
 public:
  using FakeUnit::FakeUnit;
  // Hands the walk a node whose lifetime it can follow; a plain `FakeUnit` keeps the base class's
  // answer.
  engine::Node* formation_node() override { return this; }
};

// The pointers lead into the caller's vector, which must outlive them and must not grow while they
// are in use. The non-const reference keeps a temporary vector from being passed.
std::vector<FormationUnit*> ptrs(std::vector<FakeUnit>& units) {
  std::vector<FormationUnit*> out;
  for (auto& u : units) out.push_back(&u);
  return out;
}

class FormationTest : public ::testing::Test {
 protected:
  // The lane limits are static and would carry over into the next test. Resetting here also covers
  // a test that ends early on a failed ASSERT.
  void TearDown() override { Formation::reset_lanes(); }
  test::BackendScope scope;  // fresh user folder

  static void write_file(const std::string& text) {
    // A failed ASSERT leaves just this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(core::write_file_atomic(core::user_path(Formation::SAVE_PATH), text));
  }
  static core::ConfigFile read_file() {
    core::ConfigFile f;
    // EXPECT, because ASSERT needs a function returning void. A file that does not parse fails the
    // test here, so reading back also proves that the file is well formed.
    EXPECT_EQ(f.load(core::user_path(Formation::SAVE_PATH)), core::ConfigFile::LoadResult::Ok);
    return f;
  }
};

constexpr auto F = FormationRow::FRONT;
// B is the back row; the bottom lane is D.
constexpr auto B = FormationRow::BACK;
constexpr auto T = FormationLane::TOP;
constexpr auto M = FormationLane::MID;
constexpr auto D = FormationLane::BOTTOM;

}  // namespace

// The order matters as much as the coordinates: assignments store an index into this list. In
// "3/3", index 1 is the front middle and index 4 the back middle, so reordering a template would
// move the units of saved formations.
TEST_F(FormationTest, TemplatesListFrontThenBackWithLanesByRowSize) {
  struct Case {
    std::string_view key;
    std::vector<FormationSlot> slots;
  };
  const std::vector<Case> cases = {
      {"3/3", {{F, T, {290, 352}}, {F, M, {380, 432}}, {F, D, {290, 512}},
               {B, T, {110, 352}}, {B, M, {200, 432}}, {B, D, {110, 512}}}},
      {"2/3", {{F, T, {330, 360}}, {F, D, {330, 504}}, {B, T, {110, 352}}, {B, M, {200, 432}}, {B, D, {110, 512}}}},
      {"3/2", {{F, T, {290, 352}}, {F, M, {380, 432}}, {F, D, {290, 512}}, {B, T, {150, 360}}, {B, D, {150, 504}}}},
      {"2/2", {{F, T, {330, 360}}, {F, D, {330, 504}}, {B, T, {170, 360}}, {B, D, {170, 504}}}},
      {"1/3", {{F, M, {360, 432}}, {B, T, {110, 352}}, {B, M, {200, 432}}, {B, D, {110, 512}}}},
      {"1/2", {{F, M, {340, 432}}, {B, T, {180, 360}}, {B, D, {180, 504}}}},
      {"2/1", {{F, T, {330, 360}}, {F, D, {330, 504}}, {B, M, {170, 432}}}},
  };
  // Makes a template added without a case here fail the test.
  ASSERT_EQ(Formation::TEMPLATES.size(), cases.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto got = Formation::slots(c.key);
    // Has to stop the test, since the loop below indexes both lists by the size of the first.
    ASSERT_EQ(got.size(), c.slots.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].row, c.slots[i].row) << i;
      EXPECT_EQ(got[i].lane, c.slots[i].lane) << i;
      EXPECT_EQ(got[i].pos, c.slots[i].pos) << i;
    }
  }
  // An unknown key gives an empty list, not an error.
  EXPECT_TRUE(Formation::slots("4/2").empty());
  EXPECT_TRUE(Formation::slots("").empty());
}

TEST_F(FormationTest, MirroredSlotsFlipOnlyX) {
  // Mirroring is x -> 1152 - x: the front middle goes from 380 to 772, the back top from 110 to
  // 1042. List order stays the same, so an index means the same slot on both sides.
  auto right = Formation::slots("3/3", true);
  ASSERT_EQ(right.size(), 6u);
  EXPECT_EQ(right[1].pos, (Vec2{772, 432}));   // front middle
  EXPECT_EQ(right[3].pos, (Vec2{1042, 352}));  // back top
  EXPECT_EQ(right[5].pos, (Vec2{1042, 512}));
  EXPECT_EQ(right[1].row, F);
  EXPECT_EQ(right[3].lane, T);
}

// `lane_y` maps the default span 352..512 linearly onto top..bottom. With 385/486, y 432 lies
// halfway, so it becomes 385 + 0.5 * 101 = 435.5. With 372/512, y 360 is 8/160 of the way: 372 +
// 0.05 * 140 = 379. The 600 case shows that a y below the bottom lane is not clamped.
TEST_F(FormationTest, LaneStretching) {
  struct Case {
    double top, bottom, y, want;
  };
  const Case cases[] = {
      {352, 512, 352, 352}, {352, 512, 432, 432}, {352, 512, 600, 600},  // default lanes: unchanged
      {385, 486, 352, 385}, {385, 486, 432, 435.5}, {385, 486, 512, 486},  // a chapter-2 stage
      {372, 512, 352, 372}, {372, 512, 360, 379}, {372, 512, 432, 442},    // the mode lanes
      {372, 512, 504, 505}, {372, 512, 512, 512},
  };
  for (const auto& c : cases) {
    Formation::battle_top_y = c.top;
    Formation::battle_bottom_y = c.bottom;
    EXPECT_DOUBLE_EQ(Formation::lane_y(c.y), c.want) << c.top << "/" << c.bottom << " y " << c.y;
  }
  // The slot list stretches y and never moves x.
  Formation::battle_top_y = 385;
  Formation::battle_bottom_y = 486;
  // Mirroring and stretching together: x is 1152 - 380, y the stretched 432.
  auto s = Formation::slots("3/3", true);
  EXPECT_FLOAT_EQ(s[1].pos.y, 435.5f);
  EXPECT_FLOAT_EQ(s[1].pos.x, 772.0f);
  Formation::reset_lanes();
  EXPECT_EQ(Formation::battle_top_y, 352.0);
  EXPECT_EQ(Formation::battle_bottom_y, 512.0);
}

TEST_F(FormationTest, OptionsByUnitCountClampTo3And6) {
  using V = std::vector<std::string_view>;
  auto opts = [](int n) {
    auto s = Formation::options_for(n);
    return V(s.begin(), s.end());
  };
  // Counts below 3 are treated as 3 and counts above 6 as 6. The first key in each list is also
  // the one the tests further down get as the default, so the order within a list matters.
  EXPECT_EQ(opts(-2), (V{"1/2", "2/1"}));
  EXPECT_EQ(opts(1), (V{"1/2", "2/1"}));
  EXPECT_EQ(opts(3), (V{"1/2", "2/1"}));
  EXPECT_EQ(opts(4), (V{"2/2", "1/3"}));
  EXPECT_EQ(opts(5), (V{"2/3", "3/2"}));
  EXPECT_EQ(opts(6), (V{"3/3"}));
  EXPECT_EQ(opts(9), (V{"3/3"}));
}

TEST_F(FormationTest, DefaultArrangementPutsDefenceFirstAndRangedLast) {
  std::vector<FakeUnit> units{{"archer", HeroRole::ATTACK, true},
                              {"wall", HeroRole::DEFENSE, true},  // DEFENSE wins over ranged
                              {"brute", HeroRole::ATTACK, false}};
  auto list = ptrs(units);
  // The result is in the order of the unit list, not of rank. "wall" ranks first and gets slot 0,
  // "brute" is melee and gets 1, "archer" is ranged and gets 2, which reads {2, 0, 1}.
  EXPECT_EQ(Formation::default_slot_indices(list, "1/2"), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(Formation::default_assignment(list, "1/2"),
            (TeamAssignment{{"archer", 2}, {"wall", 0}, {"brute", 1}}));

  Formation::arrange_opponents(list, "1/2");
  EXPECT_EQ(units[1].pos, (Vec2{1152 - 340, 432}));  // the front slot
  EXPECT_EQ(units[2].pos, (Vec2{1152 - 180, 360}));  // back top
  EXPECT_EQ(units[0].pos, (Vec2{1152 - 180, 504}));  // back bottom
  EXPECT_EQ(units[1].row, F);
  EXPECT_EQ(units[0].lane, D);
  // Drawing order is the whole part of y / 4.
  EXPECT_EQ(units[1].z_index, 108);
  EXPECT_EQ(units[0].z_index, 126);

  // Equal frontness keeps list order.
  std::vector<FakeUnit> same{{"a"}, {"b"}, {"c"}, {"d"}};
  // This needs a stable ordering; otherwise teams of equal units could swap places between runs.
  EXPECT_EQ(Formation::default_slot_indices(ptrs(same), "2/2"), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(FormationTest, OpponentsFallBackToTheDefaultTemplateAndArrangement) {
  // One or two enemies count as three: "1/2".
  std::vector<FakeUnit> two{{"a"}, {"b"}};
  // Two units take the first two slots of "1/2", and its third slot stays empty.
  Formation::arrange_opponents(ptrs(two));
  EXPECT_EQ(two[0].pos, (Vec2{812, 432}));
  EXPECT_EQ(two[1].pos, (Vec2{972, 360}));

  // A wave giving slots of the wrong length is arranged by default.
  std::vector<FakeUnit> four{{"a"}, {"b", HeroRole::DEFENSE}, {"c"}, {"d"}};
  // Two slots for four units: the list is dropped as a whole rather than used for the first two.
  // "b" then takes slot 0 as the defender, and "a", "c" and "d" follow in slots 1 to 3.
  const int short_slots[] = {3, 2};
  Formation::arrange_opponents(ptrs(four), "2/2", short_slots);
  EXPECT_EQ(four[1].pos, (Vec2{822, 360}));  // DEFENSE: front top
  EXPECT_EQ(four[0].pos, (Vec2{822, 504}));
  EXPECT_EQ(four[3].pos, (Vec2{982, 504}));

  // An unknown key takes the count's default; given slots are used as they are.
  const int slots[] = {3, 2, 1, 0};
  Formation::arrange_opponents(ptrs(four), "9/9", slots);
  EXPECT_EQ(four[0].pos, (Vec2{982, 504}));  // "2/2" slot 3
  EXPECT_EQ(four[3].pos, (Vec2{822, 360}));

  // No units: nothing happens (and nothing breaks).
  Formation::arrange_opponents({});
}

TEST_F(FormationTest, PlaceSkipsIndicesOutsideTheTemplate) {
  std::vector<FakeUnit> units{{"a"}, {"b"}, {"c"}};
  // "3/3" has indices 0 to 5, so 5 is the last good one, 6 is one past the end and -1 is below the
  // start. A bad index skips its own unit and leaves the others to be placed.
  const int indices[] = {5, 6, -1};
  Formation::place(ptrs(units), "3/3", indices);
  EXPECT_EQ(units[0].pos, (Vec2{110, 512}));
  EXPECT_EQ(units[1].moves, 0);
  EXPECT_EQ(units[2].moves, 0);
  // Fewer indices than units: the rest stay; an unknown key places nobody.
  const int one[] = {1};
  Formation::place(ptrs(units), "3/3", one);
  EXPECT_EQ(units[0].pos, (Vec2{380, 432}));
  EXPECT_EQ(units[1].moves, 0);
  Formation::place(ptrs(units), "nope", indices);
  // Still 2, from the two "3/3" calls above; the unknown key added no move.
  EXPECT_EQ(units[0].moves, 2);
}

TEST_F(FormationTest, ApplyPlacesByHeroIdOnTheLeft) {
  std::vector<FakeUnit> units{{"aiden"}, {"lumi"}, {"guest"}};
  // Units are matched by hero id, not by list position. The coordinates are those of the template,
  // unmirrored.
  Formation::apply(ptrs(units), "3/3", {{"aiden", 1}, {"lumi", 4}});
  EXPECT_EQ(units[0].pos, (Vec2{380, 432}));
  EXPECT_EQ(units[1].pos, (Vec2{200, 432}));
  EXPECT_EQ(units[1].row, B);
  EXPECT_EQ(units[2].moves, 0);  // no slot in the assignment
}

TEST_F(FormationTest, WalkTakesAQuarterSecondOfGameTime) {
  test::HeadlessTree h;
  auto* mover = h.add<engine::Node>("Mover");
  auto* unit = h.add<NodeUnit>("aiden");
  // Starts on the target's y, so the walk covers 380 in x alone and the fractions below are easy
  // to check.
  unit->pos = {0, 432};
  std::vector<FormationUnit*> list{unit};
  Formation::apply(list, "3/3", {{"aiden", 1}}, mover);
  // Row, lane and depth are set at once; the position moves with a quadratic ease-out.
  EXPECT_EQ(unit->row, F);
  EXPECT_EQ(unit->z_index, 108);
  EXPECT_EQ(unit->pos, (Vec2{0, 432}));
  h.tree.set_time_scale(2.0);
  // At double speed 0.0625 s is 0.125 s of game time, half of the 0.25 s walk. The eased share is
  // 1 - 0.5 * 0.5 = 0.75, so x should be near 285.
  h.advance(0.0625);  // half the walk in game time: 1 - 0.5^2 of the way
  EXPECT_NEAR(unit->pos.x, 380 * 0.75, 0.5);
  h.advance(0.0625);
  EXPECT_EQ(unit->pos, (Vec2{380, 432}));
  // Time past the end must neither overshoot nor restart the walk.
  h.advance(1.0);
  EXPECT_EQ(unit->pos, (Vec2{380, 432}));
}

TEST_F(FormationTest, WalkStopsWhenTheUnitOrTheMoverGoes) {
  test::HeadlessTree h;
  auto* mover = h.add<engine::Node>("Mover");
  auto* gone = h.add<NodeUnit>("aiden");
  auto* stays = h.add<NodeUnit>("lumi");
  std::vector<FormationUnit*> list{gone, stays};
  Formation::apply(list, "3/3", {{"aiden", 1}, {"lumi", 4}}, mover);
  // Less than the quarter second, so both units are still on their way when the first one is
  // freed.
  h.advance(0.1);
  const Vec2 stays_at = stays->pos;
  // From here on `gone` must not be read; the checks use `stays` alone.
  gone->queue_free();
  h.advance(0.05);  // the freed unit is never touched again
  // Losing one unit does not halt the others in the same call.
  EXPECT_NE(stays->pos, stays_at);
  const Vec2 before = stays->pos;
  // The walk depends on the mover as well: once it is freed, `stays` remains partway instead of
  // being carried to its slot.
  mover->queue_free();
  h.advance(0.2);
  EXPECT_EQ(stays->pos, before);
}

TEST_F(FormationTest, MoverOutsideATreeMeansAJump) {
  engine::Node loose("Loose");
  FakeUnit unit("aiden");
  std::vector<FormationUnit*> list{&unit};
  Formation::apply(list, "3/3", {{"aiden", 0}}, &loose);
  // Checked with no time advanced, since the position is already set when `apply` returns.
  EXPECT_EQ(unit.pos, (Vec2{290, 352}));
}

TEST_F(FormationTest, Validity) {
  std::vector<FakeUnit> units{{"a"}, {"b"}, {"c"}, {"d"}};
  auto list = ptrs(units);
  // One unit on each of the slots 0 to 3, which fits both templates offered for four units. Most
  // cases below change one thing about it.
  const json four = json::parse(R"({"a":0,"b":1,"c":2,"d":3})");
  struct Case {
    std::string_view key;
    json assignment;
    bool valid;
  };
  const Case cases[] = {
      {"2/2", four, true},
      {"1/3", four, true},
      {"3/3", json::parse(R"({"a":5,"b":1,"c":2,"d":3})"), true},  // "3/3" fits any count
      {"3/2", four, false},                                        // not allowed for four
      {"nope", four, false},
      {"2/2", json::parse(R"({"a":0,"b":1,"c":2,"d":3,"e":4})"), false},  // an extra hero
      {"2/2", json::parse(R"({"a":0,"b":1,"c":1,"d":3})"), false},        // two on one slot
      {"2/2", json::parse(R"({"a":0,"b":1,"c":2})"), false},              // a unit without a slot
      {"2/2", json::parse(R"({"a":0,"b":1,"c":2,"d":4})"), false},        // past the template
      {"2/2", json::parse(R"({"a":-1,"b":1,"c":2,"d":3})"), false},
      {"2/2", json::parse(R"({"a":0.5,"b":1,"c":2,"d":3})"), false},
      {"2/2", json::parse(R"({"a":"x","b":1,"c":2,"d":3})"), false},
      {"2/2", json::parse(R"([0,1,2,3])"), false},
  };
  for (const auto& c : cases) {
    // The assignment goes in as raw JSON, as a stored file could hold it. A fraction, a string or
    // a list is refused rather than converted, so 0.5 does not pass as slot 0.
    EXPECT_EQ(Formation::is_valid(list, c.key, c.assignment), c.valid) << c.key << " " << c.assignment;
  }
}

TEST_F(FormationTest, ResolveAnswersTheStoredFormationOnlyWhenItFits) {
  std::vector<FakeUnit> units{{"a", HeroRole::ATTACK, true}, {"b"}, {"c"}, {"d", HeroRole::DEFENSE}};
  auto list = ptrs(units);
  // "d" defends and gets 0, the melee "b" and "c" follow in list order, and the ranged "a" comes
  // last with 3.
  const TeamAssignment by_default{{"a", 3}, {"b", 1}, {"c", 2}, {"d", 0}};

  // No file at all.
  auto r = Formation::resolve(list, "2-3");
  EXPECT_EQ(r.key, "2/2");
  EXPECT_EQ(r.assignment, by_default);
  EXPECT_FALSE(r.saved);

  struct Case {
    std::string text;
    bool saved;
    std::string key;
  };
  const Case cases[] = {
      {"[2-3]\ntemplate=\"3/2\"\nassignment={\"a\":0,\"b\":1,\"c\":2,\"d\":3}\n", false, "2/2"},
      {"[2-3]\ntemplate=\"2/2\"\nassignment={\"a\":0,\"b\":1,\"c\":2,\"d\":3,\"x\":0}\n", false, "2/2"},
      {"[2-3]\ntemplate=\"2/2\"\nassignment={\"a\":0,\"b\":0,\"c\":2,\"d\":3}\n", false, "2/2"},
      {"[2-3]\nassignment={\"a\":0,\"b\":1,\"c\":2,\"d\":3}\n", false, "2/2"},  // no template
      {"[2-3]\ntemplate=7\nassignment={\"a\":0,\"b\":1,\"c\":2,\"d\":3}\n", false, "2/2"},
      {"[other]\ntemplate=\"1/3\"\nassignment={\"a\":0,\"b\":1,\"c\":2,\"d\":3}\n", false, "2/2"},
      {"not a config file [[[", false, "2/2"},
      {"[2-3]\ntemplate=\"1/3\"\nassignment={\"a\":3,\"b\":1,\"c\":2,\"d\":0}\n", true, "1/3"},
      {"[2-3]\ntemplate=\"3/3\"\nassignment={\"a\":5,\"b\":4,\"c\":2,\"d\":0}\n", true, "3/3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Replaces the whole file, so no case sees the section of the one before.
    write_file(c.text);
    auto got = Formation::resolve(list, "2-3");
    EXPECT_EQ(got.saved, c.saved);
    EXPECT_EQ(got.key, c.key);
    if (!c.saved) {
      // A stored formation that does not fit is dropped completely; neither its template nor its
      // valid entries are mixed into the default.
      EXPECT_EQ(got.assignment, by_default);
    }
  }
  // Reads the file left by the last case above, so that case has to stay last.
  EXPECT_EQ(Formation::resolve(list, "2-3").assignment, (TeamAssignment{{"a", 5}, {"b", 4}, {"c", 2}, {"d", 0}}));
}

TEST_F(FormationTest, WritingASectionKeepsTheOthers) {
  write_file("[team]\ntemplate=\"3/3\"\nassignment={\"aiden#1\":1}\nheroes=[\"aiden#1\"]\n[misc]\nnote=\"keep\"\n");
  // The keys here are copy ids such as "lumi#2", and no units are needed. `save` below takes the
  // units and plain hero ids.
  Formation::save_raw("tower", "3/3", {{"lumi#2", 4}, {"aiden#1", 1}});
  std::vector<FakeUnit> units{{"lumi"}, {"mira"}};
  Formation::save("1-4", ptrs(units), "1/2", {{"lumi", 0}, {"mira", 2}});

  auto f = read_file();
  EXPECT_EQ(f.get_value("misc", "note"), "keep");
  EXPECT_EQ(f.get_value("team", "assignment"), json::parse(R"({"aiden#1":1})"));
  EXPECT_EQ(f.get_value("tower", "template"), "3/3");
  // The hero list follows the assignment's keys in sorted order, although "lumi#2" was given
  // first.
  EXPECT_EQ(f.get_value("tower", "heroes"), json::parse(R"(["aiden#1","lumi#2"])"));
  EXPECT_EQ(f.get_value("tower", "assignment"), json::parse(R"({"aiden#1":1,"lumi#2":4})")) << "written by copy id";
  EXPECT_EQ(f.get_value("1-4", "heroes"), json::parse(R"(["lumi","mira"])"));
  EXPECT_EQ(f.get_value("1-4", "template"), "1/2");

  // Overwriting a section replaces its values only.
  Formation::save_raw("tower", "3/3", {{"mira#1", 3}});
  // `f` is a snapshot, so the file has to be loaded again to see the second save.
  f = read_file();
  // The new map replaces the old one instead of being merged: "aiden#1" and "lumi#2" are gone.
  EXPECT_EQ(f.get_value("tower", "assignment"), json::parse(R"({"mira#1":3})"));
  EXPECT_TRUE(f.has_section("1-4"));

  // A corrupt file is replaced by a readable one on the next save.
  write_file("garbage [[[");
  Formation::save_raw("team", "3/3", {{"aiden#1", 1}});
  EXPECT_EQ(read_file().get_value("team", "assignment"), json::parse(R"({"aiden#1":1})"));
}

TEST_F(FormationTest, LoadRawReadsOnlyThreeByThreeSectionsWithAMap) {
  write_file(
      "[team]\ntemplate=\"3/3\"\nassignment={\"aiden#1\":1,\"x\":\"odd\"}\n"
      "[2-3]\ntemplate=\"2/2\"\nassignment={\"aiden\":1}\n"
      "[tower]\ntemplate=\"3/3\"\nassignment=[1,2]\n"
      "[arena]\nassignment={\"aiden\":1}\n");
  // A copy of what is stored; cleaning is the team rules' business.
  EXPECT_EQ(Formation::load_raw("team"), json::parse(R"({"aiden#1":1,"x":"odd"})"));
  // Each refusal has its own reason: "2-3" holds another template, "tower" has a list where a map
  // is needed, and "arena" names no template. All give an empty object, so a caller cannot tell
  // them from a missing section.
  EXPECT_EQ(Formation::load_raw("2-3"), json::object());
  EXPECT_EQ(Formation::load_raw("tower"), json::object());
  EXPECT_EQ(Formation::load_raw("arena"), json::object());
  EXPECT_EQ(Formation::load_raw("missing"), json::object());
  // A missing file gives the same answer as a missing section.
  std::filesystem::remove(core::user_path(Formation::SAVE_PATH));
  EXPECT_EQ(Formation::load_raw("team"), json::object());
}
