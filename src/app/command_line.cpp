#include "app/command_line.hpp"

#include <cstdlib>

namespace torlune::app {
namespace {
bool starts_with(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
std::string value_of(const std::string& arg) {
  auto eq = arg.find('=');
  return eq == std::string::npos ? std::string() : arg.substr(eq + 1);
}
}  // namespace

CommandLine CommandLine::parse(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse(args);
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
  CommandLine cl;
  cl.args = args;
  for (const auto& a : args) {
    if (a == "--version") cl.version = true;
    else if (a == "--headless") cl.headless = true;
    else if (starts_with(a, "--quit-after=")) {
      char* end = nullptr;
      std::string v = value_of(a);
      double s = std::strtod(v.c_str(), &end);
      if (v.empty() || *end || s < 0) cl.errors.push_back("bad --quit-after value: " + v);
      else cl.quit_after = s;
    } else if (starts_with(a, "--frames=")) {
      char* end = nullptr;
      std::string v = value_of(a);
      long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || n < 0) cl.errors.push_back("bad --frames value: " + v);
      else cl.frames = n;
    } else if (starts_with(a, "--screenshot=")) cl.screenshot = value_of(a);
    else if (starts_with(a, "--stage=")) cl.stage = value_of(a);
    else if (a == "--hard") cl.hard = true;
    else if (a == "--unlockall") cl.unlockall = true;
    else if (starts_with(a, "--hour=")) {
      char* end = nullptr;
      std::string v = value_of(a);
      long h = std::strtol(v.c_str(), &end, 10);
      if (!v.empty() && !*end && h >= 0 && h < 24) cl.hour = static_cast<int>(h);
      else cl.errors.push_back("bad --hour value: " + v);
    } else if (starts_with(a, "--patchurl=")) cl.patchurl = value_of(a);
    else if (a == "--updatetest") cl.updatetest = true;
    else if (a == "--updaterequired") cl.updaterequired = true;
    else if (a == "--tutorial") cl.tutorial = true;
    else if (a == "--notutorial") cl.notutorial = true;
    else if (a == "--nostory") cl.nostory = true;
    // Unknown arguments are kept in `args` and otherwise ignored, as engines do with their own.
  }
  return cl;
}

}  // namespace torlune::app
