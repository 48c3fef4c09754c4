#include "data/hero_text.hpp"

#include <string>

#include <gtest/gtest.h>

#include "data/hero_data.hpp"

namespace torlune::data {
namespace {

TEST(HeroText, CopiesShareOneTextAndEmptyHoldsNothing) {
  const HeroText thai{std::string("อิมป์รอยแยก")};
  const HeroText copy = thai;  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_EQ(copy, "อิมป์รอยแยก");
  EXPECT_EQ(copy.str().data(), thai.str().data());

  for (const HeroText& none : {HeroText(), HeroText(""), HeroText(std::string())}) {
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none, "");
    EXPECT_STREQ(none.c_str(), "");
  }
  HeroText cleared = thai;
  cleared.clear();
  EXPECT_TRUE(cleared.empty());
  EXPECT_EQ(thai, "อิมป์รอยแยก");  // the other copies keep the text
}

TEST(HeroText, ReadsLikeAString) {
  const HeroText name{"Zephyr (Wind)"};
  EXPECT_NE(name.find("Zephyr"), std::string::npos);
  EXPECT_EQ(name.find("Pyros"), std::string::npos);
  EXPECT_EQ(name + " strikes", "Zephyr (Wind) strikes");
  EXPECT_EQ("Unit fallen: " + name, "Unit fallen: Zephyr (Wind)");
  EXPECT_EQ(std::string("x").append(name), "xZephyr (Wind)");
  EXPECT_NE(name, "Zephyr");
}

TEST(HeroText, UnfilledRecordsShareTheDefaultTexts) {
  const HeroData a;
  const HeroData b;
  EXPECT_EQ(a.skill_3_name, "Ultimate Skill");
  EXPECT_EQ(a.hero_name.str().data(), b.hero_name.str().data());
  EXPECT_TRUE(a.has_ultimate());
}

// One interned copy per text: the same text in again gives the same storage, another text (or
// the other language's) its own; permanent texts read like any other and outlive their copies.
TEST(HeroText, InternedTextsAreKeptOncePerText) {
  const HeroText imp = HeroText::interned("Rift Imp");
  const HeroText again = HeroText::interned(std::string("Rift Imp"));
  const HeroText thai = HeroText::interned("อิมป์รอยแยก");
  EXPECT_EQ(imp, "Rift Imp");
  EXPECT_EQ(again.str().data(), imp.str().data());
  EXPECT_EQ(thai, "อิมป์รอยแยก");
  EXPECT_NE(thai.str().data(), imp.str().data());
  EXPECT_TRUE(HeroText::interned("").empty());

  // A permanent text lives for the whole run: the table that asks for it keeps it (here a static),
  // and only copies of it are dropped.
  static const HeroText kept = HeroText::permanent("Normal Attack");
  HeroText copy = kept;
  {
    const HeroText other = copy;  // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_EQ(other.str().data(), copy.str().data());
  }
  EXPECT_EQ(copy, "Normal Attack");
  EXPECT_EQ(copy.find("Attack"), 7u);
  copy.clear();
  EXPECT_TRUE(copy.empty());
  EXPECT_TRUE(HeroText::permanent("").empty());
}

}  // namespace
}  // namespace torlune::data
