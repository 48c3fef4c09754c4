// Browser opening and the clipboard.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL.h>

#include <fstream>
#include <sstream>

#include "platform/sdl_clipboard.hpp"
#include "platform/system_browser.hpp"
#include "test_dir.hpp"

namespace torlune::platform {
namespace {

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A stand-in opener: a shell script in the test folder running `body`.
std::string opener(const test::TempUserDir& dir, const std::string& body) {
  const auto script = dir.path() / "fake-open";
  std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
  ::chmod(script.c_str(), 0755);
  return script.string();
}

TEST(SystemBrowser, PassesTheAddressAsOneArgumentWithoutAShell) {
  test::TempUserDir dir;
  // Writes how many arguments it got and each one on its own line.
  const auto out = dir.path() / "args.txt";
  SystemBrowser browser(opener(dir, "printf '%s\\n' \"$#\" \"$@\" > '" + out.string() + "'"));
  const std::string url =
      "https://demo.supabase.co/auth/v1/authorize?provider=google&redirect_to=https%3A%2F%2Fgame%2Foauth_app.html"
      "&x=$(touch%20pwned);`id`|;'\"";
  ASSERT_TRUE(browser.open_url(url));
  browser.reap(true);
  EXPECT_EQ(read_file(out), "1\n" + url + "\n") << "one argument, exactly as given";
}

TEST(SystemBrowser, RefusesAnythingButWebAddresses) {
  test::TempUserDir dir;
  const auto marker = dir.path() / "ran";
  SystemBrowser browser(opener(dir, "touch '" + marker.string() + "'"));
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "-oProxyCommand=x", "http://",
                          "https://a b/", "https://x/\n--new-window", "ftp://host/file", "mailto:a@b.c"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(Browser::is_web_address(url));
    EXPECT_FALSE(browser.open_url(url));
  }
  browser.reap(true);
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_TRUE(Browser::is_web_address("HTTPS://Example.com/?q=1"));
  EXPECT_FALSE(SystemBrowser("/nonexistent/opener").open_url("https://example.com/"));
}

TEST(SdlClipboard, FallsBackToMemoryWithoutAVideoDriverThatHasOne) {
  // Tests run with the dummy video driver (or none initialised): a clipboard for the run.
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SdlClipboard clip;
  EXPECT_FALSE(SdlClipboard::system_available());
  EXPECT_EQ(clip.text(), "");
  clip.set_text("TL-REF-ABC123 รหัสเชิญ");
  EXPECT_EQ(clip.text(), "TL-REF-ABC123 รหัสเชิญ");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_EQ(clip.text(), "TL-REF-ABC123 รหัสเชิญ");
}

}  // namespace
}  // namespace torlune::platform
