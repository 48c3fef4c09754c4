#include "app/command_line.hpp"

#include <gtest/gtest.h>

using torlune::app::CommandLine;

TEST(CommandLine, DeveloperSwitches) {
  auto cl = CommandLine::parse(std::vector<std::string>{"--headless", "--stage=1-4", "--hard", "--quit-after=2.5",
                                                        "--hour=18", "--nostory", "--frames=10", "--engine-arg"});
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.stage, "1-4");
  EXPECT_TRUE(cl.hard);
  EXPECT_DOUBLE_EQ(*cl.quit_after, 2.5);
  EXPECT_EQ(*cl.hour, 18);
  EXPECT_TRUE(cl.nostory);
  EXPECT_EQ(*cl.frames, 10);
  EXPECT_TRUE(cl.errors.empty());
  EXPECT_EQ(cl.args.size(), 8u);
}

TEST(CommandLine, BadValuesAreErrors) {
  for (const char* a : {"--quit-after=x", "--hour=25", "--frames=-1", "--quit-after="}) {
    EXPECT_FALSE(CommandLine::parse(std::vector<std::string>{a}).errors.empty()) << a;
  }
}
