/*
 * Builds the two guest account dialogs and runs the request that links an e-mail address. Both
 * dialogs get their layer, size and order from the local make(), and their texts and buttons from
 * the small helpers beside it. In the link dialog the Send button and Enter in the repeat field
 * start the same coroutine, which checks the form, waits for the backend and writes the outcome
 * into the message label. The sign-out warning either opens the link dialog in its own place or
 * runs the caller's sign-out.
 */
#include "screens/common/link_email_dialog.hpp"

#include "backend/backend.hpp"
#include "screens/common/panel_center.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"
#include "screens/common/account_texts.hpp"
#include "services/lang.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/line_edit.hpp"
#include "ui/margin_container.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::RpcResult;
using services::Lang;
using ui_kit::UIKit;

namespace {

std::string fill(std::string pattern, const std::string& value) { return AccountTexts::fill(std::move(pattern), value); }

std::unique_ptr<ui::LineEdit> make_field(const std::string& placeholder, bool secret) {
  auto field = std::make_unique<ui::LineEdit>();
  field->set_placeholder(placeholder);
  field->set_secret(secret);
  field->set_max_length(LinkEmailDialog::MAX_FIELD);
  field->set_custom_minimum_size({0, 44});
  return field;
}

std::unique_ptr<ui::Label> make_label(const std::string& text, int size, engine::Color colour) {
  auto label = std::make_unique<ui::Label>(text);
  label->set_font_role("body");
  label->set_font_size(size);
  label->set_font_color(colour);
  label->set_outline(3, LinkEmailDialog::OUTLINE);
  label->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  return label;
}

// A label with a right margin, as the dialogs' texts stand.
ui::Label* add_text(ui::VBoxContainer* column, const std::string& text, int size, int right_margin) {
  // The margin container belongs to the column and the label to the margin container; the pointer
  // returned is only for further setup.
  auto* margin = column->make_child<ui::MarginContainer>();
  margin->add_theme_constant_override("margin_right", right_margin);
  return margin->add_child(make_label(text, size, LinkEmailDialog::BODY_COLOR));
}

ui_kit::DialogLayer* make(ui::Control* host, const std::string& title, int order, float w, float h, int spacing) {
  ui_kit::DialogLayer* d = UIKit::make_dialog(host, title, 0.7f, true);
  d->set_z_index(order);
  center_panel(d->panel(), w, h);
  d->content()->set_separation(spacing);
  // An empty control 30 high comes first in the column and holds the content away from the top of
  // the panel.
  d->content()->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 30});
  return d;
}

ui::Button* add_button(ui::VBoxContainer* column, const std::string& text, bool primary, int font_size, engine::Vec2 min) {
  auto* b = column->make_child<ui::Button>(text);
  if (primary) {
    UIKit::style_primary(b, font_size);
  } else {
    UIKit::style_secondary(b, font_size);
  }
  b->set_focus_mode(ui::FocusMode::None);
  b->set_custom_minimum_size(min);
  b->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  return b;
}

// Borrowed pointers to controls that the dialog's column owns. The struct is copied into the
// button handler and the coroutine, so it may be used only while that dialog exists.
struct LinkForm {
  ui::LineEdit* email = nullptr;
  ui::LineEdit* password = nullptr;
  ui::LineEdit* repeat = nullptr;
  ui::Label* message = nullptr;
  ui::Button* send = nullptr;
};

// The form and the callback are taken by value because the coroutine outlives the call that starts
// it: its frame keeps the copies while the request is under way.
engine::Task send_link(ui_kit::DialogLayer* dialog, LinkForm form, std::function<void()> on_done) {
  const std::string email = core::trim(form.email->text());
  // The fields are checked again on each attempt and the first fault ends the coroutine before the
  // backend is reached. The passwords are passed untrimmed, so spaces at their ends count.
  const std::string fault = LinkEmailDialog::form_error(email, form.password->text(), form.repeat->text());
  if (!fault.empty()) {
    form.message->set_text(fault);
    co_return;
  }
  form.send->set_disabled(true);
  form.message->set_text(AccountTexts::sending());
  // Named locals live in the coroutine frame, so both strings still exist while the reply is
  // awaited.
  std::string address = email;
  std::string password = form.password->text();
  auto reply = Backend::instance().link_email(address, password);
  const RpcResult r = co_await reply;
  // Enabled before the outcome is looked at, so a refused request can be tried again and a
  // successful one can be sent once more.
  form.send->set_disabled(false);
  if (!r.ok) {
    form.message->set_text(r.error);
    co_return;
  }
  form.message->set_text(fill(Lang::t("Almost done! We sent a confirmation link to %s. Click it, then your account is "
                                      "permanent. (Check your spam folder too.)",
                                      "ใกล้เสร็จแล้ว! เราส่งลิงก์ยืนยันไปที่ %s คลิกลิงก์นั้นแล้วบัญชีของคุณจะเป็นบัญชีถาวร "
                                      "(อย่าลืมตรวจดูในโฟลเดอร์สแปมด้วย)"),
                              email));
  const std::string line = fill(Lang::t("Confirmation e-mail sent to %s.", "ส่งอีเมลยืนยันไปที่ %s แล้ว"), email);
  if (LinkEmailDialog::system_say) {
    LinkEmailDialog::system_say(line);
  } else {
    core::log_info(line);
  }
  (void)dialog;
  // Reached only after a successful reply; a form fault or a backend error returns earlier. The
  // dialog stays open, with the confirmation text in its message label.
  if (on_done) on_done();
}

}  // namespace

bool LinkEmailDialog::email_ok(const std::string& email) {
  const std::string e = core::trim(email);
  const auto at = e.find('@');
  if (e.empty() || at == std::string::npos) return false;
  const auto next = e.find('@', at + 1);
  const std::string domain = e.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
  return domain.find('.') != std::string::npos;
}

std::string LinkEmailDialog::form_error(const std::string& email, const std::string& password,
                                        const std::string& repeat) {
  if (!email_ok(email)) return AccountTexts::valid_email();
  // Measured with utf8_length and not size(), since a Thai letter takes three bytes in UTF-8: two
  // such letters would already be 6 bytes.
  if (core::utf8_length(password) < 6) return AccountTexts::short_password();
  if (password != repeat) return AccountTexts::mismatch();
  return {};
}

ui_kit::DialogLayer* LinkEmailDialog::open(ui::Control* host, std::function<void()> on_done) {
  ui_kit::DialogLayer* d = make(host, Lang::t("LINK E-MAIL", "ผูกอีเมล"), LINK_ORDER, 540, 520, 9);
  d->set_name("LinkEmailDialog");
  ui::VBoxContainer* column = d->content();
  // An address that still waits for confirmation fills the e-mail field and brings up the message
  // about the mail already sent. When it is empty, both start blank.
  const std::string pending = Backend::instance().session.pending_email;
  add_text(column,
           Lang::t("Keep your progress safely: add an e-mail and a password to this guest account. You can then sign "
                   "in from any device.",
                   "เก็บความคืบหน้าของคุณไว้อย่างปลอดภัย: เพิ่มอีเมลและรหัสผ่านให้บัญชีผู้เยี่ยมชมนี้ "
                   "แล้วคุณจะเข้าสู่ระบบได้จากทุกอุปกรณ์"),
           15, 64);
  LinkForm form;
  form.email = column->add_child(make_field(AccountTexts::email_placeholder(), false));
  form.email->set_name("Email");
  form.email->set_text(pending);
  form.password =
      column->add_child(make_field(AccountTexts::password_placeholder(), true));
  form.password->set_name("Password");
  form.repeat = column->add_child(make_field(Lang::t("Repeat the password", "กรอกรหัสผ่านอีกครั้ง"), true));
  form.repeat->set_name("Repeat");
  form.message = column->add_child(make_label("", 14, MESSAGE_COLOR));
  form.message->set_name("Message");
  form.message->set_custom_minimum_size({440, 56});
  if (!pending.empty()) {
    form.message->set_text(fill(Lang::t("A confirmation e-mail was sent to %s. Click the link in it to finish (check "
                                         "spam too). You can send it again below.",
                                         "ส่งอีเมลยืนยันไปที่ %s แล้ว คลิกลิงก์ในอีเมลเพื่อให้เสร็จสิ้น "
                                         "(ตรวจดูในสแปมด้วย) คุณส่งอีกครั้งได้ด้านล่าง"),
                                 pending));
  }
  form.send = add_button(column, Lang::t("Link e-mail", "ผูกอีเมล"), true, 20, {260, 58});
  form.send->set_name("Send");
  // Captures copies, because the local form and on_done end with this function while the handlers
  // stay connected to the dialog.
  auto run = [d, form, on_done] { engine::start(d, send_link(d, form, on_done)); };
  form.send->pressed.connect(d, run);
  form.repeat->text_submitted.connect(d, [run](const std::string&) { run(); });
  d->show();
  form.email->grab_focus();
  return d;
}

ui_kit::DialogLayer* LinkEmailDialog::confirm_sign_out(ui::Control* host, std::function<void()> on_confirm) {
  // Only a guest would lose the account, so anyone else goes straight on to on_confirm and the
  // caller gets null. A caller must not count on a dialog being returned.
  if (!Backend::instance().is_guest()) {
    if (on_confirm) on_confirm();
    return nullptr;
  }
  ui_kit::DialogLayer* d = make(host, Lang::t("GUEST ACCOUNT", "บัญชีผู้เยี่ยมชม"), WARNING_ORDER, 540, 340, 12);
  d->set_name("GuestWarning");
  ui::VBoxContainer* column = d->content();
  add_text(column,
           Lang::t("A guest account cannot be opened again after you sign out, and its progress is lost for good.\n"
                   "Link an e-mail first to keep it.",
                   "บัญชีผู้เยี่ยมชมจะเปิดอีกไม่ได้หลังจากออกจากระบบ และความคืบหน้าจะหายไปตลอดกาล\n"
                   "ผูกอีเมลก่อนเพื่อเก็บบัญชีไว้"),
           16, 40);
  auto* link = add_button(column, Lang::t("Link e-mail", "ผูกอีเมล"), true, 19, {260, 54});
  link->set_name("Link");
  auto* anyway = add_button(column, Lang::t("Sign out anyway", "ออกจากระบบต่อไป"), false, 16, {260, 46});
  anyway->set_name("SignOutAnyway");
  // Choosing to link drops the sign-out: on_confirm is not run, here or after the link succeeds.
  // queue_free puts off the removal, so the handler can finish although its button belongs to the
  // dialog being closed.
  link->pressed.connect(d, [d, host] {
    d->queue_free();
    LinkEmailDialog::open(host);
  });
  anyway->pressed.connect(d, [d, on_confirm] {
    d->queue_free();
    if (on_confirm) on_confirm();
  });
  d->show();
  return d;
}

}  // namespace torlune::screens
