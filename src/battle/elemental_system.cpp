// The table lives in the header, where every hit can read it inline; this keeps the header
// compiling on its own.
#include "battle/elemental_system.hpp"
