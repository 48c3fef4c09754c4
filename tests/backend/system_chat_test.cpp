// The local system channel and the reward, summon and mail summaries.
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "core/clock.hpp"
#include "lang_scope.hpp"

namespace torlune::backend {
namespace {

// A process-wide Backend with a small hero catalogue and the hard-stage rule of the game.
class SystemChat : public ::testing::Test {
 protected:
  // Member initialisers run before this body, so the backend scope and the English language are in
  // place when the catalogue is installed and the listener is connected.
  SystemChat() {
    Backend::Catalogue c;
    // "aiden" is listed twice to show that a repeated id doesn't override the name found first.
    c.hero_names = {{"aiden", "Aiden"}, {"lumi", "Lumi"}, {"aiden", "Second Aiden"}};
    // Maps a hard stage to its normal one by taking 10 off chapters above 10: "11-4" becomes "1-4"
    // and "2-1" is returned unchanged. The id must start with a number, because std::stoi throws
    // otherwise.
    c.stage_base_id = [](std::string_view id) {
      const auto dash = id.find('-');
      const int chapter = std::stoi(std::string(id.substr(0, dash)));
      return chapter > 10 ? std::to_string(chapter - 10) + std::string(id.substr(dash)) : std::string(id);
    };
    be().set_catalogue(std::move(c));
    _conn = be().system_message.connect([this](const json& l) { emitted.push_back(l); });
  }
  // The backend outlives the fixture, so the catalogue is emptied here to keep its names and stage
  // rule out of later tests. The members are still alive while this body runs.
  ~SystemChat() override { be().set_catalogue({}); }

  static Backend& be() { return Backend::instance(); }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& l : be().system_log) out.push_back(l["body"]);
    return out;
  }

  test::BackendScope scope;
  test::LangScope lang{"en"};
  std::vector<json> emitted;

 private:
  engine::ScopedConnection _conn;
};

TEST_F(SystemChat, LinesCarryNegativeIdsAndTheLogKeepsSixty) {
  // A fixed time makes the "at" field comparable; its .25 shows that fractions of a second are
  // kept.
  core::set_unix_time_override(1'700'000'000.25);
  be().system_say("hello");
  const json first = be().system_log.at(0);
  EXPECT_EQ(first, json({{"id", -1}, {"channel", "system"}, {"sender", 0}, {"name", ""}, {"level", 0},
                         {"body", "hello"}, {"at", 1'700'000'000.25}}));
  ASSERT_EQ(emitted.size(), 1u);
  EXPECT_EQ(emitted[0], first);
  core::set_unix_time_override(std::nullopt);

  for (int i = 2; i <= 61; ++i) be().system_say("line " + std::to_string(i));
  ASSERT_EQ(be().system_log.size(), 60u);
  EXPECT_EQ(be().system_log.front()["id"], -2) << "the 61st line dropped the first";
  EXPECT_EQ(be().system_log.back()["id"], -61);
  // The signal fired for each line, including the one that has since left the log.
  EXPECT_EQ(emitted.size(), 61u);

  // Sign-out keeps the log and the counter runs on.
  be().sign_out(true);
  be().system_say("after");
  EXPECT_EQ(be().system_log.back()["id"], -62);
}

TEST_F(SystemChat, StageLines) {
  struct Case {
    const char* name;
    const char* stage;
    json rewards;
    std::vector<std::string> lines;
  };
  // Parts appear in a fixed order, and zero or negative amounts are left out. Amounts become whole
  // numbers: "6" counts as 6 and 2.9 as 2. Gear is counted by the length of its list. A "cleared"
  // line needs at least one such part, so a level-up or a new hero alone posts just its own line.
  const Case cases[] = {
      {"hard stage with gold, rubies and gear", "11-4",
       {{"gold", 120}, {"rubies", 5}, {"gear", json::array({{{"id", 1}}, {{"id", 2}}})}},
       {"Stage 1-4 cleared: 120 gold, 5 rubies, 2 gear piece(s)"}},
      {"every part in order", "2-1",
       {{"gear", json::array({1})},
        {"awaken_shard", 3},
        {"hero_shard", 4},
        {"hero_shard_hero", "lumi"},
        {"torlite", "6"},
        {"stone", 2.9},
        {"soul", 1},
        {"rubies", 0},
        {"gold", -5}},
       {"Stage 2-1 cleared: 1 Soul Power, 2 Divezi, 6 Torlite, 3 Awaken Shards, 4 Lumi shards, 1 gear piece(s)"}},
      {"shards without a hero", "1-1", {{"hero_shard", 2}, {"hero_shard_hero", nullptr}},
       {"Stage 1-1 cleared: 2  shards"}},
      {"level-up to 20 alone", "1-2", {{"level_up", true}, {"level", 20}},
       {"Level up! You are now level 20. Bonus: 1,000 rubies!"}},
      {"level-up to 21", "1-2", {{"level_up", true}, {"level", 21}}, {"Level up! You are now level 21."}},
      {"level-up without a level", "1-2", {{"level_up", true}}, {"Level up! You are now level 1."}},
      {"a hero and a copy", "3-3", {{"gold", 10}, {"hero", "aiden"}, {"hero_copy", false}},
       {"Stage 3-3 cleared: 10 gold", "Aiden joined your team!"}},
      {"another copy of an unknown hero", "3-3", {{"hero", "storm_wolf"}, {"hero_copy", true}},
       {"Another copy of Storm Wolf joined you!"}},
      {"an error posts nothing at all", "1-1", {{"error", "x"}, {"gold", 5}, {"level_up", true}, {"level", 20}}, {}},
      {"an empty record", "1-1", json::object(), {}},
      {"no record", "1-1", json::array({1}), {}},
  };
  for (const auto& c : cases) {
    // Starts each row with an empty log, so that the comparison sees only the lines this call
    // posted.
    be().system_log = json::array();
    be().system_stage_rewards(c.stage, c.rewards);
    EXPECT_EQ(lines(), c.lines) << c.name;
  }
}

TEST_F(SystemChat, DungeonSweepSummonAndMailLines) {
  be().system_dungeon_rewards({{"gold", 300}, {"level_up", true}, {"level", 30}});
  be().system_sweep("12-5", {{"runs", 3}, {"gold", 90}});
  // A sweep without rewards still posts a line saying so, whereas a stage clear with an empty
  // record posts nothing.
  be().system_sweep("1-5", {{"runs", 2}});
  EXPECT_EQ(lines(), (std::vector<std::string>{"Daily dungeon cleared: 300 gold",
                                               "Level up! You are now level 30. Bonus: 1,000 rubies!",
                                               "Swept stage 2-5 x3: 90 gold", "Swept stage 1-5 x2: no rewards"}));

  struct Case {
    json results;
    const char* line;  // null: nothing posted
  };
  // The hero id may be under "id" or "hero_id", and a hero without "new" counts as a duplicate.
  // Entries that aren't records are skipped and not counted: the second case has four entries, but
  // the 7 is ignored, so the line says x3.
  const Case cases[] = {
      {json::array({{{"kind", "hero"}, {"id", "aiden"}, {"new", true}}, {{"hero_id", "lumi"}}, {{"hero_id", "lumi"}}}),
       "Summoned x3: 1 new hero(es): Aiden, 2 duplicate(s)"},
      {json::array({{{"new", true}, {"hero_id", "lumi"}}, {{"new", true}, {"id", "frost_mage"}}, 7,
                    {{"kind", "item"}, {"id", "torlite"}}}),
       "Summoned x3: 2 new hero(es): Lumi, Frost Mage, 1 item(s)"},
      {json::array({"x", nullptr}), nullptr},
      {json::object(), nullptr},
  };
  for (const auto& c : cases) {
    be().system_log = json::array();
    be().system_summon(c.results);
    EXPECT_EQ(lines(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
  }

  be().system_log = json::array();
  // A line is posted only when the count rises above the previous check. The first 2 posts, the
  // repeated 2 and the drop to 1 don't, 3 does, 0 doesn't, and the last 1 does because the check
  // before it saw 0.
  for (int waiting : {2, 2, 1, 3, 0, 1}) be().system_mail_check(waiting);
  EXPECT_EQ(lines(), (std::vector<std::string>{"You have 2 mail(s) waiting in your mailbox.",
                                               "You have 3 mail(s) waiting in your mailbox.",
                                               "You have 1 mail(s) waiting in your mailbox."}));
}

TEST_F(SystemChat, HeroLabels) {
  // Without a catalogue name the label is made from the id: each underscore becomes a space, so
  // two give two spaces, and each word gets one capital followed by lower-case letters.
  const std::pair<const char*, const char*> cases[] = {
      {"aiden", "Aiden"},  // the first catalogue entry wins
      {"storm_wolf", "Storm Wolf"},
      {"STORM__wOLF", "Storm  Wolf"},
      {"x", "X"},
      {"", ""},
  };
  for (const auto& [id, label] : cases) EXPECT_EQ(be().hero_label(id), label) << id;
}

TEST_F(SystemChat, ThaiLinesNameTheValuesInTheirOwnOrder) {
  // Overrides the fixture's English for this test only; the local scope ends before the fixture's
  // own is destroyed.
  test::LangScope th("th");
  // Thai puts the hero name before the shard count, while English says "4 Lumi shards", so the
  // values must be placed by name and not by position.
  be().system_stage_rewards("11-4", {{"gold", 120}, {"hero_shard", 4}, {"hero_shard_hero", "lumi"}});
  be().system_summon(json::array({{{"new", true}, {"id", "aiden"}}}));
  EXPECT_EQ(lines(), (std::vector<std::string>{"ผ่านด่าน 1-4 แล้ว: ทอง 120, เศษ Lumi 4 ชิ้น",
                                               "อัญเชิญ x1: ฮีโร่ใหม่ 1 ตัว: Aiden"}));
}

}  // namespace
}  // namespace torlune::backend
