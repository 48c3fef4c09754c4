// The settings window: tabs, sliders that write the file only when a drag ends, pickers and the
// quality preset, Reset, the builds without a window, the reward code and its answers, and the
// language switch (also during a running redemption).
#include <gtest/gtest.h>

#include <cmath>

#include "../services/fake_audio.hpp"
#include "backend/mail_box.hpp"
#include "lang_scope.hpp"
#include "screens/common/settings_window.hpp"
#include "services/game_settings.hpp"
#include "services/lang.hpp"
#include "services/sfx.hpp"
#include "settle_check.hpp"
#include "signin_fixture.hpp"
#include "ui/button.hpp"
#include "ui/check_box.hpp"
#include "ui/clipboard.hpp"
#include "ui/h_slider.hpp"
#include "ui/line_edit.hpp"
#include "ui/option_button.hpp"

namespace {

using namespace torlune;
using screens::SettingsWindow;
using services::GameSettings;
using test::FakeReply;
using test::rpc;
using test::SignInFixture;
namespace sb = test::supabase;

// The tests build the settings window on a test host, work its controls by mouse input or by
// emitting their signals, and compare the controls with GameSettings and with what a fresh load
// reads from the file. SettingsHost installs its settings as the global instance before a window
// is made and removes it at the end. Reward codes go through a fake server whose answer can be
// held back, which lets a test change the window while a redemption runs. WebPlatform stands for a
// browser build, where the window controls and Quit are absent.
struct WebPlatform : services::SettingsPlatform {
  bool is_web() const override { return true; }
};

// Owns the settings that the window reaches through the global instance, so one host at a time
// should be alive: a second one would take over the instance, and whichever ends first would clear
// it.
struct SettingsHost {
  SignInFixture f;
  GameSettings settings;
  ui::Control* host = nullptr;
  explicit SettingsHost(services::SettingsPlatform* platform = nullptr) : settings(platform) {
    GameSettings::set_instance(&settings);
    host = f.h.add<ui::Control>("Host");
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    f.h.frame();
  }
  ~SettingsHost() {
    GameSettings::set_instance(nullptr);
    // A test may have set a language source that captures this host's settings. It is cleared
    // here, before the members are destroyed, so no later language lookup calls into a dead
    // object.
    services::Lang::set_source({});
  }
  // create() leaves the window hidden, so it is refreshed and shown here. The two frames come
  // before a test reads rectangles or clicks, since those need a finished layout.
  ui_kit::DialogLayer* open(SettingsWindow::Options o = {}) {
    ui_kit::DialogLayer* w = SettingsWindow::create(host, std::move(o));
    SettingsWindow::refresh(w);
    w->show();
    f.h.frames(2);
    return w;
  }
  // What a fresh start would read from the settings file.
  double stored(const std::string& key) {
    GameSettings fresh;
    fresh.load();
    return fresh.get_num(key);
  }
};

TEST(SettingsWindow, TabsAndTheFirstTab) {
  struct Case {
    const char* asked;
    const char* shown;
  } cases[] = {{"sound", "sound"}, {"graphics", "graphics"}, {"keys", "keys"}, {"account", "account"}, {"bogus", "sound"}};
  // An unknown tab name such as bogus falls back to sound. For each case exactly one page may be
  // visible and one tab button pressed, and both must belong to the same tab.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    SettingsHost t;
    SettingsWindow::Options o;
    o.tab = c.asked;
    ui_kit::DialogLayer* w = SettingsWindow::create(t.host, o);
    EXPECT_FALSE(w->is_visible()) << "made hidden";
    EXPECT_EQ(w->title_label()->text(), "SETTINGS");
    EXPECT_EQ(SettingsWindow::current_tab(w), c.shown);
    for (const char* tab : SettingsWindow::TABS) {
      EXPECT_EQ(w->find_child<ui::Control>(std::string("Page_") + tab)->is_visible(), std::string(tab) == c.shown);
      EXPECT_EQ(w->find_child<ui::Button>(std::string("Tab_") + tab)->is_pressed(), std::string(tab) == c.shown);
    }
  }
}

TEST(SettingsWindow, ClickingATabMovesTheGoldPlateToIt) {
  SettingsHost t;
  ui_kit::DialogLayer* w = t.open({.tab = "sound"});
  auto tab = [&](const char* id) { return w->find_child<ui::Button>(std::string("Tab_") + id); };
  // The plates as the window opens: the shown tab's text colour, and a hidden tab's.
  const engine::Color shown = tab("sound")->get_theme_color("font_color");
  const engine::Color hidden = tab("keys")->get_theme_color("font_color");
  // If both colours were equal, the colour checks below would pass whatever the tabs did.
  ASSERT_NE(shown, hidden);
  // Sound comes last, so going back to the tab that was open at the start is covered as well.
  for (const char* clicked : {"graphics", "keys", "account", "sound"}) {
    SCOPED_TRACE(clicked);
    // A click at the button's position goes through the input path, so the tab must also be
    // reachable by the mouse, not just react to its signal.
    t.f.h.click(tab(clicked)->global_rect().center());
    t.f.h.frame();
    EXPECT_EQ(SettingsWindow::current_tab(w), clicked);
    for (const char* id : SettingsWindow::TABS) {
      const bool is_clicked = std::string(id) == clicked;
      EXPECT_EQ(tab(id)->is_pressed(), is_clicked) << id;
      EXPECT_EQ(tab(id)->get_theme_color("font_color"), is_clicked ? shown : hidden) << id;
    }
  }
}

TEST(SettingsWindow, SliderAppliesWhileDraggingAndWritesTheFileOnRelease) {
  SettingsHost t;
  ui_kit::DialogLayer* w = t.open();
  auto* music = w->find_child<ui::HSlider>("music_volume");
  ASSERT_NE(music, nullptr);
  const engine::Rect2 r = music->global_rect();
  const float y = r.position.y + r.size.y / 2;
  t.f.h.press({r.position.x + r.size.x * 0.2f, y});
  // The press lands at 20 % of the track and the drag ends at 35 %. Both lie well under the stored
  // 80, so a value below 50 shows that the move was applied without relying on the exact pixel
  // mapping.
  t.f.h.move_to({r.position.x + r.size.x * 0.35f, y});
  const double moved = t.settings.get_num("music_volume");
  EXPECT_LT(moved, 50) << "applied while it moves";
  EXPECT_EQ(SettingsWindow::of(w)->slider_value("music_volume")->text(), std::to_string(int(std::lround(moved))) + "%");
  // At this point memory holds the new value and the file still gives 80. The release below is
  // what brings them together.
  EXPECT_DOUBLE_EQ(t.stored("music_volume"), 80) << "the file is not written on every step";
  t.f.h.release({r.position.x + r.size.x * 0.35f, y});
  EXPECT_DOUBLE_EQ(t.stored("music_volume"), moved) << "written when the drag ends";
}

TEST(SettingsWindow, EffectsSliderPlaysItsSampleOnceWhenTheDragEnds) {
  test::FakeAudio audio;
  audio.files = {"assets/audio/sfx/hit.wav"};
  // SFX keeps this pointer in static state. The inner block therefore ends the host and its window
  // first, and SFX is detached afterwards, while audio still exists.
  services::SFX::configure(&audio, "assets");
  {
    SettingsHost t;
    ui_kit::DialogLayer* w = t.open();
    const engine::Rect2 r = SettingsWindow::of(w)->slider("sfx_volume")->global_rect();
    const float y = r.position.y + r.size.y / 2;
    t.f.h.press({r.position.x + r.size.x * 0.5f, y});
    // Three moves give three value changes, so a sample played on each change would show up in the
    // list before the release.
    for (float f : {0.45f, 0.4f, 0.3f}) t.f.h.move_to({r.position.x + r.size.x * f, y});
    EXPECT_TRUE(audio.plays.empty()) << "silent while it moves";
    t.f.h.release({r.position.x + r.size.x * 0.3f, y});
    ASSERT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(audio.plays[0].name, "hit");
    EXPECT_DOUBLE_EQ(audio.plays[0].db, -6.0);
  }
  // Without this, SFX would go on pointing at the local audio object after the test has returned,
  // and later tests would play into it.
  services::SFX::configure(nullptr, "");
  services::SFX::reset();
}

TEST(SettingsWindow, PickersShowTheStoredValueOrTheirFirstEntry) {
  SettingsHost t;
  // 45 is not among the picker's entries. The picker then shows its first entry, Unlimited, but
  // must not write that back: the setting stays at 45 until the player chooses something.
  t.settings.set_value("fps_limit", 45, false);
  ui_kit::DialogLayer* w = t.open({.tab = "graphics"});
  SettingsWindow* c = SettingsWindow::of(w);
  auto* fps = c->picker("fps_limit");
  ASSERT_NE(fps, nullptr);
  EXPECT_EQ(fps->item(fps->selected()).text, "Unlimited");
  EXPECT_EQ(t.settings.get_int("fps_limit"), 45) << "showing it changes nothing";
  // The signal carries the index of the entry, not the value: index 2 stands for 60 FPS.
  fps->item_selected.emit(2);
  EXPECT_EQ(t.settings.get_int("fps_limit"), 60);

  // Custom is shown, never set; a level changed by hand makes the quality Custom, the five
  // values of a preset make it that preset.
  t.settings.set_value("quality", 2);
  auto* quality = c->picker("quality");
  EXPECT_EQ(quality->selected(), 2);
  // Index 4 is the Custom entry. Choosing it is ignored, so the quality stays at 2.
  quality->item_selected.emit(4);
  EXPECT_EQ(t.settings.get_int("quality"), 2);
  // Light effects at 3 no longer fit preset 2, so the picker turns to Custom. Once environment and
  // skill effects are at 3 too, all five values match preset 3 and it reads Ultra. The two values
  // not touched here must therefore be the same in presets 2 and 3.
  c->picker("light_fx")->item_selected.emit(3);
  EXPECT_EQ(quality->item(quality->selected()).text, "Custom");
  for (const char* key : {"env_fx", "skill_fx"}) c->picker(key)->item_selected.emit(3);
  EXPECT_EQ(quality->item(quality->selected()).text, "Ultra");
  EXPECT_EQ(t.settings.get_int("quality"), 3);
}

TEST(SettingsWindow, ResetKeepsTheLanguageAndTogglesWriteAtOnce) {
  SettingsHost t;
  t.settings.set_value("language", "en");
  t.settings.set_value("sfx_volume", 10.0);
  ui_kit::DialogLayer* w = t.open();
  auto* mute = w->find_child<ui::CheckButton>("muted");
  ASSERT_TRUE(t.f.click(mute));
  EXPECT_TRUE(t.settings.get_flag("muted"));
  // A toggle has no drag to wait for, so the file must hold the new value right after the click,
  // unlike a slider's.
  EXPECT_DOUBLE_EQ(t.stored("muted"), 1);
  ASSERT_TRUE(t.f.click(w->find_child<ui::Button>("Reset")));
  EXPECT_DOUBLE_EQ(t.settings.get_num("sfx_volume"), 100);
  // Reset has to bring the controls along, not just the stored values, so the check box and the
  // slider are read as well.
  EXPECT_FALSE(mute->is_pressed());
  EXPECT_EQ(SettingsWindow::of(w)->slider("sfx_volume")->value(), 100);
  EXPECT_EQ(t.settings.get_text("language"), "en") << "the language survives a reset";
}

TEST(SettingsWindow, BuildsWithoutAWindowHaveNoWindowControlsAndNoQuit) {
  for (const bool web : {false, true}) {
    SCOPED_TRACE(web ? "web" : "computer");
    // Both platforms are declared before the host, which is given a pointer to one of them, so
    // they are destroyed after it.
    WebPlatform platform;
    services::SettingsPlatform desktop;
    SettingsHost t(web ? static_cast<services::SettingsPlatform*>(&platform) : &desktop);
    int quits = 0;
    // on_quit is passed in both rounds, so a missing Quit button comes from the platform and not
    // from a missing callback.
    ui_kit::DialogLayer* w = t.open({.tab = "graphics", .on_quit = [&] { ++quits; }});
    // The desktop result depends on quit_allowed() too, so the expectation is worked out instead
    // of fixed. On the web it is false in any case.
    const bool computer = !web && SettingsWindow::quit_allowed();
    EXPECT_EQ(w->find_child<ui::CheckButton>("fixed_size") != nullptr, computer);
    EXPECT_EQ(SettingsWindow::of(w)->picker("resolution") != nullptr, computer);
    auto* quit = w->find_child<ui::Button>("Quit");
    ASSERT_EQ(quit != nullptr, computer);
    if (quit) {
      ASSERT_TRUE(t.f.click(quit));
      EXPECT_EQ(quits, 1);
    }
  }
}

TEST(SettingsWindow, StartScreenWindowHasNoAccountBlock) {
  SettingsHost t;
  // The account option is left out here. The tab still offers the language and the reward code,
  // which do not belong to the account block.
  ui_kit::DialogLayer* w = t.open({.tab = "account", .on_quit = [] {}});
  EXPECT_NE(w->find_child<ui::OptionButton>("Language"), nullptr);
  EXPECT_NE(w->find_child<ui::LineEdit>("RewardCode"), nullptr);
  EXPECT_EQ(w->find_child<ui::Control>("AccountRow"), nullptr);
  EXPECT_EQ(w->find_child<ui::Button>("LinkEmail"), nullptr);
}

TEST(SettingsWindow, AccountBlockSignedOutAndAsAGuest) {
  SettingsHost t;
  int switched = 0;
  // Nobody is signed in yet: the id shows a dash, Copy and Redeem are off, the code field is
  // locked and the status line gives the reason.
  ui_kit::DialogLayer* offline = t.open({.tab = "account", .account = true, .on_switch_account = [&] { ++switched; }});
  SettingsWindow* c = SettingsWindow::of(offline);
  EXPECT_EQ(offline->find_child<ui::Label>("PlayerId")->text(), "-");
  EXPECT_TRUE(offline->find_child<ui::Button>("Copy")->is_disabled());
  EXPECT_EQ(offline->find_child<ui::Label>("AccountKind")->text(), "Offline");
  EXPECT_TRUE(c->redeem_button()->is_disabled());
  EXPECT_FALSE(c->code_field()->is_editable());
  EXPECT_EQ(c->status()->text(), "Sign in to use reward codes.");
  // The first window is hidden before the second one opens on the same host, so it does not lie in
  // the way of the clicks below.
  offline->hide();

  // The last argument makes the sign-in a guest's, which the window calls Visitor. The player id
  // comes from the save set in the next step.
  t.f.net.sign_in_as("u1", 3600, true);
  t.f.net.backend().set_save(SignInFixture::player(4242, "Mira"));
  ui_kit::DialogLayer* w = t.open({.tab = "account", .account = true, .on_switch_account = [&] { ++switched; }});
  EXPECT_EQ(w->find_child<ui::Label>("PlayerId")->text(), "4242");
  EXPECT_EQ(w->find_child<ui::Label>("AccountKind")->text(), "Visitor");
  EXPECT_NE(w->find_child<ui::Button>("LinkEmail"), nullptr) << "a guest may link an e-mail";
  auto* copy = w->find_child<ui::Button>("Copy");
  ASSERT_TRUE(t.f.click(copy));
  EXPECT_EQ(ui::Clipboard::current().text(), "4242");
  EXPECT_EQ(copy->text(), "Copied");
  // Copied is a passing label; a refresh puts Copy back.
  SettingsWindow::refresh(w);
  EXPECT_EQ(copy->text(), "Copy");
  ASSERT_TRUE(t.f.click(w->find_child<ui::Button>("SwitchAccount")));
  EXPECT_EQ(switched, 1);
}

TEST(SettingsWindow, RedeemAnswersAndTheirTexts) {
  // The backend's reason is matched by a phrase inside it, regardless of case: "CODE EXPIRED for
  // this account" still counts as expired. A reason that fits no known phrase gets the general
  // failure text. On success zero amounts are left out and 50.0 is written as 50; if nothing
  // positive remains, the text is "a reward".
  struct Case {
    const char* what;
    FakeReply reply;
    const char* status;
    bool emptied;
  } cases[] = {
      {"unknown", sb::raised("Invalid code"), "That code does not exist.", false},
      {"expired", sb::raised("CODE EXPIRED for this account"), "That code has expired.", false},
      {"used up", sb::raised("code used up"), "That code has been used up.", false},
      {"again", sb::raised("already redeemed"), "You already used this code.", false},
      {"other", sb::raised("database on fire"), "Could not redeem the code.", false},
      {"rewards", FakeReply::json(200, {{"gems", 50.0}, {"gold", 0}, {"items", {{"soul_fragment", 2}}}}),
       "Sent to your mailbox: Diamonds x50, Soul Fragment x2", true},
      {"nothing positive", FakeReply::json(200, {{"gems", 0}}), "Sent to your mailbox: a reward", true},
      // The items in the answer's order, not sorted by id.
      {"answer order", FakeReply::text(200, R"({"items":{"torlite":2,"enchant_stone":1}})", "application/json"),
       "Sent to your mailbox: Torlite x2, Enchant Stone x1", true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsHost t;
    t.f.net.sign_in_as("u1");
    t.f.net.server.on("POST", rpc("redeem_code"), c.reply);
    // dirty is static and outlives the host. It is cleared before and after each case, so that one
    // success cannot make the next case, or a later test, look successful.
    backend::MailBox::dirty = false;
    ui_kit::DialogLayer* w = t.open({.tab = "account"});
    SettingsWindow* win = SettingsWindow::of(w);
    // The spaces around the code must be gone in the request, which is checked further down as
    // p_code.
    win->code_field()->set_text("  SPRING25 ");
    ASSERT_TRUE(t.f.click(win->redeem_button()));
    // The button goes off and the status changes at once, before the answer has been handled. This
    // is what keeps a second click from sending the code again.
    EXPECT_TRUE(win->redeem_button()->is_disabled());
    EXPECT_EQ(win->status()->text(), "Checking...");
    ASSERT_TRUE(t.f.run_until([&] { return !win->redeem_busy(); }));
    EXPECT_EQ(t.f.net.requests_to(rpc("redeem_code")).front().json_body()["p_code"], "SPRING25");
    EXPECT_EQ(win->status()->text(), c.status);
    EXPECT_FALSE(win->redeem_button()->is_disabled());
    EXPECT_EQ(win->code_field()->text().empty(), c.emptied) << "a failure leaves the code to correct";
    // A success marks the mailbox as changed, since the reward is delivered there. A failure must
    // leave the mark alone.
    EXPECT_EQ(backend::MailBox::dirty, c.emptied);
    if (c.emptied) {
      EXPECT_EQ(win->status()->font_color(), SettingsWindow::SUCCESS);
      const json& log = t.f.net.backend().system_log;
      ASSERT_FALSE(log.empty());
      // The log line is the general one and does not list the rewards; those stand in the status
      // line.
      EXPECT_EQ(log.back()["body"], "Reward code accepted: the reward is in your mailbox.");
    } else {
      EXPECT_EQ(win->status()->font_color(), SettingsWindow::FAILURE);
    }
    backend::MailBox::dirty = false;
  }
}

// Each item of a reward is named by its id turned into words, in both languages; the three
// currencies by their names in the player's language.
TEST(SettingsWindow, RewardItemsAreTheirIdsInWordsInEitherLanguage) {
  // Items are named differently here than in the check-in window: enchant_stone is Enchant Stone,
  // not Divezi, and shard_lumi is Shard Lumi with the words in id order. The Thai text changes the
  // currency alone.
  const json rewards = json::parse(R"({"gems": 50, "items": {"soul_fragment": 2, "enchant_stone": 3, "shard_lumi": 5}})");
  struct Case {
    const char* lang;
    const char* text;
  } cases[] = {
      {"en", "Diamonds x50, Soul Fragment x2, Enchant Stone x3, Shard Lumi x5"},
      {"th", "เพชร x50, Soul Fragment x2, Enchant Stone x3, Shard Lumi x5"},
  };
  for (const Case& c : cases) {
    test::LangScope lang(c.lang);
    EXPECT_EQ(SettingsWindow::rewards_text(rewards), c.text) << c.lang;
  }
  // The rest of each word is lowered as well as the first letter raised, so TORLITE becomes
  // Torlite.
  EXPECT_EQ(SettingsWindow::words_of("TORLITE_radiant"), "Torlite Radiant");
}

TEST(SettingsWindow, BlankCodeSendsNothingAndTypingStopsAt32) {
  SettingsHost t;
  t.f.net.sign_in_as("u1");
  ui_kit::DialogLayer* w = t.open({.tab = "account"});
  SettingsWindow* win = SettingsWindow::of(w);
  win->code_field()->set_text("    ");
  // Submitting from the field is a second way to redeem beside the button, and it has to refuse a
  // blank code just the same.
  win->code_field()->text_submitted.emit("    ");
  EXPECT_EQ(win->status()->text(), "Type a code first.");
  EXPECT_FALSE(win->redeem_busy());
  EXPECT_TRUE(t.f.net.requests_to(rpc("redeem_code")).empty());
  // The limit of 32 also applies to text set from code, so 40 letters are cut down to 32.
  win->code_field()->set_text(std::string(40, 'A'));
  EXPECT_EQ(win->code_field()->text().size(), 32u);
}

TEST(SettingsWindow, LanguageSwitchRebuildsOnTheAccountTabAndKeepsARunningRedemption) {
  SettingsHost t;
  // The language now follows this host's settings, so picking another entry changes the texts. The
  // lambda refers to t; the host's destructor clears it again.
  services::Lang::set_source([&] { return t.settings.get_text("language"); });
  t.settings.set_value("language", "en");
  t.f.net.sign_in_as("u1");
  auto gate = std::make_shared<test::Gate>();
  t.f.net.server.on("POST", rpc("redeem_code"), FakeReply::json(200, {{"rubies", 5}}).held_by(gate));
  t.f.net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, SignInFixture::player(7, "Mira")));
  ui_kit::DialogLayer* w = t.open({.tab = "sound", .account = true});
  SettingsWindow* win = SettingsWindow::of(w);
  win->code_field()->set_text("SPRING25");
  // Called directly because the window opened on the sound tab, so the Redeem button is on a
  // hidden page and cannot be clicked.
  win->_redeem();
  ASSERT_TRUE(win->redeem_busy());
  // Waits until the request is held at the server, so the language switch below surely happens
  // during the redemption.
  ASSERT_TRUE(gate->wait_held());

  win->picker("language")->item_selected.emit(1);
  EXPECT_EQ(t.settings.get_text("language"), "th");
  // The setting changes at once, but the rebuilt window is read after a frame has run.
  t.f.h.frame();
  EXPECT_EQ(w->title_label()->text(), "ตั้งค่า");
  EXPECT_EQ(SettingsWindow::current_tab(w), "account");
  EXPECT_TRUE(w->find_child<ui::Control>("Page_account")->is_visible());
  // The picker is asked for again instead of being kept from before the switch, because the
  // rebuild replaces the controls. The layer w and the window object win stay the same.
  EXPECT_EQ(win->picker("language")->selected(), 1);
  EXPECT_TRUE(win->redeem_button()->is_disabled()) << "the rebuilt Redeem stays off while one runs";
  SettingsWindow::refresh(w);
  EXPECT_TRUE(win->redeem_button()->is_disabled());
  // Both ways of starting a redemption are tried while one is running. Neither may send a request,
  // which the count of 1 below confirms.
  win->code_field()->text_submitted.emit("SPRING25");
  win->_redeem();
  gate->open();
  ASSERT_TRUE(t.f.run_until([&] { return !win->redeem_busy(); }));
  EXPECT_EQ(t.f.net.requests_to(rpc("redeem_code")).size(), 1u) << "one redemption at a time";
  EXPECT_EQ(win->status()->text(), "ส่งไปที่กล่องจดหมายแล้ว: รูบี้ x5") << "the answer lands on the new controls";
  EXPECT_FALSE(win->redeem_button()->is_disabled());
}

TEST(SettingsWindow, ChangesMadeElsewhereShowAtOnceEvenWhileHidden) {
  SettingsHost t;
  // The window is neither shown nor given a frame, so the control can be up to date only if it
  // reacts to the change in the settings itself.
  ui_kit::DialogLayer* w = SettingsWindow::create(t.host, {});
  t.settings.set_value("fullscreen", true);
  EXPECT_TRUE(w->find_child<ui::CheckButton>("fullscreen")->is_pressed());
  // Preset 0 also sets the FPS limit, so one change has to reach a second picker, whose index 1 is
  // 30 FPS.
  t.settings.set_value("quality", 0);
  EXPECT_EQ(SettingsWindow::of(w)->picker("fps_limit")->selected(), 1) << "Low caps at 30 FPS";
}

TEST(SettingsWindow, LayoutComesToRestOnEveryTabInBothLanguages) {
  for (const char* language : {"en", "th"}) {
    SCOPED_TRACE(language);
    test::LangScope lang(language);
    SettingsHost t;
    // Collects warnings from building the window to hiding it again; the check at the end of the
    // round expects none.
    test::WarningCapture warnings;
    ui_kit::DialogLayer* w = SettingsWindow::create(t.host, {.account = true, .on_quit = [] {}});
    EXPECT_EQ(test::frames_to_settle(t.f.h), 1) << "built hidden, it must not lay out on every frame";
    w->show();
    EXPECT_EQ(test::frames_to_settle(t.f.h), 1);
    for (const char* tab : SettingsWindow::TABS) {
      SCOPED_TRACE(tab);
      // Showing a tab may cost one frame of layout. More than one would mean that the layout keeps
      // setting itself off again.
      SettingsWindow::show_tab(w, tab);
      EXPECT_EQ(test::frames_to_settle(t.f.h), 1);
      t.f.h.frame();
      EXPECT_EQ(t.f.h.tree.stats().deferred_calls, 0u) << "a quiet frame lays nothing out";
    }
    w->hide();
    EXPECT_EQ(test::frames_to_settle(t.f.h), 1);
    EXPECT_TRUE(warnings.lines.empty()) << warnings.first();
  }
}

}  // namespace
