// Player texts for refusals: the request layer's table and the shared last step of screens.
#include <gtest/gtest.h>

#include "backend/backend.hpp"
#include "backend/error_texts.hpp"
#include "lang_scope.hpp"

namespace torlune::backend {
namespace {

// _readable_error is static and takes the parsed body and the HTTP status, so no server is needed.
// The texts depend on the current language, which the scope holds at English for the whole test.
TEST(ReadableError, TableInWrittenOrder) {
  test::LangScope english("en");
  // parsed is the error body as JSON; null stands for a reply without a usable body.
  struct Case {
    json parsed;
    int status;
    const char* want;
  };
  // A text is first picked from the body and then compared with the rows by phrase, in any letter
  // case. The status decides only when no row matches: 429 gives the waiting text, even for
  // "something odd", and otherwise the server's own text is shown. With no text at all the status
  // number is shown, as in "An error occurred (500)" for a body that has only a code. An array and
  // an empty message count as no text too.
  const Case cases[] = {
      {{{"msg", "Invalid login credentials"}}, 400, "Wrong e-mail or password."},
      {{{"msg", "User already registered"}}, 422, "This e-mail is already registered."},
      {{{"error_description", "A user with this email address has already been registered"}}, 422,
       "This e-mail is already registered."},
      {{{"msg", "New password should be different from the old password."}}, 422,
       "The new password must be different from the old one."},
      {{{"msg", "Password should be at least 6 characters."}}, 422,
       "The password is too short (at least 6 characters)."},
      {{{"msg", "weak_password"}}, 422, "The password is too short (at least 6 characters)."},
      {{{"msg", "Unable to validate email address: invalid format"}}, 400, "The e-mail format is not valid."},
      {{{"message", "name taken"}}, 400, "This name is already taken."},
      {{{"message", "name reserved"}}, 400,
       "This name cannot be used (Player followed by a number belongs to that account)."},
      {{{"message", "blocked word"}}, 400, "This contains a word that is not allowed. Please choose another."},
      {{{"message", "bad name length"}}, 400, "The name must be 2-16 characters."},
      {{{"message", "Not enough gems"}}, 400, "Not enough diamonds."},
      {{{"msg", "Anonymous sign-ins are disabled"}}, 422, "The server does not allow guest play yet."},
      // "anonymous" alone is not enough.
      {{{"msg", "anonymous user"}}, 403, "anonymous user"},
      {{{"msg", "Email rate limit exceeded"}}, 400, "Too many attempts. Please wait a moment."},
      {nullptr, 429, "Too many attempts. Please wait a moment."},
      {{{"msg", "something odd"}}, 429, "Too many attempts. Please wait a moment."},
      // Earlier rows win over later ones: a taken name that mentions the rate limit.
      {{{"message", "name taken (rate limit)"}}, 400, "This name is already taken."},
      // msg comes before message, error_description before error.
      {{{"message", "second"}, {"msg", "first"}}, 400, "first"},
      {{{"error", "invalid_grant"}, {"error_description", "Invalid Refresh Token"}}, 400, "Invalid Refresh Token"},
      {nullptr, 401, "An error occurred (401)"},
      {{{"code", "42"}}, 500, "An error occurred (500)"},
      {json::array({"x"}), 502, "An error occurred (502)"},
      {{{"message", ""}}, 404, "An error occurred (404)"},
  };
  for (const auto& c : cases) {
    // The body and status are printed on failure because several cases expect the same text.
    EXPECT_EQ(Backend::_readable_error(c.parsed, c.status), c.want) << c.parsed.dump() << " " << c.status;
  }
}

// The language is looked up on each call: the same body gave English in the test above and gives
// Thai here. Texts must therefore not be stored in one language ahead of time.
TEST(ReadableError, ThaiTwins) {
  test::LangScope thai("th");
  EXPECT_EQ(Backend::_readable_error({{"msg", "Invalid login credentials"}}, 400), "อีเมลหรือรหัสผ่านไม่ถูกต้อง");
  EXPECT_EQ(Backend::_readable_error(nullptr, 401), "เกิดข้อผิดพลาด (401)");
  // These two texts do not start from a server body. cannot_connect puts its code into the
  // sentence, here 13, so that the player can report it.
  EXPECT_EQ(ErrorTexts::not_set_up(), "ยังไม่ได้ตั้งค่าเซิร์ฟเวอร์");
  EXPECT_EQ(ErrorTexts::cannot_connect(13), "ไม่สามารถเชื่อมต่อเซิร์ฟเวอร์ได้ (รหัส 13)");
  // An unknown server text is shown as the server wrote it.
  EXPECT_EQ(Backend::_readable_error({{"message", "odd"}}, 400), "odd");
}

// friendly_error takes plain text, with no body or status, and the first rule whose phrase occurs
// in it wins.
TEST(FriendlyError, RulesInOrderAndPassThrough) {
  test::LangScope english("en");
  // The mixed rows fix the order of the rules. "stage locked and bag full" gives the bag text, and
  // "wb level wb closed" gives the closed text, although "wb level" alone asks for account level
  // 10. Text that matches no rule comes back with its letter case intact, so "Premium Only" is not
  // lowercased, and an empty text stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"Bag Full", "Gear bag is full: sell or fuse some gear first."},
      {"stage locked and bag full", "Gear bag is full: sell or fuse some gear first."},
      {"HERO STORAGE FULL", "Hero storage is full: dissolve some extra heroes first."},
      {"stage locked", "Clear the previous stage first."},
      {"battle not verified", "The battle result could not be verified. Please try the stage again."},
      {"Not enough stamina", "Not enough stamina. Wait for it to refill, or buy more with the + in the lobby."},
      {"no active run", "The stage could not be started. Please try again."},
      {"too fast", "The stage could not be started. Please try again."},
      {"refused: wb no tries today", "No tries left today."},
      {"wb level wb closed", "The world boss is not open right now."},
      {"wb level", "Reach account level 10 to fight the world boss."},
      {"wb no attempt", "This fight was not started properly, so the score was not counted."},
      {"wb report refused", "The fight could not be verified, so the score was not counted."},
      {"wb nothing to claim", "Nothing to claim yet."},
      {"not enough torlite", "not enough torlite"},
      {"Premium Only", "Premium Only"},
      {"", ""},
  };
  for (const auto& [raw, want] : cases) EXPECT_EQ(Backend::friendly_error(raw), want) << raw;
}

// One function serves both groups, but only the world boss rules follow the language. Giving a
// game rule such as "bag full" a Thai text changes what this test expects.
TEST(FriendlyError, GameRulesStayEnglishWorldBossIsTranslated) {
  test::LangScope thai("th");
  EXPECT_EQ(Backend::friendly_error("bag full"), "Gear bag is full: sell or fuse some gear first.");
  EXPECT_EQ(Backend::friendly_error("too fast"), "The stage could not be started. Please try again.");
  EXPECT_EQ(Backend::friendly_error("wb nothing to claim"), "ยังไม่มีอะไรให้รับ");
  EXPECT_EQ(Backend::friendly_error("wb closed"), "บอสโลกยังไม่เปิดในขณะนี้");
}

}  // namespace
}  // namespace torlune::backend
