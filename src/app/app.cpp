#include "app/app.hpp"

#include <cstdio>
#include <string>

#include "app/command_line.hpp"
#include "core/log.hpp"

namespace torlune::app {

int run(int argc, char** argv) {
  CommandLine cl = CommandLine::parse(argc, argv);
  if (cl.version) {
    std::printf("torlune %s\n", TORLUNE_VERSION);
    return 0;
  }
  if (!cl.errors.empty()) {
    for (const auto& e : cl.errors) core::log_error(e);
    return 2;
  }
  core::log_info("Torlune " TORLUNE_VERSION);
  return 0;
}

}  // namespace torlune::app
