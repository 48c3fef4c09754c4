// The hero names and the hard-stage rule handed to the backend's system chat summaries.
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "data/team_roster.hpp"
#include "lang_scope.hpp"

namespace torlune::data {
namespace {

TEST(SystemChatNames, CatalogueNamesAndNormalStageIds) {
  test::BackendScope scope;
  test::LangScope lang("en");
  // Hands the backend the catalogue names and the hard-stage rule, so it must come before the
  // labels and summaries below.
  TeamRoster::register_backend_rules();
  auto& be = scope.backend();
  for (const auto& h : TeamRoster::HEROES) EXPECT_EQ(be.hero_label(h.id), h.name) << h.id;
  EXPECT_EQ(be.hero_label("storm_wolf"), "Storm Wolf");

  // Hard stage 11-4 is reported under its normal id, 1-4, and gear is given as the array's length,
  // here 2.
  be.system_stage_rewards("11-4", {{"gold", 120}, {"rubies", 5}, {"gear", json::array({1, 2})}});
  be.system_sweep("3-2", {{"runs", 1}});
  // Stops before indexing if an entry is missing.
  ASSERT_EQ(be.system_log.size(), 2u);
  EXPECT_EQ(be.system_log[0]["body"], "Stage 1-4 cleared: 120 gold, 5 rubies, 2 gear piece(s)");
  EXPECT_EQ(be.system_log[1]["body"], "Swept stage 3-2 x1: no rewards");
}

}  // namespace
}  // namespace torlune::data
