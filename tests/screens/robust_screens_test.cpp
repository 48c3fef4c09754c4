// Every screen and lobby window, signed in, while the backend answers everything but the save
// load with something the screen does not expect: values of the wrong kind, maps whose fields all
// hold the wrong kinds, huge numbers, an error status, a dropped connection, and answers that come
// only after the screen was left. Each screen is opened, its answers land, then every button it
// shows is pressed once. Nothing may crash or show a number that wrapped around, no screen task
// may end by an exception (a task that throws leaves its screen waiting for good), and the tree
// must keep running.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/log.hpp"
#include "engine/node_ref.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "backend/mail_box.hpp"
#include "profile_fixture.hpp"
#include "screens/items/forge_page.hpp"
#include "screens/items/items_page.hpp"
#include "screens/items/market_page.hpp"
#include "screens/shops/item_mall.hpp"
#include "services/game_settings.hpp"
#include "lang_scope.hpp"
#include "malformed_answers.hpp"
#include "signin_fixture.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"

namespace {

using namespace torlune;
using test::FakeReply;

struct BadAnswer {
  const char* name;
  FakeReply reply;
};

std::vector<BadAnswer> bad_answers() {
  return {
      {"a bare string", FakeReply::json(200, "surprise")},
      {"null", FakeReply::json(200, nullptr)},
      {"an empty list", FakeReply::json(200, json::array())},
      {"a map of wrong kinds", FakeReply::json(200, test::wrong_kinds_map())},
      {"a list of wrong-kind maps",
       FakeReply::json(200, json::array({test::wrong_kinds_map(), test::huge_numbers_map(), 7, "x"}))},
      {"huge numbers", FakeReply::json(200, test::huge_numbers_map())},
      {"a list of numbers", FakeReply::json(200, json::array({1, 2, 3}))},
      {"a map of junk lists", FakeReply::json(200, test::junk_lists_map())},
      {"an error status", FakeReply::json(500, {{"message", "internal"}, {"code", "XX000"}})},
      {"a dropped connection", FakeReply::drop()},
  };
}

// Screen tasks that end by an exception, as the task runner logs them.
struct ThrowCapture {
  std::vector<std::string> lines;
  ThrowCapture() {
    core::set_log_sink([this](core::LogLevel, std::string_view line) {
      if (line.find("exception") != std::string_view::npos) lines.emplace_back(line);
    });
  }
  ~ThrowCapture() { core::set_log_sink(nullptr); }
  std::string first() const { return lines.empty() ? std::string() : lines.front(); }
};

// Lets the answers land: frames with every request answered in between, the clock moving.
void pump(test::SignInFixture& f, int rounds = 6) {
  for (int i = 0; i < rounds; ++i) {
    f.net.settle();
    f.h.frame();
    f.h.advance(0.5);
  }
  f.net.settle();
  f.h.frame();
}

// Presses each enabled, visible button under `top` once, in tree order; a button that a press
// before it freed is passed over.
void press_every_button(test::SignInFixture& f, engine::Node* top) {
  std::vector<engine::Ref<ui::Button>> buttons;
  for (engine::Node* n : top->find_children("*")) {
    if (auto* b = dynamic_cast<ui::Button*>(n); b && b->is_visible_in_tree() && !b->is_disabled()) buttons.emplace_back(b);
  }
  for (const auto& ref : buttons) {
    ui::Button* b = ref.get();
    if (!b || !b->is_inside_tree() || !b->is_visible_in_tree() || b->is_disabled()) continue;
    b->pressed.emit();
    f.net.settle();
    f.h.frame();
  }
  pump(f, 2);
}

// Visible texts under `top` that show a number that wrapped around (a long negative run of
// digits) or a negative level.
std::vector<std::string> wrapped_numbers(engine::Node* top) {
  static const std::regex wrapped(R"(-[0-9]{7,}|Lv\.\s*-)");
  std::vector<std::string> out;
  for (engine::Node* n : top->find_children("*")) {
    auto* l = dynamic_cast<ui::Label*>(n);
    if (l && l->is_visible_in_tree() && std::regex_search(l->text(), wrapped)) out.push_back(l->name() + ": " + l->text());
  }
  return out;
}

struct Fixture {
  test::SignInFixture f;
  services::GameSettings settings;
  explicit Fixture(const FakeReply& reply) {
    services::GameSettings::set_instance(&settings);
    f.net.sign_in_as("u1");
    f.net.backend().set_save(test::SignInFixture::player(4242, "Mira"));
    f.net.server.otherwise([reply](const test::RecordedRequest&) { return reply; });
  }
  ~Fixture() { services::GameSettings::set_instance(nullptr); }
  screens::MainLobby* lobby() {
    if (!f.lobby()) {
      f.h.tree.change_screen(screens::MainLobby::SCREEN);
      f.h.frame();
    }
    return f.lobby();
  }
};

using LobbyOpener = void (screens::MainLobby::*)();
struct LobbyWindow {
  const char* name;
  LobbyOpener open;
};
const LobbyWindow LOBBY_WINDOWS[] = {
    {"check-in", &screens::MainLobby::_open_checkin}, {"dungeon", &screens::MainLobby::_open_dungeon},
    {"tower", &screens::MainLobby::_open_tower},       {"world boss", &screens::MainLobby::_open_world_boss},
    {"arena", &screens::MainLobby::_open_arena},       {"mail", &screens::MainLobby::_open_mail},
    {"friends", &screens::MainLobby::_open_friends},   {"invite", &screens::MainLobby::_open_invite},
    {"guild", &screens::MainLobby::_open_guild},       {"party", &screens::MainLobby::_open_party},
    {"ranking", &screens::MainLobby::_open_ranking},   {"my profile", &screens::MainLobby::_open_my_profile},
};

bool skipped(const std::string& screen) {
  // The start stand-in reads nothing.
  return screen == screens::LoginScreen::START;
}

// Opens the screen (or, with `window`, the lobby and that window of it), lets its answers land,
// checks what it shows, then presses every button it shows; no task may throw meanwhile.
void exercise(Fixture& t, const std::string& screen, const LobbyWindow* window = nullptr) {
  ThrowCapture throws;
  if (window) {
    screens::MainLobby* lobby = t.lobby();
    ASSERT_NE(lobby, nullptr);
    (lobby->*window->open)();
  } else {
    ASSERT_TRUE(t.f.h.tree.change_screen(screen));
  }
  pump(t.f);
  ASSERT_NE(t.f.h.tree.current_screen(), nullptr);
  for (const std::string& text : wrapped_numbers(&t.f.h.root())) ADD_FAILURE() << "a wrapped number: " << text;
  press_every_button(t.f, t.f.h.tree.current_screen());
  EXPECT_TRUE(throws.lines.empty()) << throws.first();
}

// Every registered screen, then every lobby window, each in a fresh fixture made by `make`.
void exercise_all(const std::function<std::unique_ptr<Fixture>()>& make) {
  for (const std::string& name : make()->f.h.tree.screen_names()) {
    if (skipped(name)) continue;
    SCOPED_TRACE(name);
    exercise(*make(), name);
  }
  for (const LobbyWindow& w : LOBBY_WINDOWS) {
    SCOPED_TRACE(w.name);
    exercise(*make(), screens::MainLobby::SCREEN, &w);
  }
}

// One bad answer a test, so that the runner spreads them over its workers.
struct RobustScreensUnder : ::testing::TestWithParam<std::size_t> {};

TEST_P(RobustScreensUnder, EveryScreenAndLobbyWindowAndItsButtons) {
  const BadAnswer bad = bad_answers()[GetParam()];
  SCOPED_TRACE(bad.name);
  exercise_all([&] { return std::make_unique<Fixture>(bad.reply); });
}

INSTANTIATE_TEST_SUITE_P(EachBadAnswer, RobustScreensUnder, ::testing::Range<std::size_t>(0, bad_answers().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           std::string name;
                           for (char c : std::string(bad_answers()[info.param].name))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

// A save that names heroes, items, gear slots and stages no catalogue knows, with ids of the
// wrong kind among them: every screen and window opens, and every button it shows is pressed.
TEST(RobustScreens, EveryScreenSurvivesUnknownIdsInTheSave) {
  const json copies = json::array({{{"id", "ghost#1"}, {"hero_id", "no_such_hero"}, {"level", 5}},
                                   {{"id", 7}, {"hero_id", nullptr}, {"level", "high"}},
                                   {{"id", "aiden#9"}, {"hero_id", "aiden"}, {"level", 1e300}, {"skills", "x"}}});
  const json gear = json::array({{{"id", "g1"}, {"slot", "tail"}, {"rarity", 9}, {"tier", 99}, {"equipped_hero", "ghost#1"}},
                                 {{"id", 5}, {"slot", json::array()}, {"rows", "none"}},
                                 {{"id", "g3"}, {"slot", "ring"}, {"rows", {{{"open", true}, {"stat", "no_such_stat"}}}}}});
  json save = test::SignInFixture::player(4242, "Mira");
  save["heroes"] = json::array({{{"hero_id", "no_such_hero"}}, {{"hero_id", 42}}, {{"hero_id", "aiden"}}});
  save["items"] = {{"no_such_item", 5}, {"shard_no_such_hero", 3}, {"torlite", "many"}};
  save["stages"] = {{"99-99", 3}, {"1-1", 3}, {"x", "y"}};
  save["pity"] = {{"no_such_banner", {{"pulls", 5}}}};
  exercise_all([&] {
    auto t = std::make_unique<Fixture>(FakeReply::json(200, json::object()));
    auto& be = t->f.net.backend();
    be.set_save(save);
    be.set_hero_copies(copies);
    be.equipment = gear;
    be.equipment_loaded = true;
    return t;
  });
}

// Answers held back until the screen or window that asked is gone, then let through.
TEST(RobustScreens, AnswersThatComeAfterTheScreenWasLeft) {
  const FakeReply bodies[] = {FakeReply::json(200, test::wrong_kinds_map()), FakeReply::json(200, test::huge_numbers_map()),
                              FakeReply::drop()};
  for (const FakeReply& body : bodies) {
    const std::vector<std::string> names = Fixture(body).f.h.tree.screen_names();
    for (const std::string& name : names) {
      if (skipped(name) || name == screens::MainLobby::SCREEN) continue;
      SCOPED_TRACE(name);
      auto gate = std::make_shared<test::Gate>();
      Fixture t(FakeReply(body).held_by(gate));
      ThrowCapture throws;
      ASSERT_TRUE(t.f.h.tree.change_screen(name));
      t.f.h.frame();
      t.f.h.frame();
      t.lobby();
      t.f.h.frame();
      gate->open();
      pump(t.f);
      EXPECT_NE(t.f.lobby(), nullptr);
      EXPECT_TRUE(throws.lines.empty()) << throws.first();
    }
    for (const LobbyWindow& w : LOBBY_WINDOWS) {
      SCOPED_TRACE(w.name);
      auto gate = std::make_shared<test::Gate>();
      Fixture t(FakeReply(body).held_by(gate));
      ThrowCapture throws;
      (t.lobby()->*w.open)();
      t.f.h.frame();
      // Leaving the lobby frees the window while its requests wait.
      t.f.h.tree.change_screen(screens::LoginScreen::SCREEN);
      t.f.h.frame();
      gate->open();
      pump(t.f);
      EXPECT_TRUE(throws.lines.empty()) << throws.first();
    }
  }
}

// A visible label of this name under `top`, or null.
ui::Label* shown_label(engine::Node* top, const std::string& name) {
  for (engine::Node* n : top->find_children(name)) {
    if (auto* l = dynamic_cast<ui::Label*>(n); l && l->is_visible_in_tree()) return l;
  }
  return nullptr;
}

// A list that could not be loaded says so; it never claims to be empty.
TEST(RobustScreens, SocialListsThatFailToLoadSayItInsteadOfShowingNothingHere) {
  using namespace screens::social;
  const FakeReply failures[] = {FakeReply::json(500, {{"message", "internal"}}), FakeReply::drop(),
                                FakeReply::json(200, "not a list")};
  struct Window {
    const char* name;
    std::function<engine::Node*(test::SocialHost&)> open;
    const char* empty_line;  // the label it shows for a list that is known to be empty
  };
  const Window windows[] = {
      {"mail", [](test::SocialHost& t) -> engine::Node* { return t.open<MailWindow>(); }, "Note"},
      {"friends", [](test::SocialHost& t) -> engine::Node* { return t.open<FriendsWindow>(); }, "Empty"},
      {"friend requests",
       [](test::SocialHost& t) -> engine::Node* {
         auto* w = t.open<FriendsWindow>();
         t.settle();
         w->_select("requests");
         return w;
       },
       "Empty"},
      {"ranking", [](test::SocialHost& t) -> engine::Node* { return t.open<RankingWindow>(); }, "Empty"},
  };
  for (const FakeReply& failure : failures) {
    for (const Window& w : windows) {
      SCOPED_TRACE(w.name);
      test::SocialHost t;
      backend::MailBox::reset();
      t.f.net.server.otherwise([failure](const test::RecordedRequest&) { return failure; });
      engine::Node* window = w.open(t);
      t.settle();
      t.f.h.frame();
      EXPECT_NE(shown_label(window, "Failed"), nullptr) << "no word that the list could not be loaded";
      EXPECT_EQ(shown_label(window, w.empty_line), nullptr) << "a failed load shown as an empty list";
    }
  }
  // Answered, the same windows show their empty lines and no failure.
  for (const Window& w : windows) {
    SCOPED_TRACE(std::string(w.name) + " answered");
    test::SocialHost t;
    backend::MailBox::reset();
    t.on("get_mail", json::array());
    t.on("get_friends", json::object({{"friends", json::array()}}));
    t.on("get_ranking", json::object({{"top", json::array()}}));
    engine::Node* window = w.open(t);
    t.settle();
    t.f.h.frame();
    EXPECT_EQ(shown_label(window, "Failed"), nullptr);
    EXPECT_NE(shown_label(window, w.empty_line), nullptr);
  }
}

// The party window keeps the party it showed when a refresh fails, and says the refresh failed
// until one succeeds.
TEST(RobustScreens, PartyRefreshThatFailsKeepsThePartyAndSaysSo) {
  using namespace screens::social;
  test::SocialHost t;
  test::script_social(t.f.net.server, test::SocialHost::OWN_ID);
  auto* w = t.open<PartyWindow>();
  ASSERT_TRUE(t.until([&] { return backend::Backend::instance().in_party(); }));
  t.settle();
  EXPECT_NE(w->status()->text(), load_failed_text());
  t.on("party_get", FakeReply::drop());
  engine::start(w, w->_refresh());
  t.settle();
  t.f.h.frame();
  EXPECT_TRUE(backend::Backend::instance().in_party()) << "the party shown before is kept";
  EXPECT_EQ(w->status()->text(), load_failed_text());
  test::script_social(t.f.net.server, test::SocialHost::OWN_ID);
  engine::start(w, w->_refresh());
  t.settle();
  t.f.h.frame();
  EXPECT_EQ(w->status()->text(), "") << "a refresh that works clears the word";
}

// The mall and the gear pages whose first load fails say so, in words that fit: no "Loading..."
// for good, no bag shown as empty without a word.
TEST(RobustScreens, ShopAndGearPagesThatFailToLoadSaySo) {
  struct Page {
    const char* screen;
    const char* label;  // the label that must say the load failed
  };
  const Page pages[] = {{screens::shops::ItemMall::SCREEN, "Note"}, {screens::ItemsPage::SCREEN, "Toast"},
                        {screens::ForgePage::SCREEN, "NoGear"}};
  const FakeReply failures[] = {FakeReply::json(500, {{"message", "internal"}}), FakeReply::drop(),
                                FakeReply::json(200, "not a shop")};
  const std::pair<const char*, const char*> languages[] = {{"en", "could not be loaded"}, {"th", "ไม่สำเร็จ"}};
  for (const auto& [language, words] : languages) {
    for (const FakeReply& failure : failures) {
      for (const Page& p : pages) {
        SCOPED_TRACE(std::string(p.screen) + " " + language);
        Fixture t(failure);
        test::LangScope lang(language);  // after the fixture, whose backend pins English
        ASSERT_TRUE(t.f.h.tree.change_screen(p.screen));
        for (int i = 0; i < 5; ++i) {
          t.f.h.frame();
          t.f.net.settle();
        }
        t.f.h.frame();
        ui::Label* said = shown_label(t.f.h.tree.current_screen(), p.label);
        ASSERT_NE(said, nullptr);
        EXPECT_NE(said->text().find(words), std::string::npos) << said->text();
        const engine::Vec2 need = said->paragraph().size();
        EXPECT_LE(need.x, said->size().x + 1.5f) << said->text();
        EXPECT_LE(need.y, said->size().y + 1.5f) << said->text();
      }
    }
  }
}

}  // namespace
