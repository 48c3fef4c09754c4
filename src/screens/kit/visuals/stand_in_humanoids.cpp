/*
 * Poses and paints the two-legged figures, heroes and humanoid monsters alike. An animation name
 * and a phase become a set of joint angles, offsets and effect strengths; these become joint
 * positions measured from the feet, with y growing downward; and shapes are then laid over the
 * joints from the far side to the near side. Since later shapes cover earlier ones, the order of
 * the drawing calls is what gives the figure its depth. The look supplies colours, proportions and
 * equipment and is not changed on the way. The hero table at the end fills such a look from an id.
 */
#include "screens/kit/visuals/stand_in_painter.hpp"

namespace torlune::screens::visuals::stand_in {

// Builds an idle pose first and then lets the named animation overwrite parts of it, so a field an
// animation does not touch keeps its idle value. "idle" and unknown names come out as plain idle.
Pose humanoid_pose(std::string_view anim, float t, const Look& look) {
  Pose p;
  const float s = std::sin(2 * PI * t);
  // Spear and scythe do not count as ranged: they strike with the melee swing and take the melee
  // carrying angle in a run.
  const bool ranged = look.weapon == Weapon::Staff || look.weapon == Weapon::Bow || look.weapon == Weapon::Orb;
  p.shift.y = -s * 1.1f;
  p.arm_f += s * 0.05f;
  p.arm_b -= s * 0.04f;
  p.wing = s;
  // These weapon grips come after the breathing sway and replace it for the arms they set, so a
  // staff hand holds still while the body bobs.
  if (look.weapon == Weapon::Staff || look.weapon == Weapon::Orb) p.weapon = 3.05f, p.arm_f = 0.5f, p.fore_f = 1.3f;
  if (look.weapon == Weapon::Bow) p.weapon = 3.1f, p.arm_f = 0.35f, p.fore_f = 0.9f;
  if (look.weapon == Weapon::Daggers) p.weapon = 1.9f, p.arm_b = 0.3f, p.fore_b = 1.2f;
  if (look.weapon == Weapon::Spear || look.weapon == Weapon::Scythe) p.weapon = 3.0f, p.arm_f = 0.45f, p.fore_f = 1.25f;
  // Hover is added to the bob. With s at 1 the figure stands 1.1 + 6 + 2 = 9.1 above its normal
  // height, with s at -1 still 2.9, so it does not touch the ground while idle.
  if (look.floating) p.shift.y -= 6 + s * 2.0f;
  if (anim == "idle_front") {
    p.front = true;
  } else if (anim == "run") {
    // The legs run half a cycle apart and the arms swing against them. At t = 0.25, r is 1 and c
    // is 0: the thighs are at 0.65 and -0.65, the shins at 0.175 and -1.125. The fixed 0.2 keeps
    // both knees slightly bent at each phase, since the other term ranges from 0 to 0.55.
    const float r = std::sin(2 * PI * t), c = std::cos(2 * PI * t);
    p.lean = 0.2f;
    p.thigh_f = 0.65f * r;
    p.thigh_b = -0.65f * r;
    p.shin_f = p.thigh_f - 0.55f * (1 + c) * 0.5f - 0.2f;
    p.shin_b = p.thigh_b - 0.55f * (1 - c) * 0.5f - 0.2f;
    p.arm_f = -0.55f * r + 0.2f;
    p.arm_b = 0.55f * r;
    p.fore_f = p.arm_f + 1.1f;
    p.fore_b = p.arm_b + 1.0f;
    // The absolute value gives two rises per cycle, one for each step. This assignment replaces
    // the idle bob and the hover lift instead of adding to them.
    p.shift.y = -std::fabs(r) * 3.0f;
    if (!ranged) p.weapon = 2.0f;
  } else if (anim == "attack" || anim == "special" || anim == "ultimate") {
    const bool special = anim == "special", ult = anim == "ultimate";
    // Three overlapping stages of one strike: the wind-up ramps over t 0 to 0.38, the hit over
    // 0.38 to 0.58, the recovery over 0.62 to 1. Outside those spans the arguments fall below 0 or
    // above 1, so this relies on smooth holding its ends. The product k is thus the held pose,
    // full between 0.38 and 0.62.
    const float wind = smooth(t / 0.38f), hit = smooth((t - 0.38f) / 0.2f), back = smooth((t - 0.62f) / 0.38f);
    const float k = wind * (1 - back);
    if (ranged) {
      p.arm_f = mix(p.arm_f, 1.6f, k);
      p.fore_f = mix(p.fore_f, 1.75f, k);
      // The wind-up leans the body back by 0.12 and the hit adds the same amount forward, so the
      // body is upright at release and stays so through the recovery.
      p.lean = mix(0, -0.12f, wind) * (1 - back) + 0.12f * hit * (1 - back);
      if (look.weapon == Weapon::Bow) {
        p.arm_b = mix(p.arm_b, 1.45f, k);
        p.fore_b = mix(p.fore_b, 1.55f, k) - 1.2f * wind * (1 - hit);
        p.weapon = mix(3.1f, 1.57f, k);
        // The string is fully drawn at t = 0.38 and let go as the hit rises. The extra bend of the
        // rear forearm above uses the same factor, so hand and string move together.
        p.draw = wind * (1 - hit);
      } else {
        p.weapon = mix(p.weapon, 2.35f, k);
        p.arm_b = mix(p.arm_b, special || ult ? 2.6f : 0.6f, k);
        p.fore_b = mix(p.fore_b, special || ult ? 2.9f : 0.9f, k);
      }
      p.glow = wind * (1 - back) * (ult ? 1.6f : special ? 1.25f : 1.0f);
    } else {
      // The strike angles keep going down, from -2.7 to -4.5, although -4.5 points the same way as
      // about 1.78. Writing the end as 1.78 would make the blend run the other way round and turn
      // the downward cut into a different motion.
      p.arm_f = mix(mix(p.arm_f, -2.7f, wind), -4.5f, hit);
      p.arm_f = mix(p.arm_f, 0.25f + (p.arm_f - 0.25f) * 0.0f, back);
      p.fore_f = p.arm_f + mix(0.4f, 0.1f, hit);
      p.weapon = mix(mix(p.weapon, -2.9f, wind), -4.55f, hit);
      // Daggers come back to 1.9, the angle they are held at in idle; other melee weapons end at
      // 2.5.
      p.weapon = mix(p.weapon, look.weapon == Weapon::Daggers ? 1.9f : 2.5f, back);
      p.lean = (-0.15f * wind + 0.45f * hit) * (1 - back);
      // The lunge, the wide stance and the forward lean share the factor hit * (1 - back), so the
      // figure steps out with the blow and is back over its feet point when the animation ends.
      p.shift.x = 10.0f * hit * (1 - back);
      p.thigh_f = mix(0.12f, 0.55f, hit * (1 - back));
      p.thigh_b = mix(-0.12f, -0.45f, hit * (1 - back));
      p.shin_b = p.thigh_b - 0.1f;
      // The second hand stabs along with the hit. The forearm is set after the upper arm because
      // it is derived from it; the same holds wherever fore_f or fore_b is computed from an arm
      // angle.
      if (look.weapon == Weapon::Daggers) p.arm_b = mix(0.3f, 1.6f, hit * (1 - back)), p.fore_b = p.arm_b + 0.2f;
      // A plain melee attack has no glow, unlike a plain ranged one, which charges up to 1.0.
      p.glow = (special || ult) ? wind * (1 - back) * 1.2f : 0;
    }
    if (ult) {
      // The ultimate first sinks the figure by up to 5 and then lifts it by up to 16. The two
      // spans overlap from 0.25 to 0.3, so the crouch passes into the leap without a stop. Adding
      // to shift.y keeps the hover of a floating figure.
      p.shift.y += 5 * bump(t, 0.0f, 0.3f) - 16 * bump(t, 0.25f, 0.62f);
      p.aura = bump(t, 0.2f, 0.95f);
    } else if (special) {
      p.aura = 0.6f * bump(t, 0.3f, 0.9f);
    }
  } else if (anim == "death") {
    // The factor 1.15 ends the fall at about t = 0.87, so the last part of the animation shows the
    // body at rest.
    p.fall = smooth(t * 1.15f);
    p.arm_f = mix(p.arm_f, 1.2f, p.fall);
    p.arm_b = mix(p.arm_b, 1.0f, p.fall);
    p.fore_f = p.arm_f + 0.3f;
    p.fore_b = p.arm_b + 0.3f;
    p.thigh_f = mix(p.thigh_f, 0.5f, p.fall);
    p.shin_f = mix(p.shin_f, 0.1f, p.fall);
    p.head_tilt = -0.3f * p.fall;
    // Bob and hover are cleared so that the body comes to lie on the ground and not above it.
    p.shift.y = 0;
  }
  return p;
}

namespace {

// Joint positions relative to the feet point, already scaled by the look's size. The suffix _f
// marks the near limbs, drawn in front of the body, and _b the far ones, drawn behind it.
struct Rig {
  Vec2 hip, chest, neck, head, shoulder;
  Vec2 knee_f, foot_f, knee_b, foot_b;
  Vec2 elbow_f, hand_f, elbow_b, hand_b;
};

// Each joint hangs from the one computed before it, so the order of the lines matters. At size 1
// without lean or shift the hip is at y -44, the chest at -58, the shoulder at -68, the neck at
// -71 and the head centre at -82. The shift enters at the hip alone and so carries the whole
// figure, feet included, while the lean tilts just the part above the hip.
Rig build_rig(const Pose& p, const Look& look) {
  const float z = look.size;
  Rig r;
  r.hip = Vec2{0, -44 * z} + p.shift;
  const Vec2 up = Vec2{std::sin(p.lean), -std::cos(p.lean)};
  r.chest = r.hip + up * (14 * z);
  r.shoulder = r.hip + up * (24 * z);
  r.neck = r.hip + up * (27 * z);
  r.head = r.neck + Vec2{std::sin(p.lean + p.head_tilt), -std::cos(p.lean + p.head_tilt)} * (11 * z);
  r.knee_f = r.hip + Vec2{2.5f * z, 0} + dir(p.thigh_f) * (22 * z);
  r.foot_f = r.knee_f + dir(p.shin_f) * (21 * z);
  r.knee_b = r.hip + Vec2{-2.5f * z, 0} + dir(p.thigh_b) * (22 * z);
  r.foot_b = r.knee_b + dir(p.shin_b) * (21 * z);
  r.elbow_f = r.shoulder + Vec2{3 * z, 0} + dir(p.arm_f) * (14 * z);
  r.hand_f = r.elbow_f + dir(p.fore_f) * (13 * z);
  r.elbow_b = r.shoulder + Vec2{-3 * z, 0} + dir(p.arm_b) * (14 * z);
  r.hand_b = r.elbow_b + dir(p.fore_b) * (13 * z);
  return r;
}

// Shapes are built in the weapon's own axes, d along it and n across it, starting from the
// gripping hand, so one angle turns the whole weapon. Of the pose it reads only the weapon angle,
// the glow, the aura and the draw, which lets a caller pass a changed copy to place a second
// weapon.
void draw_weapon(Painter& pt, const Look& look, const Pose& p, Vec2 hand, float z) {
  const Vec2 d = dir(p.weapon);
  const Vec2 n{-d.y, d.x};
  const Color metal = look.metal, dark_metal = shade(look.metal, 0.55f);
  switch (look.weapon) {
    case Weapon::Sword:
    case Weapon::Greatsword: {
      const float len = (look.weapon == Weapon::Greatsword ? 46.0f : 36.0f) * z;
      const float w = (look.weapon == Weapon::Greatsword ? 3.6f : 2.5f) * z;
      const Vec2 base = hand + d * (3 * z), tip = hand + d * len;
      pt.shape({base + n * w, tip - d * (6 * z) + n * w, tip, tip - d * (6 * z) - n * w, base - n * w}, lighten(metal, 0.35f), dark_metal);
      pt.line(base + d * (2 * z), tip - d * (7 * z), lighten(metal, 0.7f), 0.5f * z);
      pt.capsule(hand - n * (6 * z) + d * (2.5f * z), hand + n * (6 * z) + d * (2.5f * z), 1.4f * z, 1.4f * z, look.glow, shade(look.glow, 0.5f));
      pt.capsule(hand - d * (5 * z), hand + d * (1 * z), 1.3f * z, 1.3f * z, hex(0x6A4A30), hex(0x3A2818));
      if (p.glow > 0 || p.aura > 0) pt.glow(tip - d * (10 * z), 16 * z, look.glow, std::max(p.glow, p.aura) * 0.7f);
      break;
    }
    case Weapon::Staff:
    case Weapon::Spear:
    case Weapon::Scythe: {
      // The shaft passes through the hand, 40 units to the head and 30 to the butt, and the three
      // heads are all built onto its top end.
      const Vec2 top = hand + d * (40 * z), bottom = hand - d * (30 * z);
      pt.capsule(bottom, top, 1.5f * z, 1.5f * z, hex(0x9A7048), hex(0x4A3020));
      if (look.weapon == Weapon::Staff) {
        pt.shape({top + n * (4 * z), top + d * (4 * z) + n * (7 * z), top + d * (8 * z), top + d * (4 * z) - n * (7 * z), top - n * (4 * z)},
                 look.glow, shade(look.glow, 0.5f));
        pt.ellipse(top + d * (7 * z), {5 * z, 5 * z}, lighten(look.glow, 0.6f), shade(look.glow, 0.7f));
        // The staff head shines at 0.35 even at rest; casting adds to that.
        pt.glow(top + d * (7 * z), 20 * z, look.glow, 0.35f + p.glow);
      } else if (look.weapon == Weapon::Spear) {
        pt.shape({top - n * (3 * z), top + d * (14 * z), top + n * (3 * z)}, lighten(metal, 0.3f), dark_metal);
      } else {
        const Vec2 back{-n.x, -n.y};
        pt.shape({top, top + back * (26 * z) + d * (-10 * z), top + back * (18 * z) + d * (-4 * z), top + d * (3 * z)},
                 lighten(metal, 0.3f), dark_metal);
      }
      break;
    }
    case Weapon::Bow: {
      std::vector<Vec2> arc;
      const float bend = 10 * z;
      // Eleven points run along the stave with u from -1 to 1. The parabola 1 - u * u leaves the
      // tips on the line through the hand, 26 units out, and pushes the middle 10 units to the
      // side.
      for (int i = 0; i <= 10; ++i) {
        const float u = -1 + 2.0f * i / 10;
        arc.push_back(hand + d * (u * 26 * z) + n * (-bend * (1 - u * u)) * -1.0f);
      }
      std::vector<Vec2> thick = arc;
      // Walking back over the same points closes the outline. The stave is 2.2 thick in the middle
      // and 40 percent of that, 0.88, at the tips.
      for (int i = 10; i >= 0; --i) thick.push_back(arc[i] + n * (2.2f * z) * (1 - 0.6f * std::fabs(-1 + 2.0f * i / 10)));
      pt.shape(thick, hex(0xB98A52), hex(0x5A3A1E));
      const Vec2 pull = hand + n * (-(4 + 14 * p.draw) * z) * -1.0f;
      pt.stroke({arc.front(), pull, arc.back()}, hex(0xEEE6D0), false, 0.5f * z);
      if (p.draw > 0.2f) pt.line(pull, hand + n * (10 * z), hex(0xD8C8A0), 0.9f * z);
      if (p.glow > 0) pt.glow(hand + n * (8 * z), 12 * z, look.glow, p.glow);
      break;
    }
    case Weapon::Daggers: {
      const Vec2 tip = hand + d * (17 * z);
      pt.shape({hand + n * (1.8f * z), tip, hand - n * (1.8f * z)}, lighten(metal, 0.4f), dark_metal);
      break;
    }
    case Weapon::Mace: {
      const Vec2 head = hand + d * (24 * z);
      pt.capsule(hand - d * (4 * z), head, 1.6f * z, 1.6f * z, hex(0x8A6A48), hex(0x3A2818));
      pt.ellipse(head, {6.5f * z, 6.5f * z}, lighten(metal, 0.3f), dark_metal);
      // Six spikes stand 60 degrees apart. Their roots at 5 units lie inside the head's radius of
      // 6.5, so no gap shows between them.
      for (int i = 0; i < 6; ++i) {
        const Vec2 o = Vec2{std::cos(i * PI / 3), std::sin(i * PI / 3)};
        pt.shape({head + o * (5 * z) + Vec2{-o.y, o.x} * (2 * z), head + o * (10 * z), head + o * (5 * z) - Vec2{-o.y, o.x} * (2 * z)}, metal, dark_metal);
      }
      break;
    }
    case Weapon::Claws:
      for (int i = -1; i <= 1; ++i) {
        // The offset i spaces the three claws 1.6 apart at the root and spreads the outer tips one
        // unit further; the middle one stays straight.
        const Vec2 base = hand + n * (i * 1.6f * z);
        pt.shape({base + n * (0.8f * z), base + d * (9 * z) + n * (i * 1.0f * z), base - n * (0.8f * z)}, hex(0xEDE6DA), hex(0x807060));
      }
      break;
    case Weapon::Orb:
      pt.ellipse(hand + Vec2{4 * z, -6 * z}, {6 * z, 6 * z}, lighten(look.glow, 0.5f), shade(look.glow, 0.6f));
      pt.glow(hand + Vec2{4 * z, -6 * z}, 18 * z, look.glow, 0.4f + p.glow);
      break;
    case Weapon::None: break;
  }
}

}  // namespace

void draw_humanoid(Painter& pt, const Look& look, const Pose& p) {
  const float z = look.size;
  // Build scales widths only, while size also scales lengths, so a build of 1.3 gives a stocky
  // figure of the same height.
  const float b = look.build;
  // Death: the figure topples backward about its heels and comes to rest on the ground.
  // It slides forward as it falls so the body lies across its feet point, inside the frame.
  if (p.fall > 0) pt.place(-1.5f * p.fall, {-6 * z, -2 * z}, 1, {46 * z * p.fall, 0});
  // The shadow fades twice as fast as the body falls, to half at a fall of 0.25, and is left out
  // from 0.5 on.
  if (p.fall < 0.5f) pt.shadow(22 * z * b, 1 - p.fall * 2);
  Rig r = build_rig(p, look);
  const Color skin = look.skin, skin_d = shade(look.skin, 0.7f);
  const Color cloth = look.cloth, cloth_d = shade(look.cloth, 0.55f);
  const Color cloth2 = look.cloth2, cloth2_d = shade(look.cloth2, 0.55f);
  // The aura comes before any body part so that the figure stands in front of it.
  if (p.aura > 0) pt.ring({0, -48 * z}, {34 * z, 52 * z}, look.glow, 2.2f * z, p.aura * 0.8f);
  if (p.aura > 0) pt.glow({0, -50 * z}, 56 * z, look.glow, p.aura * 0.45f);

  // This view takes just the heights of hip, shoulder and head from the rig and sets x to 0, so it
  // ignores lean and limb angles. It draws no weapon, shield, wings or tail, and it returns before
  // the side view begins.
  if (p.front) {
    // Facing the viewer: a symmetric stance.
    const Vec2 hip{0, r.hip.y}, sh{0, r.shoulder.y};
    if (look.cape) pt.shape({sh + Vec2{-12 * z * b, -1}, sh + Vec2{12 * z * b, -1}, Vec2{15 * z, -8 * z}, Vec2{-15 * z, -8 * z}}, cloth2, cloth2_d);
    if (!look.floating) {
      pt.capsule(hip + Vec2{-5 * z, 0}, Vec2{-6 * z, -2 * z}, 4.2f * z * b, 3.2f * z * b, cloth2, cloth2_d);
      pt.capsule(hip + Vec2{5 * z, 0}, Vec2{6 * z, -2 * z}, 4.2f * z * b, 3.2f * z * b, cloth2, cloth2_d);
      pt.ellipse({-6.5f * z, -1.5f * z}, {4.5f * z, 2.2f * z}, hex(0x5A4030), hex(0x2A1C12));
      pt.ellipse({6.5f * z, -1.5f * z}, {4.5f * z, 2.2f * z}, hex(0x5A4030), hex(0x2A1C12));
    }
    pt.shape({sh + Vec2{-11 * z * b, 0}, sh + Vec2{11 * z * b, 0}, hip + Vec2{8 * z * b, 2 * z}, hip + Vec2{-8 * z * b, 2 * z}}, cloth, cloth_d);
    if (look.robe || look.floating) pt.shape({hip + Vec2{-8 * z * b, 0}, hip + Vec2{8 * z * b, 0}, Vec2{13 * z, -4 * z}, Vec2{-13 * z, -4 * z}}, cloth, cloth_d);
    pt.capsule(sh + Vec2{-12 * z * b, 2 * z}, hip + Vec2{-14 * z * b, 2 * z}, 3.4f * z * b, 2.8f * z, cloth, cloth_d);
    pt.capsule(sh + Vec2{12 * z * b, 2 * z}, hip + Vec2{14 * z * b, 2 * z}, 3.4f * z * b, 2.8f * z, cloth, cloth_d);
    pt.ellipse(hip + Vec2{-14 * z * b, 3 * z}, {2.8f * z, 2.8f * z}, skin, skin_d);
    pt.ellipse(hip + Vec2{14 * z * b, 3 * z}, {2.8f * z, 2.8f * z}, skin, skin_d);
    pt.flat(Painter::ellipse_points(hip + Vec2{0, -12 * z}, {2.6f * z, 2.6f * z}, 8), look.glow);
    const Vec2 head{0, r.head.y};
    if (look.hair_style == Hair::Long) pt.shape({head + Vec2{-10 * z, -3 * z}, head + Vec2{10 * z, -3 * z}, head + Vec2{10 * z, 14 * z}, head + Vec2{-10 * z, 14 * z}}, look.hair, shade(look.hair, 0.6f));
    pt.ellipse(head, {9.5f * z, 10.5f * z}, skin, skin_d);
    pt.dot(head + Vec2{-3.5f * z, 1 * z}, 1.3f * z, look.glowing_eyes ? look.glow : hex(0x2A2030));
    pt.dot(head + Vec2{3.5f * z, 1 * z}, 1.3f * z, look.glowing_eyes ? look.glow : hex(0x2A2030));
    if (look.hair_style != Hair::None && look.head == Head::Bare)
      pt.shape({head + Vec2{-10.5f * z, 0}, head + Vec2{-8 * z, -9 * z}, head + Vec2{0, -12 * z}, head + Vec2{8 * z, -9 * z}, head + Vec2{10.5f * z, 0}, head + Vec2{4 * z, -5 * z}, head + Vec2{-4 * z, -5 * z}},
               look.hair, shade(look.hair, 0.6f));
    if (look.head == Head::Hood || look.head == Head::WitchHat || look.head == Head::Helm)
      pt.shape({head + Vec2{-11 * z, 4 * z}, head + Vec2{-10 * z, -8 * z}, head + Vec2{0, -13 * z}, head + Vec2{10 * z, -8 * z}, head + Vec2{11 * z, 4 * z}, head + Vec2{7 * z, -4 * z}, head + Vec2{-7 * z, -4 * z}}, look.head == Head::Helm ? look.metal : cloth2, look.head == Head::Helm ? shade(look.metal, 0.5f) : cloth2_d);
    if (look.head == Head::WitchHat) pt.shape({head + Vec2{-15 * z, -7 * z}, head + Vec2{15 * z, -7 * z}, head + Vec2{3 * z, -30 * z}}, cloth2, cloth2_d);
    if (look.head == Head::Horns) {
      pt.shape({head + Vec2{-6 * z, -8 * z}, head + Vec2{-14 * z, -20 * z}, head + Vec2{-3 * z, -10 * z}}, hex(0xE8DCC8), hex(0x7A6A58));
      pt.shape({head + Vec2{6 * z, -8 * z}, head + Vec2{14 * z, -20 * z}, head + Vec2{3 * z, -10 * z}}, hex(0xE8DCC8), hex(0x7A6A58));
    }
    if (look.head == Head::Halo) pt.ring(head + Vec2{0, -14 * z}, {9 * z, 2.5f * z}, look.glow, 1.4f * z, 1);
    if (look.head == Head::Circlet) pt.line(head + Vec2{-9 * z, -4 * z}, head + Vec2{9 * z, -4 * z}, look.glow, 1.2f * z);
    return;
  }

  // Back wing, back arm, back leg, cape: behind the body.
  if (look.wings) {
    // The beat lifts the wing's outer points and leaves the root at the shoulder fixed: at full
    // beat the upper tip rises by 3.5 units.
    const float beat = 0.35f * p.wing;
    std::vector<Vec2> wing{r.shoulder + Vec2{-2 * z, 0}, r.shoulder + Vec2{-22 * z, -22 * z - beat * 10 * z}, r.shoulder + Vec2{-30 * z, -6 * z - beat * 8 * z}, r.shoulder + Vec2{-20 * z, 2 * z}, r.shoulder + Vec2{-12 * z, 10 * z}};
    pt.shape(wing, shade(cloth2, 1.3f), shade(cloth2, 0.5f));
  }
  if (look.tail) {
    pt.capsule(r.hip + Vec2{-4 * z, 2 * z}, r.hip + Vec2{-20 * z, 14 * z + p.wing * 3}, 2.4f * z, 1.0f * z, cloth2, cloth2_d);
    pt.shape({r.hip + Vec2{-20 * z, 10 * z + p.wing * 3}, r.hip + Vec2{-27 * z, 15 * z + p.wing * 3}, r.hip + Vec2{-19 * z, 18 * z + p.wing * 3}}, look.glow, shade(look.glow, 0.5f));
  }
  if (look.cape) {
    // The absolute value makes the cape trail backward whichever way the body leans. At a lean of
    // 0.45 its hem hangs 4 + 4.5 = 8.5 units back.
    const Vec2 sway{-4.0f * z - std::fabs(p.lean) * 10 * z, 0};
    pt.shape({r.shoulder + Vec2{-5 * z, -2 * z}, r.shoulder + Vec2{4 * z, -2 * z}, r.hip + Vec2{-2 * z, 26 * z} + sway, r.hip + Vec2{-17 * z, 24 * z} + sway}, cloth2, cloth2_d);
  }
  // The far arm and leg use colours darkened by 0.8 to set them apart from the near ones.
  pt.capsule(r.shoulder + Vec2{-3 * z, 0}, r.elbow_b, 3.4f * z * b, 2.8f * z * b, shade(cloth, 0.8f), shade(cloth_d, 0.8f));
  pt.capsule(r.elbow_b, r.hand_b, 2.8f * z * b, 2.4f * z, shade(skin, 0.85f), shade(skin_d, 0.85f));
  if (look.shield) {
    pt.shape({r.hand_b + Vec2{-9 * z, -12 * z}, r.hand_b + Vec2{9 * z, -12 * z}, r.hand_b + Vec2{9 * z, 2 * z}, r.hand_b + Vec2{0, 14 * z}, r.hand_b + Vec2{-9 * z, 2 * z}}, look.metal, shade(look.metal, 0.45f));
    pt.shape({r.hand_b + Vec2{-4 * z, -7 * z}, r.hand_b + Vec2{4 * z, -7 * z}, r.hand_b + Vec2{0, 6 * z}}, look.glow, shade(look.glow, 0.5f));
  } else if (look.weapon == Weapon::Daggers) {
    // The second dagger follows the far arm, so its angle is set in a copy of the pose; the first
    // dagger still needs the original. A look with a shield has that hand taken and gets no second
    // blade.
    Pose second = p;
    second.weapon = p.arm_b + 1.7f;
    draw_weapon(pt, look, second, r.hand_b, z);
  }
  if (look.floating) {
    // A floating figure has no legs, only a tapering cloth tail whose end, 34 units below the hip,
    // sways with the wing value.
    const float w = p.wing * 3;
    pt.shape({r.hip + Vec2{-9 * z * b, -2 * z}, r.hip + Vec2{9 * z * b, -2 * z}, r.hip + Vec2{6 * z, 20 * z}, r.hip + Vec2{-4 * z + w, 34 * z}, r.hip + Vec2{-8 * z, 18 * z}},
             cloth, cloth_d);
  } else {
    pt.capsule(r.hip + Vec2{-2.5f * z, 0}, r.knee_b, 4.4f * z * b, 3.4f * z * b, shade(cloth2, 0.8f), shade(cloth2_d, 0.8f));
    pt.capsule(r.knee_b, r.foot_b + Vec2{0, -2 * z}, 3.4f * z * b, 2.8f * z * b, shade(cloth2, 0.8f), shade(cloth2_d, 0.8f));
    pt.capsule(r.foot_b + Vec2{-1 * z, -1.5f * z}, r.foot_b + Vec2{5 * z, -1.2f * z}, 2.6f * z, 2.2f * z, hex(0x4A3426), hex(0x22160E));
    pt.capsule(r.hip + Vec2{2.5f * z, 0}, r.knee_f, 4.6f * z * b, 3.5f * z * b, cloth2, cloth2_d);
    pt.capsule(r.knee_f, r.foot_f + Vec2{0, -2 * z}, 3.5f * z * b, 2.9f * z * b, cloth2, cloth2_d);
    pt.capsule(r.foot_f + Vec2{-1 * z, -1.5f * z}, r.foot_f + Vec2{6 * z, -1.2f * z}, 2.8f * z, 2.3f * z, hex(0x5A4030), hex(0x2A1C12));
  }
  // Torso and skirt.
  const Vec2 up = (r.shoulder - r.hip).normalized(), side{-up.y, up.x};
  const float sw = 9.5f * z * b, ww = 7.5f * z * b;
  if (look.robe) {
    pt.shape({r.hip - side * ww, r.hip + side * ww, r.hip + side * (ww + 5 * z) - up * (22 * z), r.hip - side * (ww + 3 * z) - up * (22 * z)}, cloth, cloth_d);
  } else {
    pt.shape({r.hip - side * ww, r.hip + side * ww, r.hip + side * (ww + 2 * z) - up * (8 * z), r.hip - side * (ww + 2 * z) - up * (8 * z)}, cloth2, cloth2_d);
  }
  std::vector<Vec2> torso{r.shoulder - side * sw, r.shoulder + side * sw, r.hip + side * ww, r.hip - side * ww};
  // The torso covers the upper edge of the skirt drawn before it, and the belt line then hides the
  // seam.
  pt.shape(torso, cloth, cloth_d);
  pt.line(r.hip + up * (2 * z) - side * ww, r.hip + up * (2 * z) + side * ww, shade(look.cloth2, 0.8f), 2.2f * z);
  pt.dot(r.chest + up * (3 * z) + side * (1.5f * z), 2.2f * z, look.glow);
  // Head.
  const Vec2 face = r.head;
  // Hanging hair goes down before neck and face so that it falls behind them. It does not depend
  // on the headgear, so long hair also shows below a hood.
  if (look.hair_style == Hair::Long || look.hair_style == Hair::Ponytail) {
    const Vec2 tail_end = look.hair_style == Hair::Long ? face + Vec2{-9 * z, 16 * z} : face + Vec2{-15 * z, 8 * z + p.wing * 1.5f};
    pt.capsule(face + Vec2{-5 * z, -4 * z}, tail_end, 6 * z, 3 * z, look.hair, shade(look.hair, 0.6f));
  }
  pt.capsule(r.neck + up * (-2 * z), r.neck, 2.6f * z, 2.6f * z, skin, skin_d);
  pt.ellipse(face, {9.5f * z, 10.5f * z}, skin, skin_d);
  // Glowing eyes are tested first and therefore stay lit on a fallen figure; ordinary eyes close
  // once the fall passes 0.85.
  if (look.glowing_eyes) {
    pt.dot(face + Vec2{5 * z, 0.5f * z}, 1.5f * z, look.glow);
    pt.glow(face + Vec2{5 * z, 0.5f * z}, 5 * z, look.glow, 0.6f);
  } else if (p.fall > 0.85f) {
    pt.line(face + Vec2{3.6f * z, 0.6f * z}, face + Vec2{6.8f * z, 0.6f * z}, hex(0x2A2030), 0.7f * z);  // eyes shut
  } else {
    pt.flat(Painter::ellipse_points(face + Vec2{5.2f * z, 0.3f * z}, {1.9f * z, 2.3f * z}, 10), hex(0xFAF6F0));
    pt.dot(face + Vec2{5.9f * z, 0.6f * z}, 1.2f * z, hex(0x2A2030));
    pt.line(face + Vec2{2.6f * z, -2.6f * z}, face + Vec2{7 * z, -2.9f * z}, shade(look.hair, 0.7f), 0.7f * z);  // brow
  }
  pt.line(face + Vec2{8 * z, 5 * z}, face + Vec2{5.5f * z, 5.5f * z}, shade(skin_d, 0.7f), 0.6f * z);
  pt.dot(face + Vec2{-1.5f * z, 3 * z}, 1.8f * z, Color{0.95f, 0.55f, 0.5f, 0.35f});  // cheek
  switch (look.head) {
    case Head::Hood:
      pt.shape({face + Vec2{-12 * z, 8 * z}, face + Vec2{-11 * z, -7 * z}, face + Vec2{-2 * z, -13 * z}, face + Vec2{8 * z, -10 * z}, face + Vec2{11 * z, -3 * z}, face + Vec2{3 * z, -5 * z}, face + Vec2{0, 6 * z}},
               cloth2, cloth2_d);
      break;
    case Head::WitchHat:
      pt.shape({face + Vec2{-16 * z, -6 * z}, face + Vec2{14 * z, -8 * z}, face + Vec2{5 * z, -11 * z}, face + Vec2{-10 * z, -33 * z}, face + Vec2{-4 * z, -11 * z}}, cloth2, cloth2_d);
      pt.line(face + Vec2{-5 * z, -10 * z}, face + Vec2{6 * z, -11 * z}, look.glow, 1.4f * z);
      break;
    case Head::Helm:
      pt.shape({face + Vec2{-11 * z, 4 * z}, face + Vec2{-10 * z, -8 * z}, face + Vec2{0, -13 * z}, face + Vec2{10 * z, -7 * z}, face + Vec2{11 * z, 1 * z}, face + Vec2{2 * z, -1 * z}, face + Vec2{-2 * z, 5 * z}},
               look.metal, shade(look.metal, 0.45f));
      pt.shape({face + Vec2{-2 * z, -12 * z}, face + Vec2{-9 * z, -22 * z}, face + Vec2{3 * z, -13 * z}}, look.glow, shade(look.glow, 0.5f));
      break;
    case Head::Horns:
      pt.shape({face + Vec2{-2 * z, -8 * z}, face + Vec2{-8 * z, -23 * z}, face + Vec2{3 * z, -10 * z}}, hex(0xE8DCC8), hex(0x7A6A58));
      pt.shape({face + Vec2{4 * z, -8 * z}, face + Vec2{6 * z, -22 * z}, face + Vec2{8 * z, -7 * z}}, hex(0xD8CCB8), hex(0x6A5A48));
      break;
    case Head::Halo: pt.ring(face + Vec2{0, -15 * z}, {9 * z, 2.5f * z}, look.glow, 1.4f * z, 1); break;
    case Head::Leaves:
      for (int i = 0; i < 5; ++i) {
        // The five leaves run from x -8 to 8 in steps of 4, every second one raised by 3, with the
        // tilt going from -0.6 to 0.6 to fan them out.
        const Vec2 c = face + Vec2{-8 * z + i * 4 * z, -9 * z - (i % 2) * 3 * z};
        pt.ellipse(c, {4 * z, 2.4f * z}, look.glow, shade(look.glow, 0.45f), -0.6f + i * 0.3f);
      }
      break;
    case Head::Wrapped:
      for (int i = 0; i < 4; ++i) pt.line(face + Vec2{-9 * z, -6 * z + i * 4 * z}, face + Vec2{9 * z, -8 * z + i * 4.5f * z}, shade(look.skin, 0.75f), 0.8f * z);
      break;
    // The circlet goes on into the bare head on purpose, as its wearer still needs the hair drawn
    // on top.
    case Head::Circlet: pt.line(face + Vec2{-9 * z, -5 * z}, face + Vec2{9 * z, -6 * z}, look.glow, 1.3f * z); [[fallthrough]];
    case Head::Bare:
      if (look.hair_style == Hair::Spiky) {
        pt.shape({face + Vec2{-11 * z, 2 * z}, face + Vec2{-13 * z, -8 * z}, face + Vec2{-6 * z, -9 * z}, face + Vec2{-6 * z, -16 * z}, face + Vec2{0, -11 * z}, face + Vec2{5 * z, -16 * z}, face + Vec2{6 * z, -10 * z}, face + Vec2{12 * z, -8 * z}, face + Vec2{8 * z, -4 * z}, face + Vec2{-4 * z, -4 * z}, face + Vec2{-6 * z, 3 * z}},
                 look.hair, shade(look.hair, 0.6f));
      } else if (look.hair_style != Hair::None) {
        pt.shape({face + Vec2{-10.5f * z, 4 * z}, face + Vec2{-10 * z, -6 * z}, face + Vec2{-3 * z, -12 * z}, face + Vec2{6 * z, -11 * z}, face + Vec2{11 * z, -5 * z}, face + Vec2{9 * z, -3 * z}, face + Vec2{0, -5 * z}, face + Vec2{-4 * z, 3 * z}},
                 look.hair, shade(look.hair, 0.6f));
      }
      break;
  }
  // Front arm with the weapon.
  if (look.weapon == Weapon::Bow || look.weapon == Weapon::Staff || look.weapon == Weapon::Spear || look.weapon == Weapon::Scythe)
    draw_weapon(pt, look, p, r.hand_f, z);
  pt.capsule(r.shoulder + Vec2{3 * z, 0}, r.elbow_f, 3.6f * z * b, 3.0f * z * b, cloth, cloth_d);
  pt.capsule(r.elbow_f, r.hand_f, 3.0f * z * b, 2.5f * z, skin, skin_d);
  // The exact opposite of the test before the arm, so each weapon is drawn once; a new long weapon
  // must be added to both. Long weapons lie under the arm, the others over it, and the hand drawn
  // next covers the grip in both cases.
  if (!(look.weapon == Weapon::Bow || look.weapon == Weapon::Staff || look.weapon == Weapon::Spear || look.weapon == Weapon::Scythe))
    draw_weapon(pt, look, p, r.hand_f, z);
  pt.ellipse(r.hand_f, {2.8f * z, 2.8f * z}, skin, skin_d);
  // The strength is capped before scaling: an ultimate's 1.6 becomes 1.2 and then 0.96.
  if (p.glow > 0) pt.glow(r.hand_f + Vec2{3 * z, -2 * z}, 22 * z, look.glow, std::min(p.glow, 1.2f) * 0.8f);
}

// ---- hero looks -----------------------------------------------------------------------------

Look hero_look(std::string_view id) {
  // Starts from the default look, which is also what an unknown id gets. Element colours must be
  // set first, because the lines after them replace some: the first hero keeps the Light glow but
  // wears its own two cloth colours, while the second keeps all three from the Wind palette.
  Look l;
  auto el = [&](Element e) {
    const Palette p = palette(e);
    l.cloth = p.main;
    l.cloth2 = p.accent;
    l.glow = p.glow;
  };
  if (id == "aiden") {
    el(Element::Light);
    l.cloth = hex(0x3C6FC8), l.cloth2 = hex(0x243A6E), l.hair = hex(0xE9C35A), l.weapon = Weapon::Sword, l.shield = true, l.cape = true,
    l.hair_style = Hair::Spiky, l.build = 1.1f;
  } else if (id == "lumi") {
    el(Element::Wind);
    l.hair = hex(0x9CE0C0), l.weapon = Weapon::Staff, l.head = Head::WitchHat, l.robe = true, l.hair_style = Hair::Long, l.build = 0.9f;
  } else if (id == "raina") {
    el(Element::Water);
    l.hair = hex(0x3E6CB8), l.weapon = Weapon::Staff, l.robe = true, l.hair_style = Hair::Ponytail, l.head = Head::Circlet, l.build = 0.9f;
  } else if (id == "vesper") {
    el(Element::Fire);
    l.cloth = hex(0x2E2A3A), l.cloth2 = hex(0xA82E2E), l.hair = hex(0xB8322A), l.weapon = Weapon::Daggers, l.hair_style = Hair::Ponytail,
    l.cape = true, l.build = 0.92f;
  } else if (id == "sylvara") {
    el(Element::Earth);
    l.cloth = hex(0x4E8A3E), l.cloth2 = hex(0x5A4028), l.hair = hex(0xE8D8A0), l.weapon = Weapon::Bow, l.hair_style = Hair::Long, l.head = Head::Leaves,
    l.build = 0.9f;
  } else if (id == "orrin") {
    el(Element::Earth);
    // This metal colour reaches the mace, the shield and the helm alike, since all three are
    // painted from it.
    l.cloth = hex(0x8C6A3A), l.cloth2 = hex(0x4A3A2A), l.hair = hex(0x5A3A22), l.weapon = Weapon::Mace, l.shield = true, l.head = Head::Helm,
    l.metal = hex(0xB8B0A0), l.build = 1.3f;
  } else if (id == "stella") {
    el(Element::Light);
    l.cloth = hex(0xF0E6C8), l.cloth2 = hex(0xC8A040), l.hair = hex(0xF6E7A8), l.weapon = Weapon::Staff, l.robe = true, l.head = Head::Halo,
    l.hair_style = Hair::Long, l.build = 0.88f;
  } else if (id == "varek") {
    el(Element::Dark);
    l.cloth = hex(0x3A2E4E), l.cloth2 = hex(0x1E1828), l.hair = hex(0xD8D8E8), l.weapon = Weapon::Greatsword, l.head = Head::Horns, l.cape = true,
    l.metal = hex(0x9A8CC0), l.build = 1.15f;
  } else if (id == "mira") {
    el(Element::Water);
    l.cloth = hex(0x58B0C8), l.cloth2 = hex(0x2A5A78), l.hair = hex(0xF0B0C8), l.weapon = Weapon::Staff, l.robe = true, l.hair_style = Hair::Ponytail,
    l.build = 0.88f;
  } else if (id == "eldrin") {
    el(Element::Earth);
    l.cloth = hex(0x6E7A48), l.cloth2 = hex(0x3E3426), l.hair = hex(0xC8C8C0), l.weapon = Weapon::Spear, l.shield = true, l.head = Head::Hood,
    l.cape = true, l.build = 1.2f;
  } else if (id == "nerissa") {
    el(Element::Dark);
    l.cloth = hex(0x4A2E6A), l.cloth2 = hex(0x241638), l.hair = hex(0x2A2040), l.weapon = Weapon::Staff, l.robe = true, l.head = Head::Hood,
    l.hair_style = Hair::Long, l.build = 0.88f;
  }
  return l;
}

}  // namespace torlune::screens::visuals::stand_in
