#pragma once
// One group of enemies fought at once.
#include <string>
#include <vector>

namespace torlune::data {

struct WaveDef {
    std::vector<std::string> units;  // monster ids in creation order, 1 to 6
    std::string template_name;       // formation template of the enemy side; empty: default
    std::vector<int> slots;          // slot per unit; used only with exactly one entry per unit

    bool operator==(const WaveDef&) const = default;
};

}  // namespace torlune::data
