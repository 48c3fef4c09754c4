// The lobby town: the world fit, the shared per-user files, the buildings, the keyboard, the
// Escape chain, the menu board, the card windows and the offline road from the sign-in screen.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <limits>

#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "platform/browser.hpp"
#include "screens/lobby/card_window.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/lobby/lobby_widgets.hpp"
#include "screens/lobby/stand_in_screen.hpp"
#include "screens/lobby/town_view.hpp"
#include "screens/common/settings_window.hpp"
#include "screens/lobby/lobby_hud.hpp"
#include "screens/lobby/lobby_npc.hpp"
#include "screens/tutorial/orlu_guide.hpp"
#include "screens/tutorial_install.hpp"
#include "ui/option_button.hpp"
#include "ui/label.hpp"
#include "ui/button.hpp"
#include "render/cpu_particles_2d.hpp"
#include "services/device_info.hpp"
#include "services/game_settings.hpp"
#include "signin_fixture.hpp"
#include "ui/check_box.hpp"
#include "ui/line_edit.hpp"
#include "ui_kit/ui_kit.hpp"
#include "render/canvas_drawer.hpp"
#include "render/recording_canvas.hpp"
#include "services/ui_fonts.hpp"
#include "settle_check.hpp"

namespace {

using namespace torlune;
using screens::AdventureFile;
using screens::CardWindow;
using screens::LobbyFiles;
using screens::LobbyHudFile;
using screens::MainLobby;
using screens::ProfileFile;
using screens::SettingsWindow;
using test::SignInFixture;

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the text is on disk before the next read.
void write_file(const std::string& name, const std::string& text) {
  std::ofstream(core::user_path(name)) << text;
}

// Plays a full second after the opening frame, so the tests act on a lobby that has had time to
// settle.
MainLobby* open_lobby(SignInFixture& f) {
  f.h.tree.change_screen(MainLobby::SCREEN);
  f.h.frame();
  f.h.advance(1.0);
  return f.lobby();
}

TEST(LobbyWorld, FitCoversTheWindowAndCutsEqually) {
  // The factor is the larger of width / 1152 and height / 648, so no side is left bare, and the
  // overhang is split in two. For 1152 x 720 the factor is 720 / 648 = 1.1111; the world becomes
  // 1280 wide and starts at (1152 - 1280) / 2 = -64.
  struct Case {
    engine::Vec2 visible;
    float factor;
    engine::Vec2 offset;
  } cases[] = {{{1152, 648}, 1.0f, {0, 0}},
               {{1920, 1080}, 1.6667f, {0, 0}},
               {{1152, 720}, 1.1111f, {-64, 0}},
               {{2560, 1080}, 2.2222f, {0, -180}},
               {{390, 844}, 1.3025f, {-555.2f, 0}}};
  for (const auto& c : cases) {
    const auto fit = MainLobby::fit(c.visible);
    EXPECT_NEAR(fit.factor, c.factor, 1e-3f) << c.visible.x;
    EXPECT_NEAR(fit.offset.x, c.offset.x, 0.2f) << c.visible.x;
    EXPECT_NEAR(fit.offset.y, c.offset.y, 0.2f) << c.visible.x;
  }
}

TEST(LobbyWorld, ResizingRefitsAndBuildingsKeepTheirPlace) {
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  const engine::Vec2 before = lobby->building("summon")->position();
  // Only the canvas changes. The world node takes up the new scale and shift, while the buildings
  // inside it stay where they were.
  render::set_canvas_size(f.h.tree, {1152, 720});
  f.h.frames(2);
  EXPECT_NEAR(lobby->world()->scale().x, 1.1111f, 1e-3f);
  EXPECT_NEAR(lobby->world()->position().x, -64, 0.5f);
  EXPECT_EQ(lobby->building("summon")->position(), before) << "laid out once in world units";
  // The summon box spans x 410.7 to 669.9 and y 39.5 to 298.7; depths by the base's height.
  const auto* summon = lobby->building("summon");
  EXPECT_NEAR(summon->position().x, 410.7f, 0.1f);
  EXPECT_NEAR(summon->position().y, 39.5f, 0.1f);
  EXPECT_NEAR(summon->size().x, 259.2f, 0.1f);
  // Guards take the y of their feet as their depth, so these numbers share one scale: feet at y
  // 300 are drawn in front of the summon building (262) and behind the shop (336).
  EXPECT_EQ(summon->z_index(), 262);
  EXPECT_EQ(lobby->building("upgrade")->z_index(), 401);
  EXPECT_EQ(lobby->building("shop")->z_index(), 336);
}

TEST(LobbyFiles, HudFileTable) {
  SignInFixture f;
  // Missing file: every fold open, chat 1.
  for (const char* section : {"menu", "currency", "bottom"}) EXPECT_TRUE(LobbyHudFile::is_open(section));
  EXPECT_EQ(LobbyHudFile::chat_level(), 1);
  ASSERT_TRUE(LobbyHudFile::set_chat_level(2));
  ASSERT_TRUE(LobbyHudFile::set_open("currency", false));
  ASSERT_TRUE(LobbyHudFile::set_open("bottom", false));
  core::ConfigFile cfg;
  // The file is read directly rather than through LobbyHudFile, to see what really lies on disk
  // after three separate writes.
  ASSERT_EQ(cfg.load(core::user_path(LobbyHudFile::PATH)), core::ConfigFile::LoadResult::Ok);
  EXPECT_EQ(cfg.get_value("currency", "open"), false);
  EXPECT_EQ(cfg.get_value("bottom", "open"), false);
  EXPECT_EQ(cfg.get_value("chat", "level"), 2) << "other writers' keys survive";
  // The menu fold was read but not written, and reading leaves no section behind.
  EXPECT_FALSE(cfg.has_section("menu"));
  // Wrong types read as the table's type; the chat level is clamped.
  write_file(LobbyHudFile::PATH, "[menu]\nopen=0\n[bottom]\nopen=2\n[chat]\nlevel=7\n");
  // Numbers are read as flags here: 0 is closed, and 2 counts as open like any other number but 0.
  // Chat level 7 is held to 2.
  EXPECT_FALSE(LobbyHudFile::is_open("menu"));
  EXPECT_TRUE(LobbyHudFile::is_open("bottom"));
  EXPECT_EQ(LobbyHudFile::chat_level(), 2);
  // An unreadable file reads the defaults and a write replaces it with the one key.
  write_file(LobbyHudFile::PATH, "this is [not a config\n");
  EXPECT_TRUE(LobbyHudFile::is_open("menu"));
  // The write must succeed although the old content cannot be parsed; otherwise one broken file
  // would block the folds for good.
  ASSERT_TRUE(LobbyHudFile::set_open("menu", false));
  EXPECT_FALSE(LobbyHudFile::is_open("menu"));
}

// Numbers of any size read as integers within the range (1e308 is no cast past it), and through
// the files as values the lobby can use.
TEST(LobbyFiles, NumbersOfAnySizeReadWithinTheRange) {
  // The second argument of as_int is the fallback, 9 in all these rows.
  struct Case {
    json value;
    std::int64_t want;
  };
  // Fractions round to the nearest whole number and halves go away from zero, so -2.5 gives -3.
  // The largest unsigned value is held to INT64_MAX instead of wrapping to -1. Text is not parsed:
  // "12" gives the fallback, as null does.
  const Case cases[] = {{1e308, INT64_MAX},           {-1e308, INT64_MIN}, {2.6, 3},   {-2.5, -3},
                        {std::uint64_t(-1), INT64_MAX}, {true, 1},          {"12", 9}, {nullptr, 9}};
  for (const Case& c : cases) EXPECT_EQ(LobbyFiles::as_int(c.value, 9), c.want) << c.value.dump();

  SignInFixture f;
  write_file(LobbyHudFile::PATH, "[chat]\nlevel=1e308\n");
  // The huge number is first brought into integer range and then held to the highest chat level.
  EXPECT_EQ(LobbyHudFile::chat_level(), 2);
  write_file(AdventureFile::PATH, "[adventure]\nlast_chapter=1e308\n");
  // The chapter is an int, so the limit is that of int and not the 64-bit one. A negative chapter
  // reads as 0, the same as none remembered.
  EXPECT_EQ(AdventureFile::last_chapter(), std::numeric_limits<int>::max());
  write_file(AdventureFile::PATH, "[adventure]\nlast_chapter=-1e308\n");
  EXPECT_EQ(AdventureFile::last_chapter(), 0);
}

TEST(LobbyFiles, ProfileAndAdventure) {
  SignInFixture f;
  EXPECT_EQ(ProfileFile::avatar(), "aiden");
  write_file(ProfileFile::PATH, "[profile]\navatar=\"bogus\"\n");
  EXPECT_EQ(ProfileFile::avatar(), "aiden") << "an unknown hero reads as aiden";
  write_file(ProfileFile::PATH, "[profile]\navatar=\"mira\"\n");
  EXPECT_EQ(ProfileFile::avatar(), "mira");
  // No file has been written yet, so this is the default. It is also the value that makes the M
  // key open the world map.
  EXPECT_EQ(AdventureFile::last_chapter(), 0);
  AdventureFile::set_last_chapter(2);
  EXPECT_EQ(AdventureFile::last_chapter(), 2);
}

TEST(LobbyScene, BuildingsOpenTheirPagesThroughTheFadeOnce) {
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  auto* button = lobby->building_button("upgrade");
  ASSERT_NE(button, nullptr);
  // The tutorial finds a building through this group, so renaming the group would leave a lesson
  // without its target.
  EXPECT_FALSE(f.h.tree.get_nodes_in_group("tut_building_summon").empty());
  f.h.move_to(button->global_rect().center());
  f.h.advance(0.2);
  EXPECT_FLOAT_EQ(lobby->building("upgrade")->glow(), 1.0f) << "hover ramps the glow";
  ASSERT_TRUE(f.click(button));
  EXPECT_TRUE(lobby->leaving());
  EXPECT_EQ(lobby->leaving_to(), MainLobby::FORGE_PAGE);
  // Leaving has already begun, so neither this click nor the direct call below may change the
  // target.
  f.click(lobby->building_button("shop"));
  lobby->_go(MainLobby::HERO_PAGE);
  EXPECT_EQ(lobby->leaving_to(), MainLobby::FORGE_PAGE) << "the first target wins";
  // The fade has to run out before the change is asked for, and one further frame carries it out.
  f.h.advance(MainLobby::FADE_OUT + 0.05);
  f.h.frame();
  EXPECT_EQ(f.h.tree.current_screen_name(), MainLobby::FORGE_PAGE) << "a missing page has its stand-in";
  EXPECT_NE(f.h.tree.current_screen(), nullptr);
}

TEST(LobbyScene, EmittersFollowTheParticleSetting) {
  SignInFixture f;
  services::GameSettings settings;
  // The lobby reads its particle level from this shared settings object, so it is in place before
  // the first lobby opens.
  services::GameSettings::set_instance(&settings);
  // Each base amount times the level's share, rounded up: 46 warm motes x 0.35 = 16.1 gives 17.
  struct Case {
    int env;
    // These are the amounts at full share: 14, 56 and 46. At level 1 the share of 0.35 gives 4.9,
    // 19.6 and 16.1, rounded up to 5, 20 and 17. Level 3 adds nothing over level 2.
    int sparks, smoke, motes;
  } cases[] = {{0, 0, 0, 0}, {1, 5, 20, 17}, {2, 14, 56, 46}, {3, 14, 56, 46}};
  for (const auto& c : cases) {
    settings.set_value("env_fx", c.env, false);
    MainLobby* lobby = open_lobby(f);
    // At level 0 the emitters are switched off and no amount is checked; the amounts matter for
    // the levels that emit.
    EXPECT_EQ(lobby->sparks()->is_emitting(), c.sparks > 0) << c.env;
    EXPECT_EQ(lobby->warm_motes()->is_emitting(), c.motes > 0) << c.env;
    if (c.sparks) { EXPECT_EQ(lobby->sparks()->amount(), c.sparks); }
    if (c.smoke) { EXPECT_EQ(lobby->smoke()->amount(), c.smoke); }
    if (c.motes) { EXPECT_EQ(lobby->warm_motes()->amount(), c.motes) << c.env; }
  }
  settings.set_value("env_fx", 1, false);
  // The lobby is not opened again before this check, so the emitters must react to the setting
  // itself.
  EXPECT_EQ(f.lobby()->smoke()->amount(), 20) << "a change applies at once";
  // The settings object is local to this test, so the shared pointer is cleared before the object
  // goes away.
  services::GameSettings::set_instance(nullptr);
}

TEST(LobbyKeys, ShortcutsOnlyInTheBareTown) {
  // A target is the page the lobby is leaving to after the key. Shift does not spoil a shortcut,
  // Ctrl does, and a key without a meaning leaves the target empty.
  struct Case {
    const char* what;
    engine::Keycode key;
    std::uint16_t mods;
    const char* target;  // "" nothing; "battle" the BATTLE window
  } cases[] = {{"Shift+C", 'c', engine::mods::SHIFT, MainLobby::HERO_PAGE},
               {"Ctrl+C", 'c', engine::mods::CTRL, ""},
               {"I", 'i', 0, MainLobby::ITEMS_PAGE},
               {"S", 's', 0, MainLobby::GACHA_SCENE},
               {"M, no chapter", 'm', 0, MainLobby::WORLD_MAP},
               {"B", 'b', 0, "battle"},
               {"X", 'x', 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SignInFixture f;
    MainLobby* lobby = open_lobby(f);
    f.h.key(c.key, c.mods);
    // B stays in the lobby: it shows a window over the town and starts no fade.
    if (std::string(c.target) == "battle") {
      EXPECT_TRUE(lobby->battle_window()->is_visible());
      EXPECT_FALSE(lobby->leaving());
    } else {
      EXPECT_EQ(lobby->leaving_to(), c.target);
    }
  }
  SignInFixture f;
  // The chapter is stored before the lobby opens. Without one, as in the table above, the same key
  // leads to the world map.
  AdventureFile::set_last_chapter(2);
  MainLobby* lobby = open_lobby(f);
  lobby->_on_menu_pressed("mall", "");
  f.h.key('c');
  EXPECT_FALSE(lobby->leaving()) << "C while the MALL window is open does nothing";
  lobby->shop_window()->hide();
  f.h.key('m');
  EXPECT_EQ(lobby->leaving_to(), MainLobby::STAGE_MAP) << "a remembered chapter opens the stage map";
  f.h.key('s');
  EXPECT_EQ(lobby->leaving_to(), MainLobby::STAGE_MAP) << "S during the fade-out does nothing";
}

TEST(LobbyKeys, F9OpensARegisteredTrainingLabAtOnceOnlyInADevelopmentRun) {
  // The first four flags are the conditions and opens is the outcome. The first row meets every
  // condition, and each further row breaks exactly one of them.
  struct Case {
    const char* what;
    bool developer_run, lab_registered, leaving, repeat;
    bool opens;
  } cases[] = {{"development run with the lab", true, true, false, false, true},
               {"no lab in this build", true, false, false, false, false},
               {"a player's run", false, true, false, false, false},
               {"during the fade-out", true, true, true, false, false},
               {"a key repeat", true, true, false, true, false}};
  // The device info is shared by the whole process, so its value is kept here and put back after
  // the loop.
  const bool was = services::DeviceInfo::current().developer_run;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    services::DeviceInfo::current().developer_run = c.developer_run;
    SignInFixture f;
    if (c.lab_registered) {
      // An empty control stands in for the lab. Registering the name is enough, since the key asks
      // the tree whether the screen exists.
      f.h.tree.register_screen(MainLobby::TRAINING_LAB, [] { return std::make_unique<ui::Control>("TrainingLab"); });
    }
    MainLobby* lobby = open_lobby(f);
    if (c.leaving) lobby->_go(MainLobby::FORGE_PAGE);
    // The key's own frame ends with the change of screen it asks for, which frees the lobby: with
    // a fade first the lab would come frames later.
    f.h.key(engine::keys::F1 + 8, 0, true, c.repeat);
    EXPECT_EQ(f.h.tree.current_screen_name() == MainLobby::TRAINING_LAB, c.opens) << "at once, no fade first";
    f.h.frame();
    // Looked at again a frame later, so a lab that opened late would still fail the rows in which
    // it must stay shut.
    EXPECT_EQ(f.h.tree.current_screen_name() == MainLobby::TRAINING_LAB, c.opens);
  }
  services::DeviceInfo::current().developer_run = was;
}

TEST(LobbyKeys, TypingInAFieldOpensNothing) {
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  auto* field = lobby->make_child<ui::LineEdit>();
  field->set_rect({10, 300, 200, 40});
  f.h.frame();
  field->grab_focus();
  // C would open the hero page in the bare town. Both the key press and the typed letter are sent,
  // as a keyboard does, and with the focus in the field neither may reach the shortcuts.
  f.h.key('c');
  f.h.type_text("c");
  EXPECT_FALSE(lobby->leaving());
}

TEST(LobbyKeys, EscapeChainClosesOneThingAtATime) {
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  f.h.key(engine::keys::ESCAPE);
  // The dialog is fetched after the first Escape, because it may not exist before it is needed.
  ASSERT_NE(lobby->leave_dialog(), nullptr);
  EXPECT_TRUE(lobby->leave_dialog()->is_visible());
  EXPECT_EQ(lobby->leave_dialog()->title_label()->text(), "TITLE SCREEN?");
  // The same key that asked the question also takes it back, so pressing Escape twice ends where
  // it began.
  f.h.key(engine::keys::ESCAPE);
  EXPECT_FALSE(lobby->leave_dialog()->is_visible());
  lobby->_on_menu_pressed("battle", "");
  // Two things are open at once now, the card window and the hosted ranking window, so the order
  // in which Escape closes them can be seen.
  lobby->_open_ranking();
  f.h.frame();
  ASSERT_NE(lobby->hosted("RankingWindow"), nullptr);
  f.h.key(engine::keys::ESCAPE);
  EXPECT_FALSE(lobby->battle_window()->is_visible()) << "the card window goes first";
  EXPECT_NE(lobby->hosted("RankingWindow"), nullptr);
  f.h.key(engine::keys::ESCAPE);
  // A closed hosted window is freed, not hidden, so a frame passes before it is looked up again.
  f.h.frame();
  EXPECT_EQ(lobby->hosted("RankingWindow"), nullptr);
  EXPECT_FALSE(lobby->leave_dialog()->is_visible()) << "and asks nothing";
  lobby->open_settings();
  f.h.key(engine::keys::ESCAPE);
  EXPECT_FALSE(lobby->settings_window()->is_visible());
  // The last argument marks a key repeat. Without that rule, holding Escape would close one thing
  // after another and end at the question.
  f.h.key(engine::keys::ESCAPE, 0, true, true);
  EXPECT_FALSE(lobby->leave_dialog()->is_visible()) << "a key repeat is not a press";
}

TEST(LobbyKeys, EscapeClosesOrlusGuideBeforeTheLobbySeesIt) {
  SignInFixture f;
  // The guide needs the tutorial installed on the backend and the backend started, both before the
  // lobby opens.
  screens::tutorial::install(f.net.backend(), false, {});
  f.net.backend().start(*f.h.add<test::BackendTestHost>());
  MainLobby* lobby = open_lobby(f);
  ASSERT_NE(screens::tutorial::OrluGuide::open(lobby), nullptr);
  f.h.frame();
  f.h.key(engine::keys::ESCAPE);
  f.h.frame();
  EXPECT_EQ(lobby->get_node(screens::tutorial::OrluGuide::DIALOG_NAME), nullptr) << "the guide is gone";
  // A dialog that was not built yet is as good as a hidden one: either way the lobby did not react
  // to this Escape.
  EXPECT_TRUE(!lobby->leave_dialog() || !lobby->leave_dialog()->is_visible()) << "and the lobby asked nothing";
  f.h.key(engine::keys::ESCAPE);
  ASSERT_NE(lobby->leave_dialog(), nullptr);
  EXPECT_TRUE(lobby->leave_dialog()->is_visible()) << "the next Escape is the lobby's";
}

// Every text of a subtree: labels' and buttons' texts, tooltips, and the lobby's drawn captions.
std::vector<std::string> texts_under(engine::Node* root) {
  // Walks the subtree with its own stack instead of recursion. The order is not that of the
  // screen, which does not matter to callers that only search the list.
  std::vector<std::string> out;
  std::vector<engine::Node*> stack{root};
  while (!stack.empty()) {
    engine::Node* n = stack.back();
    stack.pop_back();
    for (engine::Node* child : n->get_children()) stack.push_back(child);
    if (auto* l = dynamic_cast<ui::Label*>(n)) out.push_back(l->text());
    // These tests are not exclusive: a button gives its text here and its tooltip further down.
    // Empty strings are collected too.
    if (auto* b = dynamic_cast<ui::Button*>(n)) out.push_back(b->text());
    if (auto* m = dynamic_cast<screens::MenuIcon*>(n)) out.push_back(m->title);
    if (auto* s = dynamic_cast<screens::ShortcutButton*>(n)) out.push_back(s->caption);
    if (auto* c = dynamic_cast<ui::Control*>(n)) out.push_back(c->tooltip_text());
  }
  return out;
}

TEST(LobbyLanguage, ASwitchInTheSettingsWindowRetextsTheWholeLobbyAtOnce) {
  SignInFixture f;
  services::GameSettings settings;
  services::GameSettings::set_instance(&settings);
  services::Lang::set_source([&] { return settings.get_text("language"); });
  settings.set_value("language", "en");
  // Undoes both shared settings on the way out, also when an assertion ends the test early. It is
  // declared after the settings object and so runs before that object is destroyed, while the
  // language source still refers to it.
  struct Restore {
    ~Restore() {
      services::Lang::set_source(nullptr);
      services::GameSettings::set_instance(nullptr);
    }
  } restore;
  MainLobby* lobby = open_lobby(f);
  f.h.advance(3.0);  // every town character has said its line once (the first comes within 3 s)
  for (const MainLobby::Npc& row : MainLobby::NPCS) {
    ASSERT_NE(lobby->npc(row.id), nullptr);
    // The English line must have been said before the switch, or the later check that a spoken
    // line changes would prove nothing.
    ASSERT_EQ(lobby->npc(row.id)->bubble_text(), row.line) << row.id;
  }
  lobby->_on_menu_pressed("battle", "");  // a card window up while the settings window opens
  lobby->open_settings("account");
  f.h.frame();
  // Sends the picker's own signal with index 1, which is Thai, so the switch takes the same road
  // as a choice made by the player.
  SettingsWindow::of(lobby->settings_window())->picker("language")->item_selected.emit(1);
  f.h.frame();
  ASSERT_EQ(settings.get_text("language"), "th");
  // The node is given as a function and not as a pointer, so it is looked up after the switch and
  // stays right even if that part of the lobby was built anew.
  struct Row {
    const char* where;
    engine::Node* (*node)(MainLobby*);
    const char* english;
    const char* thai;
  };
  const Row rows[] = {
      {"left column", [](MainLobby* l) -> engine::Node* { return l->hud(); }, "Check-in", "เช็คอิน"},
      {"left column toggle", [](MainLobby* l) -> engine::Node* { return l->hud(); }, "Menu", "เมนู"},
      {"bottom menu", [](MainLobby* l) -> engine::Node* { return l->board(); }, "Heroes", "ฮีโร่"},
      {"BATTLE card window", [](MainLobby* l) -> engine::Node* { return l->battle_window(); }, "Adventure", "ผจญภัย"},
      {"BATTLE card window title", [](MainLobby* l) -> engine::Node* { return l->battle_window(); }, "BATTLE", "ต่อสู้"},
      {"COMMUNITY card window", [](MainLobby* l) -> engine::Node* { return l->community_window(); }, "Friends", "เพื่อน"},
      {"MALL card window", [](MainLobby* l) -> engine::Node* { return l->shop_window(); }, "MALL", "มอล"},
      {"rename dialog", [](MainLobby* l) -> engine::Node* { return l->rename_dialog(); }, "CHANGE NAME", "เปลี่ยนชื่อ"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.where);
    engine::Node* node = r.node(lobby);
    ASSERT_NE(node, nullptr);
    const auto texts = texts_under(node);
    // Both directions count: the Thai text must be there and the English one gone, so a second
    // label left in the old language also fails.
    EXPECT_NE(std::find(texts.begin(), texts.end(), r.thai), texts.end()) << ::testing::PrintToString(texts);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), r.english), texts.end()) << "still in English";
  }
  for (const MainLobby::Npc& row : MainLobby::NPCS) {
    SCOPED_TRACE(row.id);
    screens::LobbyNpc* npc = lobby->npc(row.id);
    EXPECT_EQ(npc->bubble_text(), row.line_th) << "the line said last changes at once";
    EXPECT_EQ(npc->lines, std::vector<std::string>{row.line_th}) << "and so does every line to come";
  }
  // The switch must not cost the player the windows that were open when the language was changed.
  EXPECT_TRUE(lobby->battle_window()->is_visible()) << "the card window that was up is up again";
  EXPECT_TRUE(lobby->settings_window()->is_visible());
  std::string pressed;
  // The second argument of the signal is the caption. It is checked on its own because it could
  // keep the old language while the drawn text is already right.
  lobby->hud()->shortcut_pressed.connect(lobby, [&](const std::string&, const std::string& caption) { pressed = caption; });
  lobby->hud()->shortcut("ranking")->pressed.emit();
  EXPECT_EQ(pressed, "อันดับ") << "a shortcut names itself in the new language";
}

TEST(LobbyBoard, FoldsSavesAndComesBackFolded) {
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  EXPECT_TRUE(lobby->board_open());
  // Open, the board starts at -478; folded it spans -5 to 465, so a 5 px strip of it stays on
  // screen.
  EXPECT_FLOAT_EQ(lobby->board()->offset(ui::SIDE_LEFT), -478);
  // The tutorial needs the board open. Here it already is, so the call has nothing to do and must
  // not create the file.
  lobby->tutorial_prepare();
  EXPECT_FALSE(std::filesystem::exists(core::user_path(LobbyHudFile::PATH))) << "an open board writes nothing";
  ASSERT_TRUE(f.click(lobby->board_handle()));
  EXPECT_FALSE(lobby->board_open());
  // The slide gets its full time and a little more. The fold itself was already in force right
  // after the click.
  f.h.advance(MainLobby::BOARD_SECONDS + 0.01);
  EXPECT_FLOAT_EQ(lobby->board()->offset(ui::SIDE_LEFT), -5);
  EXPECT_FLOAT_EQ(lobby->board()->offset(ui::SIDE_RIGHT), 465);
  EXPECT_FALSE(LobbyHudFile::is_open("bottom"));
  // The second lobby takes its state from the file that the click wrote, and stands in its folded
  // place without any slide.
  lobby = open_lobby(f);
  EXPECT_FALSE(lobby->board_open());
  EXPECT_FLOAT_EQ(lobby->board()->offset(ui::SIDE_LEFT), -5) << "restored without animation";
  // On a folded board the same call unfolds it and stores that too, so the board is still open on
  // the next visit.
  lobby->tutorial_prepare();
  EXPECT_TRUE(lobby->board_open());
  EXPECT_TRUE(LobbyHudFile::is_open("bottom"));
  EXPECT_FALSE(lobby->tutorial_blocked());
  for (const char* id : MainLobby::MENU_ITEMS) {
    // The tutorial looks up menu items by these group names, built from the item's id.
    EXPECT_FALSE(f.h.tree.get_nodes_in_group(std::string("tut_menu_") + id).empty()) << id;
  }
  // The tooltip carries the shortcut key. An item without one, like the community icon, has an
  // empty tooltip.
  EXPECT_EQ(lobby->menu_icon("battle")->tooltip_text(), "Battle (B)");
  EXPECT_EQ(lobby->menu_icon("community")->tooltip_text(), "");
}

TEST(LobbyCards, TextsEnablementAndOpeners) {
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  auto titles = [](ui::Control* layer) {
    std::vector<std::string> out;
    for (auto* n : layer->find_children("Title")) {
      // Other nodes may be called Title as well, so only labels that sit directly in a card's
      // Column are taken.
      if (auto* l = dynamic_cast<ui::Label*>(n); l && l->get_parent()->name() == "Column") out.push_back(l->text());
    }
    return out;
  };
  EXPECT_EQ(titles(lobby->battle_window()),
            (std::vector<std::string>{"Adventure", "Tower", "Daily Dungeon", "Arena", "World Boss"}));
  EXPECT_EQ(titles(lobby->community_window()),
            (std::vector<std::string>{"Friends", "Guild", "Party", "Discord", "Facebook"}));
  EXPECT_EQ(titles(lobby->shop_window()), (std::vector<std::string>{"Item Mall", "Market"}));
  // An empty community link: "Coming soon", dimmed with the padlock, not pressable.
  auto* discord = dynamic_cast<ui::Button*>(lobby->community_window()->find_children("Button")[3]);
  // The cast gives null if the fourth button is missing its type, so it is checked before use.
  // Index 3 follows the order of the titles above: Friends, Guild, Party, Discord.
  ASSERT_NE(discord, nullptr);
  EXPECT_EQ(discord->text(), "Coming soon");
  EXPECT_TRUE(discord->is_disabled());
  auto arts = lobby->community_window()->find_children("CardArt");
  // The picture of the same card, index 3, is dimmed along with its button, while the Friends card
  // at index 0 keeps its full colours.
  EXPECT_TRUE(dynamic_cast<screens::CardArt*>(arts[3])->dim);
  EXPECT_FALSE(dynamic_cast<screens::CardArt*>(arts[0])->dim);
  EXPECT_FALSE(f.h.tree.get_nodes_in_group("tut_card_adventure").empty());
  {
    // No world map picture ships: the adventure card the tutorial points at draws a map, every
    // stroke of it inside its own area, not an empty frame.
    auto* art = dynamic_cast<screens::CardArt*>(lobby->battle_window()->find_children("CardArt")[0]);
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->config.glyph, "map");
    // The size is set by hand, so the area the strokes are measured against is known and does not
    // depend on the window's layout.
    art->set_size({240, 120});
    render::RecordingCanvas canvas;
    render::CanvasDrawer().draw(*art, canvas);
    const engine::Rect2 area{{0, 0}, art->size()};
    int polygons = 0, red = 0;
    for (const auto& c : canvas.commands()) {
      if (c.kind == render::DrawKind::Polygon) ++polygons;
      // Counts lines in a strong red. A cross is two strokes, hence the 2 expected below.
      if (c.kind == render::DrawKind::Line && c.color.r > 0.7f && c.color.g < 0.3f) ++red;
      // Points may lie up to 1 px outside the area, which leaves room for strokes that run along
      // the edge.
      for (const engine::Vec2 p : c.points) EXPECT_TRUE(area.grow(1).has_point(p)) << p.x << ", " << p.y;
    }
    EXPECT_GE(polygons, 4) << "three map panels and the mountain over the base";
    EXPECT_EQ(red, 2) << "the goal's cross";
  }
  // Openers: one copy each; a card window they lead from is hidden.
  lobby->_on_menu_pressed("community", "");
  // Opening succeeds here, so the card window it was reached from goes out of the way.
  lobby->_open_friends();
  f.h.frame();
  ui::Control* friends = lobby->hosted("FriendsWindow");
  ASSERT_NE(friends, nullptr);
  EXPECT_FALSE(lobby->community_window()->is_visible());
  lobby->_on_menu_pressed("community", "");
  lobby->_open_friends();
  // The second call finds the window already open and makes no copy: the pointer is the same as
  // before.
  EXPECT_EQ(lobby->hosted("FriendsWindow"), friends);
  EXPECT_TRUE(lobby->community_window()->is_visible()) << "a refused opener hides nothing";
  EXPECT_TRUE(lobby->_any_window_open());
  lobby->_open_dungeon();
  // The dungeon window carries a group name by which the tutorial finds it.
  EXPECT_FALSE(f.h.tree.get_nodes_in_group("tut_dungeon_window").empty());
}

// Notes the addresses instead of opening them and reports success, so the tests can check what
// would have been opened without a real browser.
struct FakeBrowser : platform::Browser {
  std::vector<std::string> opened;
  bool open_url(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

// Offline no mode pays and no stamina is spent: the Battle cards that promise rewards signed in
// say what offline play gives instead, in both languages.
TEST(LobbyCards, OfflineTheBattleCardsPromiseOnlyWhatOfflinePlayGives) {
  // Each text must hold its own phrase from has, and none of the three may hold the word in lacks.
  // That word belongs to the other state's wording, so a mix of the two fails.
  struct Case {
    bool signed_in;
    const char* lang;
    std::array<const char*, 3> has;  // Adventure, Tower, Daily Dungeon
    const char* lacks;
  };
  const Case cases[] = {
      {false, "en",
       {"fight through its stages for stars. Offline, no stamina is used and nothing is paid.",
        "It resets every week. Offline, progress is local and nothing is paid.",
        "Fight through 3 phases and a boss. Offline, runs are local and nothing is paid."},
       "Shards"},
      {false, "th",
       {"เพื่อเก็บดาว เล่นออฟไลน์ไม่ใช้สเตมินาและไม่ได้รับรางวัล", "เล่นออฟไลน์ความคืบหน้าเก็บในเครื่องและไม่ได้รับรางวัล",
        "เล่นออฟไลน์รอบนับในเครื่องและไม่ได้รับรางวัล"},
       "เพื่อรับ"},
      {true, "en",
       {"fight through its stages for rewards.", "clear a floor to earn Awaken Shards and Hero Shards.",
        "a boss for Awaken Shards and Hero Shards."},
       "Offline"},
      {true, "th",
       {"ต่อสู้ฝ่าด่านต่าง ๆ เพื่อรับรางวัล", "ผ่านชั้นเพื่อรับเศษปลุกพลังและเศษฮีโร่", "และบอสเพื่อรับเศษปลุกพลังและเศษฮีโร่"},
       "ออฟไลน์"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.signed_in ? "signed in, " : "offline, ") + c.lang);
    SignInFixture f;
    if (c.signed_in) f.net.sign_in_as("u1");
    const std::string code = c.lang;
    // The code is copied into the function, so the source does not hang on to a variable of this
    // loop. It is set before the lobby opens, and the cards are built in that language.
    services::Lang::set_source([code] { return code; });
    MainLobby* lobby = open_lobby(f);
    std::vector<std::string> texts;
    for (auto* n : lobby->battle_window()->find_children("Text")) {
      if (auto* l = dynamic_cast<ui::Label*>(n)) texts.push_back(l->text());
    }
    // The language goes back to English before the first assertion, so a failure cannot leave Thai
    // behind for later tests.
    services::Lang::set_source([] { return std::string("en"); });
    // One text for each of the five battle cards. The loop below looks at the first three, the
    // ones with an entry in has.
    ASSERT_EQ(texts.size(), 5u);
    for (std::size_t i = 0; i < c.has.size(); ++i) {
      EXPECT_NE(texts[i].find(c.has[i]), std::string::npos) << texts[i];
      EXPECT_EQ(texts[i].find(c.lacks), std::string::npos) << texts[i];
    }
  }
}

TEST(CardWindowRules, LinksConfirmBadgesAndCrops) {
  SignInFixture f;
  FakeBrowser browser;
  // The link cards open their addresses through this shared pointer, so it is replaced before the
  // first click and cleared at the end, as the fake lives only in this test.
  CardWindow::set_browser(&browser);
  auto* host = f.h.add<ui::Control>("Host");
  host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  int ran = 0;
  // Both cards count in the same variable, but the first also has a link, so the counter shows
  // which of the two wins.
  auto* layer = CardWindow::create(host, "TEST",
                                   {{.id = "a", .title = "Link", .on_press = [&] { ++ran; }, .url = "https://example.com/x"},
                                    {.id = "b", .title = "Action", .on_press = [&] { ++ran; }}});
  // A new window starts hidden, and it is up to the caller to show it.
  EXPECT_FALSE(layer->is_visible());
  CardWindow* w = CardWindow::of(layer);
  ASSERT_NE(w, nullptr);
  layer->show();
  f.h.frame();
  auto buttons = layer->find_children("Button");
  ASSERT_TRUE(f.click(dynamic_cast<ui::Control*>(buttons[0])));
  EXPECT_EQ(ran, 0) << "a card with a url opens the link, not the action";
  EXPECT_TRUE(w->confirm()->is_visible());
  EXPECT_EQ(w->confirm_text()->text(), "Open Link in your browser?\nThe game keeps running.");
  // Ticking "Do not ask again" then Cancel stores nothing.
  w->confirm_check()->set_pressed(true);
  // The tick is stored on Open, not at the moment it is set, so Cancel must leave neither a file
  // nor an opened link.
  f.click(w->confirm()->find_child<ui::Button>("Cancel"));
  EXPECT_FALSE(std::filesystem::exists(core::user_path(CardWindow::CONFIG_PATH)));
  EXPECT_TRUE(browser.opened.empty());
  f.click(dynamic_cast<ui::Control*>(buttons[0]));
  EXPECT_FALSE(w->confirm_check()->is_pressed()) << "unticked every time it shows";
  w->confirm_check()->set_pressed(true);
  // The card window is hidden while the question is still up. The question has to stay and keep
  // working, since it does not hang below that window.
  layer->hide();
  EXPECT_TRUE(w->confirm()->is_visible()) << "a layer of its own";
  f.click(w->confirm()->find_child<ui::Button>("Open"));
  EXPECT_EQ(browser.opened, std::vector<std::string>{"https://example.com/x"});
  layer->show();
  f.click(dynamic_cast<ui::Control*>(buttons[0]));
  EXPECT_FALSE(w->confirm()->is_visible()) << "skip_confirm stored: opened at once";
  // One address from the confirmed click and one from the direct click, two in all.
  EXPECT_EQ(browser.opened.size(), 2u);
  f.click(dynamic_cast<ui::Control*>(buttons[1]));
  // The card without a link runs its action at once and asks nothing.
  EXPECT_EQ(ran, 1);
  // Badges: only cards with an id, only layers made by create.
  CardWindow::set_badge(layer, "b", "3");
  EXPECT_EQ(w->art("b")->badge, "3");
  CardWindow::set_badge(layer, "zzz", "3");
  // A dialog from another maker has no cards and null has no layer at all. Both calls must pass
  // without effect, so the badge of card b keeps its 3.
  CardWindow::set_badge(ui_kit::UIKit::make_dialog(host, "OTHER"), "b", "5");
  CardWindow::set_badge(nullptr, "b", "5");
  EXPECT_EQ(w->art("b")->badge, "3");
  for (const auto& [text, disc] : std::vector<std::pair<std::string, bool>>{{"7", true}, {"12", true}, {"9+", true}, {"NEW", false}}) {
    // Digits, with or without a plus sign, count as a number and get the disc; a word does not.
    EXPECT_EQ(screens::CardArt::badge_is_count(text), disc) << text;
  }
  // Crops: a wide picture to its centre, a tall one to its vertical centre.
  const auto wide = screens::CardArt::crop({400, 100}, {200, 100}, 0);
  // The crop takes the largest part with the box's 2:1 shape. From 400 x 100 that is 200 x 100,
  // starting at (400 - 200) / 2 = 100.
  EXPECT_FLOAT_EQ(wide.position.x, 100);
  EXPECT_FLOAT_EQ(wide.size.x, 200);
  const auto tall = screens::CardArt::crop({100, 400}, {200, 100}, 0);
  // From 100 x 400 the full width allows a height of 50, starting at (400 - 50) / 2 = 175.
  EXPECT_FLOAT_EQ(tall.position.y, 175);
  EXPECT_FLOAT_EQ(tall.size.y, 50);
  CardWindow::set_browser(nullptr);
}

TEST(LobbyWidgets, ExpFillShineAndBadges) {
  test::HeadlessTree h;
  auto* exp = h.add<screens::ExpFill>();
  exp->set_size({200, 20});
  exp->set_value(0);
  EXPECT_EQ(exp->fill_rect().size.x, 0) << "only the dark capsule";
  exp->set_value(1);
  // The capsule leaves 3.2 px free at both ends, so a full bar is 200 - 6.4 = 193.6 wide.
  EXPECT_NEAR(exp->fill_rect().size.x, 200 - 2 * 3.2f, 1e-3f) << "the whole inner width";
  auto bogus = screens::IconFx::shine_material("bogus");
  auto gold = screens::IconFx::shine_material("gold");
  // Materials differ in their parameters and share the shader. An unknown kind still gets a usable
  // material, with a period of 4.6.
  EXPECT_EQ(bogus->shader(), gold->shader()) << "one shared shader";
  EXPECT_EQ(std::get<float>(*bogus->param("period")), 4.6f);
  EXPECT_EQ(std::get<float>(*screens::IconFx::shine_material("stamina")->param("flicker")), 1.0f);
  // An unknown glyph takes the tint of the heroes icon; the blue part stands for the whole colour
  // here.
  EXPECT_EQ(screens::MenuIcon::tint_of("bogus").b, screens::MenuIcon::tint_of("heroes").b);
  // A plate too small to hold the shape gives no outline at all rather than a broken one.
  EXPECT_TRUE(screens::CurrencyPlate::outline({10, 10}).empty());
  EXPECT_FALSE(screens::CurrencyPlate::outline({200, 120}).empty());
  auto* tab = h.add<screens::CurrencyTab>();
  tab->set_size({22, 56});
  // The first point of the chevron is an outer end and the second its tip, so the tip lies to the
  // right while the panel is open and to the left once it is folded.
  EXPECT_LT(tab->chevron()[0].x, tab->chevron()[1].x) << "points right while open";
  tab->open = false;
  EXPECT_GT(tab->chevron()[0].x, tab->chevron()[1].x);
}

TEST(OfflinePlay, TheSignInScreenLeadsIntoTheLobbySignedOut) {
  SignInFixture f;
  f.net.backend().configure("", "");
  f.open();
  auto* s = f.screen();
  EXPECT_EQ(s->guest_button()->text(), "Play offline");
  ASSERT_TRUE(f.click(s->guest_button()));
  // The way into the lobby takes several frames, so the test runs until the lobby exists instead
  // of counting them.
  ASSERT_TRUE(f.run_until([&] { return f.lobby() != nullptr; }));
  EXPECT_FALSE(f.net.backend().is_signed_in());
  EXPECT_EQ(f.lobby()->name_label()->text(), "Tester");
  // The fake server notes the requests it gets, and the list is read at the very end, so it covers
  // the whole way from the sign-in screen.
  EXPECT_TRUE(f.net.server.requests().empty()) << "nothing is sent offline";
}

TEST(LobbyScene, TelemetryOnceAndThePartyPoll) {
  SignInFixture f;
  f.net.sign_in_as("u1");
  f.net.backend().set_save(SignInFixture::player(7, "Mira"));
  // Replies are prepared before the first visit for calls the signed-in lobby makes. The account
  // is in a party, which gives the poll something to follow.
  f.net.server.on("POST", test::rpc("party_get"), test::FakeReply::json(200, {{"in_party", true}}));
  f.net.server.on("POST", test::rpc("guild_get"), test::FakeReply::json(200, {{"in_guild", false}}));
  f.net.server.on("POST", test::rpc("get_checkin"), test::FakeReply::json(200, json::object()));
  for (int i = 0; i < 5; ++i) {
    open_lobby(f);
    f.net.settle();
    f.h.frame();
  }
  int opens = 0;
  // The comparison gives 0 or 1, so the sum counts the events named lobby_open among the logged
  // ones.
  for (const auto& r : f.net.requests_to(test::rpc("log_event"))) opens += r.json_body().value("p_event", "") == "lobby_open";
  EXPECT_EQ(opens, 1) << "lobby_open goes out once per run";
  const auto fetched = [&] { return f.net.requests_to(test::rpc("party_get")).size(); };
  // The five visits have fetched the party as well, so the count so far is the starting point for
  // the ticks.
  const size_t at_entry = fetched();
  for (int tick = 1; tick <= 5; ++tick) {
    f.h.advance(MainLobby::SIX_SECONDS);
    f.net.settle();
    f.h.frame();
    // The timer's first four ticks fetch nothing and the fifth fetches once: the party is polled
    // on one tick in five.
    EXPECT_EQ(fetched(), at_entry + (tick == 5 ? 1 : 0)) << "tick " << tick;
  }
}

TEST(LobbyScene, ToastPlacementAndReplacement) {
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  lobby->_show_toast("Forge - coming soon");
  // A short line takes the small box, from 0.36 across and 0.71 down. Longer texts take the larger
  // one, from 0.18 across and 0.43 down.
  EXPECT_FLOAT_EQ(lobby->toast_box()->anchor(ui::SIDE_LEFT), 0.36f);
  EXPECT_FLOAT_EQ(lobby->toast_box()->anchor(ui::SIDE_TOP), 0.71f);
  EXPECT_LE(lobby->toast_box()->anchor(ui::SIDE_BOTTOM), 0.8f) << "clear of the chat panel, from 80 % down";
  f.h.advance(1.0);
  // One line too long for the small box takes the two-line box instead of growing over the chat.
  lobby->_show_toast("Invitation sent to Somchai Longname: the party starts when three players have joined");
  EXPECT_FLOAT_EQ(lobby->toast_box()->anchor(ui::SIDE_TOP), 0.43f);
  f.h.advance(1.0);
  // A line break is enough for the larger box, even if both lines are short.
  lobby->_show_toast("Line one\nLine two");
  EXPECT_FLOAT_EQ(lobby->toast_box()->anchor(ui::SIDE_LEFT), 0.18f);
  EXPECT_FLOAT_EQ(lobby->toast_box()->anchor(ui::SIDE_TOP), 0.43f);
  EXPECT_FLOAT_EQ(lobby->toast_box()->modulate().a, 1.0f) << "a new toast replaces the old one at once";
  f.h.advance(0.5);
  EXPECT_TRUE(lobby->toast_box()->is_visible()) << "the earlier toast's timer does not hide the new one";
  // The id is unknown to the lobby, so instead of opening something it shows the caption it was
  // given.
  lobby->_on_menu_pressed("bogus", "Guild");
  EXPECT_EQ(lobby->toast()->text(), "Guild - coming soon");
}

TEST(LobbyScene, FootprintsStandInsAndUnknownScenes) {
  // Needs no open lobby: the footprints are worked out from fixed data, which lets the walk grid
  // use them in the same way.
  const auto rects = MainLobby::_building_footprints();
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_NEAR(rects[0].position.x, 436.61f, 0.01f);
  // Seen inside the summon box, 259.2 px square from (410.7, 39.5), the footprint is inset by a
  // tenth on both sides (0.8 x 259.2 = 207.36), starts 0.62 of the way down and is 0.27 of the box
  // high (69.98).
  EXPECT_NEAR(rects[0].position.y, 200.23f, 0.01f);
  EXPECT_NEAR(rects[0].size.x, 207.36f, 0.01f);
  EXPECT_NEAR(rects[0].size.y, 69.98f, 0.01f);
  EXPECT_NEAR(rects[2].position.x, 124.42f, 0.01f);
  EXPECT_NEAR(rects[2].size.y, 71.54f, 0.01f);
  SignInFixture f;
  MainLobby* lobby = open_lobby(f);
  {
    // Catches the warnings within this block, so the expected one can be checked and does not mix
    // with the rest of the test.
    test::WarningCapture warnings;
    lobby->_go("lobby/NoSuchPage");
    // The target is checked before the fade begins. A fade without a screen behind it would leave
    // the player in the dark.
    EXPECT_FALSE(lobby->leaving()) << "no fade to a screen that does not exist";
    EXPECT_FALSE(warnings.lines.empty());
  }
  // A hosted window's stand-in frees itself when closed.
  lobby->_open_mail();
  f.h.frame();
  ui::Control* mail = lobby->hosted("MailWindow");
  ASSERT_NE(mail, nullptr);
  auto* close = mail->find_child<ui::Control>("CloseButton");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(f.click(close));
  // The click asks for the window to be freed, and the frame carries that out before the lookup.
  f.h.frame();
  EXPECT_EQ(lobby->hosted("MailWindow"), nullptr);
  EXPECT_FALSE(lobby->_any_window_open());
  // A page the lobby opens leads back to it.
  lobby->_go(MainLobby::FORGE_PAGE);
  // First the fade-out, then one frame for the change of screen; the lobby pointer must not be
  // used after this.
  f.h.advance(MainLobby::FADE_OUT + 0.05);
  f.h.frame();
  auto* page = dynamic_cast<ui::Control*>(f.h.tree.current_screen());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(f.h.tree.current_screen_name(), MainLobby::FORGE_PAGE);
  auto* back = page->find_child<ui::Control>("Close");
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(f.click(back));
  f.h.frame();
  EXPECT_NE(f.lobby(), nullptr);
}

TEST(LobbyWidgets, MenuIconBadgeAndPulse) {
  test::HeadlessTree h;
  auto* battle = h.add<screens::MenuIcon>();
  battle->glyph = "battle";
  battle->set_size({76, 94});
  auto* heroes = h.add<screens::MenuIcon>();
  heroes->glyph = "heroes";
  heroes->set_size({76, 94});
  // The heroes icon has the same size and differs in its glyph, so the glyph decides whether a
  // plate moves.
  EXPECT_EQ(heroes->pulse(), 0.0f) << "only the battle plate breathes";
  const float before = battle->pulse();
  h.advance(0.5);
  EXPECT_NE(battle->pulse(), before);
  render::RecordingCanvas rec;
  render::CanvasDrawer drawer;
  // The font is set before the first drawing, so both drawings use it and the badge remains the
  // only difference.
  heroes->font = services::UIFonts::body();
  drawer.draw(h.root(), rec);
  const size_t without = rec.commands().size();
  heroes->badge = "9+";
  // The badge is set as a field, and the redraw is asked for by hand before the second drawing.
  heroes->queue_redraw();
  // A second, empty canvas: recording into the first one would add its old commands to the count
  // and pass without a badge.
  render::RecordingCanvas rec2;
  drawer.draw(h.root(), rec2);
  EXPECT_GT(rec2.commands().size(), without) << "a badge draws its disc and text";
}

}  // namespace
