/*
 * Starts a headless Chromium in a throwaway profile and drives one page of it over the DevTools
 * websocket. The constructor forks the browser, reads the socket address from its stderr, connects
 * and attaches to a page; the destructor undoes this in a fixed order. Every command goes through
 * _send, which blocks until its own reply arrives and hands the messages read meanwhile to
 * _note_event. Console lines, load marks and downloads are therefore recorded only while some call
 * is waiting, and code that waits for an event has to keep making calls.
 */
#include "devtools_browser.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "render/base64.hpp"

namespace torlune::test {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

// ioc stands before ws because the socket is built on it and, with members destroyed in reverse,
// has to go first.
struct DevToolsBrowser::Impl {
  pid_t pid = -1;
  int err_fd = -1;
  std::thread drain;
  std::filesystem::path profile;
  net::io_context ioc;
  websocket::stream<tcp::socket> ws{ioc};
};

// Gives the first of the two paths that may be executed, or an empty string, on which the
// constructor throws.
std::string DevToolsBrowser::chromium_path() {
  for (const char* p : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (::access(p, X_OK) == 0) return p;
  return {};
}

namespace {
// "ws://127.0.0.1:PORT/devtools/browser/ID" from chromium's start-up line on stderr.
std::string read_devtools_address(int fd) {
  // Reading one byte at a time takes nothing past the wanted line, so the drain thread can go on
  // from there. The loop blocks until that line comes; if stderr closes first, the result is
  // empty.
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    const auto at = line.find("ws://");
    if (line.find("DevTools listening on") != std::string::npos && at != std::string::npos) return line.substr(at);
    line.clear();
  }
  return {};
}
}  // namespace

DevToolsBrowser::DevToolsBrowser(int width, int height) : _impl(std::make_unique<Impl>()) {
  const std::string chromium = chromium_path();
  if (chromium.empty()) throw std::runtime_error("chromium is not installed");
  char tmpl[] = "/tmp/torlune-chromium-XXXXXX";
  if (!::mkdtemp(tmpl)) throw std::runtime_error("no profile folder");
  _impl->profile = tmpl;
  // The program path comes first because execv takes it from there, and any added flag has to go
  // behind it. Debugging port 0 lets the browser pick a free port, which is why the address must
  // be read from its output.
  std::vector<std::string> args = {chromium, "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                   "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                                   "--autoplay-policy=user-gesture-required", "--lang=en-US",
                                   "--window-size=" + std::to_string(width) + "," + std::to_string(height),
                                   "--user-data-dir=" + _impl->profile.string(), "--remote-debugging-port=0",
                                   "about:blank"};
  // The browser's own sandbox cannot start as root (CI containers).
  if (::geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw std::runtime_error("no pipe");
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The browser goes with the test: a test that crashes or is killed must not leave it running
    // with the test's own sockets (the fake backend's fixed port among them) still open.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::dup2(pipe_fds[1], 2);
    // Input and output go to /dev/null and stderr stays on the pipe. Everything from descriptor 3
    // up is then closed, null_fd and both original pipe ends included, so the pipe ends once the
    // browser's processes are gone.
    const int null_fd = ::open("/dev/null", O_RDWR);
    ::dup2(null_fd, 0);
    ::dup2(null_fd, 1);
    ::close_range(3, ~0U, 0);
    // The pointers lead into the strings of args, which must stay unchanged until execv; the list
    // has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  _impl->pid = pid;
  _impl->err_fd = pipe_fds[0];
  const std::string address = read_devtools_address(_impl->err_fd);
  // The rest of chromium's log is read and dropped, so a full pipe never stalls it.
  _impl->drain = std::thread([fd = _impl->err_fd] {
    char buf[4096];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
  });
  if (address.empty()) throw std::runtime_error("chromium did not start");
  const auto host_at = std::string("ws://").size();
  const auto path_at = address.find('/', host_at);
  const std::string hostport = address.substr(host_at, path_at - host_at);
  const std::string port = hostport.substr(hostport.find(':') + 1);
  tcp::resolver resolver(_impl->ioc);
  net::connect(_impl->ws.next_layer(), resolver.resolve("127.0.0.1", port));
  // A screenshot arrives as one base64 message, and a message over the limit fails the read, so
  // the limit is raised to 256 MiB.
  _impl->ws.read_message_max(256u << 20);
  _impl->ws.handshake(hostport, address.substr(path_at));
  _impl->ws.text(true);

  std::string target;
  for (const auto& t : _send("Target.getTargets", json::object(), false)["targetInfos"])
    if (t.value("type", "") == "page") target = t.value("targetId", "");
  if (target.empty()) target = _send("Target.createTarget", {{"url", "about:blank"}}, false)["targetId"];
  // With flatten the page shares this socket and its messages are told apart by the session id.
  // Until that id is known, commands must go out with page set to false.
  _session = _send("Target.attachToTarget", {{"targetId", target}, {"flatten", true}}, false)["sessionId"];
  // Without Page.enable no load event would come and _wait_load would not end; Runtime.enable
  // brings the console lines and exceptions.
  call("Page.enable");
  call("Runtime.enable");
  // This fixes the page area itself at a scale of 1, so the coordinates given to click match the
  // pixels of a screenshot.
  call("Emulation.setDeviceMetricsOverride",
       {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}});
}

DevToolsBrowser::~DevToolsBrowser() {
  beast::error_code ec;
  _impl->ws.next_layer().close(ec);
  // A pid of -1 must not reach kill, where it means every process that may be signalled. The drain
  // thread ends only when the pipe does, so the browser is stopped before the join, and the
  // descriptor is closed after it, when nobody reads it any more.
  if (_impl->pid > 0) {
    ::kill(_impl->pid, SIGTERM);
    int status = 0;
    ::waitpid(_impl->pid, &status, 0);
  }
  if (_impl->drain.joinable()) _impl->drain.join();
  if (_impl->err_fd >= 0) ::close(_impl->err_fd);
  std::error_code fs_ec;
  std::filesystem::remove_all(_impl->profile, fs_ec);
}

// Processes that have already exited are not in the sum. The value covers the time since each
// process started, so the load over a period is the difference of two calls.
double DevToolsBrowser::cpu_seconds() const {
  // Every process under the browser's first one: /proc/<pid>/stat gives the parent (field 4) and
  // the user and system time (fields 14 and 15) in clock ticks.
  struct Proc {
    pid_t parent = 0;
    double ticks = 0;
  };
  std::map<pid_t, Proc> procs;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string line;
    // A process can vanish between the listing and the read, and is then skipped.
    if (!std::getline(in, line)) continue;
    // The name in field 2 may itself hold spaces and brackets, so the fields are counted from the
    // last closing bracket. Field n then sits at f[n - 3]: the parent at f[1], the times at f[11]
    // and f[12].
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    std::vector<std::string> f;
    while (rest >> field) f.push_back(field);
    if (f.size() < 13) continue;  // f[0] is field 3 (state)
    procs[pid_t(std::stol(name))] = {pid_t(std::stol(f[1])), std::stod(f[11]) + std::stod(f[12])};
  }
  double ticks = 0;
  for (const auto& [pid, p] : procs) {
    // Climbs the parents until it meets the browser, whose own time counts too, or reaches process
    // 1 or a parent that is not in the snapshot.
    for (pid_t up = pid; up > 1;) {
      if (up == _impl->pid) {
        ticks += p.ticks;
        break;
      }
      auto it = procs.find(up);
      if (it == procs.end()) break;
      up = it->second.parent;
    }
  }
  return ticks / double(::sysconf(_SC_CLK_TCK));
}

void DevToolsBrowser::_note_event(const json& m) {
  const std::string method = m.value("method", "");
  if (m.value("sessionId", "") != _session) return;
  const json& p = m.contains("params") ? m["params"] : json::object();
  if (method == "Runtime.consoleAPICalled") {
    std::string line;
    // Arguments are joined with spaces, strings without quotes and other values as JSON:
    // console.log("n", 3) becomes "n 3". Objects sent without a value give their description.
    for (const auto& a : p.value("args", json::array())) {
      if (!line.empty()) line += ' ';
      line += a.contains("value") ? (a["value"].is_string() ? a["value"].get<std::string>() : a["value"].dump())
                                  : a.value("description", "");
    }
    _console.push_back(line);
  } else if (method == "Runtime.exceptionThrown") {
    _console.push_back("exception: " + p.value("exceptionDetails", json::object()).dump());
  } else if (method == "Page.loadEventFired") {
    // The control character keeps this mark apart from a page that logs the word "load".
    _console.push_back("\x01load");
  } else if (method == "Network.requestWillBeSent") {
    _download(p).url = p.value("request", json::object()).value("url", "");
  } else if (method == "Network.responseReceived") {
    Download& d = _download(p);
    const json r = p.value("response", json::object());
    d.status = r.value("status", 0);
    const json headers = r.value("headers", json::object());
    for (const auto& [name, value] : headers.items()) {
      std::string lower = name;
      // Header names are compared in lower case because servers spell them differently. tolower
      // needs the unsigned char, as a negative value is undefined there.
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      if (lower == "content-encoding" && value.is_string()) d.encoding = value.get<std::string>();
    }
  } else if (method == "Network.responseReceivedExtraInfo") {
    // For a cached answer that the server confirmed, the response event says 200 while 304 came
    // over the wire, so both numbers are kept.
    _download(p).wire_status = p.value("statusCode", 0);
  } else if (method == "Network.dataReceived") {
    _download(p).bytes += p.value("encodedDataLength", 0.0);
  } else if (method == "Network.loadingFinished") {
    Download& d = _download(p);
    d.finished = true;
    // The final total replaces the sum of the chunks; if it is absent the sum stays.
    d.bytes = p.value("encodedDataLength", d.bytes);
  } else if (method == "Network.loadingFailed") {
    Download& d = _download(p);
    d.failed = true;
    d.canceled = p.value("canceled", false);
  }
}

DevToolsBrowser::Download& DevToolsBrowser::_download(const json& params) {
  // Whichever event comes first for a request creates its entry. The map holds an index, which
  // stays valid when _downloads grows.
  const std::string id = params.value("requestId", "");
  const auto [at, added] = _download_at.try_emplace(id, _downloads.size());
  if (added) _downloads.emplace_back();
  return _downloads[at->second];
}

json DevToolsBrowser::_send(const std::string& method, json params, bool page) {
  const int id = ++_next_id;
  json msg = {{"id", id}, {"method", method}, {"params", std::move(params)}};
  if (page) msg["sessionId"] = _session;
  _impl->ws.write(net::buffer(msg.dump()));
  for (;;) {
    beast::flat_buffer buffer;
    _impl->ws.read(buffer);
    // Parsing without exceptions turns a malformed message into a non-object, which is skipped.
    const json m = json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
    if (!m.is_object()) continue;
    if (m.contains("id") && m["id"] == id) {
      if (m.contains("error")) throw std::runtime_error(method + ": " + m["error"].dump());
      return m.value("result", json::object());
    }
    _note_event(m);
  }
}

json DevToolsBrowser::call(const std::string& method, json params) { return _send(method, std::move(params), true); }

json DevToolsBrowser::eval(const std::string& script) {
  // A promise is awaited and its result copied as JSON. A script that yields undefined has no
  // value and gives null.
  const json r = call("Runtime.evaluate", {{"expression", script}, {"returnByValue", true}, {"awaitPromise", true}});
  if (r.contains("exceptionDetails")) throw std::runtime_error("script failed: " + r["exceptionDetails"].dump());
  const json& v = r.value("result", json::object());
  return v.contains("value") ? v["value"] : json();
}

json DevToolsBrowser::wait_for(const std::string& script, double seconds) {
  // The waiting happens inside the page, in one call that tries every 25 ms. The script must be a
  // single expression, since it is placed after return. Throwing counts as not ready yet, and null
  // comes back when the time is up.
  const std::string poll =
      "new Promise(function(done){var end=performance.now()+" + std::to_string(seconds * 1000.0) +
      ";(function tick(){var v=null;try{v=(function(){return (" + script +
      ");})()}catch(e){}if(v)return done(v);if(performance.now()>end)return done(null);setTimeout(tick,25)})()})";
  return eval(poll);
}

void DevToolsBrowser::navigate(const std::string& url) {
  // Old marks go before the command is sent, because the new load event may already arrive while
  // the call waits for its reply.
  std::erase(_console, "\x01load");
  call("Page.navigate", {{"url", url}});
  _wait_load();
}

void DevToolsBrowser::_wait_load() {
  // The load event comes as a protocol event: read messages until it is there. A ping that lands
  // while the old document goes away is refused by the browser; the next one reaches the new one.
  while (std::find(_console.begin(), _console.end(), "\x01load") == _console.end()) {
    try {
      eval("0");
    } catch (const std::runtime_error& e) {
      // Only errors that tell of a document being replaced are swallowed; a broken connection or
      // any other failure goes on to the caller.
      const std::string what = e.what();
      if (what.find("navigated or closed") == std::string::npos && what.find("context") == std::string::npos) throw;
    }
  }
}

void DevToolsBrowser::reload() {
  std::erase(_console, "\x01load");
  call("Page.reload", {{"ignoreCache", false}});
  _wait_load();
}

std::vector<std::uint8_t> DevToolsBrowser::screenshot_png() {
  const json r = call("Page.captureScreenshot", {{"format", "png"}});
  return render::base64_decode(r.value("data", "")).value_or(std::vector<std::uint8_t>{});
}

void DevToolsBrowser::move_mouse(double x, double y) {
  call("Input.dispatchMouseEvent", {{"type", "mouseMoved"}, {"x", x}, {"y", y}});
}

void DevToolsBrowser::click(double x, double y) {
  // The pointer moves first, so the page has its hover state before the press arrives.
  move_mouse(x, y);
  for (const char* kind : {"mousePressed", "mouseReleased"})
    call("Input.dispatchMouseEvent", {{"type", kind}, {"x", x}, {"y", y}, {"button", "left"}, {"clickCount", 1}});
}

void DevToolsBrowser::type_text(const std::string& text) {
  // Goes byte by byte, so the text has to be plain ASCII: part of a longer UTF-8 character is not
  // valid text for the JSON message.
  for (char ch : text) {
    const std::string s(1, ch);
    call("Input.dispatchKeyEvent", {{"type", "keyDown"}, {"text", s}, {"key", s}, {"unmodifiedText", s}});
    call("Input.dispatchKeyEvent", {{"type", "keyUp"}, {"key", s}});
  }
}

void DevToolsBrowser::press_key(const std::string& key, int key_code) {
  // A raw key down enters no character. The key name also serves as the code, which fits keys
  // where both agree, such as Enter or Escape.
  for (const char* kind : {"rawKeyDown", "keyUp"})
    call("Input.dispatchKeyEvent",
         {{"type", kind}, {"key", key}, {"code", key}, {"windowsVirtualKeyCode", key_code}, {"nativeVirtualKeyCode", key_code}});
}

}  // namespace torlune::test
