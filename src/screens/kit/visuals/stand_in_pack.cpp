/*
 * Turns frame paths into pictures on demand. A path is split, its names are looked up in the hero,
 * monster and titan tables, and a match becomes a StandInFrame for the art code to draw, while an
 * unknown path yields nullopt. read() goes through read_image(), which inflates a kept part or
 * draws an animation's missing frames in parallel and hands them to _keep(). The map of parts, its
 * eviction queue and the counters are mutable, so const reads change them. Lookup and listing walk
 * the same tables and must stay in step.
 */
#include "screens/kit/visuals/stand_in_pack.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <zlib.h>

#include "core/worker_pool.hpp"
#include "data/team_roster.hpp"
#include "screens/kit/visuals/hero_figure.hpp"
#include "screens/kit/visuals/monster_visual.hpp"

namespace torlune::screens::visuals {
namespace {

constexpr std::string_view PAINTED_ANIMS[] = {"idle", "idle_front", "run", "attack", "special", "ultimate", "death"};

struct PaintedFolder {
  std::string_view name;
  double factor;  // of the 444-pixel reference frame
};
constexpr PaintedFolder HERO_FOLDERS[] = {{"anim2d", 1.0}, {"anim2d_small", 0.58}, {"anim2d_lobby", 0.3}, {"anim2d_lobby_hd", 0.46}};
constexpr double HERO_PAINTED_HEIGHT = 388.0;  // standing height in a full-size frame

// "a/b/c" -> {"a", "b", "c"}.
std::vector<std::string_view> split(std::string_view path) {
  // The parts are views into the caller's string and live no longer than it does. A doubled slash
  // gives an empty part, while a trailing one adds nothing: "a//b" has three parts, "a/b/" two.
  std::vector<std::string_view> out;
  while (!path.empty()) {
    const auto slash = path.find('/');
    out.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return out;
}

// "f12.png" -> 12; nullopt for anything else (no sign, no leading zeros).
std::optional<int> frame_index(std::string_view file) {
  // Six characters is the shortest possible name: 'f', one digit and ".png". The check also keeps
  // the size() - 5 below from wrapping.
  if (file.size() < 6 || file.front() != 'f' || !file.ends_with(".png")) return std::nullopt;
  const std::string_view digits = file.substr(1, file.size() - 5);
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  int n = -1;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // A number too large for int shows up in ec, and trailing characters leave p short of the end:
  // "f1a.png" stops at the 'a' and is refused.
  if (ec != std::errc() || p != digits.data() + digits.size() || n < 0) return std::nullopt;
  return n;
}

bool is_painted_anim(std::string_view a) { return std::find(std::begin(PAINTED_ANIMS), std::end(PAINTED_ANIMS), a) != std::end(PAINTED_ANIMS); }

// The frames a pixel animation row needs: first..last and every number of its order.
bool pixel_frame_exists(const PixelAnimation& row, std::span<const int> order, int n) {
  if (n >= row.first && n <= row.last) return true;
  return std::find(order.begin(), order.end(), n) != order.end();
}

// The cycle length a pixel frame number belongs to, so frames spread over one cycle.
int pixel_cycle(const PixelAnimation& row, std::span<const int> order) {
  // An order may play numbers beyond last. With first 2, last 5 and an order reaching 7, the cycle
  // is 7 - 2 + 1 = 6 frames long.
  int top = row.last;
  for (int n : order) top = std::max(top, n);
  return top - row.first + 1;
}

std::optional<StandInFrame> hero_frame(std::string_view id, std::string_view folder, std::string_view anim, int n) {
  if (HeroFigure::constants(id) == nullptr) return std::nullopt;
  StandInFrame f;
  f.subject = StandInFrame::Subject::Hero;
  // The id comes from the constants table, not from the argument, which is a view into the path
  // being looked up.
  f.id = HeroFigure::constants(id)->id;
  if (folder == "anim") {
    for (const auto& row : HeroFigure::ANIMATIONS) {
      if (row.name != anim) continue;
      const auto order = HeroFigure::frame_order(id, anim);
      if (!pixel_frame_exists(row, order, n)) return std::nullopt;
      f.animation = row.name;
      // Zero-based within the row, so that frame and frame_count together give the phase of the
      // cycle.
      f.frame = n - row.first;
      f.frame_count = pixel_cycle(row, order);
      f.style = StandInFrame::Style::Pixel;
      f.size = 128;
      f.feet_x = 64;
      f.feet_y = HeroFigure::FEET_Y;
      f.figure_height = 96;
      return f;
    }
    return std::nullopt;
  }
  for (const auto& pf : HERO_FOLDERS) {
    if (pf.name != folder) continue;
    if (!is_painted_anim(anim) || n >= StandInPack::painted_frame_count(anim)) return std::nullopt;
    // Copied from the static table for the same reason as the id: anim points into the caller's
    // path.
    f.animation = *std::find(std::begin(PAINTED_ANIMS), std::end(PAINTED_ANIMS), anim);
    f.frame = n;
    f.frame_count = StandInPack::painted_frame_count(anim);
    // Only the size is rounded to whole pixels; feet and height stay fractional. For
    // "anim2d_small", 444 * 0.58 = 257.52 gives a 258-pixel frame with the feet at y 248.82 and a
    // figure 225.04 high.
    f.size = static_cast<int>(std::lround(444 * pf.factor));
    f.feet_x = 214.5 * pf.factor;
    f.feet_y = 429.0 * pf.factor;
    f.figure_height = HERO_PAINTED_HEIGHT * pf.factor;
    return f;
  }
  return std::nullopt;
}

std::optional<StandInFrame> monster_frame(std::string_view id, std::string_view folder, std::string_view anim, int n) {
  const MonsterVisualConstants* c = MonsterVisual::constants(id);
  if (c == nullptr) return std::nullopt;
  StandInFrame f;
  f.subject = StandInFrame::Subject::Monster;
  f.id = c->id;
  if (folder == "anim") {
    for (const auto& row : MonsterVisual::animations(c->set)) {
      if (row.name != anim) continue;
      // A monster's constants carry one play order, for one named animation; the other rows get an
      // empty span and so just first..last.
      const std::span<const int> order = c->order_animation == anim ? c->order : std::span<const int>{};
      if (!pixel_frame_exists(row, order, n)) return std::nullopt;
      f.animation = row.name;
      f.frame = n - row.first;
      f.frame_count = pixel_cycle(row, order);
      f.style = StandInFrame::Style::Pixel;
      f.size = c->frame_size;
      f.feet_x = c->frame_size * 0.5;
      f.feet_y = c->feet_y;
      // The cap leaves a fifth of the space above the feet free: with feet_y at 60 the figure is
      // at most 48 high, however tall its painted version is.
      f.figure_height = std::min(c->painted_height / MonsterVisual::DISPLAY_SCALE, c->feet_y * 0.8);
      return f;
    }
    return std::nullopt;
  }
  // Monsters have one painted folder and no front-facing idle. list() repeats both conditions, so
  // change them together.
  if (folder != "anim2d_small" || !is_painted_anim(anim) || anim == "idle_front") return std::nullopt;
  if (n >= StandInPack::painted_frame_count(anim)) return std::nullopt;
  // Frames sized so the figure is drawn near its battle height (the overlay scales it little).
  const double small = std::clamp(c->painted_height * 1.5 / 444.0, 0.2, 1.0);
  f.animation = *std::find(std::begin(PAINTED_ANIMS), std::end(PAINTED_ANIMS), anim);
  f.frame = n;
  f.frame_count = StandInPack::painted_frame_count(anim);
  // Within the clamp the frame is 1.5 times the painted height: 100 gives a 150-pixel frame, feet
  // near y 144.9 and a figure 92 high. Heights below 59.2 share an 89-pixel frame, those above 296
  // the full 444.
  f.size = static_cast<int>(std::lround(444 * small));
  f.feet_x = 214.5 * small;
  f.feet_y = 429.0 * small;
  f.figure_height = c->painted_height * 0.92;
  return f;
}

// The drawn titan's pose pictures: [assets/]monsters/world_titan/poses/<pose>.png.
constexpr std::string_view TITAN_POSES = "monsters/world_titan/poses/";
// A pose must be named here and also be accepted by is_titan_pose(). list() reads this table
// alone, so a name the painter lacks would be listed but could not be read.
constexpr std::string_view TITAN_POSE_NAMES[] = {"idle",      "slam_up", "slam_mid",  "slam_down", "sweep_mid",
                                                 "sweep",     "roar_peak", "breath", "roar",      "emerge_rise",
                                                 "base_pit_back", "base_pit_front"};

std::optional<std::string_view> titan_pose(std::string_view path) {
  if (path.starts_with("assets/")) path.remove_prefix(7);
  if (!path.starts_with(TITAN_POSES) || !path.ends_with(".png")) return std::nullopt;
  // The prefix ends in '/' and the suffix starts with '.', so they cannot overlap and the length
  // cannot wrap; at worst the name is empty and matches no pose. The 4 is the length of ".png".
  const std::string_view name = path.substr(TITAN_POSES.size(), path.size() - TITAN_POSES.size() - 4);
  for (std::string_view pose : TITAN_POSE_NAMES)
    if (pose == name && is_titan_pose(pose)) return pose;
  return std::nullopt;
}

}  // namespace

// An unknown name gives 0, so loops over its frames do not run.
int StandInPack::painted_frame_count(std::string_view animation) {
  if (animation == "idle_front") return 4;
  if (is_painted_anim(animation)) return 6;
  return 0;
}

void StandInPack::mount(render::Vfs& vfs) {
  const auto names = vfs.mounts();
  // Finding the name also skips the portrait hook below, which the first call has already set.
  if (std::find(names.begin(), names.end(), MOUNT_NAME) != names.end()) return;
  vfs.mount_fallback(std::make_unique<StandInPack>(), std::string(MOUNT_NAME));
  // The catalogue's portrait squares fit the shipped frames' heads; a drawn figure's head is
  // found in its frame.
  data::TeamRoster::set_portrait_cut([](const std::string& frame, const render::Image& image) {
    std::optional<render::PixelRect> cut;
    // head_box() runs only once the pixels are known to be drawn ones. Another picture at that
    // path, or an empty head box, returns nullopt.
    if (drew(frame, image)) {
      if (const render::PixelRect head = head_box(image); !head.empty()) cut = head;
    }
    return cut;
  });
}

// Draws the frame afresh on each call, without the cache. It relies on draw_stand_in() producing
// the same bytes as the part's whole() that read_image() returns. Titan poses have no
// StandInFrame, so they give false.
bool StandInPack::drew(const std::string& path, const render::Image& image) {
  const auto frame = frame_for(path);
  if (!frame) return false;
  const render::Image drawn = draw_stand_in(*frame);
  // The dimensions are compared too, because equal bytes alone would not tell a 2 x 8 picture from
  // a 4 x 4 one.
  return drawn.width() == image.width() && drawn.height() == image.height() && drawn.data() == image.data();
}

std::optional<StandInFrame> StandInPack::frame_for(const std::string& path) {
  // [assets/]<characters|monsters>/<id>/<folder>/<animation>/f<n>.png (the file system hands
  // sources their paths without the shipped folder's name).
  auto parts = split(path);
  if (!parts.empty() && parts[0] == "assets") parts.erase(parts.begin());
  if (parts.size() != 5) return std::nullopt;
  const auto n = frame_index(parts[4]);
  if (!n) return std::nullopt;
  if (parts[0] == "characters") return hero_frame(parts[1], parts[2], parts[3], *n);
  if (parts[0] == "monsters") return monster_frame(parts[1], parts[2], parts[3], *n);
  return std::nullopt;
}

bool StandInPack::exists(const std::string& path) const { return frame_for(path).has_value() || titan_pose(path).has_value(); }

std::optional<render::Image> StandInPack::read_image(const std::string& path) const {
  // The titan's large poses are not kept here: the texture cache that reads them keeps them.
  if (const auto pose = titan_pose(path)) {
    // Counted on every read, since a pose is drawn again each time.
    ++_drawn;
    return draw_titan_pose(*pose);
  }
  // The key is the path as spelled, so the same frame asked for with and without "assets/" is kept
  // twice. A hit does not move the entry in _order: eviction goes by age, not by last use.
  if (auto it = _cache.find(path); it != _cache.end()) {
    if (auto whole = it->second.frame()) return whole;
    // Bytes that do not inflate to the part: the frame is drawn again below.
    _bytes -= it->second.deflated.size();
    // The path's place in _order stays behind; _keep() copes with queued names that are no longer
    // in the map.
    _cache.erase(it);
  }
  const auto frame = frame_for(path);
  if (!frame) return std::nullopt;
  // A figure reads every frame of an animation it plays, so the first read draws the frames of
  // the whole animation at once, spread over the worker threads (each frame is drawn alone, so
  // the pixels do not depend on which thread drew them). The frame asked for is kept last, so a
  // small budget drops its siblings first.
  const std::string dir = path.substr(0, path.rfind('/') + 1);
  std::vector<std::string> paths;
  std::vector<StandInFrame> frames;
  // Tries every number up to the limit and lets frame_for() refuse those the animation lacks. A
  // table row using numbers above MAX_FRAME_NUMBER would be neither drawn ahead nor listed beyond
  // it.
  for (int n = 0; n <= MAX_FRAME_NUMBER; ++n) {
    std::string sibling = dir + "f" + std::to_string(n) + ".png";
    if (sibling == path || _cache.count(sibling)) continue;
    if (auto f = frame_for(sibling)) {
      paths.push_back(std::move(sibling));
      frames.push_back(*f);
    }
  }
  paths.push_back(path);
  frames.push_back(*frame);
  // Sized before the workers start, so each one writes its own slot and no lock is needed.
  std::vector<Kept> kept(frames.size());
  render::Image asked;
  core::parallel_for(int(frames.size()), [&](int i) {
    const StandInPart part = draw_stand_in_part(frames[size_t(i)]);
    kept[size_t(i)] = Kept::pack(part);
    // Depends on the requested path having been pushed last; only that index writes the shared
    // image.
    if (size_t(i) + 1 == frames.size()) asked = part.whole();
  });
  // The map and counters are changed here, on the calling thread, after parallel_for() has filled
  // every slot. A first read of a hero's painted "run" adds six to _drawn.
  for (size_t i = 0; i < kept.size(); ++i) _keep(paths[i], std::move(kept[i]));
  return asked;
}

StandInPack::Kept StandInPack::Kept::pack(const StandInPart& part) {
  Kept k;
  k.frame_size = part.frame_size;
  k.at = part.at;
  const auto& pixels = part.image.data();
  // A frame with nothing drawn keeps its empty rectangle and no bytes, which frame() accepts as a
  // valid blank.
  if (pixels.empty()) return k;
  // The fastest level: the drawn parts are runs of flat colour, which it packs nearly as well
  // as the best.
  uLongf size = compressBound(uLong(pixels.size()));
  k.deflated.resize(size);
  // zlib takes the buffer's capacity in size and returns the bytes written there. A failure leaves
  // deflated empty beside a non-empty rectangle, the mark _keep() looks for.
  if (compress2(k.deflated.data(), &size, pixels.data(), uLong(pixels.size()), Z_BEST_SPEED) != Z_OK) size = 0;
  k.deflated.resize(size);
  // The buffer was grown to the worst-case bound, while the budget counts size(); without this the
  // spare capacity would go uncounted.
  k.deflated.shrink_to_fit();
  return k;
}

std::optional<render::Image> StandInPack::Kept::frame() const {
  StandInPart part;
  part.frame_size = frame_size;
  part.at = at;
  if (!at.empty()) {
    part.image = render::Image(at.w, at.h);
    auto& pixels = part.image.data();
    uLongf size = uLongf(pixels.size());
    // Inflating to fewer bytes than the rectangle holds counts as failure too, otherwise the rest
    // of the image would pass as drawn.
    if (deflated.empty() || uncompress(pixels.data(), &size, deflated.data(), uLong(deflated.size())) != Z_OK ||
        size != pixels.size())
      return std::nullopt;
  }
  return part.whole();
}

void StandInPack::_keep(const std::string& path, Kept kept) const {
  ++_drawn;
  const std::size_t size = kept.deflated.size();
  // Drops the oldest entries until the new one fits: with a budget of 100 and 90 in use, a part of
  // 20 needs _bytes down to 80. A part larger than the whole budget empties the map and is then
  // kept alone.
  while (!_order.empty() && _bytes + size > _budget) {
    auto old = _cache.find(_order.front());
    if (old != _cache.end()) {
      _bytes -= old->second.deflated.size();
      _cache.erase(old);
    }
    _order.pop_front();
  }
  // A part whose bytes could not be packed is drawn again when read.
  if (!kept.at.empty() && kept.deflated.empty()) return;
  // Assumes the path is not in the map, as a replaced entry's bytes would not be subtracted.
  // read_image() ensures this by skipping cached siblings and erasing an entry that failed to
  // inflate.
  _bytes += size;
  _cache.insert_or_assign(path, std::move(kept));
  _order.push_back(path);
}

std::optional<std::vector<std::uint8_t>> StandInPack::read(const std::string& path) const {
  auto image = read_image(path);
  if (!image) return std::nullopt;
  return image->encode_png();
}

std::vector<std::string> StandInPack::list(const std::string& dir) const {
  std::vector<std::string> all;
  auto add = [&](std::string path) {
    // The added slash keeps "monsters" from matching a longer folder name that starts the same.
    // Matches come from any depth, and dir is expected without "assets/" or a trailing slash.
    if (dir.empty() || path.starts_with(dir + "/")) all.push_back(std::move(path));
  };
  for (const auto& h : HeroFigure::all()) {
    const std::string base = "characters/" + std::string(h.id) + "/";
    for (const auto& row : HeroFigure::ANIMATIONS) {
      const auto order = HeroFigure::frame_order(h.id, row.name);
      for (int n = 0; n <= MAX_FRAME_NUMBER; ++n)
        if (pixel_frame_exists(row, order, n)) add(base + "anim/" + std::string(row.name) + "/f" + std::to_string(n) + ".png");
    }
    for (const auto& pf : HERO_FOLDERS)
      for (auto a : PAINTED_ANIMS)
        for (int n = 0; n < painted_frame_count(a); ++n) add(base + std::string(pf.name) + "/" + std::string(a) + "/f" + std::to_string(n) + ".png");
  }
  for (const auto& m : MonsterVisual::all()) {
    const std::string base = "monsters/" + std::string(m.id) + "/";
    for (const auto& row : MonsterVisual::animations(m.set)) {
      const std::span<const int> order = m.order_animation == row.name ? m.order : std::span<const int>{};
      for (int n = 0; n <= MAX_FRAME_NUMBER; ++n)
        if (pixel_frame_exists(row, order, n)) add(base + "anim/" + std::string(row.name) + "/f" + std::to_string(n) + ".png");
    }
    for (auto a : PAINTED_ANIMS)
      if (a != "idle_front")
        for (int n = 0; n < painted_frame_count(a); ++n) add(base + "anim2d_small/" + std::string(a) + "/f" + std::to_string(n) + ".png");
  }
  for (std::string_view pose : TITAN_POSE_NAMES) add(std::string(TITAN_POSES) + std::string(pose) + ".png");
  // Text order, not frame order: "f10.png" sorts before "f2.png".
  std::sort(all.begin(), all.end());
  return all;
}

}  // namespace torlune::screens::visuals
