/*
 * Builds the sign-in screen and runs its account flows as coroutines, from a stored session or a
 * filled form to the lobby. _ready builds the widgets and then starts _opening_road, which may end
 * in the resume box, the new-password dialog or the plain form. The e-mail, guest and Google flows
 * meet in _finish_sign_in, which loads the save, settles the player's name and fades to the lobby.
 * These flows set busy before waiting and clear it on failure. What the panel shows follows from
 * the mode, whether Google is offered and whether the e-mail form is open.
 */
#include "screens/start/login_screen.hpp"

#include <array>

#include "backend/backend.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"
#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"
#include "platform/system_browser.hpp"
#include "render/text/text_paragraph.hpp"
#include "screens/common/panel_center.hpp"
#include "screens/common/account_texts.hpp"
#include "screens/start/chevron.hpp"
#include "screens/start/google_glyph.hpp"
#include "screens/common/link_email_dialog.hpp"
#include "screens/kit/plain_backdrop.hpp"
#include "screens/start/title_backdrop.hpp"
#include "services/lang.hpp"
#include "services/music_manager.hpp"
#include "services/player_profile.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::RpcResult;
using services::Lang;
using ui_kit::UIKit;

namespace {

constexpr std::array<LoginScreen::GoogleLook, 3> GOOGLE_LOOKS{{
    {"light", engine::Color::hex(0xFFFFFF), engine::Color::hex(0xF2F2F2), engine::Color::hex(0xE8EAED),
     engine::Color::hex(0x747775), engine::Color::hex(0x1F1F1F)},
    {"dark", engine::Color::hex(0x131314), engine::Color::hex(0x1F1F20), engine::Color::hex(0x2B2B2D),
     engine::Color::hex(0x8E918F), engine::Color::hex(0xE3E3E3)},
    {"neutral", engine::Color::hex(0xF2F2F2), engine::Color::hex(0xE8E8E8), engine::Color::hex(0xDADCE0),
     engine::Color::hex(0xF2F2F2), engine::Color::hex(0x1F1F1F)},
}};

std::string t_google() { return Lang::t("Continue with Google", "ดำเนินการต่อด้วย Google"); }
std::string t_not_set_up() { return Lang::t("The server is not set up yet.", "ยังไม่ได้ตั้งค่าเซิร์ฟเวอร์"); }
std::string t_loading() { return Lang::t("Loading player data…", "กำลังโหลดข้อมูลผู้เล่น…"); }
std::string t_valid_email() { return AccountTexts::valid_email(); }
std::string t_short_password() { return AccountTexts::short_password(); }
std::string t_mismatch() { return AccountTexts::mismatch(); }
std::string fill(std::string pattern, const std::string& value) { return AccountTexts::fill(std::move(pattern), value); }

void expand_center(ui::Control* c) { c->set_h_size_flags(ui::size_flags::SHRINK_CENTER); }

}  // namespace

const LoginScreen::GoogleLook& LoginScreen::google_look(std::string_view name) {
  for (const auto& look : GOOGLE_LOOKS) {
    if (name == look.name) return look;
  }
  return GOOGLE_LOOKS[0];
}

// Returns the first fault as text for the player, or an empty string when the form may be sent.
// The length is checked before the repeat, so two different short passwords report the length. In
// login mode the repeat is ignored, whatever its field still holds.
std::string LoginScreen::form_error(const std::string& email, const std::string& password, const std::string& confirm,
                                    bool register_mode) {
  const std::string trimmed = core::trim(email);
  if (trimmed.empty() || trimmed.find('@') == std::string::npos) return t_valid_email();
  // Length counts characters, not bytes: two Thai letters take six bytes in UTF-8 but count as
  // two. The password is not trimmed, so spaces at its ends count too.
  if (core::utf8_length(password) < MIN_PASSWORD) return t_short_password();
  if (register_mode && password != confirm) return t_mismatch();
  return {};
}

// Game ID 42 gives "Guest42" for a guest and "Player42" otherwise. _sync_name compares stored
// names with these exact strings to tell a generated name from a chosen one, so a new format would
// make existing generated names look chosen.
std::string LoginScreen::default_name(bool guest, std::int64_t game_id) {
  return (guest ? "Guest" : "Player") + std::to_string(game_id);
}

LoginScreen::LoginScreen() : Control("LoginScreen") {}

void LoginScreen::_ready() {
  auto& be = Backend::instance();
  be.log_event("login_shown", {{"saved_login", be.is_signed_in()}}, "login_shown");
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  if (auto* music = services::MusicManager::instance()) music->play("title");
  _build();
  engine::start(this, _opening_road());
}

// ---------------------------------------------------------------------------------------------
// Builders

std::unique_ptr<ui::Label> LoginScreen::_label(const std::string& text, int size, engine::Color colour) {
  // Handed over unattached; add_child then takes ownership and gives back the plain pointer that
  // the members keep. Those members do not own their widgets and are good only while the widget
  // exists.
  auto label = std::make_unique<ui::Label>(text);
  label->set_font_size(size);
  label->set_font_color(colour);
  label->set_outline(4, LABEL_OUTLINE);
  return label;
}

std::unique_ptr<ui::Button> LoginScreen::_button(const std::string& text) {
  auto button = std::make_unique<ui::Button>(text);
  UIKit::style_secondary(button.get(), 17);
  button->set_focus_mode(ui::FocusMode::None);
  return button;
}

std::unique_ptr<ui::LineEdit> LoginScreen::_field(const std::string& placeholder, bool secret) {
  auto field = std::make_unique<ui::LineEdit>();
  field->set_placeholder(placeholder);
  field->set_secret(secret);
  field->set_custom_minimum_size({0, 42});
  field->set_font_size(17);
  return field;
}

void LoginScreen::_build() {
  auto& be = Backend::instance();
  add_child(std::make_unique<TitleBackdrop>());

  _layer = UIKit::make_dialog(this, Lang::t("SIGN IN", "เข้าสู่ระบบ"), 0.0f, false);
  _layer->set_name("SignIn");
  _layer->show();
  ui::PanelContainer* panel = _layer->panel();
  panel->set_anchor(ui::SIDE_LEFT, 0.45f);
  panel->set_anchor(ui::SIDE_RIGHT, 0.985f);
  panel->set_anchor(ui::SIDE_TOP, 0.075f);
  panel->set_anchor(ui::SIDE_BOTTOM, 0.955f);
  panel->set_offset(ui::SIDE_LEFT, 58);
  panel->set_offset(ui::SIDE_RIGHT, -62);
  panel->set_offset(ui::SIDE_TOP, 0);
  panel->set_offset(ui::SIDE_BOTTOM, 0);
  // The panel's frame, shadow and body stay still over the moving title picture: filled once.
  panel->set_kept_as_picture(true);
  ui::VBoxContainer* column = _layer->content();
  column->set_separation(6);
  column->set_alignment(ui::BoxAlignment::Center);

  _build_form(column);
  _build_resume(column);
  // The Google button's visibility must be settled before _set_mode and _apply_email_open below,
  // because both read it to decide whether Google is offered.
  _google->set_visible(be.is_configured());
  _toggle->set_visible(be.is_configured());
  if (!be.is_configured()) {
    // A build without a server plays offline on this device's files: the guest button is the
    // way in, so the default build is never a dead end.
    _guest->set_text(Lang::t("Play offline", "เล่นแบบออฟไลน์"));
    _guest->set_tooltip_text(Lang::t("Progress is kept on this device only.", "ความคืบหน้าจะเก็บไว้ในเครื่องนี้เท่านั้น"));
  }

  if (Backend::WEB_BUILD) _build_web_link();

  _fade = make_child<ui::ColorRect>(engine::Color{0, 0, 0, 0}, "Fade");
  // Covers the whole screen from the start, but is fully transparent and ignores the pointer, so
  // the form beneath still gets its clicks.
  _fade->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  _fade->set_z_index(FADE_ORDER);
  _fade->set_mouse_filter(ui::MouseFilter::Ignore);

  // Filled only after both builders have run, since the lists hold the pointers those set.
  // _buttons is what _set_busy disables; _form_widgets is what gives way to the resume box. A new
  // button that starts a flow belongs in the first, a new form row of the column in the second.
  // _status is in neither, as _set_status decides whether it shows.
  _buttons = {_tab_login, _tab_register, _submit, _guest, _forgot, _back, _continue, _link, _switch, _google, _toggle};
  _form_widgets = {_heading, _google, _toggle, _card, _submit, _divider, _bottom};

  _set_mode("login");
  _apply_email_open();
  _entrance();
}

void LoginScreen::_build_form(ui::VBoxContainer* column) {
  _heading = column->add_child(_label("", 23, UIKit::GOLD));
  _heading->set_name("Heading");
  _heading->set_font_role("heading");
  _heading->set_horizontal_alignment(ui::HAlign::Center);

  _google = column->add_child(std::make_unique<ui::Button>(t_google(), "Google"));
  _style_google_button();
  _google->set_custom_minimum_size({330, 54});
  expand_center(_google);
  auto* glyph = _google->make_child<GoogleGlyph>();
  // The 24 px glyph is centred by hand in the 54 px high button: (54 - 24) / 2 = 15. It ends at x
  // = 22 + 24 = 46, and the 54 px left margin of the button's boxes keeps the text at least 8 px
  // clear of it, so these numbers change together.
  glyph->set_position({22, 15});
  _google->pressed.connect(this, [this] { _on_google(); });

  _toggle = column->add_child(_button(Lang::t("Use e-mail instead", "ใช้อีเมลแทน")));
  _toggle->set_name("EmailToggle");
  _toggle->set_flat(true);
  _toggle->set_font_size(16);
  expand_center(_toggle);
  _chevron = _toggle->make_child<Chevron>();
  _toggle->resized.connect(this, [this] { _place_chevron(); });
  _toggle->pressed.connect(this, [this] { _on_toggle_email(); });

  _card = column->make_child<ui::PanelContainer>("FormCard");
  auto card_box = ui::StyleBoxFlat::make({0.03f, 0.04f, 0.08f, 0.72f});
  card_box->border_color = {UIKit::GOLD.r, UIKit::GOLD.g, UIKit::GOLD.b, 0.55f};
  card_box->set_border_width_all(1);
  card_box->set_corner_radius_all(14);
  card_box->set_content_margin(ui::SIDE_LEFT, 16);
  card_box->set_content_margin(ui::SIDE_RIGHT, 16);
  card_box->set_content_margin(ui::SIDE_TOP, 14);
  card_box->set_content_margin(ui::SIDE_BOTTOM, 14);
  _card->add_theme_stylebox_override("panel", card_box);
  auto* inner = _card->make_child<ui::VBoxContainer>();
  inner->set_separation(8);
  auto* tabs = inner->make_child<ui::HBoxContainer>("Tabs");
  tabs->set_separation(10);
  _tab_login = tabs->add_child(_button(Lang::t("Log in", "เข้าสู่ระบบ")));
  _tab_register = tabs->add_child(_button(Lang::t("Register", "สมัครสมาชิก")));
  for (auto* tab : {_tab_login, _tab_register}) tab->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _tab_login->pressed.connect(this, [this] { _set_mode("login"); });
  _tab_register->pressed.connect(this, [this] { _set_mode("register"); });

  _email = inner->add_child(_field(AccountTexts::email_placeholder(), false));
  _password = inner->add_child(_field(AccountTexts::password_placeholder(), true));
  _confirm = inner->add_child(_field(Lang::t("Confirm password", "ยืนยันรหัสผ่าน"), true));
  // Enter in any of the three fields submits. This path does not go through a button, so disabling
  // the buttons does not stop it; _submit_flow makes its own check at the start.
  for (auto* f : {_email, _password, _confirm}) {
    f->text_submitted.connect(this, [this](const std::string&) { _on_submit(); });
  }
  _hint = inner->add_child(_label(Lang::t("Log in to continue your journey", "เข้าสู่ระบบเพื่อเดินทางต่อ"), 15, UIKit::CREAM));
  _hint->set_custom_minimum_size({0, 44});
  _hint->set_horizontal_alignment(ui::HAlign::Center);
  _hint->set_vertical_alignment(ui::VAlign::Center);

  _submit = column->add_child(_button(Lang::t("Log in", "เข้าสู่ระบบ")));
  _submit->set_name("Submit");
  UIKit::style_primary(_submit, 21);
  _submit->set_custom_minimum_size({280, 52});
  expand_center(_submit);
  _submit->pressed.connect(this, [this] { _on_submit(); });

  _status = column->add_child(_label("", 15, INFO_COLOR));
  _status->set_name("Status");
  _status->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  _status->set_horizontal_alignment(ui::HAlign::Center);
  _status->set_custom_minimum_size({0, 24});
  _status->hide();

  _divider = column->make_child<ui::VBoxContainer>("DividerBlock");
  auto* line = _divider->add_child(UIKit::divider(360));
  expand_center(line);

  _bottom = column->make_child<ui::HBoxContainer>("BottomRow");
  _bottom->set_separation(10);
  _guest = _bottom->add_child(_button(Lang::t("Play as guest", "เล่นแบบผู้เยี่ยมชม")));
  _guest->set_tooltip_text(Lang::t("No sign-up needed", "ไม่ต้องสมัครสมาชิก"));
  _forgot = _bottom->add_child(_button(Lang::t("Forgot password", "ลืมรหัสผ่าน")));
  _forgot->set_tooltip_text(
      Lang::t("We will mail you a link to choose a new password.", "เราจะส่งลิงก์สำหรับตั้งรหัสผ่านใหม่ไปทางอีเมลของคุณ"));
  _back = _bottom->add_child(_button(Lang::t("Back", "กลับ")));
  for (auto* b : {_guest, _forgot, _back}) {
    b->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    b->set_font_size(15);
  }
  _guest->pressed.connect(this, [this] { _on_guest(); });
  _forgot->pressed.connect(this, [this] { _open_forgot_dialog(); });
  _back->pressed.connect(this, [this] { _go_start(); });
}

void LoginScreen::_build_resume(ui::VBoxContainer* column) {
  _resume = column->make_child<ui::VBoxContainer>("Resume");
  _resume->set_separation(14);
  column->move_child(_resume, 0);
  _resume_label = _resume->add_child(_label("", 20, UIKit::CREAM));
  _resume_label->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  _resume_label->set_horizontal_alignment(ui::HAlign::Center);
  _resume_label->set_custom_minimum_size({0, 110});

  _continue = _resume->add_child(_button(Lang::t("Continue", "เล่นต่อ")));
  UIKit::style_primary(_continue, 21);
  _continue->set_custom_minimum_size({260, 58});
  _link = _resume->add_child(_button(Lang::t("Link e-mail (keep your progress)", "ผูกอีเมล (เก็บความคืบหน้าไว้)")));
  _link->set_tooltip_text(Lang::t("Turn this guest account into a real account you can open on any device.",
                                  "เปลี่ยนบัญชีผู้เยี่ยมชมนี้เป็นบัญชีจริงที่เปิดได้จากทุกอุปกรณ์"));
  _switch = _resume->add_child(_button(Lang::t("Switch account (sign out)", "เปลี่ยนบัญชี (ออกจากระบบ)")));
  for (auto* b : {_link, _switch}) b->set_custom_minimum_size({300, 0});
  for (auto* b : {_continue, _link, _switch}) expand_center(b);
  _continue->pressed.connect(this, [this] { _go_lobby(); });
  _link->pressed.connect(this, [this] { LinkEmailDialog::open(this, [this] { _show_resume(); }); });
  _switch->pressed.connect(this, [this] { LinkEmailDialog::confirm_sign_out(this, [this] { _switch_account(); }); });
  _resume->hide();
}

void LoginScreen::_build_web_link() {
  auto* link = make_child<ui::Button>(Lang::t("Recommended: play on the PC app or the Android app for the best performance",
                                              "แนะนำ: เล่นบนแอปพีซีหรือแอป Android เพื่อประสิทธิภาพที่ดีที่สุด"),
                                      "WebLink");
  link->set_flat(true);
  link->set_font_size(16);
  link->add_theme_color_override("font_color", engine::Color::hex(0xF6DDA0));
  link->add_theme_color_override("font_hover_color", engine::Color::white());
  link->add_theme_color_override("font_outline_color", LABEL_OUTLINE);
  link->add_theme_constant_override("outline_size", 6);
  link->set_default_cursor_shape(ui::CursorShape::PointingHand);
  link->set_focus_mode(ui::FocusMode::None);
  link->set_anchors_preset(ui::LayoutPreset::BottomLeft);
  link->set_offset(ui::SIDE_LEFT, 28);
  link->set_offset(ui::SIDE_TOP, -52);
  link->set_offset(ui::SIDE_BOTTOM, -14);
  link->pressed.connect(this, [] {
    platform::SystemBrowser browser;
    browser.open_url(std::string(Backend::WEB_GAME_HOST) + "/#download");
  });
}

void LoginScreen::_style_google_button() {
  const GoogleLook& look = google_look(GOOGLE_STYLE);
  auto box = [&](engine::Color fill) {
    auto b = ui::StyleBoxFlat::make(fill);
    b->border_color = look.border;
    b->set_border_width_all(1);
    b->set_corner_radius_all(27);
    b->shadow_color = {0, 0, 0, 0.35f};
    b->shadow_size = 6;
    b->shadow_offset = {0, 2};
    b->set_content_margin(ui::SIDE_LEFT, 54);
    b->set_content_margin(ui::SIDE_RIGHT, 20);
    b->set_content_margin(ui::SIDE_TOP, 8);
    b->set_content_margin(ui::SIDE_BOTTOM, 8);
    return b;
  };
  _google->add_theme_stylebox_override("normal", box(look.normal));
  _google->add_theme_stylebox_override("hover", box(look.hover));
  _google->add_theme_stylebox_override("pressed", box(look.pressed));
  _google->add_theme_stylebox_override("hover_pressed", box(look.pressed));
  _google->add_theme_stylebox_override("disabled", box(look.normal));
  _google->add_theme_stylebox_override("focus", ui::StyleBoxFlat::make(engine::Color::transparent()));
  for (const char* state : {"font_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color"}) {
    _google->add_theme_color_override(state, look.text);
  }
  // While disabled the button keeps its normal fill and only the text dims, to 0.8 of each colour
  // channel: 0xE3 (227) becomes about 182. Alpha is left alone.
  const engine::Color dim{look.text.r * 0.8f, look.text.g * 0.8f, look.text.b * 0.8f, look.text.a};
  _google->add_theme_color_override("font_disabled_color", dim);
  _google->add_theme_constant_override("outline_size", 0);
  _google->set_font_role("button");
  _google->set_font_size(19);
  _google->set_focus_mode(ui::FocusMode::None);
  _google->set_default_cursor_shape(ui::CursorShape::PointingHand);
}

void LoginScreen::_entrance() {
  // Hidden and shifted before the tween is created, so the panel does not flash at its resting
  // place before the first step.
  _layer->set_modulate({1, 1, 1, 0});
  _layer->set_position({ENTRANCE_SHIFT, 0});
  auto& tween = tree().create_tween(this);
  // Runs the slide and the fade side by side; one after the other, the whole slide would pass
  // while the panel was still invisible.
  tween.set_parallel();
  tween.tween_method<float>([this](float x) { _layer->set_position({x, 0}); }, ENTRANCE_SHIFT, 0.0f, ENTRANCE_SLIDE)
      .trans(engine::Trans::Cubic)
      .ease(engine::Ease::Out);
  tween.tween_method<float>([this](float a) { _layer->set_modulate({1, 1, 1, a}); }, 0.0f, 1.0f, ENTRANCE_FADE)
      .trans(engine::Trans::Cubic)
      .ease(engine::Ease::Out);
}

// ---------------------------------------------------------------------------------------------
// Views and modes

void LoginScreen::_set_mode(const std::string& mode) {
  _mode = mode == "register" ? "register" : "login";
  const bool reg = _mode == "register";
  // In login mode the repeat field is made see-through instead of hidden, so it keeps its row and
  // the card does not change height between tabs. Being still there, it must also stop taking
  // edits, clicks and focus, which the next lines see to.
  _confirm->set_modulate({1, 1, 1, reg ? 1.0f : 0.0f});
  _confirm->set_editable(reg);
  _confirm->set_mouse_filter(reg ? ui::MouseFilter::Stop : ui::MouseFilter::Ignore);
  _confirm->set_focus_mode(reg ? ui::FocusMode::Click : ui::FocusMode::None);
  // Switching tabs while typing in the repeat field would otherwise leave the cursor in a field
  // nobody can see.
  if (!reg && _confirm->has_focus()) _confirm->release_focus();
  const bool offered = _google->is_visible();
  _hint->set_visible(!reg && !offered);
  _submit->set_text(reg ? Lang::t("Register", "สมัครสมาชิก") : Lang::t("Log in", "เข้าสู่ระบบ"));
  _layer->title_label()->set_text(reg ? Lang::t("REGISTER", "สมัครสมาชิก") : Lang::t("SIGN IN", "เข้าสู่ระบบ"));
  if (offered) {
    _heading->set_text(Lang::t("START YOUR ADVENTURE", "เริ่มการผจญภัยของคุณ"));
  } else {
    _heading->set_text(reg ? Lang::t("CREATE YOUR VOW", "สร้างคำปฏิญาณของคุณ") : Lang::t("WELCOME BACK", "ยินดีต้อนรับกลับ"));
  }
  for (auto* tab : {_tab_login, _tab_register}) {
    // True for the tab that matches the mode: in login mode reg is false, so the login tab gives
    // false == false and lights up, while the register tab gives true == false.
    const bool on = (tab == _tab_register) == reg;
    tab->set_self_modulate(on ? TAB_ON_TINT : TAB_OFF_TINT);
    for (const char* state : {"font_color", "font_hover_color", "font_pressed_color"}) {
      tab->add_theme_color_override(state, on ? TAB_ON_TEXT : TAB_OFF_TEXT);
    }
  }
  if (!Backend::instance().is_configured()) {
    _set_status(t_not_set_up(), false);
  } else {
    _set_status("", false);
  }
}

// Turns two inputs, Google offered and form open, into what the panel shows. Without Google the
// card is open whatever _email_open says, as there would be no toggle to open it with. With Google
// and a closed card, the heading, Google button, toggle, divider and bottom row remain; opening
// the card hides the heading and divider in exchange.
void LoginScreen::_apply_email_open() {
  const bool offered = _google->is_visible();
  const bool open = _email_open || !offered;
  _card->set_visible(open);
  _submit->set_visible(open);
  _toggle->set_visible(offered);
  _toggle->set_text(Lang::t("Use e-mail instead", "ใช้อีเมลแทน"));
  const bool compact = offered && open;
  _divider->set_visible(!compact);
  _heading->set_visible(!compact);
  _hint->set_visible(_mode == "login" && !offered);
  _chevron->set_up(open);
  _place_chevron();
}

void LoginScreen::_on_toggle_email() {
  _email_open = !_email_open;
  _apply_email_open();
}

// Measures the toggle's text at the font size set in _build_form, then puts the chevron 8 px past
// its right end. For a 200 x 40 button with 120 px of text that is x = 100 + 60 + 8 = 168 and y =
// 20 - 4 = 16. The two sizes must stay equal, or the chevron drifts.
void LoginScreen::_place_chevron() {
  if (!_toggle || !_chevron) return;
  render::TextParagraph para;
  para.set_text(_toggle->text());
  render::TextStyle style;
  style.font = _toggle->get_theme_font();
  style.size = 16;
  para.set_style(style);
  para.set_options({});
  const float text_w = para.size().x;
  const engine::Vec2 s = _toggle->size();
  _chevron->set_position({s.x * 0.5f + text_w * 0.5f + 8, s.y * 0.5f - 4});
}

void LoginScreen::_set_busy(bool value) {
  _busy = value;
  for (auto* b : _buttons) b->set_disabled(value);
}

void LoginScreen::_set_status(const std::string& text, bool is_error) {
  _status->set_text(text);
  _status->set_visible(!text.empty());
  _status->set_font_color(is_error ? ERROR_COLOR : INFO_COLOR);
}

// ---------------------------------------------------------------------------------------------
// Sign-in flows

void LoginScreen::_on_submit() { engine::start(this, _submit_flow()); }
void LoginScreen::_on_guest() {
  if (!Backend::instance().is_configured()) {
    // Offline play: nobody signs in, the lobby and every screen run on the signed-out rules.
    if (!_flows_blocked()) _go_lobby();
    return;
  }
  engine::start(this, _guest_flow());
}
void LoginScreen::_on_google() { engine::start(this, _google_flow()); }

engine::Task LoginScreen::_submit_flow() {
  // Checked before any change of status or busy, so a refused start leaves a flow that is already
  // running undisturbed.
  if (_flows_blocked()) co_return;
  const bool reg = _mode == "register";
  const std::string fault = form_error(_email->text(), _password->text(), _confirm->text(), reg);
  if (!fault.empty()) {
    _set_status(fault, true);
    co_return;
  }
  _set_busy(true);
  _set_status(Lang::t("Connecting…", "กำลังเชื่อมต่อ…"), false);
  auto& be = Backend::instance();
  // The address is sent trimmed, just as form_error judged it, and the password as typed. Both are
  // copies held by the coroutine, so typing during the wait changes nothing.
  std::string email = core::trim(_email->text());
  std::string password = _password->text();
  auto reply = reg ? be.sign_up(email, password) : be.sign_in(email, password);
  RpcResult result = co_await reply;
  auto finish = _finish_sign_in(std::move(result));
  co_await std::move(finish);
}

engine::Task LoginScreen::_guest_flow() {
  if (_flows_blocked()) co_return;
  // On success the buttons stay disabled: _finish_sign_in either leaves for the lobby or turns
  // them back on with the error.
  _set_busy(true);
  _set_status(Lang::t("Creating a guest account…", "กำลังสร้างบัญชีผู้เยี่ยมชม…"), false);
  auto reply = Backend::instance().sign_in_guest();
  RpcResult result = co_await reply;
  auto finish = _finish_sign_in(std::move(result));
  co_await std::move(finish);
}

engine::Task LoginScreen::_google_flow() {
  auto& be = Backend::instance();
  // The same button starts and cancels. This test has to come before the blocked check, because
  // during the wait the screen is busy and a press means cancel. The second press only asks for
  // the cancel; the first flow, still waiting below, puts the button back when its answer comes.
  if (_google_waiting) {
    be.google_cancel();
    co_return;
  }
  if (_flows_blocked()) co_return;
  _set_busy(true);
  _google_waiting = true;
  // _set_busy has just disabled this button along with the others, but it must stay live as the
  // way to cancel. The order matters: the other way round it would end up disabled.
  _google->set_disabled(false);
  _google->set_text(Lang::t("Cancel", "ยกเลิก"));
  if (Backend::WEB_BUILD) {
    _set_status(Lang::t("Finish signing in in the Google window…", "เข้าสู่ระบบให้เสร็จในหน้าต่าง Google…"), false);
  } else {
    _set_status(Lang::t("Sign in with Google in your browser, then come back to the game.",
                        "เข้าสู่ระบบด้วย Google ในเบราว์เซอร์ แล้วกลับมาที่เกม"),
                false);
  }
  auto reply = be.google_sign_in();
  const json answer = co_await reply;
  _google_waiting = false;
  _google->set_text(t_google());
  // A cancel is the player's own choice, so the form comes back without an error and without a
  // sign_in_failed event.
  if (core::flag(answer, "cancelled")) {
    _set_busy(false);
    _set_status("", false);
    co_return;
  }
  // Turns the JSON answer into the result type of the other flows, so they share one ending. An
  // error without text gets a general sentence, because _set_status hides the line for an empty
  // one and the player would see no reason.
  RpcResult result;
  result.ok = core::flag(answer, "ok");
  result.error = core::text(answer, "error");
  if (!result.ok && result.error.empty()) result.error = Lang::t("Google sign-in failed.", "เข้าสู่ระบบด้วย Google ไม่สำเร็จ");
  auto finish = _finish_sign_in(std::move(result));
  co_await std::move(finish);
}

engine::Task LoginScreen::_finish_sign_in(RpcResult result) {
  auto& be = Backend::instance();
  if (!result.ok) {
    be.log_event("sign_in_failed", {{"error", core::utf8_left(result.error, FAILURE_TEXT_MAX)}});
    _set_busy(false);
    _set_status(result.error, true);
    co_return;
  }
  auto loaded = _load_and_sync();
  if (!co_await std::move(loaded)) co_return;
  _go_lobby();
}

// Returns true with the screen still busy, so a caller must go on to something that ends it:
// _finish_sign_in leaves for the lobby, and _opening_road shows the resume box, which clears it.
// On false the error is shown and the buttons work again. A name that could not be synced does not
// count as a failure.
engine::TaskOf<bool> LoginScreen::_load_and_sync() {
  _set_status(t_loading(), false);
  _set_busy(true);
  auto loaded = Backend::instance().load_save();
  const RpcResult load = co_await loaded;
  if (!load.ok) {
    _set_busy(false);
    _set_status(load.error, true);
    co_return false;
  }
  auto sync = _sync_name();
  co_await std::move(sync);
  co_return true;
}

// Settles the name in two steps. First a leftover "tester", or a guest still named like a
// registered player, gets the generated name: guest 42 called "Player42" becomes "Guest42". Then,
// for accounts that are not guests, the name kept on this device is sent to the server, but only
// while the server still has the generated one, so a name chosen there is kept.
engine::Task LoginScreen::_sync_name() {
  auto& be = Backend::instance();
  // Looks the player up afresh on each call instead of keeping a pointer, because the save may
  // change while a request is awaited and an old pointer into it could dangle. Null means there is
  // no player object.
  auto player = [&be]() -> json* {
    json& save = be.save();
    if (!save.is_object()) return nullptr;
    auto it = save.find("player");
    return it != save.end() && it->is_object() ? &*it : nullptr;
  };
  if (!player()) co_return;
  const bool guest = be.is_guest();
  const std::int64_t game_id = core::integer(*player(), "game_id", 0);
  std::string server_name = core::text(*player(), "name", "");
  const std::string avatar = core::text(*player(), "avatar", "aiden");
  const std::string default_name = LoginScreen::default_name(guest, game_id);

  const bool old_style = core::to_lower_ascii(server_name) == "tester" ||
                         (guest && server_name == LoginScreen::default_name(false, game_id));
  if (old_style) {
    std::string name = default_name;
    std::string look = avatar;
    auto reply = be.set_profile(name, look);
    const RpcResult r = co_await reply;
    // The local save and server_name change only after the server has agreed. If it refuses, a
    // "tester" stays in server_name, differs from the default below, and the second step is
    // skipped too.
    if (r.ok) {
      if (json* p = player()) (*p)["name"] = default_name;
      server_name = default_name;
    }
  }
  if (guest) co_return;

  auto* profile = services::PlayerProfile::instance();
  std::string local = profile ? profile->player_name() : services::PlayerProfile::DEFAULT_NAME;
  // With ID 42, a server name of "Player42" and a local "Mira", none of the three tests holds and
  // "Mira" is sent. A server name of "Aria" differs from "Player42" and ends it here, as does a
  // local name that is "tester" or already matches.
  if (core::to_lower_ascii(local) == "tester" || local == server_name || server_name != default_name) co_return;
  std::string look = avatar;
  auto reply = be.set_profile(local, look);
  const RpcResult r = co_await reply;
  if (r.ok) {
    if (json* p = player()) (*p)["name"] = local;
  } else {
    std::string notice = Lang::t("Could not set the name \"%s\": %s - tap the name on the profile card to change it",
                                 "ตั้งชื่อ \"%s\" ไม่สำเร็จ: %s - แตะชื่อบนการ์ดโปรไฟล์เพื่อเปลี่ยน");
    notice = fill(fill(notice, local), r.error);
    // Kept in last_notice instead of the status line, because the callers move on at once: one
    // fades to the lobby, the other shows the resume box, which clears the line.
    be.last_notice = notice;
  }
}

void LoginScreen::_go_lobby() { _fade_to(LOBBY); }
void LoginScreen::_go_start() { _fade_to(START); }

void LoginScreen::_fade_to(const std::string& screen) {
  // A second press during the fade is dropped, so no second tween is started towards another
  // screen.
  if (_leaving) return;
  if (!tree().has_screen(screen)) {
    // Without the screen the fade would end on a black screen with no way out.
    core::log_error("sign-in: no screen named " + screen);
    _set_busy(false);
    return;
  }
  _leaving = true;
  auto& tween = tree().create_tween(this);
  tween.tween_method<float>([this](float a) { _fade->set_color({0, 0, 0, a}); }, _fade->color().a, 1.0f, FADE_SECONDS);
  // Runs after the fade has ended, as this tween is not set parallel. The name is captured by
  // copy, because the reference parameter may be gone by then.
  tween.tween_callback([this, screen] { tree().change_screen(screen); });
}

// ---------------------------------------------------------------------------------------------
// Opening road, resume box and account switch

engine::Task LoginScreen::_opening_road() {
  auto& be = Backend::instance();
  // Recovery is looked at first: a reset link with a token leads straight to the new password and
  // leaves out restoring the stored session. Loading the save then follows from _save_password.
  if (!core::text(be.recovery, "access_token").empty()) {
    _open_new_password_dialog();
    co_return;
  }
  if (be.recovery.is_object() && be.recovery.contains("error")) {
    be.recovery = json::object();
    _set_status(Lang::t("That link is no longer valid. Ask for a new one with Forgot password.",
                        "ลิงก์นี้ใช้ไม่ได้แล้ว ขอลิงก์ใหม่ได้ที่ ลืมรหัสผ่าน"),
                true);
  }
  if (!be.is_configured()) co_return;
  // While the stored session is checked the form takes no flow (each flow refuses to start).
  _restoring = true;
  auto restored = be.restore_session();
  const bool ok = co_await restored;
  _restoring = false;
  if (!ok) co_return;
  auto loaded = _load_and_sync();
  if (!co_await std::move(loaded)) co_return;
  auto user = be.refresh_user();
  co_await user;
  _show_resume();
}

void LoginScreen::_show_resume() {
  auto& be = Backend::instance();
  // Without a player object in the save an empty one stands in, and the box shows ID 0 and a blank
  // name instead of failing.
  const json player = be.save().is_object() && be.save().contains("player") && be.save()["player"].is_object()
                          ? be.save()["player"]
                          : json::object();
  const std::string kind = be.is_guest() ? Lang::t("Guest account", "บัญชีผู้เยี่ยมชม") : be.session.email;
  std::string id_line = fill(Lang::t("ID %s  •  %s", "ไอดี %s  •  %s"), core::to_text(core::integer(player, "game_id", 0)));
  id_line = fill(id_line, kind);
  _resume_label->set_text(Lang::t("Your account", "บัญชีของคุณ") + "\n" + core::text(player, "name", "") + "\n" + id_line);
  for (auto* w : _form_widgets) w->hide();
  _resume->show();
  _link->set_visible(be.is_guest());
  // _load_and_sync leaves the screen busy on success, so without this the box would come up with
  // its own three buttons disabled.
  _set_busy(false);
  _set_status("", false);
}

void LoginScreen::_switch_account() {
  auto& be = Backend::instance();
  be.sign_out();
  _resume->hide();
  // This shows all the form rows, including any that should stay hidden, so the calls below must
  // follow: first the Google button's visibility, then the two methods that read it.
  for (auto* w : _form_widgets) w->show();
  _google->set_visible(be.is_configured());
  _set_mode("login");
  _apply_email_open();
  _set_status("", false);
}

// ---------------------------------------------------------------------------------------------
// Password dialogs

void LoginScreen::_center_panel(ui::Control* panel, float width, float height) { center_panel(panel, width, height); }

// Shared frame of both password dialogs. The caller fills content() and then calls show() itself,
// once the dialog is complete.
ui_kit::DialogLayer* LoginScreen::_password_dialog(const std::string& title, bool closable, float width, float height) {
  ui_kit::DialogLayer* d = UIKit::make_dialog(this, title, 0.7f, closable);
  d->set_z_index(DIALOG_ORDER);
  _center_panel(d->panel(), width, height);
  d->content()->set_separation(10);
  return d;
}

namespace {

ui::Label* dialog_hint(ui::VBoxContainer* column, std::unique_ptr<ui::Label> label) {
  auto* hint = column->add_child(std::move(label));
  hint->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  hint->set_custom_minimum_size({380, 0});
  return hint;
}

ui::Label* dialog_message(ui::VBoxContainer* column, std::unique_ptr<ui::Label> label) {
  auto* message = column->add_child(std::move(label));
  message->set_name("Message");
  message->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  message->set_custom_minimum_size({440, 40});
  return message;
}

}  // namespace

void LoginScreen::_open_forgot_dialog() {
  if (_flows_blocked()) return;
  if (_forgot_dialog) _forgot_dialog->queue_free();  // an earlier one, hidden by its close button
  ui_kit::DialogLayer* d = _password_dialog(Lang::t("FORGOT PASSWORD", "ลืมรหัสผ่าน"), true, 520, 330);
  d->set_name("ForgotDialog");
  _forgot_dialog = d;
  ui::VBoxContainer* column = d->content();
  dialog_hint(column, _label(Lang::t("Type the e-mail of your account.\nWe will send a link to choose a new password.",
                                     "กรอกอีเมลของบัญชีของคุณ\nเราจะส่งลิงก์สำหรับตั้งรหัสผ่านใหม่ไปให้"),
                             15, UIKit::CREAM));
  auto* field = column->add_child(_field(AccountTexts::email_placeholder(), false));
  field->set_name("Email");
  field->set_text(_email->text());
  auto* message = dialog_message(column, _label("", 14, DIALOG_MESSAGE_COLOR));
  auto* send = column->add_child(_button(Lang::t("Send link", "ส่งลิงก์")));
  send->set_name("Send");
  UIKit::style_primary(send, 20);
  send->set_custom_minimum_size({240, 58});
  expand_center(send);
  // Both the connection and the flow are tied to the dialog, not the screen, because the flow
  // holds plain pointers to the dialog's own widgets and must not outlast them.
  send->pressed.connect(d, [this, d, field, message, send] { engine::start(d, _send_reset(field, message, send)); });
  d->show();
  field->grab_focus();
}

engine::Task LoginScreen::_send_reset(ui::LineEdit* field, ui::Label* message, ui::Button* send) {
  std::string email = core::trim(field->text());
  if (email.empty() || email.find('@') == std::string::npos) {
    message->set_text(t_valid_email());
    co_return;
  }
  // Keeps a second click from sending another request during the wait. The button comes back
  // whatever the outcome, so a mistyped address can be corrected and sent again.
  send->set_disabled(true);
  message->set_text(AccountTexts::sending());
  auto reply = Backend::instance().request_password_reset(email);
  const RpcResult r = co_await reply;
  send->set_disabled(false);
  message->set_text(r.ok ? Lang::t("If this e-mail has an account, the link is on its way. Check your spam folder too.",
                                   "หากอีเมลนี้มีบัญชีอยู่ ลิงก์กำลังส่งไปให้ อย่าลืมตรวจดูในโฟลเดอร์สแปมด้วย")
                         : r.error);
}

void LoginScreen::_open_new_password_dialog() {
  ui_kit::DialogLayer* d = _password_dialog(Lang::t("NEW PASSWORD", "รหัสผ่านใหม่"), false, 520, 380);
  d->set_name("NewPasswordDialog");
  _new_password_dialog = d;
  ui::VBoxContainer* column = d->content();
  dialog_hint(column, _label(Lang::t("Choose a new password (at least 6 characters).",
                                     "ตั้งรหัสผ่านใหม่ (อย่างน้อย 6 ตัวอักษร)"),
                             15, UIKit::CREAM));
  auto* first = column->add_child(_field(Lang::t("New password", "รหัสผ่านใหม่"), true));
  auto* second = column->add_child(_field(Lang::t("Repeat the new password", "กรอกรหัสผ่านใหม่อีกครั้ง"), true));
  auto* message = dialog_message(column, _label("", 14, DIALOG_MESSAGE_COLOR));
  auto* save = column->add_child(_button(Lang::t("Save password", "บันทึกรหัสผ่าน")));
  save->set_name("Save");
  UIKit::style_primary(save, 20);
  save->set_custom_minimum_size({260, 58});
  expand_center(save);
  save->pressed.connect(d, [this, d, first, second, message, save] {
    engine::start(d, _save_password(first, second, message, save));
  });
  d->show();
  first->grab_focus();
}

engine::Task LoginScreen::_save_password(ui::LineEdit* first, ui::LineEdit* second, ui::Label* message,
                                         ui::Button* save) {
  std::string password = first->text();
  if (core::utf8_length(password) < MIN_PASSWORD) {
    message->set_text(t_short_password());
    co_return;
  }
  if (password != second->text()) {
    message->set_text(t_mismatch());
    co_return;
  }
  save->set_disabled(true);
  message->set_text(Lang::t("Saving...", "กำลังบันทึก..."));
  auto reply = Backend::instance().set_new_password(password);
  const RpcResult r = co_await reply;
  // On failure the dialog stays open with both fields filled, so the player can try again. On
  // success the button is left disabled, as the dialog goes away.
  if (!r.ok) {
    save->set_disabled(false);
    message->set_text(r.error);
    co_return;
  }
  _new_password_dialog->queue_free();
  _new_password_dialog = nullptr;
  _set_busy(true);
  // Started on the screen and not awaited here, because this coroutine was started on the dialog
  // that has just been queued for deletion. The ready-made success takes _finish_sign_in past its
  // error branch, straight to loading the save and on to the lobby.
  engine::start(this, _finish_sign_in(RpcResult::success(nullptr)));
}

}  // namespace torlune::screens
