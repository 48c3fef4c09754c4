/*
 * Turns the program's arguments into a CommandLine in one pass, left to right. Plain switches must
 * match the whole argument, while options with a value match up to the equals sign and either pass
 * the rest to a strict number reader or keep it as text. A refused value adds a line to `errors`
 * and leaves its field as it was; `run` logs those lines and exits with 2 before it sets up the
 * game.
 */
#include "app/command_line.hpp"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/text_util.hpp"

namespace torlune::app {
namespace {
bool starts_with(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
std::string value_of(const std::string& arg) {
  // Splits at the first '=', so later ones stay in the value: --patchurl=a=b gives a=b.
  auto eq = arg.find('=');
  return eq == std::string::npos ? std::string() : arg.substr(eq + 1);
}
// A whole decimal number within lo..hi; nullopt for anything else (empty, trailing text, out of
// range even for a long long).
std::optional<long long> whole_value(const std::string& v, long long lo, long long hi) {
  // strtoll would skip leading blanks and read an empty string as 0 with nothing left over, so
  // both are refused first.
  if (v.empty() || std::isspace(static_cast<unsigned char>(v.front()))) return std::nullopt;
  char* end = nullptr;
  // strtoll never clears errno, so a stale ERANGE from earlier would refuse a good number.
  errno = 0;
  const long long n = std::strtoll(v.c_str(), &end, 10);
  if (*end || errno == ERANGE || n < lo || n > hi) return std::nullopt;
  return n;
}
// A finite number of seconds, 0 or more (no nan, inf or overflow to inf).
std::optional<double> seconds_value(const std::string& v) {
  if (v.empty() || std::isspace(static_cast<unsigned char>(v.front()))) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double s = std::strtod(v.c_str(), &end);
  // nan compares false with 0, so the sign test alone would let it through.
  if (*end || errno == ERANGE || !std::isfinite(s) || s < 0) return std::nullopt;
  return s;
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
  // When an option is repeated the last good value stands: --frames=10 --frames=x leaves frames at
  // 10 and adds one error.
  for (const auto& a : args) {
    if (a == "--version") cl.version = true;
    else if (a == "--headless") cl.headless = true;
    else if (starts_with(a, "--quit-after=")) {
      const std::string v = value_of(a);
      if (auto s = seconds_value(v)) cl.quit_after = *s;
      else cl.errors.push_back("bad --quit-after value: " + v);
    } else if (starts_with(a, "--frames=")) {
      const std::string v = value_of(a);
      // `run` hands the frame limit to the windowed loop as an int, hence the upper bound.
      if (auto n = whole_value(v, 0, INT_MAX)) cl.frames = *n;
      else cl.errors.push_back("bad --frames value: " + v);
    } else if (starts_with(a, "--screenshot=")) cl.screenshot = value_of(a);
    else if (starts_with(a, "--stage=")) {
      const std::string v = value_of(a);
      const std::string id = core::trim(v);
      if (id.empty()) cl.errors.push_back("bad --stage value: " + v);
      else cl.stage = id;
    }
    else if (a == "--lobby") cl.lobby = true;
    else if (a == "--benchfight") cl.benchfight = true;
    else if (a == "--hard") cl.hard = true;
    else if (a == "--unlockall") cl.unlockall = true;
    else if (starts_with(a, "--hour=")) {
      const std::string v = value_of(a);
      if (auto h = whole_value(v, 0, 23)) cl.hour = static_cast<int>(*h);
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
