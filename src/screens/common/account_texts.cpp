/*
 * Supplies the shared account form texts by handing an English and a Thai version to Lang::t at
 * each call. A text is therefore looked up when a form asks for it, and a form that already shows
 * one must ask again after a language switch.
 */
#include "screens/common/account_texts.hpp"

#include "services/lang.hpp"

namespace torlune::screens {

using services::Lang;

std::string AccountTexts::valid_email() { return Lang::t("Please type a valid e-mail.", "กรุณากรอกอีเมลให้ถูกต้อง"); }
std::string AccountTexts::short_password() {
  return Lang::t("The password needs at least 6 characters.", "รหัสผ่านต้องมีอย่างน้อย 6 ตัวอักษร");
}
std::string AccountTexts::mismatch() { return Lang::t("The two passwords do not match.", "รหัสผ่านทั้งสองช่องไม่ตรงกัน"); }
std::string AccountTexts::sending() { return Lang::t("Sending...", "กำลังส่ง..."); }
std::string AccountTexts::email_placeholder() { return Lang::t("E-mail", "อีเมล"); }
std::string AccountTexts::password_placeholder() {
  return Lang::t("Password (at least 6 characters)", "รหัสผ่าน (อย่างน้อย 6 ตัวอักษร)");
}

std::string AccountTexts::fill(std::string pattern, const std::string& value) {
  // A pattern without "%s" comes back unchanged; a second "%s" would stay in the text.
  if (const auto at = pattern.find("%s"); at != std::string::npos) pattern.replace(at, 2, value);
  return pattern;
}

}  // namespace torlune::screens
