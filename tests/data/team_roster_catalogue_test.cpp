/*
 * Checks the hero catalogue behind TeamRoster: the order of ids, the detail rows, the th and en
 * texts, and the lookups that build voice lines and tooltips from them. Many expected texts are
 * read back from DETAILS and EN_TEXT rather than spelled out. The language is shared state set
 * through set_language; comparisons against the Thai text need th on entry, so a test that
 * switches to en puts th back before it ends.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/rng.hpp"
#include "data/team_roster.hpp"
#include "data/tr.hpp"

using namespace torlune;
using namespace torlune::data;

namespace {
// Scope guard that runs the enclosing block in en. The destructor goes to th, not to the language
// in force before, so code after a guard sees th even if en was set earlier.
struct English {
  English() { set_language("en"); }
  ~English() { set_language("th"); }
};
}  // namespace

TEST(TeamRosterCatalogue, HeroesInDisplayOrder) {
  std::vector<std::string_view> ids;
  for (const auto& h : TeamRoster::HEROES) ids.push_back(h.id);
  EXPECT_EQ(ids, (std::vector<std::string_view>{"aiden", "lumi", "raina", "vesper", "sylvara", "orrin", "stella",
                                                "varek", "mira", "eldrin", "nerissa"}));
  const HeroEntry* mira = TeamRoster::hero("mira");
  ASSERT_NE(mira, nullptr);
  EXPECT_EQ(mira->name, "Mira");
  EXPECT_EQ(mira->role, HeroRole::SUPPORT);
  EXPECT_TRUE(mira->ranged);
  EXPECT_EQ(mira->region, (PixelRect{34, 6, 60, 60}));
  EXPECT_EQ(mira->frame, "assets/characters/mira/anim/idle/f0.png");
  EXPECT_EQ(TeamRoster::hero("eldrin")->role, HeroRole::DEFENSE);
  EXPECT_FALSE(TeamRoster::hero("orrin")->ranged);
  EXPECT_EQ(TeamRoster::hero("nobody"), nullptr);
  EXPECT_TRUE(TeamRoster::UNRELEASED.empty());
}

TEST(TeamRosterCatalogue, DetailRowsAgreeWithTheStatModel) {
  std::set<std::string_view> magic;
  for (const auto& [id, d] : TeamRoster::DETAILS()) {
    if (d.magic) magic.insert(id);
    EXPECT_EQ(TeamRoster::points_row(id) != nullptr, true) << id;
    EXPECT_FALSE(TeamRoster::role_key(id).empty()) << id;
    // Slot 0 carries no cooldown, which is why the tooltip of skill 0 ends without a CD tail.
    EXPECT_EQ(d.cooldowns[0], 0) << id;
    EXPECT_TRUE(d.has_passive) << id;
    EXPECT_EQ(d.passive.icon, "assets/ui/skills/" + std::string(id) + "_passive.png");
  }
  EXPECT_EQ(magic, (std::set<std::string_view>{"lumi", "raina", "orrin", "stella", "nerissa", "mira"}));
  EXPECT_EQ(TeamRoster::details("sylvara")->cooldowns, (std::array<int, 3>{0, 3, 5}));
  EXPECT_EQ(TeamRoster::details("orrin")->element, "Dark");
  EXPECT_EQ(TeamRoster::details("aiden")->skills[2], "Light of Vow: Gleaming Charge");
}

TEST(TeamRosterCatalogue, EveryHeroHasTextsInBothLanguages) {
  for (const auto& h : TeamRoster::HEROES) {
    SCOPED_TRACE(h.id);
    const HeroDetails* d = TeamRoster::details(h.id);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->story.empty());
    ASSERT_EQ(d->descriptions.size(), 3u);
    const auto& en = TeamRoster::EN_TEXT().at(h.id);
    EXPECT_FALSE(en.story.empty());
    EXPECT_NE(en.story, d->story);
    ASSERT_EQ(en.descriptions.size(), 3u);
    // Comparing slot by slot catches an English entry that was filled with a copy of the Thai one.
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(en.descriptions[i], d->descriptions[i]);
    EXPECT_FALSE(d->passive.description.en.empty());
    EXPECT_NE(d->passive.description.en, d->passive.description.th);
    EXPECT_NE(d->passive.summary.en, d->passive.summary.th);
  }
}

TEST(TeamRosterCatalogue, VoiceLinesPerKind) {
  struct Counts {
    const char* id;
    size_t tap, idle, hurt;
  };
  const Counts counts[] = {{"aiden", 2, 3, 2},  {"lumi", 2, 3, 2},  {"raina", 2, 3, 2},   {"vesper", 2, 3, 2},
                           {"orrin", 2, 2, 2},  {"varek", 2, 2, 2}, {"stella", 1, 2, 2},  {"nerissa", 1, 2, 2},
                           {"mira", 1, 2, 2},   {"eldrin", 1, 2, 2}, {"sylvara", 1, 1, 1}};
  for (const auto& c : counts) {
    SCOPED_TRACE(c.id);
    const HeroVoice& v = TeamRoster::details(c.id)->voice;
    EXPECT_EQ(v.lobby_tap.size(), c.tap);
    EXPECT_EQ(v.lobby_idle.size(), c.idle);
    EXPECT_EQ(v.hurt.size(), c.hurt);
    for (const auto* pair : {&v.obtained, &v.ultimate, &v.win, &v.lose}) {
      EXPECT_FALSE(pair->th.empty());
      EXPECT_FALSE(pair->en.empty());
    }
  }
}

TEST(TeamRosterCatalogue, VoiceLineIsThaiInBothLanguages) {
  English en;
  const HeroVoice& v = TeamRoster::details("aiden")->voice;
  EXPECT_EQ(TeamRoster::voice_line("aiden", "win"), v.win.th);
  EXPECT_EQ(TeamRoster::voice_line("aiden", "obtained"), v.obtained.th);
  // A list kind picks among its lines; over many draws both hurt lines come up.
  core::Rng rng(42);
  std::set<std::string> seen;
  // All draws share one generator with a fixed seed, so the sequence moves on with each call yet
  // repeats from run to run; the outcome can't vary by chance.
  for (int i = 0; i < 64; ++i) seen.insert(TeamRoster::voice_line("aiden", "hurt", &rng));
  EXPECT_EQ(seen, (std::set<std::string>{std::string(v.hurt[0].th), std::string(v.hurt[1].th)}));
  // sylvara has a single hurt line, so the answer is the same wherever the generator stands.
  EXPECT_EQ(TeamRoster::voice_line("sylvara", "hurt", &rng), TeamRoster::details("sylvara")->voice.hurt[0].th);
  EXPECT_EQ(TeamRoster::voice_line("aiden", "dance"), "");
  EXPECT_EQ(TeamRoster::voice_line("nobody", "win"), "");
}

TEST(TeamRosterCatalogue, TextsFollowTheLanguage) {
  const HeroDetails* aiden = TeamRoster::details("aiden");
  const auto& aiden_en = TeamRoster::EN_TEXT().at("aiden");
  // No guard is active yet, so these lines expect the Thai fields of HeroDetails; inside the block
  // the same calls must switch to EN_TEXT.
  EXPECT_EQ(TeamRoster::story_text("aiden"), aiden->story);
  EXPECT_EQ(TeamRoster::skill_description("aiden", 1), aiden->descriptions[1]);
  EXPECT_EQ(TeamRoster::passive("aiden").summary, aiden->passive.summary.th);
  {
    English en;
    EXPECT_EQ(TeamRoster::story_text("aiden"), aiden_en.story);
    EXPECT_EQ(TeamRoster::skill_description("aiden", 1), aiden_en.descriptions[1]);
    PassiveText p = TeamRoster::passive("aiden");
    EXPECT_EQ(p.name, "Vow's Bulwark");
    EXPECT_EQ(p.summary, "Same row: P.DEF & M.DEF +20%");
    EXPECT_EQ(p.icon, "assets/ui/skills/aiden_passive.png");
    EXPECT_EQ(TeamRoster::skill_tooltip("aiden", 1),
              "Aegis Guardian — " + std::string(aiden_en.descriptions[1]) + " (CD 3)");
    // The cooldown of slot 0 is 0, so the text stops after the description; slot 1 above has
    // cooldown 3 and ends in (CD 3).
    EXPECT_EQ(TeamRoster::skill_tooltip("aiden", 0), "Radiant Slash — " + std::string(aiden_en.descriptions[0]));
  }
}

TEST(TeamRosterCatalogue, TooltipCooldowns) {
  // Only the first row spells out std::tuple; the loop takes its element type from it and the
  // other braced rows convert to that type.
  for (auto [id, index, tail] : {std::tuple{"sylvara", 2, " (CD 5)"}, {"orrin", 1, " (CD 4)"}, {"nerissa", 2, " (CD 5)"}}) {
    std::string tip = TeamRoster::skill_tooltip(id, index);
    // Without this check a tip shorter than the tail would wrap the unsigned subtraction below and
    // make substr throw.
    ASSERT_GE(tip.size(), std::string(tail).size());
    EXPECT_EQ(tip.substr(tip.size() - std::string(tail).size()), tail) << id;
  }
}

TEST(TeamRosterCatalogue, UnknownHeroesAndIndices) {
  for (int lang = 0; lang < 2; ++lang) {
    set_language(lang ? "en" : "th");
    EXPECT_EQ(TeamRoster::story_text("nobody"), "");
    EXPECT_EQ(TeamRoster::skill_description("nobody", 0), "");
    EXPECT_TRUE(TeamRoster::passive("nobody").empty());
    EXPECT_EQ(TeamRoster::skill_tooltip("nobody", 0), " — ");
    // Skill indices run from 0 to 2, so 3 is the first one past the end and -1 the first before
    // it.
    EXPECT_EQ(TeamRoster::skill_description("aiden", 3), "");
    EXPECT_EQ(TeamRoster::skill_description("aiden", -1), "");
    EXPECT_EQ(TeamRoster::skill_tooltip("aiden", 5), " — ");
  }
  // The loop leaves en set, so th must be restored by hand for the tests that follow.
  set_language("th");
}
