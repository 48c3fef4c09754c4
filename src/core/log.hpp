#pragma once
// Console logging with a capture hook for tests.
#include <functional>
#include <string>
#include <string_view>

namespace torlune::core {

enum class LogLevel { Debug, Info, Warn, Error };

void log(LogLevel level, std::string_view message);
inline void log_debug(std::string_view m) { log(LogLevel::Debug, m); }
inline void log_info(std::string_view m) { log(LogLevel::Info, m); }
inline void log_warn(std::string_view m) { log(LogLevel::Warn, m); }
inline void log_error(std::string_view m) { log(LogLevel::Error, m); }

// Plain console line (the battle's "Unit fallen: ..." lines), no level prefix.
void print_line(std::string_view message);

// Every log and print line also goes to the sink when one is set (tests capture with it).
using LogSink = std::function<void(LogLevel, std::string_view)>;
void set_log_sink(LogSink sink);
// Silences the console (the sink still hears everything).
void set_log_quiet(bool quiet);
void set_min_log_level(LogLevel level);

}  // namespace torlune::core
