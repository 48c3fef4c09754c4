/*
 * Answers who a speaker is from one fixed table, matched by the speaker field. The plate and
 * colour helpers both go through find and fall back to the field itself or to white when it gives
 * null. The table is constant and lives as long as the program, so pointers and spans into it stay
 * valid.
 */
#include "screens/kit/story/story_speakers.hpp"

namespace torlune::screens {

namespace {

using P = StorySpeaker::Place;
using engine::Color;

// Values follow the member order of StorySpeaker. The last one, `plate`, is true unless a row says
// otherwise, as the Narrator row does.
constexpr StorySpeaker SPEAKERS[] = {
    {"Aiden", "assets/characters/aiden/anim2d/idle/f0.png", 160, "ไอเดน", Color{1.0f, 0.86f, 0.45f, 1}, P::Left},
    {"Lumi", "assets/characters/lumi/anim2d/idle/f0.png", 160, "ลูมิ", Color{0.62f, 0.95f, 0.62f, 1}, P::RightSlot},
    {"Raina", "assets/characters/raina/anim2d/idle/f0.png", 160, "ไรนา", Color{0.55f, 0.82f, 1.0f, 1}, P::RightSlot},
    {"Orrin", "assets/characters/orrin/anim2d/idle/f0.png", 175, "ออร์ริน", Color{0.85f, 0.6f, 1.0f, 1}, P::RightSlot},
    {"Sylvara", "assets/characters/sylvara/anim2d/idle/f0.png", 160, "ซิลวารา", Color{0.72f, 0.95f, 0.55f, 1}, P::RightSlot},
    {"Varek", "assets/characters/varek/anim2d/idle/f0.png", 165, "วาเรก", Color{0.95f, 0.75f, 0.5f, 1}, P::RightSlot},
    {"Mira", "assets/characters/mira/anim2d/idle/f0.png", 155, "มีรา", Color{0.6f, 0.95f, 0.75f, 1}, P::RightSlot},
    {"Eldrin", "assets/characters/eldrin/anim2d/idle/f0.png", 155, "เอลดริน", Color{0.8f, 0.9f, 0.6f, 1}, P::RightSlot},
    {"Warden", "assets/monsters/rift_warden/anim2d_small/idle/f0.png", 250, "ผู้เฝ้ารอยแยก", Color{0.85f, 0.6f, 1.0f, 1}, P::Big},
    {"Mossbeard", "assets/monsters/root_colossus/anim2d_small/idle/f0.png", 250, "ม็อสเบียร์", Color{0.65f, 0.85f, 0.55f, 1}, P::Big},
    {"Guardian", "assets/monsters/eldrin_possessed/anim2d_small/idle/f0.png", 255, "ผู้เฝ้าหัวใจป่า", Color{0.8f, 0.62f, 1.0f, 1}, P::Big},
    {"Vowkeeper", "", 0, "", Color{1.0f, 0.95f, 0.75f, 1}, P::NoFigure},
    {"เสียงปริศนา", "", 0, "???", Color{0.8f, 0.4f, 1.0f, 1}, P::NoFigure},
    {"Narrator", "", 0, "", Color{1, 1, 1, 1}, P::NoFigure, false},
};

}  // namespace

std::span<const StorySpeaker> StorySpeakers::all() { return SPEAKERS; }

// The match is exact, case included: "Lumi" is found, "lumi" is not.
const StorySpeaker* StorySpeakers::find(std::string_view speaker) {
  for (const auto& s : SPEAKERS)
    if (s.name == speaker) return &s;
  return nullptr;
}

// "Lumi" gives "ลูมิ" in Thai and "Lumi" in English. An empty plate_th, as for Vowkeeper, falls
// back to the field. The `plate` flag is not consulted, so Narrator gets a text too.
std::string StorySpeakers::plate_name(std::string_view speaker, bool thai) {
  const StorySpeaker* s = find(speaker);
  if (thai && s && !s->plate_th.empty()) return std::string(s->plate_th);
  return std::string(speaker);
}

engine::Color StorySpeakers::name_color(std::string_view speaker) {
  const StorySpeaker* s = find(speaker);
  return s ? s->color : engine::Color{1, 1, 1, 1};
}

}  // namespace torlune::screens
