#pragma once
// Command line, start-up order of the global services and the main loop.
namespace torlune::app {
int run(int argc, char** argv);
}
