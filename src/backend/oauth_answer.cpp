/*
 * Turns the text a browser brings back from a sign-in into a json object, and supplies the pages
 * shown in reply. Text runs through params(), which splits it into pairs, percent-decodes both
 * halves and forces them into valid UTF-8. result() builds on that and leaves its caller one test:
 * an object with `access_token` is a success, otherwise it holds a readable `error`. is_answer()
 * is a cheap look at the raw query that decodes nothing. No function keeps state, so they can be
 * called in any order.
 */
#include "backend/oauth_answer.hpp"

#include "core/text_util.hpp"
#include "services/lang.hpp"

namespace torlune::backend {
namespace {

// Gives 0 to 15 for a hex digit of either case and -1 for anything else, so a caller has to rule
// out the negative value before doing arithmetic with it.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decoded bytes may be anything; keep text that a json value can hold.
std::string valid_utf8(const std::string& s) { return core::utf8_encode(core::utf8_decode(s)); }

}  // namespace

std::string OAuthAnswer::percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must exist before they are read: a trailing "%" or "%4" falls through and is
    // copied as plain text.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // For "%4A" this is 4 * 16 + 10 = 74, the letter J. Output is not scanned again, so
        // "%2541" gives "%41" and not "A".
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string OAuthAnswer::percent_encode(std::string_view text) {
  static const char* HEX = "0123456789ABCDEF";
  std::string out;
  // The bytes are taken as unsigned because c >> 4 indexes HEX: a negative char from a multi-byte
  // character would index before the table.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(HEX[c >> 4]);
      out.push_back(HEX[c & 15]);
    }
  }
  return out;
}

json OAuthAnswer::params(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (!text.empty() && text.front() == '?') text.remove_prefix(1);
  json out = json::object();
  while (!text.empty()) {
    const auto amp = text.find('&');
    const std::string_view part = text.substr(0, amp);
    // Without a further "&" the rest becomes empty, which ends the loop; the view shrinks on each
    // round, even for parts that are skipped below.
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    const auto eq = part.find('=');
    if (eq == std::string_view::npos) continue;
    auto decode = [](std::string_view s) {
      std::string plus(s);
      // This has to run before decoding, or an escaped plus would be lost: "a%2Bb+c" must become
      // "a+b c".
      for (char& c : plus)
        if (c == '+') c = ' ';
      return percent_decode(plus);
    };
    // Decoded text may hold any bytes; keep only what is valid UTF-8 so it can live in a json.
    out[valid_utf8(decode(part.substr(0, eq)))] = valid_utf8(decode(part.substr(eq + 1)));
  }
  return out;
}

json OAuthAnswer::result(std::string_view text) {
  json p = params(text);
  // The token is looked for first, so an answer that carries both a token and an error counts as a
  // success.
  if (p.contains("access_token")) return p;
  std::string reason = core::text(p, "error_description");
  if (reason.empty()) reason = core::text(p, "error");
  using services::Lang;
  if (reason.empty()) return {{"error", Lang::t("Google sign-in failed.", "เข้าสู่ระบบด้วย Google ไม่สำเร็จ")}};
  return {{"error", Lang::t("Google sign-in failed: ", "เข้าสู่ระบบด้วย Google ไม่สำเร็จ: ") + reason}};
}

bool OAuthAnswer::is_answer(std::string_view query) {
  if (query.empty()) return false;
  return query.rfind("access_token", 0) == 0 || query.find("access_token=") != std::string_view::npos ||
         query.find("error") != std::string_view::npos;
}

bool OAuthAnswer::same_secret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences are gathered with OR and the loop has no early exit, since stopping at the first
  // mismatch would make the time show how many leading bytes agree. A bit once set in diff stays
  // set.
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string OAuthAnswer::confirmation_page() {
  return "<!doctype html><html><head><meta charset=\"utf-8\"><title>Torlune</title></head>"
         "<body style=\"font-family:sans-serif;text-align:center;color:#f6dda0;background:#0b1630;"
         "padding-top:20vh;margin:0\">"
         "<h1>Signed in / เข้าสู่ระบบแล้ว</h1>"
         "<p>You can close this window and return to the game.<br>ปิดหน้าต่างนี้แล้วกลับไปที่เกมได้เลย</p>"
         "</body></html>";
}

std::string OAuthAnswer::refused_page() {
  return "<!doctype html><html><head><meta charset=\"utf-8\"><title>Torlune</title></head>"
         "<body style=\"font-family:sans-serif;text-align:center;color:#f6dda0;background:#0b1630;"
         "padding-top:20vh;margin:0\">"
         "<h1>Not accepted / ไม่ยอมรับคำตอบนี้</h1>"
         "<p>This answer does not belong to the sign-in in progress. Start the sign-in from the game again."
         "<br>คำตอบนี้ไม่ใช่ของการเข้าสู่ระบบที่กำลังดำเนินอยู่ กรุณาเริ่มเข้าสู่ระบบจากในเกมอีกครั้ง</p>"
         "</body></html>";
}

}  // namespace torlune::backend
