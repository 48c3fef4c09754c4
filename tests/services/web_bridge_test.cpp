// The web page bridge: texts reach the page only quoted, query values, the native bridge, and
// the keyboard helper's field list and page side.
#include "services/web_bridge.hpp"

#include <gtest/gtest.h>

#include <map>

#include "render/canvas_layer.hpp"
#include "services/ios_keyboard.hpp"
#include "ui/line_edit.hpp"
#include "ui/ui_harness.hpp"

namespace {

using namespace torlune;
using services::IosKeyboard;
using services::WebBridge;

TEST(WebBridgeQuote, EveryTextBecomesOneStringLiteral) {
  struct Case {
    const char* text;
    const char* literal;
  } cases[] = {
      {"tl_session", "\"tl_session\""},
      {"a\"b", "\"a\\\"b\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"line\nbreak\r", "\"line\\nbreak\\r\""},
      {"</script><b>", "\"\\u003c/script>\\u003cb>\""},
      {"\x01", "\"\\u0001\""},
      {"a\xE2\x80\xA8" "b", "\"a\\u2028b\""},
      {"ไทย", "\"ไทย\""},
  };
  for (const auto& c : cases) EXPECT_EQ(WebBridge::quote(c.text), c.literal) << c.text;
}

// The leading "?" is optional. A name without "=" gives an empty value, while an absent name gives
// none, so a bare switch can be told from a missing one. "+" and "%20" decode to a space, a
// malformed escape such as "%zz" stays as written, and names must match whole: "updatecheckx" is
// not "updatecheck".
TEST(WebBridgeQuery, ValuesByName) {
  struct Case {
    const char* query;
    const char* name;
    std::optional<std::string> value;
  } cases[] = {
      {"?ref=abc&updatecheck=5", "updatecheck", "5"},
      {"ref=abc&updatecheck=5", "ref", "abc"},
      {"iosKb&x=1", "iosKb", ""},
      {"x=1", "iosKb", std::nullopt},
      {"", "x", std::nullopt},
      {"name=a%20b+c&x=%zz", "name", "a b c"},
      {"x=%zz", "x", "%zz"},
      {"updatecheckx=1", "updatecheck", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(WebBridge::query_value(c.query, c.name), c.value) << c.query;
}

// Without a page every getter gives an empty or false answer and the setters do nothing, so
// callers need no check of their own.
TEST(WebBridgeNative, ReportsNoPage) {
  WebBridge& b = WebBridge::current();
  EXPECT_FALSE(b.has_page());
  EXPECT_EQ(b.page_address(), "");
  EXPECT_EQ(b.page_query(), "");
  EXPECT_EQ(b.resolve_address("index.pck"), "");
  EXPECT_EQ(b.storage_get("tl_session"), std::nullopt);
  EXPECT_FALSE(b.is_fullscreen());
  b.storage_set("k", "v");  // nothing happens, nothing fails
  b.request_fullscreen();
  EXPECT_FALSE(IosKeyboard::needed(b));
}

// A page that records scripts and answers from a table.
struct Page : WebBridge {
  std::vector<std::string> scripts;
  std::map<std::string, std::string> answers;
  bool has_page() const override { return true; }
  std::optional<std::string> eval(const std::string& script) override {
    // Records the script before looking for an answer, so tests can check scripts that return
    // nothing useful.
    scripts.push_back(script);
    // The first key found inside the script wins, in the map's sorted order, so the keys should
    // not overlap within one script.
    for (const auto& [needle, answer] : answers)
      if (script.find(needle) != std::string::npos) return answer;
    // An unmatched script still ran, so it returns an empty text and not "no value".
    return "";
  }
};

TEST(WebBridgeStorage, KeysAndValuesAreQuotedAndMissingIsNone) {
  Page p;
  p.storage_set("tl_session", "{\"a\":\"</script>\"}");
  EXPECT_EQ(p.scripts.back(),
            "try{localStorage.setItem(\"tl_session\",\"{\\\"a\\\":\\\"\\u003c/script>\\\"}\")}catch(e){}");
  // A found value arrives with a leading "=", which storage_get strips, so an empty stored text
  // differs from a missing one. The missing marker starts with a NUL byte, hence the explicit
  // length 5: a plain literal would end at once and come out empty.
  p.answers = {{"getItem(\"k\")", "=stored"}, {"getItem(\"gone\")", std::string("\0none", 5)}};
  EXPECT_EQ(p.storage_get("k"), "stored");
  EXPECT_EQ(p.storage_get("gone"), std::nullopt);
}

// Platform "MacIntel" alone does not decide: with 5 touch points the helper is needed, with 0 it
// is not. The query switch turns it on even on Windows.
TEST(IosKeyboardNeeded, AppleDevicesOrTheQuerySwitch) {
  struct Case {
    const char* ua;
    const char* platform;
    const char* touch_points;
    const char* query;
    bool needed;
  } cases[] = {
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_0)", "iPhone", "5", "", true},
      {"Mozilla/5.0 (iPad; CPU OS 16_0)", "iPad", "5", "", true},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X)", "MacIntel", "5", "", true},  // an iPad as a desktop
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X)", "MacIntel", "0", "", false},
      {"Mozilla/5.0 (Linux; Android 14)", "Linux armv8l", "5", "", false},
      {"Mozilla/5.0 (Windows NT 10.0)", "Win32", "0", "?iosKb", true},
  };
  for (const auto& c : cases) {
    Page p;
    p.answers = {{"userAgent", c.ua}, {"navigator.platform", c.platform}, {"maxTouchPoints", c.touch_points},
                 {"location.search", c.query}};
    EXPECT_EQ(IosKeyboard::needed(p), c.needed) << c.ua << " " << c.query;
  }
}

TEST(IosKeyboardFields, VisibleEditableFieldsAsFractionsEveryTwelfthOfASecond) {
  test::UiHarness h;
  // Fields are sent as x, y, width and height divided by this size: 100/1000, 50/500, 200/1000 and
  // 50/500 give 0.1, 0.1, 0.2, 0.1.
  render::set_canvas_size(h.tree, {1000, 500});
  Page page;
  auto* name = h.make<ui::LineEdit>("Name");
  name->set_rect({{100, 50}, {200, 50}});
  auto* hidden = h.make<ui::LineEdit>("Hidden");
  hidden->set_rect({{0, 0}, {100, 40}});
  hidden->hide();
  auto* read_only = h.make<ui::LineEdit>("ReadOnly");
  read_only->set_rect({{0, 100}, {100, 40}});
  read_only->set_read_only(true);
  h.settle();
  h.add<IosKeyboard>(&page);
  ASSERT_FALSE(page.scripts.empty());
  EXPECT_EQ(page.scripts.front(), IosKeyboard::PAGE_SCRIPT);  // installed once, on creation
  // The script leaves at once if its object is already there, so running it again on the same page
  // does not set it up twice.
  EXPECT_NE(std::string(IosKeyboard::PAGE_SCRIPT).find("if(window.torluKb)return;"), std::string::npos);
  page.scripts.clear();

  // Just short of the interval: nothing is sent at 0.11 s, and the list goes out by 0.12 s.
  h.advance(0.11);
  EXPECT_TRUE(page.scripts.empty());
  h.advance(0.01);
  ASSERT_EQ(page.scripts.size(), 1u);
  EXPECT_EQ(page.scripts.back(), "if(window.torluKb)torluKb.fields=[[0.1,0.1,0.2,0.1]];");

  // A field that joins later comes after the first; one that leaves is dropped.
  auto* code = h.make<ui::LineEdit>("Code");
  // 500/1000, 250/500, 250/1000 and 50/500 give the second entry 0.5, 0.5, 0.25, 0.1.
  code->set_rect({{500, 250}, {250, 50}});
  h.settle();
  h.advance(0.12);
  EXPECT_EQ(page.scripts.back(), "if(window.torluKb)torluKb.fields=[[0.1,0.1,0.2,0.1],[0.5,0.5,0.25,0.1]];");
  // Dropping the returned owner destroys the field at once, so the helper must not touch it on its
  // next round.
  h.screen->remove_child(name).reset();
  h.advance(0.12);
  EXPECT_EQ(page.scripts.back(), "if(window.torluKb)torluKb.fields=[[0.5,0.5,0.25,0.1]];");

  // No visible area: nothing is sent.
  render::set_canvas_size(h.tree, {0, 0});
  // Compares the count, because the last script would still be the old list even if nothing new
  // was sent.
  const auto sent = page.scripts.size();
  h.advance(0.12);
  EXPECT_EQ(page.scripts.size(), sent);
}

}  // namespace
