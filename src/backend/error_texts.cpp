/*
 * Turns server errors into player texts by substring search over ordered tables. readable_error
 * takes a parsed body and an HTTP status, gets the raw text through raw_message and tries the
 * sign-in rows, then the rate limit, then a numbered text or the raw text itself. friendly_error
 * needs only a text and searches the game rules. Keys in both tables must be written in lower
 * case, because only the error is lowered before the search.
 */
#include "backend/error_texts.hpp"

#include <initializer_list>

#include "services/lang.hpp"
#include "core/text_util.hpp"

namespace torlune::backend {
namespace {

// Both forms hold one "%d".
std::string with_number(std::string_view en, std::string_view th, long long value) {
  std::string s = services::Lang::t(en, th);
  // Only the first "%d" is replaced: with 404, "An error occurred (%d)" becomes "An error occurred
  // (404)". A text without the mark comes back as it is.
  if (auto at = s.find("%d"); at != std::string::npos) s.replace(at, 2, std::to_string(value));
  return s;
}

// A row may leave either list empty, but not both: such a row would match every error and hide the
// rows after it.
struct Row {
  std::initializer_list<const char*> all;  // every one of these must be contained
  std::initializer_list<const char*> any;  // ... and one of these (when given)
  const char* en;
  const char* th;
};

// Checks `all` first, where one missing key rejects the row, then asks for a single hit in `any`.
bool matches(const std::string& lower, const Row& row) {
  for (const char* k : row.all) {
    if (!core::contains(lower, k)) return false;
  }
  // A row with only `all` is decided here: a text holding both "anonymous" and "disabled" matches,
  // while one holding just "anonymous" has already failed above.
  if (row.any.size() == 0) return true;
  for (const char* k : row.any) {
    if (core::contains(lower, k)) return true;
  }
  return false;
}

// In this order; the first row that matches wins.
const Row READABLE[] = {
    {{}, {"invalid login"}, "Wrong e-mail or password.", "อีเมลหรือรหัสผ่านไม่ถูกต้อง"},
    {{}, {"already registered", "already been registered"}, "This e-mail is already registered.",
     "อีเมลนี้ลงทะเบียนไว้แล้ว"},
    {{}, {"different from the old"}, "The new password must be different from the old one.",
     "รหัสผ่านใหม่ต้องไม่ซ้ำกับรหัสผ่านเดิม"},
    {{}, {"password should be", "weak"}, "The password is too short (at least 6 characters).",
     "รหัสผ่านสั้นเกินไป (อย่างน้อย 6 ตัวอักษร)"},
    {{}, {"valid email", "invalid email", "unable to validate email"}, "The e-mail format is not valid.",
     "รูปแบบอีเมลไม่ถูกต้อง"},
    {{}, {"name taken"}, "This name is already taken.", "ชื่อนี้มีผู้ใช้แล้ว"},
    {{}, {"name reserved"}, "This name cannot be used (Player followed by a number belongs to that account).",
     "ไม่สามารถใช้ชื่อนี้ได้ (Player ตามด้วยตัวเลขเป็นของบัญชีนั้น)"},
    {{}, {"blocked word"}, "This contains a word that is not allowed. Please choose another.",
     "มีคำที่ไม่อนุญาตให้ใช้ กรุณาเลือกใหม่"},
    {{}, {"name length"}, "The name must be 2-16 characters.", "ชื่อต้องมีความยาว 2-16 ตัวอักษร"},
    {{}, {"not enough gems"}, "Not enough diamonds.", "เพชรไม่พอ"},
    {{"anonymous", "disabled"}, {}, "The server does not allow guest play yet.",
     "เซิร์ฟเวอร์ยังไม่เปิดให้เล่นแบบผู้เยี่ยมชม"},
};

// Kept outside the table because the status 429 alone also leads to this text, whatever the body
// says.
const char* RATE_EN = "Too many attempts. Please wait a moment.";
const char* RATE_TH = "ลองหลายครั้งเกินไป กรุณารอสักครู่";

// Unlike a Row, a rule has one key, so alternative wordings need a rule each, as "no active run"
// and "too fast" do for the same text.
struct Rule {
  const char* key;
  const char* en;
  const char* th;  // null: shown in English whatever the language
};

// Game rules (English only), then world-boss refusals; in this order.
const Rule FRIENDLY[] = {
    {"bag full", "Gear bag is full: sell or fuse some gear first.", nullptr},
    {"hero storage full", "Hero storage is full: dissolve some extra heroes first.", nullptr},
    {"stage locked", "Clear the previous stage first.", nullptr},
    {"battle not verified", "The battle result could not be verified. Please try the stage again.", nullptr},
    {"not enough stamina", "Not enough stamina. Wait for it to refill, or buy more with the + in the lobby.",
     nullptr},
    {"no active run", "The stage could not be started. Please try again.", nullptr},
    {"too fast", "The stage could not be started. Please try again.", nullptr},
    {"wb closed", "The world boss is not open right now.", "บอสโลกยังไม่เปิดในขณะนี้"},
    {"wb no tries", "No tries left today.", "วันนี้ไม่เหลือสิทธิ์แล้ว"},
    {"wb level", "Reach account level 10 to fight the world boss.", "ต้องมีเลเวลบัญชี 10 ขึ้นไปจึงจะสู้บอสโลกได้"},
    {"wb no attempt", "This fight was not started properly, so the score was not counted.",
     "การต่อสู้นี้ไม่ได้เริ่มอย่างถูกต้อง จึงไม่นับคะแนน"},
    {"wb report refused", "The fight could not be verified, so the score was not counted.",
     "ไม่สามารถยืนยันผลการต่อสู้ได้ จึงไม่นับคะแนน"},
    {"wb nothing to claim", "Nothing to claim yet.", "ยังไม่มีอะไรให้รับ"},
};

}  // namespace

// The first key present decides, even if its text is empty; later keys are then not tried. A map
// with both `message` and `error` gives the text of `message`. A body that is not a map gives an
// empty text.
std::string ErrorTexts::raw_message(const json& parsed) {
  if (!parsed.is_object()) return {};
  for (const char* key : {"msg", "error_description", "message", "error"}) {
    auto it = parsed.find(key);
    if (it != parsed.end()) return core::to_text(*it);
  }
  return {};
}

std::string ErrorTexts::readable_error(const json& parsed, int status) {
  const std::string raw = raw_message(parsed);
  const std::string lower = core::to_lower_ascii(raw);
  for (const Row& row : READABLE) {
    if (matches(lower, row)) return services::Lang::t(row.en, row.th);
  }
  // Tested after the table, so a 429 whose text matches a row keeps that row's more exact wording.
  if (core::contains(lower, "rate limit") || status == 429) return services::Lang::t(RATE_EN, RATE_TH);
  // With no text to show, the status number is all the player can be told. An unknown text is
  // shown in its original case, not lowered.
  if (raw.empty()) return error_code(status);
  return raw;
}

std::string ErrorTexts::friendly_error(std::string_view raw) {
  const std::string lower = core::to_lower_ascii(raw);
  for (const Rule& rule : FRIENDLY) {
    // The null test must come first: a Rule without Thai text would otherwise pass a null pointer
    // as a string_view, which is undefined behaviour.
    if (core::contains(lower, rule.key)) return rule.th ? services::Lang::t(rule.en, rule.th) : std::string(rule.en);
  }
  // Returns the text as received rather than the lowered copy, so a message already worded for the
  // player keeps its capitals.
  return std::string(raw);
}

std::string ErrorTexts::not_set_up() { return services::Lang::t("The server is not set up yet.", "ยังไม่ได้ตั้งค่าเซิร์ฟเวอร์"); }

std::string ErrorTexts::request_failed(int platform_error) {
  return with_number("The request failed (%d)", "ส่งคำขอไม่สำเร็จ (%d)", platform_error);
}

std::string ErrorTexts::cannot_connect(int transport_result) {
  return with_number("Cannot connect to the server (code %d)", "ไม่สามารถเชื่อมต่อเซิร์ฟเวอร์ได้ (รหัส %d)",
                        transport_result);
}

std::string ErrorTexts::error_code(int status) {
  return with_number("An error occurred (%d)", "เกิดข้อผิดพลาด (%d)", status);
}

std::string ErrorTexts::bad_answer() {
  return services::Lang::t("The server sent an answer that could not be read.", "เซิร์ฟเวอร์ส่งคำตอบที่อ่านไม่ได้");
}

}  // namespace torlune::backend
