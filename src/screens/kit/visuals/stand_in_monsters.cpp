#include "screens/kit/visuals/stand_in_painter.hpp"

namespace torlune::screens::visuals::stand_in {

namespace {

// Each row holds the id, body plan, element, feature bits, body colour and belly colour. Feature
// bits combine with |, and 0 means no extras. A bit changes the picture only where the code for
// that row's plan tests it. Several ids are also compared by name further down, so renaming a row
// here means renaming it there too.
constexpr MonsterLook MONSTER_LOOKS[] = {
    {"abyss_kraken", Plan::Blob, Element::Water, TENTACLES, 0x6A3C8C, 0xC890D8},
    {"ancient_treant", Plan::Humanoid, Element::Earth, LEAVES, 0x6A4A2E, 0x8AAA4A},
    {"ash_guardian", Plan::Humanoid, Element::Fire, HORNS, 0x5A5058, 0xE86A3A},
    {"ash_vulture", Plan::Flyer, Element::Fire, 0, 0x5A4640, 0xD8C8B0},
    {"barkplate_knight", Plan::Humanoid, Element::Earth, 0, 0x7A5A3A, 0x9AB85A},
    {"bubble_jelly", Plan::Blob, Element::Water, TENTACLES | FLOAT, 0x7ACAF0, 0xE0F6FF},
    {"cinder_lizard", Plan::Beast, Element::Fire, TAIL, 0xC8582E, 0xF2C05A},
    {"creeping_vine", Plan::Serpent, Element::Earth, LEAVES, 0x4E8A3A, 0xC8D86A},
    {"cursed_bunny", Plan::Beast, Element::Dark, EARS, 0xB8A8C8, 0xF0E8F4},
    {"cursed_gale_hawk", Plan::Flyer, Element::Wind, TAIL, 0x3E6E6A, 0xD8E8C8},
    {"cursed_mummy", Plan::Humanoid, Element::Dark, 0, 0xD8CCA8, 0x7A5A9A},
    {"cursed_spore", Plan::Blob, Element::Earth, CAP, 0x8A6AA0, 0xE8D8B8},
    {"cursed_stone_golem", Plan::Humanoid, Element::Earth, 0, 0x8A8478, 0xA8E06A},
    {"cyclone_wyvern", Plan::Flyer, Element::Wind, HORNS | TAIL, 0x3A8A7A, 0xCCE8B8},
    {"dune_burrower", Plan::Serpent, Element::Earth, 0, 0xC8A060, 0xF0D8A0},
    {"dusk_reaver", Plan::Humanoid, Element::Dark, HOOD, 0x3A2A4A, 0xC46CFF},
    {"eldrin_possessed", Plan::Humanoid, Element::Dark, HORNS, 0x4A3A5A, 0xC46CFF},
    {"ember_djinn", Plan::Humanoid, Element::Fire, FLOAT, 0xE0683A, 0xFFD060},
    {"ember_drake", Plan::Beast, Element::Fire, WINGS | HORNS | TAIL, 0xB83A2A, 0xF2B04A},
    {"ember_kobold", Plan::Humanoid, Element::Fire, EARS | TAIL, 0xB86A3A, 0xF2C05A},
    {"flame_sphinx", Plan::Beast, Element::Fire, WINGS | MANE | TAIL, 0xD89A48, 0xFFD880},
    {"gale_owl", Plan::Flyer, Element::Wind, EARS, 0x8A7A5A, 0xE8DCC0},
    {"giant_mushroom", Plan::Blob, Element::Earth, CAP, 0xC84A3A, 0xF0E4CC},
    {"gloom_moth", Plan::Flyer, Element::Dark, MOTH, 0x5A4A7A, 0xD8B8F0},
    {"halo_sentinel", Plan::Humanoid, Element::Light, 0, 0xE8E0C8, 0xF6C94C},
    {"light_wisp", Plan::Blob, Element::Light, FLOAT, 0xFFF0B0, 0xFFFFFF},
    {"magma_tortoise", Plan::Beast, Element::Fire, SHELL | TAIL, 0x6A4A3A, 0xFF8A3C},
    {"mossback_boar", Plan::Beast, Element::Earth, TUSKS | LEAVES, 0x6A4A34, 0x7AA048},
    {"nightmare_stag", Plan::Beast, Element::Dark, ANTLERS, 0x3A2A4A, 0xC46CFF},
    {"pollen_wasp", Plan::Flyer, Element::Wind, STINGER, 0xE8C040, 0x3A3020},
    {"radiant_lion", Plan::Beast, Element::Light, MANE | TAIL, 0xE8C068, 0xFFF0B8},
    {"rift_imp", Plan::Humanoid, Element::Dark, HORNS | WINGS | TAIL, 0x7A3A8A, 0xE07AF0},
    {"rift_phantom", Plan::Humanoid, Element::Dark, HOOD | FLOAT, 0x4A4070, 0x9AE0FF},
    {"rift_shieldbearer", Plan::Humanoid, Element::Dark, HORNS, 0x4A3A60, 0xB07CE0},
    {"rift_warden", Plan::Humanoid, Element::Dark, HOOD | FLOAT, 0x2E2440, 0xC46CFF},
    {"root_colossus", Plan::Humanoid, Element::Earth, LEAVES, 0x5A4030, 0x9AC05A},
    {"root_fiend", Plan::Humanoid, Element::Earth, HORNS, 0x5E4A30, 0xB8D26A},
    {"rotwood_stag", Plan::Beast, Element::Earth, ANTLERS | LEAVES, 0x6A5034, 0x9AB85A},
    {"scorch_scorpion", Plan::Crab, Element::Fire, STINGER, 0xB84A2A, 0xF2A04A},
    {"shadow_sprite", Plan::Blob, Element::Dark, FLOAT | WINGS, 0x4A3A6A, 0xC46CFF},
    {"storm_wolf", Plan::Beast, Element::Wind, EARS | TAIL, 0x6A7A8A, 0xD8E8F0},
    {"sun_cobra", Plan::Serpent, Element::Light, HOOD, 0xD8B048, 0xFFF0B0},
    {"thorn_shaman", Plan::Humanoid, Element::Earth, LEAVES, 0x5A6A38, 0xC8D86A},
    {"tide_crab", Plan::Crab, Element::Water, 0, 0x3A78C8, 0xBFE3F2},
};

// Draws one leg as two capsules of half the length each, plus a foot. When not running, the swing
// angle and the knee bend are both zero, so phase has no effect and only splay moves the leg.
void legs(Painter& pt, Vec2 hip, float len, float r, float phase, bool running, Color c, Color d, float splay) {
  const float a = running ? 0.6f * std::sin(phase) : 0.0f;
  const Vec2 knee = hip + dir(a + splay) * (len * 0.5f);
  // The extra knee bend applies only while cos(phase) is positive, which is the half of the cycle
  // in which the upper leg's angle is growing. The foot therefore folds on one swing and stays
  // extended on the other. Splay counts 1.5 times here, so a collapsing leg bends at the knee as
  // well as the hip.
  const Vec2 foot = knee + dir(a * 0.4f - std::max(0.0f, std::cos(phase)) * (running ? 0.5f : 0) + splay * 1.5f) * (len * 0.5f);
  pt.capsule(hip, knee, r, r * 0.8f, c, d);
  pt.capsule(knee, foot, r * 0.8f, r * 0.7f, c, d);
  pt.ellipse(foot + Vec2{r * 0.3f, -r * 0.2f}, {r * 0.9f, r * 0.55f}, shade(c, 0.7f), shade(d, 0.7f));
}

}  // namespace

// Exact, case-sensitive linear search that returns the first match. The pointer refers to the
// constant table, so it stays valid for the whole run and must not be freed. An unknown id gives
// nullptr, which callers have to check before use.
const MonsterLook* monster_look(std::string_view id) {
  for (const auto& m : MONSTER_LOOKS)
    if (m.id == id) return &m;
  return nullptr;
}

// Upright monsters reuse the humanoid rig with a monster's colours, head and weapon.
Look humanoid_monster_look(const MonsterLook& m) {
  Look l;
  const Palette p = palette(m.element);
  // Skin, cloth and metal all derive from the one body colour, so changing a table row recolours
  // the whole figure, apart from the ids that set their own colours below.
  l.skin = hex(m.body);
  l.cloth = shade(hex(m.body), 0.85f);
  l.cloth2 = shade(hex(m.body), 0.55f);
  l.glow = hex(m.belly);
  l.metal = lighten(hex(m.body), 0.35f);
  l.hair_style = Hair::None;
  l.glowing_eyes = true;
  l.weapon = Weapon::Claws;
  // Only one head can be worn, so the order of the tests is a priority: horns beat a hood, and a
  // hood beats leaves. Floating, wings and tail are independent and can be combined with any head.
  l.head = (m.features & HORNS) ? Head::Horns : (m.features & HOOD) ? Head::Hood : (m.features & LEAVES) ? Head::Leaves : Head::Bare;
  l.floating = (m.features & FLOAT) != 0;
  l.wings = (m.features & WINGS) != 0;
  l.tail = (m.features & TAIL) != 0;
  const std::string_view id = m.id;
  // The overrides by id must come after the defaults above, because they overwrite them. The
  // assignments in each line are joined by commas, not semicolons, so all of them stay under the
  // one if.
  if (id == "ancient_treant" || id == "root_colossus") l.build = 1.6f, l.weapon = Weapon::Claws;
  if (id == "cursed_stone_golem") l.build = 1.8f, l.weapon = Weapon::None, l.head = Head::Bare;
  if (id == "ash_guardian") l.build = 1.5f, l.weapon = Weapon::Mace, l.shield = true, l.metal = hex(0x8A8088);
  if (id == "barkplate_knight") l.build = 1.3f, l.weapon = Weapon::Sword, l.shield = true, l.head = Head::Helm, l.metal = hex(0x9A7A52);
  if (id == "cursed_mummy") l.head = Head::Wrapped, l.cloth = hex(0xC8BC98), l.cloth2 = hex(0x8A7E62);
  // rift_warden matches this line and the next: it takes the scythe, metal and cape here and its
  // broader build there. dusk_reaver stops at this one.
  if (id == "dusk_reaver" || id == "rift_warden") l.weapon = Weapon::Scythe, l.metal = hex(0xA8A0C8), l.cape = true;
  if (id == "rift_warden") l.build = 1.3f;
  // Replaces only the skin, so the cloth still comes from the table's body colour, and the head
  // chosen from the HORNS bit is kept alongside the hair.
  if (id == "eldrin_possessed") l.weapon = Weapon::Spear, l.shield = true, l.skin = hex(0xB8A8C8), l.hair_style = Hair::Short, l.hair = hex(0x8A8AA0), l.cape = true;
  if (id == "ember_djinn" || id == "rift_phantom") l.weapon = Weapon::Orb, l.robe = false;
  if (id == "ember_kobold") l.weapon = Weapon::Daggers, l.size = 0.85f;
  if (id == "halo_sentinel") l.weapon = Weapon::Spear, l.shield = true, l.head = Head::Halo, l.metal = hex(0xF0E8D0), l.glowing_eyes = false, l.skin = hex(0xE8D8C0);
  if (id == "rift_imp") l.size = 0.85f;
  if (id == "rift_shieldbearer") l.weapon = Weapon::Mace, l.shield = true, l.build = 1.35f, l.metal = hex(0x7A6A9A);
  if (id == "thorn_shaman") l.weapon = Weapon::Staff, l.robe = true, l.head = Head::Leaves;
  if (id == "root_fiend") l.build = 1.25f;
  (void)p;
  return l;
}

// Maps an animation name and a time t to pose values, where t runs from 0 to 1 over one pass.
// Every animation gets bob and wing. A name that matches no branch, "idle" among them, gets
// nothing more and leaves the other fields at their defaults.
MonsterPose monster_pose(std::string_view anim, float t) {
  MonsterPose p;
  p.bob = std::sin(2 * PI * t);
  // One wing beat per pass when idle and two otherwise. Both are whole numbers, so the wings are
  // in the same place at t = 0 and t = 1 and a loop shows no jump.
  p.wing = std::sin(2 * PI * t * (anim == "idle" ? 1 : 2));
  if (anim == "run") {
    p.running = true;
    p.stride = 2 * PI * t;
    // The absolute value makes two hops per stride cycle, each up to 3 units high, with peaks at t
    // = 0.25 and t = 0.75.
    p.shift.y = -std::fabs(std::sin(2 * PI * t)) * 3;
  } else if (anim == "attack" || anim == "special" || anim == "ultimate") {
    // Three overlapping phases: wind-up until 0.4, strike from 0.4 to 0.55, recovery from 0.6 to
    // 1. The arguments leave the 0 to 1 range, for example t / 0.4 is 2.5 at the end, so the
    // timing depends on smooth levelling off at both ends.
    const float wind = smooth(t / 0.4f), back = smooth((t - 0.6f) / 0.4f);
    const float hit = smooth((t - 0.4f) / 0.15f);
    p.lunge = hit * (1 - back);
    // Pulls back, darts forward, then returns to the start. At t = 0.4 the shift is -4, between
    // 0.55 and 0.6 it is +14, and at t = 1 both terms are 0, so the next animation begins without
    // a jump.
    p.shift.x = -4 * wind * (1 - hit) + 14 * p.lunge;
    if (anim != "attack") {
      // Rear and glow build up with the wind-up and stay full through the strike, fading only
      // during recovery. A plain attack skips this block, so the draw functions can test glow > 0
      // to recognise the stronger moves.
      p.rear = wind * (1 - back);
      p.glow = wind * (1 - back);
      p.aura = anim == "ultimate" ? bump(t, 0.15f, 0.95f) : 0.5f * bump(t, 0.3f, 0.9f);
    }
  } else if (anim == "death") {
    // The factor 1.15 completes the fall at about t = 0.87, which leaves the monster lying still
    // for the last part of the animation.
    p.fall = smooth(t * 1.15f);
  }
  return p;
}

// Draws four-legged monsters. Almost everything is placed relative to the body centre c, so
// bobbing, sinking and resizing carry through to the legs, wings, tail and head without separate
// handling.
void draw_beast(Painter& pt, const MonsterLook& m, const MonsterPose& p) {
  const Color body = hex(m.body), dark = shade(body, 0.55f), belly = hex(m.belly);
  const Palette pal = palette(m.element);
  const bool small = (m.features & EARS) && m.id == "cursed_bunny";
  const bool shell = m.features & SHELL;
  const float leg = shell ? 18 : small ? 22 : 34;
  // Standing height is leg length plus a margin, and a fall takes away most of it. For an ordinary
  // beast the centre is at -(34 + 16) = -50 when standing and at -50 + 27.2 = -22.8 when down.
  const float body_y = -(leg + (shell ? 14 : 16)) + p.bob * 1.2f + p.fall * (leg * 0.8f);
  const float tilt = -0.35f * p.rear + 0.15f * p.lunge + 0.25f * p.fall;
  pt.place(tilt, {-20, body_y}, 1, p.shift);
  pt.shadow(40, 1 - p.fall * 0.5f);
  if (p.aura > 0) pt.glow({0, body_y}, 70, pal.glow, p.aura * 0.5f);
  const Vec2 c{0, body_y};
  const float bx = shell ? 34 : small ? 24 : 34, by = shell ? 22 : small ? 20 : 18;
  // Legs shrink to 30% during a fall, 34 to 10.2 for an ordinary beast. The hips sink with the
  // body, so legs of full length would reach below the ground.
  const float legs_len = leg * (1 - 0.7f * p.fall);
  const float splay = p.fall * 0.9f;
  const Vec2 wing_root = c + Vec2{-4, -by * 0.8f};
  // Painted before the body, which then covers the wing root. Rearing adds to the beat and lifts
  // the wings higher.
  if (m.features & WINGS) {
    const float beat = p.wing * 0.5f + p.rear;
    pt.shape({wing_root, wing_root + Vec2{-26, -34 - beat * 14}, wing_root + Vec2{-48, -20 - beat * 10}, wing_root + Vec2{-40, -6}, wing_root + Vec2{-20, 2}},
             shade(body, 1.15f), shade(dark, 0.8f));
  }
  if (m.features & TAIL) {
    // The last term sets how the tail is carried. With no bob, the tip is at -10 - 14 = -24, above
    // the body centre, for most beasts, and at -10 + 14 = 4, just below it, for cinder_lizard.
    const Vec2 t0 = c + Vec2{-bx * 0.85f, -4}, t1 = c + Vec2{-bx - 22, -10 + p.bob * 3 - (m.id == "cinder_lizard" ? -14 : 14)};
    pt.capsule(t0, t1, 5, 2, body, dark);
    if (m.element == Element::Fire) pt.glow(t1, 10, pal.glow, 0.8f);
  }
  // Far legs, body, near legs.
  legs(pt, c + Vec2{bx * 0.55f, by * 0.4f}, legs_len, 5, p.stride + PI, p.running, shade(body, 0.75f), shade(dark, 0.75f), -splay);
  legs(pt, c + Vec2{-bx * 0.6f, by * 0.4f}, legs_len, 5.5f, p.stride, p.running, shade(body, 0.75f), shade(dark, 0.75f), -splay);
  pt.ellipse(c, {bx, by}, body, dark);
  pt.shape({c + Vec2{-bx * 0.7f, by * 0.3f}, c + Vec2{bx * 0.7f, by * 0.3f}, c + Vec2{bx * 0.4f, by * 0.9f}, c + Vec2{-bx * 0.5f, by * 0.9f}}, belly, shade(belly, 0.6f), false);
  if (shell) {
    pt.ellipse(c + Vec2{-2, -8}, {bx * 0.95f, by * 0.85f}, hex(0x5A4A3E), hex(0x2A2018));
    for (int i = -1; i <= 1; ++i) pt.line(c + Vec2{i * 12.0f, -24}, c + Vec2{i * 14.0f, 6}, pal.glow, 1.6f);
    pt.glow(c + Vec2{0, -12}, 26, pal.glow, 0.45f + p.glow * 0.5f);
  }
  if (m.features & LEAVES) {
    for (int i = 0; i < 4; ++i) pt.ellipse(c + Vec2{-16.0f + i * 10, -by * 0.85f - (i % 2) * 3}, {6, 3.2f}, belly, shade(belly, 0.5f), -0.4f + i * 0.25f);
  }
  legs(pt, c + Vec2{bx * 0.45f, by * 0.5f}, legs_len, 5.5f, p.stride, p.running, body, dark, splay);
  legs(pt, c + Vec2{-bx * 0.5f, by * 0.5f}, legs_len, 6, p.stride + PI, p.running, body, dark, splay);
  // Head.
  const float head_r = small ? 14 : shell ? 10 : 13;
  const Vec2 neck = c + Vec2{bx * 0.75f, -by * 0.35f};
  // The head moves on top of the body's own motion: forward in a lunge, up when rearing, down by
  // 10 in a fall. Ears, horns, antlers, eye and muzzle are all placed from this point and follow
  // it.
  const Vec2 head = neck + Vec2{12 + 6 * p.lunge, -10 - 6 * p.rear + 10 * p.fall} + Vec2{0, p.bob * 0.8f};
  // Has to be drawn before the neck and head, otherwise it would cover the face instead of framing
  // it.
  if (m.features & MANE) pt.ellipse(neck + Vec2{4, -6}, {20, 22}, hex(m.belly), shade(hex(m.belly), 0.5f));
  pt.capsule(neck, head, 10, head_r * 0.8f, body, dark);
  if (m.features & EARS) {
    const float ear = small ? 18 : 10;
    pt.capsule(head + Vec2{-4, -head_r * 0.6f}, head + Vec2{-9, -head_r - ear}, 3.2f, 2.2f, body, dark);
    pt.capsule(head + Vec2{2, -head_r * 0.6f}, head + Vec2{0, -head_r - ear}, 3.2f, 2.2f, lighten(body, 0.15f), dark);
  }
  if (m.features & HORNS) {
    pt.shape({head + Vec2{-4, -8}, head + Vec2{-14, -22}, head + Vec2{1, -10}}, hex(0xE8DCC8), hex(0x7A6A58));
  }
  if (m.features & ANTLERS) {
    const Color ant = m.element == Element::Dark ? pal.glow : hex(0xD8C8A0);
    for (float s : {-1.0f, 1.0f}) {
      const Vec2 base = head + Vec2{-2 + s * 3, -head_r * 0.7f};
      const Vec2 tip = base + Vec2{-8 + s * 6, -26};
      pt.capsule(base, tip, 2, 1.2f, ant, shade(ant, 0.45f));
      // The two side tines branch off halfway and three quarters of the way along the main beam,
      // so they stay attached if the tip is moved.
      pt.capsule(base + (tip - base) * 0.5f, base + (tip - base) * 0.5f + Vec2{-9, -6}, 1.4f, 1, ant, shade(ant, 0.45f));
      pt.capsule(base + (tip - base) * 0.75f, base + (tip - base) * 0.75f + Vec2{6, -7}, 1.4f, 1, ant, shade(ant, 0.45f));
    }
    if (m.element == Element::Dark) pt.glow(head + Vec2{-2, -30}, 22, pal.glow, 0.4f);
  }
  pt.ellipse(head, {head_r, head_r * 0.85f}, body, dark);
  pt.ellipse(head + Vec2{head_r * 0.75f, head_r * 0.25f}, {head_r * 0.55f, head_r * 0.42f}, lighten(body, 0.2f), dark);
  if (m.features & TUSKS) pt.shape({head + Vec2{head_r * 0.9f, head_r * 0.4f}, head + Vec2{head_r * 1.5f, -head_r * 0.2f}, head + Vec2{head_r * 0.8f, head_r * 0.1f}}, hex(0xF4ECD8), hex(0x8A7A60));
  // The condition groups as (dark element or glow > 0), so any beast's eye lights up during a
  // special or ultimate. The next line overrides that with a dull body shade once the fall passes
  // 0.8.
  const Color eye = m.element == Element::Dark || p.glow > 0 ? pal.glow : hex(0x201820);
  pt.dot(head + Vec2{head_r * 0.3f, -head_r * 0.2f}, 2.2f, p.fall > 0.8f ? shade(body, 0.3f) : eye);
  if (m.element == Element::Dark) pt.glow(head + Vec2{head_r * 0.3f, -head_r * 0.2f}, 7, pal.glow, 0.6f * (1 - p.fall));
  if (p.glow > 0) pt.glow(head + Vec2{head_r * 1.4f, 0}, 26, pal.glow, p.glow);
}

// Draws birds, insects and the owl, which differ in proportions, wings and head. The same wing
// code runs once before the body and once after it, so that the body sits between the two wings.
void draw_flyer(Painter& pt, const MonsterLook& m, const MonsterPose& p) {
  const Color body = hex(m.body), dark = shade(body, 0.55f), belly = hex(m.belly);
  const Palette pal = palette(m.element);
  const bool insect = (m.features & (STINGER | MOTH)) != 0;
  const bool owl = m.id == "gale_owl";
  // Hovers between -41 and -51 with the bob. In a fall the bob fades out while the height blends
  // to -12, so the flyer comes to rest instead of bobbing on the ground.
  const float hover = -46 - 5 * p.bob * (1 - p.fall);
  const float y = mix(hover, -12, p.fall);
  pt.place(0.15f * p.lunge - 0.2f * p.rear + 1.2f * p.fall, {0, y}, 1, p.shift + Vec2{0, p.running ? -4.0f : 0.0f});
  pt.shadow(26, 0.6f);
  if (p.aura > 0) pt.glow({0, y}, 64, pal.glow, p.aura * 0.5f);
  const Vec2 c{0, y};
  // The wings hold one fixed pose as soon as a fall begins. Insects beat 1.3 times as wide.
  const float beat = (p.fall > 0 ? 0.2f : p.wing) * (insect ? 1.3f : 1.0f);
  // side_shift moves the wing root along the body and shade_f darkens the far wing. The shape
  // comes from the feature bits: moth wings first, then the plain ellipse of other insects, then
  // feathers.
  auto wing = [&](float side_shift, float shade_f) {
    const Vec2 root = c + Vec2{-2 + side_shift, -8};
    if (m.features & MOTH) {
      pt.shape({root, root + Vec2{-30, -40 - beat * 14}, root + Vec2{-48, -18 - beat * 8}, root + Vec2{-30, 0}}, shade(belly, shade_f), shade(body, 0.6f * shade_f));
      pt.dot(root + Vec2{-28, -20 - beat * 8}, 5, pal.glow);
      pt.shape({root, root + Vec2{-26, 8}, root + Vec2{-34, 22 - beat * 4}, root + Vec2{-12, 14}}, shade(belly, 0.85f * shade_f), shade(body, 0.5f * shade_f));
    } else if (insect) {
      pt.ellipse(root + Vec2{-14, -16 - beat * 8}, {18, 7}, Color{0.9f, 0.95f, 1.0f, 0.55f}, Color{0.6f, 0.7f, 0.8f, 0.5f}, -0.9f - beat * 0.3f);
    } else {
      std::vector<Vec2> w{root, root + Vec2{-14, -26 - beat * 20}, root + Vec2{-40, -34 - beat * 24}, root + Vec2{-56, -22 - beat * 18}, root + Vec2{-44, -14 - beat * 10}, root + Vec2{-50, -4 - beat * 6}, root + Vec2{-34, -2}, root + Vec2{-38, 6}, root + Vec2{-14, 6}};
      pt.shape(w, shade(body, 1.1f * shade_f), shade(dark, 0.8f * shade_f));
      // Joins points 2, 3 and 4 of the outline above to the wing's base as feather lines. Adding
      // or reordering points in w means adjusting these indices.
      for (int i = 1; i < 4; ++i) pt.line(root + Vec2{-8.0f * i, -4}, w[size_t(1 + i)], shade(dark, 0.8f), 0.8f);
    }
  };
  wing(6, 0.75f);
  if (m.features & TAIL) {
    pt.shape({c + Vec2{-14, -2}, c + Vec2{-38, 6 + p.bob * 3}, c + Vec2{-42, 14 + p.bob * 3}, c + Vec2{-14, 8}}, shade(body, 0.9f), dark);
  }
  if (m.features & STINGER) {
    pt.ellipse(c + Vec2{-18, 6}, {16, 11}, body, dark, 0.4f);
    for (int i = 0; i < 3; ++i) pt.line(c + Vec2{-26.0f + i * 7, -2}, c + Vec2{-22.0f + i * 7, 16}, hex(0x2A2018), 3.0f);
    pt.shape({c + Vec2{-30, 12}, c + Vec2{-42 + 6 * p.lunge, 22 - 4 * p.lunge}, c + Vec2{-28, 18}}, hex(0x2A2018), hex(0x100A08));
  }
  // Legs and talons.
  if (!insect) {
    pt.capsule(c + Vec2{2, 12}, c + Vec2{6 + 8 * p.lunge, 26}, 2.2f, 1.6f, hex(0xE0B050), hex(0x806020));
    pt.capsule(c + Vec2{-4, 12}, c + Vec2{-2 + 8 * p.lunge, 26}, 2.2f, 1.6f, hex(0xD0A040), hex(0x705018));
  }
  const Vec2 br = owl ? Vec2{18, 22} : insect ? Vec2{13, 10} : Vec2{22, 14};
  pt.ellipse(c, br, body, dark, owl ? 0 : -0.15f);
  pt.ellipse(c + Vec2{4, 4}, {br.x * 0.6f, br.y * 0.6f}, belly, shade(belly, 0.6f));
  // The owl's head sits above an upright body and ignores the lunge, while the other heads reach 6
  // units further forward at full lunge.
  const Vec2 head = c + (owl ? Vec2{4, -22} : Vec2{20 + 6 * p.lunge, -12});
  const float hr = owl ? 14 : insect ? 8 : 10;
  pt.ellipse(head, {hr, hr * 0.9f}, body, dark);
  if (owl) {
    pt.ellipse(head + Vec2{-5, 0}, {5, 5}, belly, shade(belly, 0.6f));
    pt.ellipse(head + Vec2{6, 0}, {5, 5}, belly, shade(belly, 0.6f));
    pt.dot(head + Vec2{-4, 0}, 2.2f, hex(0x201820));
    pt.dot(head + Vec2{7, 0}, 2.2f, hex(0x201820));
    pt.shape({head + Vec2{-10, -10}, head + Vec2{-13, -22}, head + Vec2{-4, -13}}, body, dark);
    pt.shape({head + Vec2{10, -10}, head + Vec2{14, -22}, head + Vec2{4, -13}}, body, dark);
    pt.shape({head + Vec2{0, 3}, head + Vec2{3, 3}, head + Vec2{1.5f, 8}}, hex(0xF0C040), hex(0x806020));
  } else {
    pt.shape({head + Vec2{hr * 0.7f, -3}, head + Vec2{hr * 2.0f + 4 * p.lunge, 2}, head + Vec2{hr * 0.7f, 4}}, insect ? hex(0x2A2018) : hex(0xF0C040), hex(0x806020));
    pt.dot(head + Vec2{3, -2}, 2.0f, m.element == Element::Dark ? pal.glow : hex(0x201820));
    if (m.features & HORNS) pt.shape({head + Vec2{-4, -6}, head + Vec2{-16, -16}, head + Vec2{0, -8}}, hex(0xE8DCC8), hex(0x7A6A58));
    if (insect) pt.stroke({head + Vec2{2, -6}, head + Vec2{8, -16}, head + Vec2{14, -18}}, hex(0x2A2018), false, 1.0f);
  }
  // The near wing comes after the body and head so that it overlaps them.
  wing(-4, 1.0f);
  if (p.glow > 0) pt.glow(head + Vec2{hr * 2, 0}, 24, pal.glow, p.glow);
}

// Draws round monsters, either with a mushroom cap or as a plain ball with a face. Everything
// scales with the two radii, so squashing and melting deform the whole figure together.
void draw_blob(Painter& pt, const MonsterLook& m, const MonsterPose& p) {
  const Color body = hex(m.body), dark = shade(body, 0.55f), belly = hex(m.belly);
  const Palette pal = palette(m.element);
  const bool floating = m.features & FLOAT;
  const bool cap = m.features & CAP;
  const float squash = 1 + 0.06f * p.bob - 0.15f * p.lunge + 0.12f * p.rear;
  const float melt = p.fall;
  // Dividing the width by the root of squash while multiplying the height by it keeps rx * rx * ry
  // constant, so the blob appears to keep its volume. With squash 1.06, radii of 30 become about
  // 29.1 and 31.8. Melting breaks this on purpose: fully melted at squash 1 they are 45 and 10.5,
  // a puddle. Squash has to stay above zero, and the lowest value an animation gives here is well
  // clear of it.
  const float rx = (cap ? 22 : 30) * (1 + 0.5f * melt) / std::sqrt(squash), ry = (cap ? 26 : 30) * squash * (1 - 0.65f * melt);
  const float lift = floating ? (20 + 6 * p.bob) * (1 - melt) : 0;
  // Places the lower edge at -lift whatever the radii are, so a blob that doesn't float stays on
  // the ground while it squashes or melts.
  const Vec2 c{0, -ry - lift};
  pt.place(0, {0, 0}, 1, p.shift);
  pt.shadow(rx * 1.1f, floating ? 0.6f : 1);
  if (p.aura > 0) pt.glow(c, 70, pal.glow, p.aura * 0.5f);
  if (m.id == "light_wisp") {
    pt.glow(c, 50, pal.glow, 0.7f * (1 - melt * 0.7f));
    for (int i = 0; i < 3; ++i) {
      // The three motes are a third of a turn apart. Bob is added as an angle, so they swing back
      // and forth by up to one radian instead of circling.
      const float a = 2 * PI * (i / 3.0f) + p.bob;
      pt.dot(c + Vec2{std::cos(a) * 34, std::sin(a) * 14}, 3, lighten(pal.glow, 0.5f));
    }
  }
  if (m.features & TENTACLES) {
    const int n = m.id == "abyss_kraken" ? 6 : 4;
    for (int i = 0; i < n; ++i) {
      // Spreads the tentacles evenly from -0.8 rx to 0.8 rx. With rx = 30 and four of them, x is
      // -24, -8, 8 and 24. The division by n - 1 needs at least two tentacles.
      const float x = -rx * 0.8f + (2 * rx * 0.8f) * i / (n - 1);
      const float wave = std::sin(p.bob * 2 + i) * 6;
      const float len = (m.id == "abyss_kraken" ? 40 : 26) * (1 - 0.5f * melt);
      const Vec2 a = c + Vec2{x, ry * 0.6f}, b = a + Vec2{wave + (i % 2 ? 6 : -6) + 12 * p.lunge, len};
      pt.capsule(a, b, m.id == "abyss_kraken" ? 6 : 3, 1.5f, shade(body, 0.85f), dark);
    }
  }
  if (m.features & WINGS) {
    for (float s : {-1.0f, 1.0f})
      pt.ellipse(c + Vec2{s * rx * 0.9f, -ry * 0.6f}, {14, 6}, Color{0.85f, 0.8f, 1, 0.6f}, Color{0.5f, 0.4f, 0.8f, 0.5f}, s * (0.7f + 0.3f * p.wing));
  }
  if (cap) {
    pt.capsule(c + Vec2{0, ry * 0.9f}, c + Vec2{0, -ry * 0.2f}, rx * 0.55f, rx * 0.5f, belly, shade(belly, 0.6f));
    const Vec2 cc = c + Vec2{0, -ry * 0.3f};
    std::vector<Vec2> dome;
    // Angles from PI to 2 PI have a negative sine, so these 17 points run over the top from left
    // to right. The two points added afterwards go back from right to left, and in that order the
    // outline closes without crossing itself.
    for (int i = 0; i <= 16; ++i) {
      const float a = PI + PI * i / 16;
      dome.push_back(cc + Vec2{std::cos(a) * rx * 1.6f, std::sin(a) * ry * 1.1f});
    }
    dome.push_back(cc + Vec2{rx * 1.3f, 5});
    dome.push_back(cc + Vec2{-rx * 1.3f, 5});
    pt.shape(dome, body, dark);
    for (int i = 0; i < 5; ++i) pt.dot(cc + Vec2{-rx + i * rx * 0.5f, -ry * 0.55f - (i % 2) * ry * 0.3f}, 3.6f, belly);
    pt.dot(c + Vec2{rx * 0.15f, ry * 0.25f}, 2.4f, m.element == Element::Dark || p.glow > 0 ? pal.glow : hex(0x201820));
    pt.dot(c + Vec2{rx * 0.5f, ry * 0.25f}, 2.4f, m.element == Element::Dark || p.glow > 0 ? pal.glow : hex(0x201820));
  } else {
    const Color fill = m.id == "bubble_jelly" ? body.with_alpha(0.85f) : body;
    pt.ellipse(c, {rx, ry}, lighten(fill, 0.2f), dark);
    pt.ellipse(c + Vec2{-rx * 0.35f, -ry * 0.45f}, {rx * 0.22f, ry * 0.14f}, Color{1, 1, 1, 0.55f}, Color{1, 1, 1, 0.2f}, -0.5f);
    const Color eye = m.element == Element::Light ? hex(0x6A5020) : m.element == Element::Dark ? pal.glow : hex(0x201820);
    if (melt < 0.8f) {
      pt.ellipse(c + Vec2{rx * 0.2f, -ry * 0.05f}, {4, 5}, Color{1, 1, 1, 1}, hex(0xC0C8D0));
      pt.ellipse(c + Vec2{rx * 0.55f, -ry * 0.05f}, {4, 5}, Color{1, 1, 1, 1}, hex(0xC0C8D0));
      pt.dot(c + Vec2{rx * 0.25f, -ry * 0.02f}, 2.2f, eye);
      pt.dot(c + Vec2{rx * 0.6f, -ry * 0.02f}, 2.2f, eye);
    }
    if (m.id == "abyss_kraken") pt.dot(c + Vec2{rx * 0.4f, ry * 0.4f}, 5, shade(body, 0.3f));
  }
  if (p.glow > 0) pt.glow(c + Vec2{rx, 0}, 30, pal.glow, p.glow);
}

// Draws worms, vines and snakes along one chain of points. The spine is computed in full first,
// since each segment needs the next point and the head needs the last.
void draw_serpent(Painter& pt, const MonsterLook& m, const MonsterPose& p) {
  const Color body = hex(m.body), dark = shade(body, 0.55f), belly = hex(m.belly);
  const Palette pal = palette(m.element);
  const bool worm = m.id == "dune_burrower";
  const bool vine = m.features & LEAVES;
  pt.place(0, {0, 0}, 1, p.shift);
  pt.shadow(34);
  if (p.aura > 0) pt.glow({0, -50}, 64, pal.glow, p.aura * 0.5f);
  if (worm) pt.ellipse({0, -4}, {40, 9}, hex(0xC8A868), hex(0x7A6038));
  // The body: a chain of discs from the ground coil up to the head.
  const int n = 14;
  std::vector<Vec2> spine;
  // The height reached above the base shrinks from 80 to 20 in a fall, and rearing adds up to 8.
  const float rise = 80 * (1 - 0.75f * p.fall) + 8 * p.rear;
  for (int i = 0; i < n; ++i) {
    const float u = i / float(n - 1);
    const float sway = std::sin(u * 5 + p.bob * 1.5f) * 8 * (1 - u * 0.3f);
    // The worm rises almost straight up, while the others use u * u, which keeps the lower body
    // near the ground and lifts mainly the front. At rise 80 the middle (u = 0.5) is at -29 and
    // the top (u = 1) at -90. The lunge also grows with u, so the base stays put.
    Vec2 pt_u = worm ? Vec2{-6 + sway * 0.6f + 16 * u * p.lunge, -u * rise}
                     : Vec2{-28 + u * 34 + sway + 14 * u * u * p.lunge, -10 - u * u * rise + (1 - u) * 2};
    if (p.fall > 0) pt_u.x += u * 30 * p.fall;
    spine.push_back(pt_u);
  }
  for (int i = 0; i < n; ++i) {
    const float u = i / float(n - 1);
    const float r = worm ? 12 - 3 * u : 9 - 3 * u;
    // The last point has no successor, so the check stops the read past the end of the spine. The
    // radius tapers by 3 from base to head.
    if (i + 1 < n) pt.capsule(spine[size_t(i)], spine[size_t(i + 1)], r, r * 0.95f, body, dark);
    if (vine && i % 3 == 1) pt.ellipse(spine[size_t(i)] + Vec2{8, -2}, {8, 3.5f}, belly, shade(belly, 0.5f), 0.5f);
  }
  const Vec2 head = spine.back() + Vec2{6, -4};
  if (m.features & HOOD) pt.ellipse(head + Vec2{-4, 4}, {14, 20}, shade(body, 0.9f), dark);
  if (m.features & HOOD) pt.ellipse(head + Vec2{-4, 6}, {7, 13}, belly, shade(belly, 0.6f));
  if (worm) {
    pt.ellipse(head, {14, 12}, body, dark);
    for (int i = 0; i < 6; ++i) {
      // Centres the six teeth on straight up, from one radian to one side to one radian to the
      // other in steps of 0.4.
      const float a = -PI / 2 + (i - 2.5f) * 0.4f;
      pt.shape({head + Vec2{std::cos(a) * 8, std::sin(a) * 8}, head + Vec2{std::cos(a) * 17, std::sin(a) * 17}, head + Vec2{std::cos(a + 0.2f) * 9, std::sin(a + 0.2f) * 9}}, hex(0xF4ECD8), hex(0x8A7A60));
    }
  } else if (vine) {
    pt.ellipse(head, {12, 10}, hex(0xD85A8A), hex(0x7A2A4A));
    for (int i = 0; i < 5; ++i) {
      const float a = 2 * PI * i / 5 + p.bob * 0.2f;
      pt.ellipse(head + Vec2{std::cos(a) * 10, std::sin(a) * 10}, {7, 4}, hex(0xF08AB0), hex(0x9A3A5A), a);
    }
    pt.dot(head, 4, hex(0xF6D860));
  } else {
    pt.ellipse(head, {12, 8}, body, dark, 0.2f);
    pt.dot(head + Vec2{4, -3}, 2, m.element == Element::Light ? hex(0xB02010) : pal.glow);
    if (p.lunge > 0.2f) pt.stroke({head + Vec2{11, 2}, head + Vec2{18, 3}, head + Vec2{20, 0}}, hex(0xD02040), false, 1.2f);
  }
  if (p.glow > 0) pt.glow(head + Vec2{14, 0}, 26, pal.glow, p.glow);
}

// Draws the crab and the scorpion, which share legs, claws and eye stalks. The scorpion adds a
// tail and has a narrower body.
void draw_crab(Painter& pt, const MonsterLook& m, const MonsterPose& p) {
  const Color body = hex(m.body), dark = shade(body, 0.55f), belly = hex(m.belly);
  const Palette pal = palette(m.element);
  const bool scorpion = m.features & STINGER;
  const float y = -26 + p.bob * 1.2f + p.fall * 14;
  pt.place(0.2f * p.fall, {0, y}, 1, p.shift);
  pt.shadow(44);
  if (p.aura > 0) pt.glow({0, y}, 64, pal.glow, p.aura * 0.5f);
  const Vec2 c{0, y};
  for (int i = 0; i < 3; ++i) {
    // Standing still leaves each pair of legs at a fixed phase i, so only running makes them step.
    // The offset by i keeps the three pairs from moving in unison.
    const float ph = (p.running ? p.bob * 2 : 0) + i;
    for (float s : {-1.0f, 1.0f}) {
      const Vec2 hip = c + Vec2{s * (10 + i * 6.0f), 8};
      const Vec2 knee = hip + Vec2{s * 12, -6 + std::sin(ph) * 3};
      // Subtracting y cancels the body height contained in knee, so the feet stay near the ground
      // while the body bobs. Standing, the sum comes to 3 * sin(ph), and the clamp to -1 below
      // keeps feet from dipping under the ground.
      const Vec2 foot = knee + Vec2{s * 6, 24 - y - 26 + (1 - p.fall) * 0 - p.fall * 10};
      pt.capsule(hip, knee, 2.6f, 2.2f, shade(body, s > 0 ? 0.85f : 0.7f), dark);
      pt.capsule(knee, Vec2{foot.x, std::min(foot.y, -1.0f)}, 2.2f, 1.2f, shade(body, s > 0 ? 0.85f : 0.7f), dark);
    }
  }
  if (scorpion) {
    std::vector<Vec2> tail;
    for (int i = 0; i <= 6; ++i) {
      // The angle runs from about 2.99 down to 0.47 radians over seven points, which carries the
      // tail up from behind the body and over its back. The sting is attached to the last point
      // and follows the lunge and the fall.
      const float a = PI * 0.95f - i * 0.42f + p.lunge * 0.4f - p.fall * 0.5f;
      tail.push_back(c + Vec2{-26, -6} + Vec2{std::cos(a) * 22 - 6, -std::sin(a) * 28 - i * 2});
    }
    for (size_t i = 0; i + 1 < tail.size(); ++i) pt.capsule(tail[i], tail[i + 1], 6 - i * 0.5f, 5.5f - i * 0.5f, body, dark);
    pt.shape({tail.back(), tail.back() + Vec2{12, 4}, tail.back() + Vec2{2, 8}}, pal.glow, shade(pal.glow, 0.5f));
    pt.glow(tail.back() + Vec2{6, 4}, 10, pal.glow, 0.6f);
  }
  pt.ellipse(c, {scorpion ? 30.0f : 36.0f, 17}, body, dark);
  pt.ellipse(c + Vec2{0, 8}, {24, 7}, belly, shade(belly, 0.6f));
  // Claws.
  for (float s : {0.0f, 1.0f}) {
    const Vec2 arm0 = c + Vec2{18 + s * 4, -2 + s * 6};
    const Vec2 claw = arm0 + Vec2{18 + 12 * p.lunge, -14 + s * 10 - 8 * p.rear};
    pt.capsule(arm0, claw, 4, 4, shade(body, s ? 1.0f : 0.8f), dark);
    // The gape is 0.65 at rest and closes to 0.25 at the full lunge of a plain attack. In a
    // special or ultimate, rear is still 1 at the strike, so the maximum keeps the claws open. A
    // fall closes them.
    const float open = 0.25f + 0.4f * std::max(p.rear, 1 - p.lunge) * (1 - p.fall);
    pt.shape({claw + Vec2{-4, -4}, claw + Vec2{14, -10 - open * 10}, claw + Vec2{6, 0}, claw + Vec2{14, 4 + open * 8}, claw + Vec2{-2, 6}}, lighten(body, 0.15f), dark);
  }
  for (float s : {-1.0f, 1.0f}) {
    const Vec2 stalk = c + Vec2{12 + s * 5, -14};
    pt.line(c + Vec2{10 + s * 5, -10}, stalk, dark, 2);
    pt.ellipse(stalk, {3.6f, 3.6f}, Color{1, 1, 1, 1}, hex(0xB0B8C0));
    pt.dot(stalk + Vec2{1, 0}, 1.6f, hex(0x201820));
  }
  if (p.glow > 0) pt.glow(c + Vec2{42, -14}, 26, pal.glow, p.glow);
}

}  // namespace torlune::screens::visuals::stand_in
