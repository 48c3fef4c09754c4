/*
 * Decides whether a hero may put one more step into a skill, and turns a refusal into text for the
 * player. The rule check works on a cleaned copy of the three counts and answers with a short
 * reason key, which the text lookup then translates. Nothing is stored here, so applying an
 * allowed step is up to the caller.
 */
#include "data/skill_up.hpp"

#include <algorithm>

#include "data/tr.hpp"

namespace torlune::data {
namespace {
struct Reason {
  std::string_view key;
  TextPair text;
};
// Keys are matched exactly, so a key changed in check must change here too. "bad skill" has no row
// and is shown raw.
constexpr Reason REASONS[] = {
    {"no slot",
     {"No skill-up slot left. You get one more every 10 hero levels.",
      "ไม่มีช่องอัปสกิลเหลือแล้ว จะได้เพิ่มอีก 1 ช่องทุก ๆ 10 เลเวลของฮีโร่"}},
    {"balance",
     {"Raise your other skills first: no skill may be more than 1 level above the lowest one.",
      "อัปสกิลอื่นก่อน: ห้ามมีสกิลใดสูงกว่าสกิลที่ต่ำที่สุดเกิน 1 เลเวล"}},
    {"not enough copies",
     {"Pick the right number of extra copies of this hero.", "เลือกร่างซ้ำของฮีโร่ตัวนี้ให้ครบตามจำนวนที่ต้องใช้"}},
    {"fodder worn",
     {"A chosen copy is wearing gear. Take it off first.", "ร่างที่เลือกไว้สวมใส่อุปกรณ์อยู่ ถอดออกก่อน"}},
    {"fodder locked", {"A chosen copy is locked.", "ร่างที่เลือกไว้ถูกล็อกอยู่"}},
};
}  // namespace

int SkillUp::slots_used(std::span<const int> ups) {
  int sum = 0;
  for (int u : ups) sum += u;
  return sum;
}

SkillUp::Counts SkillUp::clean(const json& ups) {
  Counts out{0, 0, 0};
  if (!ups.is_array()) return out;
  for (size_t i = 0; i < out.size() && i < ups.size(); ++i) {
    // Clamping before the cast keeps each count within int, and the sum of all three as well.
    out[i] = static_cast<int>(std::clamp<std::int64_t>(core::to_int(ups[i], 0), -1000000, 1000000));
  }
  return out;
}

SkillUp::Counts SkillUp::clean(std::span<const int> ups) {
  Counts out{0, 0, 0};
  for (size_t i = 0; i < out.size() && i < ups.size(); ++i) out[i] = ups[i];
  return out;
}

int SkillUp::cost(int skill) { return std::clamp(skill, 1, SKILL_COUNT); }

double SkillUp::scale(std::span<const int> ups, int slot) {
  if (slot < 1 || static_cast<size_t>(slot) > ups.size()) return 1.0;
  return 1.0 + STEP * ups[static_cast<size_t>(slot - 1)];
}

// The first failing rule wins. At level 25 there are 2 slots, so {1,1,0} gives "no slot"; at level
// 30, raising skill 1 of {1,0,0} gives {2,0,0} and "balance".
std::string SkillUp::check(int hero_level, std::span<const int> ups, int skill) {
  if (skill < 1 || skill > SKILL_COUNT) return "bad skill";
  Counts c = clean(ups);
  if (slots_used(c) >= slots_total(hero_level)) return "no slot";
  c[static_cast<size_t>(skill - 1)] += 1;
  auto [lo, hi] = std::minmax_element(c.begin(), c.end());
  if (*hi - *lo > 1) return "balance";
  return {};
}

std::string SkillUp::reason_text(std::string_view reason) {
  for (const auto& r : REASONS) {
    if (r.key == reason) return tr(r.text);
  }
  return std::string(reason);
}

}  // namespace torlune::data
