// Torlune entry point.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.hpp"

int main(int argc, char** argv) { return torlune::app::run(argc, argv); }
