/*
 * Feeds argument lists to CommandLine::parse and checks the fields it fills, the errors it
 * collects and the two decisions made from the result, opens_bench_fight and opening_screen. A
 * refused value adds one error and leaves its field unset, while an unknown argument adds none.
 * opening_screen learns which screens exist through a callback, so a case can take screens away.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using torlune::app::CommandLine;

TEST(CommandLine, DeveloperSwitches) {
  auto cl = CommandLine::parse(std::vector<std::string>{"--headless", "--stage=1-4", "--hard", "--quit-after=2.5",
                                                        "--hour=18", "--nostory", "--frames=10", "--engine-arg", "--lobby"});
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.stage, "1-4");
  EXPECT_TRUE(cl.hard);
  // quit_after, hour and frames can be absent, so a value of 0 stays distinct from a switch that
  // was not given.
  EXPECT_DOUBLE_EQ(*cl.quit_after, 2.5);
  EXPECT_EQ(*cl.hour, 18);
  EXPECT_TRUE(cl.nostory);
  EXPECT_TRUE(cl.lobby);
  EXPECT_EQ(*cl.frames, 10);
  EXPECT_TRUE(cl.errors.empty());
  // The nine include --engine-arg, which adds no error and is still kept in args.
  EXPECT_EQ(cl.args.size(), 9u);
}

TEST(CommandLine, TheBenchFightOpensOnlyWithoutAStageInAWindow) {
  struct Case {
    std::vector<std::string> args;
    bool bench_fight;
  };
  const Case cases[] = {
      {{"--benchfight"}, true},
      {{}, false},
      {{"--benchfight=1"}, false},  // not the switch: an unknown argument, ignored
      {{"--benchfight", "--stage=1-4"}, false},
      {{"--headless", "--benchfight"}, false},
  };
  for (const Case& c : cases) {
    const auto cl = CommandLine::parse(c.args);
    EXPECT_TRUE(cl.errors.empty());
    EXPECT_EQ(cl.opens_bench_fight(), c.bench_fight) << ::testing::PrintToString(c.args);
  }
}

TEST(CommandLine, BadValuesAreErrors) {
  // Some rows would pass if a number were cut to 32 bits: 4294967297 is 2^32 + 1 and would read as
  // 1, 4294967314 is 2^32 + 18 and would read as hour 18. 2147483648 is one past the largest
  // 32-bit int, and 1e309 is beyond a double.
  for (const char* a : {"--quit-after=x", "--hour=25", "--frames=-1", "--quit-after=", "--stage=", "--stage=  ",
                        "--quit-after=nan", "--quit-after=inf", "--quit-after=1e309", "--quit-after=-0.5",
                        "--frames=4294967297", "--frames=99999999999999999999", "--frames=2147483648",
                        "--frames=", "--frames= 5", "--hour=", "--hour=4294967314"}) {
    const auto cl = CommandLine::parse(std::vector<std::string>{a});
    ASSERT_EQ(cl.errors.size(), 1u) << a;
    // Copies the text up to and including '=': "--hour=25" gives "--hour=", and the error must
    // then start with "bad --hour value: ".
    const std::string name(a, std::string_view(a).find('=') + 1);
    EXPECT_EQ(cl.errors[0].rfind("bad " + name.substr(0, name.size() - 1) + " value: ", 0), 0u) << cl.errors[0];
    EXPECT_FALSE(cl.quit_after || cl.frames || cl.hour || !cl.stage.empty()) << a;
  }
}

TEST(CommandLine, ValuesAtTheEdgesAreKept) {
  // Blanks around a stage are trimmed, which is why a stage of blanks alone is refused above; a
  // number with a leading blank is refused instead of trimmed.
  auto cl = CommandLine::parse(std::vector<std::string>{"--frames=2147483647", "--quit-after=0", "--hour=0",
                                                        "--stage= 2-3 "});
  EXPECT_TRUE(cl.errors.empty());
  EXPECT_EQ(*cl.frames, 2147483647);
  EXPECT_EQ(*cl.quit_after, 0.0);
  EXPECT_EQ(*cl.hour, 0);
  EXPECT_EQ(cl.stage, "2-3");
}

TEST(CommandLine, TheRunOpensOnTheFightOrTheLobbyAskedForElseOnTheFirstScreenThereIs) {
  // Battle stands first in both lists, yet a run without switches expects StartScreen or
  // lobby/LoginScreen, so the order of the list does not decide.
  const std::vector<std::string> every{"Battle", "lobby/MainLobby", "StartScreen", "lobby/LoginScreen"};
  const std::vector<std::string> no_title{"Battle", "lobby/MainLobby", "lobby/LoginScreen"};
  const std::vector<std::string> none{};
  struct Case {
    std::vector<std::string> args;
    // Points at one of the lists above, which must outlive the cases.
    const std::vector<std::string>* screens;
    std::string expect;
  };
  const Case cases[] = {
      {{}, &every, "StartScreen"},
      {{}, &no_title, "lobby/LoginScreen"},
      {{"--lobby"}, &every, "lobby/MainLobby"},
      {{"--stage=1-4"}, &every, "Battle"},
      // A fight wins over the lobby, whichever comes first.
      {{"--lobby", "--stage=1-4"}, &every, "Battle"},
      {{"--lobby"}, &none, ""},
      // The bench fight opens the battle scene, over the lobby; a stage named wins over it, and
      // a headless run, which plays only `--stage` fights, keeps to its own first screen.
      {{"--benchfight"}, &every, "Battle"},
      {{"--lobby", "--benchfight"}, &every, "Battle"},
      {{"--headless", "--benchfight"}, &every, "StartScreen"},
  };
  for (const Case& c : cases) {
    const auto cl = CommandLine::parse(c.args);
    const auto has = [&c](const std::string& name) {
      return std::find(c.screens->begin(), c.screens->end(), name) != c.screens->end();
    };
    EXPECT_EQ(cl.opening_screen("Battle", has), c.expect) << ::testing::PrintToString(c.args);
  }
}
