#pragma once
// The game's reach into the web page that hosts a web build: the page address and its query,
// local storage, full screen, the orientation lock, reloading the page, and running the small
// page-side scripts of the keyboard and wake-lock helper. Everything goes through `eval`, which a
// web build implements; the native bridge has no page, so every question answers "nothing" and
// every request does nothing.
//
// Texts handed to the page are always quoted with `quote`, never pasted into script as they are.
#include <optional>
#include <string>
#include <string_view>

namespace torlune::services {

class WebBridge {
 public:
  virtual ~WebBridge() = default;

  // True inside a hosting page.
  virtual bool has_page() const { return false; }
  // Runs `script` in the page and answers its value as text (String(value)); nullopt without a
  // page or when the script throws.
  virtual std::optional<std::string> eval(const std::string& script) { return std::nullopt; }

  // A script string literal holding `text` exactly (quotes, line breaks, "</script>" escaped).
  static std::string quote(std::string_view text);
  // The value of `name` in a query string ("a=1&b=x", with or without "?"), percent-decoded;
  // nullopt when the name is absent. A name without "=" has the empty value.
  static std::optional<std::string> query_value(std::string_view query, std::string_view name);

  std::string page_address();  // location.href
  std::string page_query();    // location.search without the "?"
  // `relative` resolved against the page address; empty without a page or on a bad address.
  std::string resolve_address(std::string_view relative);
  std::string user_agent();
  std::string navigator_platform();
  int max_touch_points();

  std::optional<std::string> storage_get(std::string_view key);
  void storage_set(std::string_view key, std::string_view value);
  void storage_remove(std::string_view key);

  bool is_fullscreen();
  void request_fullscreen();
  // Locks the screen to landscape where the browser offers it; failures are ignored.
  void lock_landscape();
  // Puts `path_and_query` in place of the page's address in the history, without loading it.
  void history_replace(std::string_view path_and_query);
  // Fetches the page and `content_address` again past the browser's cache, then reloads.
  void reload_fresh(std::string_view content_address);

  // The bridge in force: the platform's page (none on native builds) unless one is installed.
  static WebBridge& current();
  static void set_current(WebBridge* bridge);  // null restores the native one
};

// Native builds: no page.
class NativeWebBridge final : public WebBridge {};

}  // namespace torlune::services
