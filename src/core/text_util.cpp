/*
 * Treats text as code points through a single decoder, so counting, cutting and trimming agree on
 * what one character is. The decoder moves forward by at least one byte even on broken input,
 * which is why the loops over it end. utf8_substr copies the original bytes, while trim decodes
 * and encodes again, so a broken byte leaves trim as U+FFFD. The helpers further down work on
 * single bytes and change ASCII letters only.
 */
#include "core/text_util.hpp"

#include <algorithm>

namespace torlune::core {
namespace {
// Decodes one code point at s[i]; advances i. Invalid sequences give U+FFFD and advance by 1.
char32_t decode_one(std::string_view s, size_t& i) {
  auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = (b0 >= 0xF0 && b0 < 0xF8) ? 4 : (b0 >= 0xE0) ? 3 : (b0 >= 0xC0) ? 2 : 0;
  if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, leaving 2; the next
  // two bytes add six bits each and give 0x20AC.
  char32_t cp = b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      // Skips just the lead byte, so a good character that starts inside the broken sequence is
      // still read.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(len);
  return cp;
}
// Includes the zero-width U+200B and U+FEFF, which would otherwise stay unseen at the ends of a
// trimmed text.
bool is_space(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x00A0 || c == 0x3000 || c == 0x200B ||
         (c >= 0x2000 && c <= 0x200A) || c == 0xFEFF;
}
}  // namespace

size_t utf8_length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    decode_one(s, i);
    ++n;
  }
  return n;
}

std::vector<char32_t> utf8_decode(std::string_view s) {
  std::vector<char32_t> out;
  // A code point takes at least one byte, so this is enough room for the whole result.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out.push_back(decode_one(s, i));
  return out;
}

void utf8_append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string utf8_encode(const std::vector<char32_t>& cps) {
  std::string out;
  for (char32_t c : cps) utf8_append(out, c);
  return out;
}

std::string utf8_substr(std::string_view s, size_t from, size_t count) {
  size_t i = 0, n = 0;
  while (i < s.size() && n < from) {
    decode_one(s, i);
    ++n;
  }
  // When `from` lies past the end, this is the size of the text and the result is empty.
  size_t start = i;
  n = 0;
  while (i < s.size() && n < count) {
    decode_one(s, i);
    ++n;
  }
  return std::string(s.substr(start, i - start));
}

std::string utf8_left(std::string_view s, size_t count) { return utf8_substr(s, 0, count); }

std::string trim(std::string_view s) {
  auto cps = utf8_decode(s);
  size_t a = 0, b = cps.size();
  while (a < b && is_space(cps[a])) ++a;
  while (b > a && is_space(cps[b - 1])) --b;
  return utf8_encode(std::vector<char32_t>(cps.begin() + static_cast<long>(a), cps.begin() + static_cast<long>(b)));
}

std::string to_lower_ascii(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
  return out;
}

bool contains(std::string_view hay, std::string_view needle) { return hay.find(needle) != std::string_view::npos; }

std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (true) {
    size_t at = s.find(sep, pos);
    // Empty parts are kept: "a,,b" gives three parts, and an empty text gives one empty part.
    out.emplace_back(s.substr(pos, at == std::string_view::npos ? std::string_view::npos : at - pos));
    if (at == std::string_view::npos) break;
    pos = at + 1;
  }
  return out;
}

std::string group_thousands(std::int64_t v) {
  bool neg = v < 0;
  // Negated as unsigned, because the lowest int64 has no positive counterpart.
  const unsigned long long mag = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  std::string digits = std::to_string(mag);
  std::string out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    // Built from the last digit: 12345 grows as "543,21" and is reversed at the end. Testing count
    // first keeps a comma from leading.
    if (count && count % 3 == 0) out += ',';
    out += *it;
    ++count;
  }
  if (neg) out += '-';
  std::reverse(out.begin(), out.end());
  return out;
}

std::string title_case(std::string_view id) {
  std::string out;
  bool start = true;
  for (char c : id) {
    if (c == '_') {
      out += ' ';
      start = true;
      continue;
    }
    // Any character ends the word start, so "2nd_form" gives "2nd Form".
    out += start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    start = false;
  }
  return out;
}

}  // namespace torlune::core
