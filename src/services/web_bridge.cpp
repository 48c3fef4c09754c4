/*
 * Builds small scripts, hands them to `eval` and turns the text that comes back into C++ values.
 * The questions supply a default when `eval` answers nullopt, so a caller without a page gets an
 * empty text, zero, false or nullopt; the requests drop the answer. Caller text enters a script
 * only through `quote`. Since `eval` is virtual, the same methods work on the platform's bridge
 * and on one installed with set_current.
 */
#include "services/web_bridge.hpp"

#include <cstdio>

#include "core/json.hpp"
#include "platform/page.hpp"

namespace torlune::services {
namespace {
// Not owned: an installed bridge must stay alive until set_current replaces it or clears it with
// null.
WebBridge* g_bridge = nullptr;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes form-style text: "a%20b+c" becomes "a b c". A cut-off or non-hex escape stays as
// written, so "50%" remains "50%". Escapes become single bytes, so a UTF-8 character spread over
// several of them is whole again in the result.
std::string percent_decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && hex_digit(s[i + 1]) >= 0 &&
               hex_digit(s[i + 2]) >= 0) {
      out += static_cast<char>(hex_digit(s[i + 1]) * 16 + hex_digit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}
}  // namespace

std::string WebBridge::quote(std::string_view text) {
  std::string out = "\"";
  // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and taken for control characters
  // below 0x20.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '<': out += "\\u003c"; break;  // never "</script>" in a page
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  // U+2028 and U+2029 end a line in older script engines.
  std::string safe;
  // In UTF-8 these are the bytes E2 80 A8 and E2 80 A9, so three bytes are matched and skipped
  // together.
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i + 2 < out.size() && static_cast<unsigned char>(out[i]) == 0xE2 && static_cast<unsigned char>(out[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(out[i + 2]) == 0xA8 || static_cast<unsigned char>(out[i + 2]) == 0xA9)) {
      safe += static_cast<unsigned char>(out[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      safe += out[i];
    }
  }
  return safe + "\"";
}

std::optional<std::string> WebBridge::query_value(std::string_view query, std::string_view name) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const std::size_t eq = pair.find('=');
    // Pairs are split before decoding, so a "%26" inside a value does not end it. The first match
    // wins: in "b=x&b=y", "b" gives "x".
    if (percent_decode(pair.substr(0, eq)) == name)
      return eq == std::string_view::npos ? std::string() : percent_decode(pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

std::string WebBridge::page_address() { return eval("location.href").value_or(""); }

std::string WebBridge::page_query() {
  std::string q = eval("location.search").value_or("");
  if (!q.empty() && q.front() == '?') q.erase(0, 1);
  return q;
}

std::string WebBridge::resolve_address(std::string_view relative) {
  // The URL constructor throws on an address it can't parse; the catch turns that into the same
  // empty text as having no page.
  return eval("(function(){try{return new URL(" + quote(relative) + ",location.href).href}catch(e){return ''}})()")
      .value_or("");
}

std::string WebBridge::user_agent() { return eval("navigator.userAgent").value_or(""); }

std::string WebBridge::navigator_platform() { return eval("navigator.platform||''").value_or(""); }

int WebBridge::max_touch_points() {
  const std::string v = eval("navigator.maxTouchPoints||0").value_or("0");
  return static_cast<int>(core::to_int(json(v), 0));
}

std::optional<std::string> WebBridge::storage_get(std::string_view key) {
  // A missing entry answers the marker, which no stored text can equal since texts are quoted.
  auto v = eval("(function(){try{var v=localStorage.getItem(" + quote(key) +
                ");return v===null?'\\u0000none':'='+v}catch(e){return '\\u0000none'}})()");
  // A found entry arrives with "=" in front: "abc" as "=abc", an empty entry as "=". That keeps an
  // empty entry (empty text) apart from a missing one (nullopt). Storage that throws also reads as
  // missing.
  if (!v || v->empty() || (*v)[0] != '=') return std::nullopt;
  return v->substr(1);
}

void WebBridge::storage_set(std::string_view key, std::string_view value) {
  // setItem throws when storage is full or blocked. The catch swallows that, so the caller can't
  // tell from here whether the value was kept.
  eval("try{localStorage.setItem(" + quote(key) + "," + quote(value) + ")}catch(e){}");
}

void WebBridge::storage_remove(std::string_view key) {
  eval("try{localStorage.removeItem(" + quote(key) + ")}catch(e){}");
}

void WebBridge::history_replace(std::string_view path_and_query) {
  eval("try{history.replaceState(history.state,''," + quote(path_and_query) + ")}catch(e){}");
}

bool WebBridge::is_fullscreen() {
  return eval("!!(document.fullscreenElement||document.webkitFullscreenElement)").value_or("false") == "true";
}

void WebBridge::request_fullscreen() {
  // Browsers may refuse by rejecting a promise rather than throwing, so both are silenced.
  // `r.call(d)` is needed because the method was taken off its element.
  eval("try{var d=document.documentElement,r=d.requestFullscreen||d.webkitRequestFullscreen;"
       "if(r){var p=r.call(d);if(p&&p.catch)p.catch(function(){})}}catch(e){}");
}

void WebBridge::lock_landscape() {
  eval("try{var o=screen.orientation;if(o&&o.lock){var p=o.lock('landscape');if(p&&p.catch)p.catch(function(){})}}"
       "catch(e){}");
}

void WebBridge::reload_fresh(std::string_view content_address) {
  // Each fetch has its own catch, so one that fails still lets Promise.all finish and the reload
  // happen. The work is asynchronous: this call returns before the page reloads.
  eval("(function(){var o={cache:'reload'};var a=[];try{a.push(fetch(location.href,o))}catch(e){}"
       "try{a.push(fetch(" + quote(content_address) + ",o))}catch(e){}"
       "Promise.all(a.map(function(p){return p.catch(function(){})})).then(function(){location.reload()})})()");
}

namespace {
// The bridge of the page the platform layer reports (none on native builds).
class PlatformWebBridge final : public WebBridge {
 public:
  bool has_page() const override { return platform::Page::present(); }
  std::optional<std::string> eval(const std::string& script) override { return platform::Page::eval(script); }
};
}  // namespace

WebBridge& WebBridge::current() {
  static PlatformWebBridge platform_bridge;
  return g_bridge ? *g_bridge : platform_bridge;
}

void WebBridge::set_current(WebBridge* bridge) { g_bridge = bridge; }

}  // namespace torlune::services
