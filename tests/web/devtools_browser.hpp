#pragma once
// Debian's chromium in headless mode (SwiftShader for WebGL 2), driven over its DevTools
// protocol on a Boost.Beast WebSocket. One browser per object, on a fresh profile; one page.
//
//   DevToolsBrowser b;                      // starts chromium, opens a blank page
//   b.navigate("http://127.0.0.1:47250/");
//   b.wait_for("Module.calledRun === true");
//   b.eval("localStorage.getItem('tl_session')");
//
// Waiting happens in the page: `wait_for` hands the browser a promise that polls the expression,
// so the test itself never sleeps.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json.hpp"

namespace torlune::test {

class DevToolsBrowser {
 public:
  // Where chromium is; empty when it is not installed.
  static std::string chromium_path();

  DevToolsBrowser(int width = 1152, int height = 648);
  ~DevToolsBrowser();
  DevToolsBrowser(const DevToolsBrowser&) = delete;
  DevToolsBrowser& operator=(const DevToolsBrowser&) = delete;

  // One protocol call on the page; its result. Throws std::runtime_error on a protocol error.
  json call(const std::string& method, json params = json::object());
  // The value of `script` (promises awaited); throws when the script throws.
  json eval(const std::string& script);
  // The first truthy value of `script` within `seconds`; null when it never became truthy.
  json wait_for(const std::string& script, double seconds = 60);
  // Goes to `url` and waits until the new document has loaded.
  void navigate(const std::string& url);
  void reload();
  std::vector<std::uint8_t> screenshot_png();

  // Input as a person gives it, at page coordinates.
  void click(double x, double y);
  void move_mouse(double x, double y);
  void type_text(const std::string& text);
  void press_key(const std::string& key, int key_code);

  // Processor time the browser has used so far, all its processes (the GPU process's drawing
  // among them) together, in seconds.
  double cpu_seconds() const;

  // Console lines and uncaught exceptions seen so far.
  const std::vector<std::string>& console() const { return _console; }

  // The page's requests once `call("Network.enable")` was made, in the order the browser began
  // them, with their answers and how each ended so far (as the protocol's events have told).
  struct Download {
    std::string url;
    int status = 0;       // as the page sees it (a revalidated copy: 200 from the cache)
    int wire_status = 0;  // as the host sent it (304 for a revalidated copy), 0 before it is known
    std::string encoding; // the answer's Content-Encoding
    double bytes = 0;     // what came over the network, headers included (all of it once finished)
    bool finished = false;
    bool failed = false;
    bool canceled = false;  // stopped by the page (or the browser), not by a fault
  };
  const std::vector<Download>& downloads() const { return _downloads; }
  void forget_downloads() {
    _downloads.clear();
    _download_at.clear();
  }

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
  std::vector<std::string> _console;
  std::vector<Download> _downloads;
  std::map<std::string, std::size_t> _download_at;  // by the protocol's request id
  int _next_id = 0;
  std::string _session;

  json _send(const std::string& method, json params, bool page);
  void _wait_load();
  void _note_event(const json& message);
  Download& _download(const json& params);
};

}  // namespace torlune::test
