/*
 * Answers what the battle wants to know from stored arguments and an environment lookup.
 * from_process binds the lookup to getenv, and each query scans or parses afresh.
 */
#include "battle/battle_args.hpp"

#include <cerrno>
#include <cstdlib>

#include "core/log.hpp"

namespace torlune::battle {

BattleArgs BattleArgs::from_process(std::vector<std::string> args) {
  return BattleArgs(std::move(args), [](std::string_view name) -> std::optional<std::string> {
    const char* v = std::getenv(std::string(name).c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
  });
}

std::string BattleArgs::stage() const {
  constexpr std::string_view PREFIX = "--stage=";
  std::string out;
  for (const std::string& a : _args) {
    // rfind from position 0 matches only at the start of the argument.
    if (a.rfind(PREFIX, 0) == 0) out = a.substr(PREFIX.size());
  }
  return out;
}

bool BattleArgs::hard() const {
  for (const std::string& a : _args) {
    if (a == "--hard") return true;
  }
  return false;
}

std::optional<std::uint32_t> BattleArgs::seed() const {
  if (!_env) return std::nullopt;
  const std::optional<std::string> text = _env("BATTLE_SEED");
  if (!text || text->empty()) return std::nullopt;
  // strtoll leaves errno alone on success, so an old error would otherwise look like an overflow.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text->c_str(), &end, 10);
  // "12x" leaves `end` at the x and is refused, as is a number past the long long range.
  if (errno != 0 || end == text->c_str() || *end != '\0') {
    core::log_warn("BATTLE_SEED is not a whole number; using a fresh seed");
    return std::nullopt;
  }
  // Seeds are 32-bit; a larger or negative number keeps its low 32 bits.
  return static_cast<std::uint32_t>(static_cast<unsigned long long>(v));
}

}  // namespace torlune::battle
