/*
 * Checks that the language code comes from a source function when one is set, from the global
 * settings service otherwise, and falls back to Thai when neither exists. The source is static
 * state shared by the tests, so the fixture clears it after each one.
 */
#include "services/lang.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/game_settings.hpp"
#include "test_dir.hpp"

namespace torlune::services {
namespace {

struct LangTest : ::testing::Test {
    // Without this reset, the source set in ReadsTheSettingAgainOnEveryCall would keep a reference
    // to a string that died with that test.
    void TearDown() override { Lang::set_source(nullptr); }
};

TEST_F(LangTest, PicksThaiOnlyForExactlyTh) {
    struct Case {
        std::optional<std::string> setting;  // nullopt: no settings service
        std::string code;
        bool thai;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "th", true}, {"th", "th", true}, {"en", "en", false},
        {"", "", false},            {"TH", "TH", false}, {"th ", "th ", false},
    };
    for (const auto& c : cases) {
        if (c.setting) {
            // Captured by value, so the source owns its text and does not depend on the loop's
            // case.
            const std::string v = *c.setting;
            Lang::set_source([v] { return v; });
        } else {
            Lang::set_source(nullptr);
        }
        EXPECT_EQ(Lang::code(), c.code);
        EXPECT_EQ(Lang::is_thai(), c.thai) << c.code;
        EXPECT_EQ(Lang::t("Stage map", "แผนที่ด่าน"), c.thai ? "แผนที่ด่าน" : "Stage map") << c.code;
        const std::string en = "Close", th = "ปิด";
        EXPECT_EQ(Lang::t(en, th), c.thai ? th : en);
    }
}

TEST_F(LangTest, ReadsTheSettingAgainOnEveryCall) {
    std::string setting = "en";
    Lang::set_source([&] { return setting; });
    EXPECT_EQ(Lang::t("Gold", "ทอง"), "Gold");
    setting = "th";
    EXPECT_EQ(Lang::t("Gold", "ทอง"), "ทอง");
}

TEST_F(LangTest, FollowsTheGlobalSettingsService) {
    test::TempUserDir dir;
    GameSettings settings;
    settings.start();
    EXPECT_EQ(Lang::code(), "th");  // no global service yet: Thai
    GameSettings::set_instance(&settings);
    settings.set_value("language", "en", false);
    EXPECT_EQ(Lang::t("Gold", "ทอง"), "Gold");
    settings.set_value("language", "th", false);
    EXPECT_EQ(Lang::t("Gold", "ทอง"), "ทอง");
    // The settings object is a local, so the global pointer must be cleared before it goes out of
    // scope.
    GameSettings::set_instance(nullptr);
}

}  // namespace
}  // namespace torlune::services
