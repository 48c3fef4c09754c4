#include "data/tr.hpp"

#include <atomic>

namespace torlune::data {
namespace {
std::atomic<bool> g_english{false};
}

bool is_thai() { return !g_english.load(); }

void set_language(std::string_view code) { g_english.store(code == "en"); }

std::string tr(std::string_view en, std::string_view th) {
  return std::string(is_thai() ? th : en);
}

}  // namespace torlune::data
