// The web game as the host's own server (web/serve.py) sends it: the compressed twins the build
// writes, and a reload that moves only the answers' headers. The server takes the tests' origin
// in place of the fake backend (the game's calls to the backend go unanswered meanwhile); each
// case serves a folder of links to build/web-test/ with some of its files left out.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <set>

#include "web_page_fixture.hpp"

namespace torlune::test {
namespace {

namespace fs = std::filesystem;

// The files the page downloads itself, each beside its twins.
const std::vector<std::string> LARGE_FILES = {"torlune.js", "torlune.wasm", "index.pck"};

class ServedPage : public WebPage {
 protected:
  fs::path root;
  pid_t serve_pid = -1;

  void SetUp() override {
    WebPage::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (std::string(TORLUNE_PYTHON).empty()) GTEST_SKIP() << "python3 is not installed";
    if (!fs::exists(WEB_DIR / "torlune.wasm.br")) GTEST_SKIP() << "the web build has no brotli twins";
    char tmpl[] = "/tmp/torlune-served-XXXXXX";
    ASSERT_TRUE(::mkdtemp(tmpl));
    root = tmpl;
    server.reset();  // the host's server takes the port
  }
  void TearDown() override {
    if (serve_pid > 0) {
      ::kill(serve_pid, SIGTERM);
      int status = 0;
      ::waitpid(serve_pid, &status, 0);
    }
    if (HasFailure() && !root.empty()) std::cerr << "server's log:\n" << server_log();
    WebPage::TearDown();
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }

  // A folder of the served root holding links to every file of the build but `left_out`. The
  // brotli twins are copies stamped as brotli itself stamps them: with their file's time cut to
  // whole seconds.
  void folder(const std::string& name, const std::set<std::string>& left_out = {}) {
    const fs::path dir = root / name;
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(WEB_DIR)) {
      const std::string file = entry.path().filename().string();
      if (!entry.is_regular_file() || left_out.contains(file)) continue;
      if (!file.ends_with(".br")) {
        fs::create_symlink(entry.path(), dir / file);
        continue;
      }
      fs::copy_file(entry.path(), dir / file);
      struct stat source {};
      ASSERT_EQ(::stat((WEB_DIR / file.substr(0, file.size() - 3)).c_str(), &source), 0) << file;
      const struct timespec times[2] = {{source.st_mtim.tv_sec, 0}, {source.st_mtim.tv_sec, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, (dir / file).c_str(), times, 0), 0) << file;
    }
  }
  // Starts web/serve.py on the tests' origin; its log (one line an answer) goes to serve.log.
  void serve() {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const std::string log = (root / "serve.log").string();
    std::vector<std::string> args = {TORLUNE_PYTHON, TORLUNE_SERVE_PY, "--port", std::to_string(PORT),
                                     "--root",       root.string(),    "--verbose"};
    serve_pid = ::fork();
    if (serve_pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::dup2(out[1], 1);
      const int log_fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(log_fd, 2);
      ::close_range(3, ~0U, 0);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    ASSERT_EQ(line, "serving " + ORIGIN + "/") << server_log();
  }
  std::string server_log() const {
    std::ifstream in(root / "serve.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The statuses the server answered `path` with, in order.
  std::vector<int> answered(const std::string& path) const {
    std::vector<int> out;
    const std::regex line("\"GET " + path + " HTTP/1\\.1\" (\\d{3})");
    std::istringstream log(server_log());
    for (std::string l; std::getline(log, l);) {
      std::smatch m;
      if (std::regex_search(l, m, line)) out.push_back(std::stoi(m[1]));
    }
    return out;
  }
  const DevToolsBrowser::Download* download_of(const std::string& path) const {
    for (const auto& d : browser->downloads())
      if (d.url == ORIGIN + path) return &d;
    return nullptr;
  }
};

// A browser that takes brotli gets the brotli twins, one that does not (here: a host without
// them) the gzip ones; the game starts from either. A reload of the unchanged game revalidates
// every file: the server answers 304 and only the headers move.
TEST_F(ServedPage, TheCompressedTwinsGoToTheBrowserAndAReloadMovesOnlyTheHeaders) {
  folder("br");
  folder("gzip", {"torlune.js.br", "torlune.wasm.br", "index.pck.br", "torlune.worker.js.br"});
  serve();
  browser->call("Network.enable");
  for (const std::string encoding : {"br", "gzip"}) {
    SCOPED_TRACE(encoding);
    const std::string dir = "/" + encoding + "/";
    browser->forget_downloads();
    open_game(dir);
    const std::string suffix = encoding == "br" ? ".br" : ".gz";
    double first_bytes = 0;
    for (const auto& d : browser->downloads()) first_bytes += d.bytes;
    for (const std::string& f : LARGE_FILES) {
      const auto* d = download_of(dir + f);
      ASSERT_TRUE(d) << f;
      EXPECT_TRUE(d->finished) << f;
      EXPECT_EQ(d->wire_status, 200) << f;
      EXPECT_EQ(d->encoding, encoding) << f;
      // The twin's bytes and the answer's headers came, not the file's own.
      const double twin = double(fs::file_size(WEB_DIR / (f + suffix)));
      EXPECT_GE(d->bytes, twin) << f;
      EXPECT_LT(d->bytes, twin + 4096) << f;
      EXPECT_EQ(answered(dir + f), std::vector<int>{200}) << f;
    }
    save_screenshot("web_served_" + encoding + ".png");

    browser->forget_downloads();
    const std::size_t logged = server_log().size();
    browser->reload();
    wait_first_frame();
    // Every file the reload asked for (the workers' script too, which the page's record leaves
    // out) came back 304.
    const std::string reload_log = server_log().substr(logged);
    const std::regex get_line("\"GET (\\S+) HTTP/1\\.1\" (\\d{3})");
    std::size_t asked = 0;
    for (auto it = std::sregex_iterator(reload_log.begin(), reload_log.end(), get_line); it != std::sregex_iterator(); ++it) {
      ++asked;
      EXPECT_EQ((*it)[2].str(), "304") << (*it)[1].str();
    }
    EXPECT_GE(asked, LARGE_FILES.size());
    double bytes = 0;
    for (const auto& d : browser->downloads()) bytes += d.bytes;
    std::cout << "served with " << encoding << ": the first visit moved " << first_bytes / 1e6
              << " MB, the reload " << bytes / 1e3 << " kB in " << browser->downloads().size() << " answers\n";
    for (const std::string& f : LARGE_FILES) {
      const auto* d = download_of(dir + f);
      ASSERT_TRUE(d) << f << " is not asked for again";
      EXPECT_EQ(d->wire_status, 304) << f;
      EXPECT_EQ(answered(dir + f), (std::vector<int>{200, 304})) << f;
    }
    EXPECT_LT(bytes, 64e3) << "a reload of the unchanged game moves only a few kilobytes";
  }
}

// Without torlune_files.js the page cannot know what a compressed answer unpacks to: the figure
// it shows still keeps moving while the files come (the amount so far), never stuck below 100 %.
TEST_F(ServedPage, WithoutTheSizesFileTheLoadingFigureStillMoves) {
  folder("nosizes", {"torlune_files.js"});
  serve();
  browser->call("Network.enable");
  browser->call("Network.emulateNetworkConditions",
                {{"offline", false}, {"latency", 5}, {"downloadThroughput", 12e6 / 8}, {"uploadThroughput", 10e6 / 8}});
  const LoadingFigures seen = loading_figures("/nosizes/");
  ASSERT_TRUE(seen.drawn) << "the game never drew a frame";
  ASSERT_FALSE(seen.before_wasm.empty());
  std::set<std::string> texts(seen.before_wasm.begin(), seen.before_wasm.end());
  EXPECT_GE(texts.size(), 5u) << "the figure moves while the files come: " << seen.before_wasm.back();
  std::vector<double> amounts;
  for (const std::string& t : seen.before_wasm) {
    EXPECT_EQ(t.rfind("Loading… / กำลังโหลด…", 0), 0u) << t;
    if (t.ends_with(" MB")) amounts.push_back(std::stod(t.substr(t.rfind(' ', t.size() - 4) + 1)));
    EXPECT_EQ(t.find("99%"), std::string::npos) << "a share of sizes it does not know: " << t;
  }
  EXPECT_TRUE(std::is_sorted(amounts.begin(), amounts.end())) << "never going back";
  EXPECT_EQ(answered("/nosizes/torlune_files.js"), std::vector<int>{404});
}

}  // namespace
}  // namespace torlune::test
