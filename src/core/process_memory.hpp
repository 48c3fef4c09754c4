#pragma once
// What the kernel says of a process's memory: its peak resident set (VmHWM) and its resident set
// now (VmRSS), in megabytes, from a Linux /proc/<pid>/status file. Elsewhere nothing is known.
#include <optional>
#include <string>
#include <string_view>

namespace torlune::core {

struct MemoryUse {
  double peak_mb = 0;      // VmHWM
  double resident_mb = 0;  // VmRSS
};

// Both figures out of a status file's text; none when either line is missing or unreadable
// (a process that has already ended keeps its status file without them).
std::optional<MemoryUse> memory_use_in(std::string_view status_text);
// This process's figures, or those of process `pid`.
std::optional<MemoryUse> memory_use();
std::optional<MemoryUse> memory_use_of(int pid);

// "peak 123.4 MB, resident 120.0 MB", the form the game's log lines use.
std::string memory_use_text(const MemoryUse& use);

}  // namespace torlune::core
