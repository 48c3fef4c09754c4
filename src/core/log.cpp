/*
 * Each message goes to the sink first and then, unless silenced or filtered, to the console. The
 * sink, the quiet switch and the minimum level share one mutex, held through the write so lines
 * from different threads do not mix.
 */
#include "core/log.hpp"

#include <cstdio>
#include <mutex>

namespace torlune::core {
namespace {
std::mutex g_mutex;
LogSink g_sink;
bool g_quiet = false;
LogLevel g_min = LogLevel::Info;

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "[debug] ";
    case LogLevel::Info: return "";
    case LogLevel::Warn: return "WARNING: ";
    case LogLevel::Error: return "ERROR: ";
  }
  return "";
}
}  // namespace

void log(LogLevel level, std::string_view message) {
  std::lock_guard lock(g_mutex);
  // Called with the mutex held, so a sink must not log or change these settings itself.
  if (g_sink) g_sink(level, message);
  if (g_quiet || level < g_min) return;
  std::FILE* out = level >= LogLevel::Warn ? stderr : stdout;
  // The length is passed because a string_view need not end in a zero byte.
  std::fprintf(out, "%s%.*s\n", prefix(level), static_cast<int>(message.size()), message.data());
  std::fflush(out);
}

void print_line(std::string_view message) {
  std::lock_guard lock(g_mutex);
  if (g_sink) g_sink(LogLevel::Info, message);
  if (g_quiet) return;
  std::fprintf(stdout, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stdout);
}

void set_log_sink(LogSink sink) {
  std::lock_guard lock(g_mutex);
  g_sink = std::move(sink);
}

void set_log_quiet(bool quiet) {
  std::lock_guard lock(g_mutex);
  g_quiet = quiet;
}

void set_min_log_level(LogLevel level) {
  std::lock_guard lock(g_mutex);
  g_min = level;
}

}  // namespace torlune::core
