// The sign-in screen in the headless tree against the fake backend: the views and modes, the
// form's checks, the e-mail, guest and Google flows, the name sync, the way into the lobby, the
// opening road with a restored session and the resume box, and the two password dialogs.
#include <gtest/gtest.h>

#include "backend/backend_host.hpp"
#include "platform/browser.hpp"
#include "render/software_canvas.hpp"
#include "screens/start/chevron.hpp"
#include "screens/start/google_glyph.hpp"
#include "screens/common/link_email_dialog.hpp"
#include "signin_fixture.hpp"
#include "ui/line_edit.hpp"
#include "ui_kit/close_button.hpp"

namespace {

using namespace torlune;
using screens::LoginScreen;
using test::FakeReply;
using test::rpc;
using test::SignInFixture;
namespace sb = test::supabase;

// Counts log_event requests, not events: a request adds one however often its body holds the name.
// The second test looks for the name in quotes anywhere in the body, so an event nested deeper
// than p_event is found too, while a longer name that merely starts the same way is not.
int events_named(SignInFixture& f, const std::string& name) {
  int n = 0;
  for (const auto& r : f.net.requests_to(rpc("log_event"))) {
    if (r.json_body().value("p_event", "") == name || r.body.find("\"" + name + "\"") != std::string::npos) ++n;
  }
  return n;
}

// Stands in for the system browser: it notes the address and reports success without starting
// anything. It writes through a plain pointer to the test's own vector, so that vector has to be
// alive at every open_url call.
struct RecordingBrowser final : platform::Browser {
  std::vector<std::string>* opened;
  explicit RecordingBrowser(std::vector<std::string>* o) : opened(o) {}
  bool open_url(const std::string& url) override {
    opened->push_back(url);
    return true;
  }
};

bool visible(ui::Control* c) { return c->is_visible(); }

TEST(LoginScreenViews, ChoiceEmailAndOfflineShowTheirControls) {
  SignInFixture f;
  f.open();
  LoginScreen* s = f.screen();
  ASSERT_NE(s, nullptr);
  // Choice: heading, Google button, toggle, divider; no form.
  EXPECT_EQ(s->heading()->text(), "START YOUR ADVENTURE");
  // These checks read each control's own visible flag through the small helper above, so a control
  // counts as hidden here when the screen switched that control off itself.
  EXPECT_TRUE(visible(s->google_button()));
  EXPECT_TRUE(visible(s->email_toggle()));
  EXPECT_FALSE(visible(s->form_card()));
  EXPECT_FALSE(visible(s->submit_button()));
  EXPECT_TRUE(visible(s->divider_block()));
  EXPECT_TRUE(visible(s->heading()));
  EXPECT_FALSE(s->chevron()->is_up());
  EXPECT_EQ(f.status(), "");

  // E-mail: the toggle unfolds the form and hides heading and divider; again folds it.
  ASSERT_TRUE(f.click(s->email_toggle()));
  EXPECT_TRUE(s->email_open());
  EXPECT_TRUE(visible(s->form_card()));
  EXPECT_TRUE(visible(s->submit_button()));
  EXPECT_FALSE(visible(s->heading()));
  EXPECT_FALSE(visible(s->divider_block()));
  EXPECT_FALSE(visible(s->hint()));  // the hint is for the form without Google
  EXPECT_TRUE(s->chevron()->is_up());
  // The second click has to undo the first completely, which is why the heading and the divider
  // are checked again and not just the form card.
  ASSERT_TRUE(f.click(s->email_toggle()));
  EXPECT_FALSE(visible(s->form_card()));
  EXPECT_TRUE(visible(s->heading()));
  EXPECT_TRUE(visible(s->divider_block()));
}

TEST(LoginScreenViews, OfflineFormWhenTheServerIsNotSetUp) {
  SignInFixture f;
  // The backend is reconfigured before open(), so the screen is built against this state and goes
  // straight to the form, without the Google button or the toggle to unfold it.
  f.net.backend().configure("", "");
  f.open();
  LoginScreen* s = f.screen();
  EXPECT_FALSE(visible(s->google_button()));
  EXPECT_FALSE(visible(s->email_toggle()));
  EXPECT_TRUE(visible(s->form_card()));
  EXPECT_TRUE(visible(s->hint()));
  EXPECT_TRUE(visible(s->divider_block()));
  EXPECT_EQ(s->heading()->text(), "WELCOME BACK");
  EXPECT_EQ(f.status(), "The server is not set up yet.");
  EXPECT_EQ(s->status_label()->font_color(), LoginScreen::INFO_COLOR);
  // Calling _set_mode directly changes the heading and drops the hint but leaves the server
  // message standing. A click on a tab is different: it also clears the status, as the next test
  // shows.
  s->_set_mode("register");
  EXPECT_EQ(s->heading()->text(), "CREATE YOUR VOW");
  EXPECT_FALSE(visible(s->hint()));
  EXPECT_EQ(f.status(), "The server is not set up yet.");
}

TEST(LoginScreenViews, ModesSwitchTitleSubmitAndTheInertConfirmField) {
  SignInFixture f;
  f.open();
  LoginScreen* s = f.screen();
  f.click(s->email_toggle());
  ASSERT_TRUE(f.click(s->register_tab()));
  EXPECT_EQ(s->mode(), "register");
  EXPECT_EQ(s->layer()->title_label()->text(), "REGISTER");
  EXPECT_EQ(s->submit_button()->text(), "Register");
  // The confirm field is switched through its opacity, not its visible flag, so it keeps its place
  // in the layout in both modes. Being see-through is not enough to make it inert, so editing and
  // mouse input are checked separately below.
  EXPECT_FLOAT_EQ(s->confirm_field()->modulate().a, 1.0f);
  EXPECT_TRUE(s->confirm_field()->is_editable());
  EXPECT_EQ(s->register_tab()->self_modulate(), LoginScreen::TAB_ON_TINT);
  // The text is typed in register mode and must survive the switch to log-in mode. That is
  // harmless because form_error ignores the confirmation there, as PassingCases shows.
  s->confirm_field()->set_text("leftover");
  // Measured in register mode, to be compared after the switch: the card must not jump in height
  // when the confirm field fades out.
  const float height = s->form_card()->size().y;

  ASSERT_TRUE(f.click(s->login_tab()));
  EXPECT_EQ(s->layer()->title_label()->text(), "SIGN IN");
  EXPECT_EQ(s->submit_button()->text(), "Log in");
  EXPECT_FLOAT_EQ(s->confirm_field()->modulate().a, 0.0f);
  EXPECT_FALSE(s->confirm_field()->is_editable());
  EXPECT_EQ(s->confirm_field()->mouse_filter(), ui::MouseFilter::Ignore);
  EXPECT_EQ(s->confirm_field()->text(), "leftover");
  EXPECT_EQ(s->login_tab()->self_modulate(), LoginScreen::TAB_ON_TINT);
  EXPECT_EQ(s->register_tab()->self_modulate(), LoginScreen::TAB_OFF_TINT);
  // The layout gets a frame to run before the height is read; without it the old size could still
  // be standing and the comparison would prove nothing.
  f.h.frame();
  EXPECT_FLOAT_EQ(s->form_card()->size().y, height);

  // A pressed tab, even the selected one, clears a message.
  s->_set_status("Wrong e-mail or password.", true);
  // The login tab is already selected at this point, so the click changes no mode. It must still
  // run the part that empties the status.
  ASSERT_TRUE(f.click(s->login_tab()));
  EXPECT_EQ(f.status(), "");
}

// Follows one entrance at three moments: at the start the layer is nearly clear and more than 60
// units to the right, after 0.2 s it is still on its way, and after 0.55 s in total it rests at
// exactly x 0 with full opacity. The last checks are exact, so the animation has to land on its
// end values.
TEST(LoginScreenViews, EntranceSlidesAndFadesIn) {
  SignInFixture f;
  f.open();
  LoginScreen* s = f.screen();
  EXPECT_LT(s->layer()->modulate().a, 0.2f);
  EXPECT_GT(s->layer()->position().x, 60.0f);
  f.h.advance(0.2);
  EXPECT_GT(s->layer()->position().x, 0.0f);
  EXPECT_LT(s->layer()->position().x, 70.0f);
  f.h.advance(0.35);
  EXPECT_FLOAT_EQ(s->layer()->modulate().a, 1.0f);
  EXPECT_FLOAT_EQ(s->layer()->position().x, 0.0f);
}

TEST(LoginScreenViews, ChevronStandsRightOfTheCentredText) {
  SignInFixture f;
  f.open();
  LoginScreen* s = f.screen();
  // The toggle's size and the chevron's place come from the layout, so frames are run before
  // either is read.
  f.h.frames(2);
  const float half = s->email_toggle()->size().x * 0.5f;
  const auto p = s->chevron()->position();
  EXPECT_GT(p.x, half + 8);
  EXPECT_LT(p.x, s->email_toggle()->size().x);
  // The middle point of the chevron lies at y 1 when it points up and at y 7 when it points down.
  // Halfway between is 4, so placing the chevron 4 above the button's middle centres both shapes
  // on the same line.
  EXPECT_FLOAT_EQ(p.y, s->email_toggle()->size().y * 0.5f - 4);
  EXPECT_EQ(screens::Chevron::points(true)[1], (engine::Vec2{6, 1}));
  EXPECT_EQ(screens::Chevron::points(false)[1], (engine::Vec2{6, 7}));
}

// The Google mark painted at four times its size (96 px, two pixels to a design unit): each
// colour where the mark has it, and the upper-right opening of the G left clear.
struct OpenGlyph : screens::GoogleGlyph {
  using screens::GoogleGlyph::_draw;
};

// Draws the glyph straight into a software canvas, without a screen or a tree, and samples single
// pixels. OpenGlyph exists to make _draw callable from here.
TEST(LoginScreenViews, TheGoogleMarkIsOpenAtTheUpperRightAndColouredAsGooglesG) {
  OpenGlyph glyph;
  // The size has to be set by hand, since no layout runs here, and it has to match the canvas for
  // the sample points to fall where the table says.
  glyph.set_size({96, 96});
  render::SoftwareCanvas canvas(96, 96);
  glyph._draw(canvas);
  const render::Image img = canvas.image();
  using G = screens::GoogleGlyph;
  // Each point is given in design units and doubled to reach its pixel: the left side at 4.5, 24
  // is read at pixel 9, 48. Points marked as not drawn carry an empty colour, which is not
  // compared.
  struct Case {
    const char* where;
    float x, y;  // design units, 48 x 48
    engine::Color color;
    bool drawn;
  } cases[] = {
      {"top of the ring", 24, 4.5f, G::RED, true},
      {"upper left", 9, 10, G::RED, true},
      {"left side", 4.5f, 24, G::YELLOW, true},
      {"bottom", 24, 43.5f, G::GREEN, true},
      {"lower left", 10, 38, G::GREEN, true},
      {"right side below the bar", 41.5f, 32, G::BLUE, true},
      {"the bar", 33, 24.5f, G::BLUE, true},
      {"the bar's inner end", 25, 24.5f, G::BLUE, true},
      {"the opening, by the red end", 38, 12, {}, false},
      {"the opening, above the bar", 43, 17, {}, false},
      {"the opening, inside", 34, 17, {}, false},
      {"inside the ring, left of the bar", 17, 24, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const render::Rgba8 p = img.pixel(int(c.x * 2), int(c.y * 2));
    // A clear point has to be fully transparent. The colour checks are skipped for it, because it
    // has no wanted colour.
    if (!c.drawn) {
      EXPECT_EQ(p.a, 0) << "clear";
      continue;
    }
    const render::Rgba8 want = render::Rgba8::from(c.color);
    // Opacity must be exact, so a sample point has to lie well inside its stroke and not on an
    // edge, while each colour channel may be off by 2.
    EXPECT_EQ(p.a, 255);
    EXPECT_NEAR(p.r, want.r, 2);
    EXPECT_NEAR(p.g, want.g, 2);
    EXPECT_NEAR(p.b, want.b, 2);
  }
}

// Runs each faulty form through the real button, so it covers the way from the fields to the
// status label as well as the check itself. The short password has 5 characters, one below the
// limit.
TEST(LoginScreenForm, FaultsAreShownAndNothingIsSent) {
  struct Case {
    const char* email;
    const char* password;
    const char* confirm;
    bool register_mode;
    const char* error;
  } cases[] = {
      {"", "secret1", "", false, "Please type a valid e-mail."},
      {"   ", "secret1", "", false, "Please type a valid e-mail."},
      {"mira.example.com", "secret1", "", false, "Please type a valid e-mail."},
      {"mira@example.com", "12345", "", false, "The password needs at least 6 characters."},
      {"mira@example.com", "secret1", "secret2", true, "The two passwords do not match."},
  };
  // A fresh fixture for each case keeps the request log empty at its start, so a request found at
  // the end belongs to this case.
  for (const auto& c : cases) {
    SignInFixture f;
    f.open();
    LoginScreen* s = f.screen();
    f.click(s->email_toggle());
    s->_set_mode(c.register_mode ? "register" : "login");
    s->email_field()->set_text(c.email);
    s->password_field()->set_text(c.password);
    s->confirm_field()->set_text(c.confirm);
    ASSERT_TRUE(f.click(s->submit_button())) << c.email;
    EXPECT_EQ(f.status(), c.error) << c.email;
    EXPECT_EQ(s->status_label()->font_color(), LoginScreen::ERROR_COLOR);
    // Read directly after the click, without a frame in between: the form is refused before the
    // screen enters its busy state.
    EXPECT_FALSE(s->busy());
    // The absence of requests means something only after the fixture has had time to deliver one,
    // so settle() comes before the counts.
    f.settle();
    EXPECT_TRUE(f.net.requests_to(test::TOKEN).empty());
    EXPECT_TRUE(f.net.requests_to(test::SIGNUP).empty());
    EXPECT_EQ(events_named(f, "sign_in_failed"), 0) << "a failed check sends no telemetry";
  }
}

// The held token reply keeps the first sign-in pending while Enter is pressed again in the other
// field. Without the gate the first attempt might be over by then and the second press would not
// meet a busy screen.
TEST(LoginScreenForm, EnterInAFieldSubmitsOnceAndNotWhileBusy) {
  SignInFixture f;
  auto gate = std::make_shared<test::Gate>();
  f.net.server.on("POST", test::TOKEN, test::grant("u1").held_by(gate));
  f.open();
  LoginScreen* s = f.screen();
  f.click(s->email_toggle());
  s->email_field()->set_text("u1@example.com");
  s->password_field()->set_text("secret1");
  s->password_field()->grab_focus();
  f.h.tap_key(engine::keys::ENTER);
  EXPECT_EQ(f.status(), "Connecting…");
  s->email_field()->grab_focus();
  f.h.tap_key(engine::keys::ENTER);  // busy: nothing
  // The gate opens once the request has reached the server, so the reply is known to have been
  // held during the second key press.
  ASSERT_TRUE(f.run_until([&] { return !f.net.requests_to(test::TOKEN).empty(); }));
  gate->open();
  ASSERT_TRUE(f.run_until([&] { return f.lobby() != nullptr; }));
  // Counted after the lobby has opened, so that a second request started by the second Enter would
  // have had time to show up.
  EXPECT_EQ(f.net.requests_to(test::TOKEN).size(), 1u);
}

TEST(LoginScreenForm, TabWalksTheFieldsOfTheShownMode) {
  SignInFixture f;
  f.open();
  LoginScreen* s = f.screen();
  f.click(s->email_toggle());
  // Starts in the e-mail field, presses Tab three times and notes which of the three fields has
  // the focus after each press. If the focus went to some other control, nothing would be noted
  // for that press and the list would come out too short.
  const auto walk = [&] {
    std::vector<ui::LineEdit*> reached;
    s->email_field()->grab_focus();
    for (int i = 0; i < 3; ++i) {
      f.h.tap_key(engine::keys::TAB);
      for (ui::LineEdit* e : {s->email_field(), s->password_field(), s->confirm_field()})
        if (e->has_focus()) reached.push_back(e);
    }
    return reached;
  };
  // The order wraps: with two fields, three presses give password, e-mail, password. In register
  // mode the confirmation joins the ring, and the third press is the one that returns to the
  // e-mail field.
  EXPECT_EQ(walk(), (std::vector<ui::LineEdit*>{s->password_field(), s->email_field(), s->password_field()}))
      << "logging in: the hidden confirmation is passed over";
  ASSERT_TRUE(f.click(s->register_tab()));
  EXPECT_EQ(walk(), (std::vector<ui::LineEdit*>{s->password_field(), s->confirm_field(), s->email_field()}));
}

// Calls form_error directly, without a screen. It returns the message to show, so an empty result
// means the form may be sent. The first password has exactly 6 characters, the shortest length
// accepted.
TEST(LoginScreenForm, PassingCases) {
  struct Case {
    const char* email;
    const char* password;
    const char* confirm;
    bool register_mode;
  } cases[] = {
      {"  mira@example.com  ", "secret", "", false},   // trimmed
      {"mira@nodot", "      ", "", false},            // no dot is left to the server; spaces count
      {"mira@example.com", "secret1", "other", false},  // the confirm field is not read in log-in mode
      {"mira@example.com", "secret1", "secret1", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoginScreen::form_error(c.email, c.password, c.confirm, c.register_mode), "") << c.email;
  }
}

TEST(LoginScreenFlows, EmailLogInShowsConnectingThenLoadingAndEntersTheLobby) {
  SignInFixture f;
  // Two gates split the log-in into its two waits: the first holds the token reply while
  // Connecting is checked, the second holds the save while the loading text is checked. Without
  // them either message could pass by unseen.
  auto token_gate = std::make_shared<test::Gate>();
  auto save_gate = std::make_shared<test::Gate>();
  f.net.server.on("POST", test::TOKEN, test::grant("u1").held_by(token_gate));
  f.script_save(FakeReply::json(200, SignInFixture::player(4242, "Mira")).held_by(save_gate));
  f.open();
  LoginScreen* s = f.screen();
  f.click(s->email_toggle());
  s->email_field()->set_text("  u1@example.com ");
  s->password_field()->set_text("secret1");
  ASSERT_TRUE(f.click(s->submit_button()));
  EXPECT_EQ(f.status(), "Connecting…");
  EXPECT_TRUE(s->busy());
  for (auto* b : s->buttons()) EXPECT_TRUE(b->is_disabled()) << b->text();
  // Pins the length of the list, because the loop above would also pass if buttons() returned
  // nothing. A button added to the screen has to be in that list to be disabled while busy, and
  // this number changes with it.
  ASSERT_EQ(s->buttons().size(), 11u);

  ASSERT_TRUE(f.run_until([&] { return !f.net.requests_to(test::TOKEN).empty(); }));
  const auto sent = f.net.requests_to(test::TOKEN).front().json_body();
  // The address was typed with blanks around it and has to arrive without them. The password is
  // sent as typed.
  EXPECT_EQ(sent["email"], "u1@example.com");
  EXPECT_EQ(sent["password"], "secret1");
  token_gate->open();
  ASSERT_TRUE(f.run_until([&] { return f.status() == "Loading player data…"; }));
  // The busy state spans both requests; releasing it between the token and the save would let a
  // second sign-in start during the load.
  EXPECT_TRUE(s->busy());
  save_gate->open();
  ASSERT_TRUE(f.run_until([&] { return f.lobby() != nullptr; }));
  EXPECT_EQ(f.net.backend().save()["player"]["game_id"], 4242);
  // The lobby gets a frame before its label is read, since it has just become the current screen.
  f.h.frame();
  EXPECT_EQ(f.lobby()->name_label()->text(), "Mira");
}

// The reply's error code is turned into the screen's own wording, which differs from the server's
// text. The gate is not needed here, because the test looks at the end state and not at a message
// in between.
TEST(LoginScreenFlows, RegisterSendsSignUpAndAFailureIsReportedWithTelemetry) {
  SignInFixture f;
  f.net.server.on("POST", test::SIGNUP, sb::auth_error(422, "user_already_exists", "User already registered"));
  f.open();
  LoginScreen* s = f.screen();
  f.click(s->email_toggle());
  f.click(s->register_tab());
  s->email_field()->set_text("taken@example.com");
  s->password_field()->set_text("secret1");
  s->confirm_field()->set_text("secret1");
  ASSERT_TRUE(f.click(s->submit_button()));
  ASSERT_TRUE(f.run_until([&] { return !s->busy(); }));
  EXPECT_EQ(f.status(), "This e-mail is already registered.");
  EXPECT_EQ(s->status_label()->font_color(), LoginScreen::ERROR_COLOR);
  for (auto* b : s->buttons()) EXPECT_FALSE(b->is_disabled());
  // Telemetry travels as a request of its own, so it is counted after settling and not as soon as
  // the screen stops being busy.
  f.settle();
  EXPECT_EQ(events_named(f, "sign_in_failed"), 1);
  // The same screen object must still be there: a failed registration neither rebuilds nor leaves
  // the screen, so the typed fields are kept.
  EXPECT_EQ(f.screen(), s);
}

TEST(LoginScreenFlows, GuestSignInEntersTheLobby) {
  SignInFixture f;
  auto gate = std::make_shared<test::Gate>();
  f.net.server.on("POST", test::SIGNUP, test::grant("g1", true).held_by(gate));
  f.script_save(SignInFixture::player(77, "Guest77"));
  f.open();
  LoginScreen* s = f.screen();
  ASSERT_TRUE(f.click(s->guest_button()));
  EXPECT_EQ(f.status(), "Creating a guest account…");
  gate->open();
  ASSERT_TRUE(f.run_until([&] { return f.lobby() != nullptr; }));
  EXPECT_TRUE(f.net.backend().is_guest());
  EXPECT_EQ(f.net.backend().save()["player"]["game_id"], 77);
  // The server name is already Guest77 for id 77, so the name sync has nothing to change. With
  // Player77 it would have sent Guest77, as the first case of the name sync table does for id 42.
  EXPECT_TRUE(f.net.requests_to(rpc("set_profile")).empty());
}

// Sign-in and loading the save fail separately. Here the grant succeeds and the load does not, so
// the session is kept, the server's text is shown as it came, and the buttons work again for
// another try.
TEST(LoginScreenFlows, FailedSaveLoadLeavesTheFormEnabledAndSignedIn) {
  SignInFixture f;
  f.net.server.on("POST", test::SIGNUP, test::grant("g1", true));
  f.script_save(sb::raised("database offline"));
  f.open();
  LoginScreen* s = f.screen();
  ASSERT_TRUE(f.click(s->guest_button()));
  ASSERT_TRUE(f.run_until([&] { return !s->busy(); }));
  EXPECT_EQ(f.status(), "database offline");
  EXPECT_TRUE(f.net.backend().is_signed_in());
  EXPECT_FALSE(s->guest_button()->is_disabled());
  f.settle();
  EXPECT_EQ(f.screen(), s);
}

TEST(LoginScreenFlows, GoogleButtonBecomesCancelAndCancellingLeavesAnEmptyStatus) {
  SignInFixture f;
  std::vector<std::string> opened;
  f.h.add<backend::BackendHost>();  // the sign-in polls the listener on the service's timers
  f.h.frame(0.0);
  // The recording browser has to be in place before the Google button is pressed, or the sign-in
  // would go to whichever browser the backend holds.
  f.net.backend().set_browser(std::make_unique<RecordingBrowser>(&opened));
  f.net.backend().set_oauth_port(0);
  f.open();
  LoginScreen* s = f.screen();
  ASSERT_TRUE(f.click(s->google_button()));
  EXPECT_TRUE(s->google_waiting());
  EXPECT_EQ(s->google_button()->text(), "Cancel");
  // The Google button stays enabled while the others are locked, because it is now the way out of
  // the wait. An e-mail log-in, in contrast, disables it with the rest.
  EXPECT_FALSE(s->google_button()->is_disabled());
  EXPECT_TRUE(s->guest_button()->is_disabled());
  EXPECT_TRUE(s->email_toggle()->is_disabled());
  EXPECT_EQ(f.status(), "Sign in with Google in your browser, then come back to the game.");
  EXPECT_EQ(opened.size(), 1u);
  f.h.advance(1.0);
  EXPECT_TRUE(s->google_waiting()) << "still waiting for the browser";

  ASSERT_TRUE(f.click(s->google_button()));  // Cancel
  // The click asks for the cancel, and the wait ends when the sign-in notices it, so the test runs
  // on until then instead of checking at once.
  ASSERT_TRUE(f.run_until([&] { return !s->google_waiting(); }));
  EXPECT_EQ(s->google_button()->text(), "Continue with Google");
  EXPECT_FALSE(s->busy());
  EXPECT_EQ(f.status(), "");
  for (auto* b : s->buttons()) EXPECT_FALSE(b->is_disabled());
  f.settle();
  // Giving up is the player's choice and not a failure: it leaves neither an error text nor a
  // failure event.
  EXPECT_EQ(events_named(f, "sign_in_failed"), 0);
}

TEST(LoginScreenFlows, BackFadesToTheStartScreen) {
  SignInFixture f;
  f.open();
  LoginScreen* s = f.screen();
  ASSERT_TRUE(f.click(s->back_button()));
  // After 0.1 s the fade has begun but the sign-in screen is still current, which shows that the
  // change of screen waits for the fade instead of coming with the click.
  f.h.advance(0.1);
  EXPECT_GT(s->fade()->color().a, 0.0f);
  EXPECT_EQ(f.h.tree.current_screen_name(), LoginScreen::SCREEN);
  ASSERT_TRUE(f.run_until([&] { return f.h.tree.current_screen_name() == LoginScreen::START; }));
}

// Opens the screen twice in one run and expects a single event, so the memory of having sent it
// must outlive the screen object.
TEST(LoginScreenFlows, ShownTelemetryGoesOutOncePerRun) {
  SignInFixture f;
  f.open();
  f.h.tree.change_screen(LoginScreen::SCREEN);
  f.h.frame();
  f.settle();
  EXPECT_EQ(events_named(f, "login_shown"), 1);
}

// ---- name sync

struct NameCase {
  const char* what;
  // Chooses the way in: the guest button, or the e-mail form with a fixed account.
  bool guest;
  json player;
  // The name kept on this device, put into the profile before the screen opens.
  const char* local;
  const char* set_profile_error;  // "" answers ok
  std::vector<std::string> sent;  // names sent with set_profile, in order
  // The name in the save once the lobby is open. It differs from the last name sent when the
  // server refused that one.
  const char* final_name;
  const char* notice;
};

// The rules run in steps. The name tester in any case, or Player plus the own id for a guest, is
// replaced by the default: Guest42 for a guest with id 42, Player9 for an account with id 9. A
// missing id counts as 0. An account whose name is then its default takes the local name, unless
// that is itself a form of tester. So tester with id 5 and the local name Mira sends Player5, then
// Mira.
TEST(LoginScreenNameSync, Cases) {
  const NameCase cases[] = {
      {"guest with its own default", true, {{"game_id", 42}, {"name", "Player42"}}, "Mira", "", {"Guest42"}, "Guest42", ""},
      {"guest with another id", true, {{"game_id", 43}, {"name", "Player42"}}, "Mira", "", {}, "Player42", ""},
      {"tester, any case", false, {{"game_id", 9}, {"name", "TeStEr"}}, "Tester", "", {"Player9"}, "Player9", ""},
      {"local name pushed", false, {{"game_id", 5}, {"name", "Player5"}}, "Mira", "", {"Mira"}, "Mira", ""},
      {"tester then the local name", false, {{"game_id", 5}, {"name", "tester"}}, "Mira", "", {"Player5", "Mira"},
       "Mira", ""},
      {"a local Tester never pushes", false, {{"game_id", 5}, {"name", "Player5"}}, "TESTER", "", {}, "Player5", ""},
      {"a chosen server name stays", false, {{"game_id", 5}, {"name", "Orrin"}}, "Mira", "", {}, "Orrin", ""},
      {"no game id", true, {{"name", "tester"}}, "Mira", "", {"Guest0"}, "Guest0", ""},
      {"taken name", false, {{"game_id", 5}, {"name", "Player5"}}, "Mira", "name taken", {"Mira"}, "Player5",
       "Could not set the name \"Mira\": This name is already taken. - tap the name on the profile card to change it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SignInFixture f;
    f.profile.set_player_name(c.local);
    f.net.server.on("POST", test::SIGNUP, test::grant("g1", true));
    f.net.server.on("POST", test::TOKEN, test::grant("u1"));
    json save = {{"player", c.player}};
    f.script_save(save);
    // Scripted just for the refusal case; the other cases rely on the fixture's own answer to
    // set_profile.
    if (*c.set_profile_error) f.net.server.on("POST", rpc("set_profile"), sb::raised(c.set_profile_error));
    f.open();
    LoginScreen* s = f.screen();
    if (c.guest) {
      f.click(s->guest_button());
    } else {
      f.click(s->email_toggle());
      s->email_field()->set_text("u1@example.com");
      s->password_field()->set_text("secret1");
      f.click(s->submit_button());
    }
    ASSERT_TRUE(f.run_until([&] { return f.lobby() != nullptr; }));
    std::vector<std::string> sent;
    // Collected in the order of arrival, so the comparison also fails when the default and the
    // local name are sent the wrong way round.
    for (const auto& r : f.net.requests_to(rpc("set_profile"))) sent.push_back(r.json_body().value("p_name", ""));
    EXPECT_EQ(sent, c.sent);
    // In the refusal case Mira was sent but Player5 must remain: the save takes a new name after
    // the server accepts it, not when it is sent. Reaching the lobby also shows that a refused
    // name does not block the sign-in.
    EXPECT_EQ(f.net.backend().save()["player"]["name"], c.final_name);
    EXPECT_EQ(f.lobby()->toast()->text(), c.notice);
    EXPECT_EQ(f.net.backend().last_notice, "") << "the lobby shows the notice once and empties it";
  }
}

// ---- opening road and resume box

TEST(LoginScreenResume, RestoredSessionShowsTheResumeBox) {
  struct Case {
    bool guest;
    const char* kind;
  } cases[] = {{true, "Guest account"}, {false, "u1@example.com"}};
  for (const auto& c : cases) {
    SignInFixture f;
    f.net.sign_in_as("u1", 3600, c.guest);
    // Emptying the session in memory after sign_in_as makes the backend look freshly started, so
    // the screen has to bring the session back itself.
    f.net.backend().session = {};
    f.net.server.on("GET", "/auth/v1/user", FakeReply::json(200, sb::auth_user("u1", c.guest ? "" : "u1@example.com", c.guest)));
    f.open();
    LoginScreen* s = f.screen();
    ASSERT_TRUE(f.run_until([&] { return s->resume_box()->is_visible(); }));
    // The name and the id come from the player's save, so the box appears after the load and not
    // as soon as the session is back. A guest has no address, and the last part then reads Guest
    // account.
    EXPECT_EQ(s->resume_label()->text(), std::string("Your account\nMira\nID 4242  •  ") + c.kind);
    // Linking an e-mail is offered to guests alone, since the other account already has one.
    EXPECT_EQ(s->link_button()->is_visible(), c.guest);
    for (auto* w : s->form_widgets()) EXPECT_FALSE(w->is_visible());
    EXPECT_EQ(f.status(), "");
    EXPECT_FALSE(s->busy());

    ASSERT_TRUE(f.click(s->continue_button()));
    ASSERT_TRUE(f.run_until([&] { return f.lobby() != nullptr; }));
  }
}

TEST(LoginScreenResume, SwitchAccountSignsOutOrWarnsAGuestFirst) {
  for (bool guest : {false, true}) {
    SCOPED_TRACE(guest ? "guest" : "e-mail account");
    SignInFixture f;
    f.net.sign_in_as("u1", 3600, guest);
    f.net.backend().session = {};
    f.net.server.on("GET", "/auth/v1/user", FakeReply::json(200, sb::auth_user("u1", guest ? "" : "u1@example.com", guest)));
    f.open();
    LoginScreen* s = f.screen();
    ASSERT_TRUE(f.run_until([&] { return s->resume_box()->is_visible(); }));
    ASSERT_TRUE(f.click(s->switch_button()));
    if (guest) {
      // For a guest the first click opens a warning and changes nothing yet; the session ends with
      // the second button. An e-mail account skips this branch and is signed out by the click
      // itself.
      auto* warning = s->get_node<ui_kit::DialogLayer>("GuestWarning");
      ASSERT_NE(warning, nullptr);
      EXPECT_TRUE(f.net.backend().is_signed_in());
      ASSERT_TRUE(f.click(warning->find_child<ui::Button>("SignOutAnyway")));
    }
    // Checked without running frames, so signing out has to take effect locally within the click
    // and must not wait for a reply.
    EXPECT_FALSE(f.net.backend().is_signed_in());
    EXPECT_FALSE(s->resume_box()->is_visible());
    EXPECT_TRUE(s->google_button()->is_visible());
    EXPECT_EQ(s->mode(), "login");
    EXPECT_EQ(f.status(), "");
  }
}

TEST(LoginScreenResume, FailedLoadOfARestoredSessionKeepsTheForm) {
  SignInFixture f;
  f.net.sign_in_as("u1");
  f.net.backend().session = {};
  f.script_save(sb::raised("database offline"));
  f.open();
  LoginScreen* s = f.screen();
  // Waiting for the end of busy alone could succeed before the restore has even begun. The request
  // for the player proves that the load was tried.
  ASSERT_TRUE(f.run_until([&] { return !f.net.requests_to(rpc("ensure_player")).empty() && !s->busy(); }));
  EXPECT_EQ(f.status(), "database offline");
  // Without a loaded save there is no player to show in the box, so the form stays, although the
  // session itself is kept.
  EXPECT_FALSE(s->resume_box()->is_visible());
  EXPECT_TRUE(f.net.backend().is_signed_in());
}

TEST(LoginScreenRecovery, RefusedLinkShowsTheMessage) {
  SignInFixture f;
  // The link's result has to be set before the screen opens, because the screen reads it then and
  // empties it. That way a later visit does not show the same message again.
  f.net.backend().recovery = {{"error", "otp_expired"}};
  f.open();
  EXPECT_EQ(f.status(), "That link is no longer valid. Ask for a new one with Forgot password.");
  EXPECT_TRUE(f.net.backend().recovery.empty());
}

TEST(LoginScreenRecovery, NewPasswordDialogChecksThenSignsIn) {
  SignInFixture f;
  f.net.backend().recovery = {{"access_token", "rec-token"}, {"refresh_token", "rec-refresh"}, {"expires_in", 3600}};
  auto gate = std::make_shared<test::Gate>();
  f.net.server.on("PUT", "/auth/v1/user", FakeReply::json(200, sb::auth_user("u1", "u1@example.com")).held_by(gate));
  f.net.server.on("POST", test::TOKEN, test::grant("u1"));
  f.open();
  LoginScreen* s = f.screen();
  ui_kit::DialogLayer* d = s->new_password_dialog();
  ASSERT_NE(d, nullptr);
  // The dialog may have no close button or a hidden one; both pass, and the null check keeps the
  // second half from being called on nothing.
  EXPECT_TRUE(d->close_button() == nullptr || !d->close_button()->is_visible()) << "no way out but a saved password";
  auto* fields = d->content();
  std::vector<ui::LineEdit*> edits;
  // The fields are found by type in child order, so the first is taken as the new password and the
  // second as its repetition.
  for (auto* n : fields->get_children()) {
    if (auto* e = dynamic_cast<ui::LineEdit*>(n)) edits.push_back(e);
  }
  ASSERT_EQ(edits.size(), 2u);
  auto* message = d->find_child<ui::Label>("Message");
  auto* save = d->find_child<ui::Button>("Save");
  struct Case {
    const char* first;
    const char* second;
    const char* message;
  } cases[] = {{"12345", "12345", "The password needs at least 6 characters."},
               {"secret1", "secret2", "The two passwords do not match."}};
  // Both faults go through the same open dialog, so a refused save must leave it usable for the
  // next try.
  for (const auto& c : cases) {
    edits[0]->set_text(c.first);
    edits[1]->set_text(c.second);
    ASSERT_TRUE(f.click(save));
    EXPECT_EQ(message->text(), c.message);
  }
  f.settle();
  // The valid password is sent after this point, so an empty log here proves that the two refused
  // tries never left the dialog.
  EXPECT_TRUE(f.net.requests_to("/auth/v1/user").empty());
  edits[0]->set_text("secret1");
  edits[1]->set_text("secret1");
  ASSERT_TRUE(f.click(save));
  // The gate holds the reply, so the progress text and the locked button can be seen. Both are
  // read directly after the click.
  EXPECT_EQ(message->text(), "Saving...");
  EXPECT_TRUE(save->is_disabled());
  gate->open();
  ASSERT_TRUE(f.run_until([&] { return f.lobby() != nullptr; }));
  EXPECT_TRUE(f.net.backend().is_signed_in());
}

TEST(LoginScreenRecovery, ForgotPasswordDialogSendsATrimmedAddress) {
  SignInFixture f;
  auto gate = std::make_shared<test::Gate>();
  f.net.server.on("POST", "/auth/v1/recover", FakeReply::json(200, json::object()).held_by(gate));
  f.open();
  LoginScreen* s = f.screen();
  f.click(s->email_toggle());
  // Typed into the sign-in form first, to show that the dialog takes over what is there, even if
  // it is not a valid address.
  s->email_field()->set_text("nope");
  ASSERT_TRUE(f.click(s->forgot_button()));
  ui_kit::DialogLayer* d = s->forgot_dialog();
  ASSERT_NE(d, nullptr);
  auto* field = d->find_child<ui::LineEdit>("Email");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "nope");
  auto* message = d->find_child<ui::Label>("Message");
  ASSERT_TRUE(f.click(d->find_child<ui::Button>("Send")));
  EXPECT_EQ(message->text(), "Please type a valid e-mail.");
  field->set_text("  mira@example.com ");
  ASSERT_TRUE(f.click(d->find_child<ui::Button>("Send")));
  EXPECT_EQ(message->text(), "Sending...");
  EXPECT_TRUE(d->find_child<ui::Button>("Send")->is_disabled());
  gate->open();
  // Waits for the text to change and not for a particular one, so a wrong answer fails at the
  // comparison below with both texts shown.
  ASSERT_TRUE(f.run_until([&] { return message->text() != "Sending..."; }));
  EXPECT_EQ(message->text(), "If this e-mail has an account, the link is on its way. Check your spam folder too.");
  const auto sent = f.net.requests_to("/auth/v1/recover");
  // A single request for two presses of Send: the first, with the invalid address, was refused
  // before anything was sent.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json_body()["email"], "mira@example.com");
}

}  // namespace
