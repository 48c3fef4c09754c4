// Hero art: pixel and painted frames, the painted full-body picture, portrait crops, shard heads,
// monster icons, and the team member list that carries portraits.
#include <algorithm>
#include <cmath>
#include <map>

#include "backend/backend.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"
#include "data/asset_id.hpp"
#include "data/hero_tables.hpp"
#include "data/table_lookup.hpp"
#include "data/team_roster.hpp"

#include "render/vfs.hpp"

namespace torlune::data {
namespace {

namespace fs = std::filesystem;

// One process-wide instance, reached through art(). The three caches hold results derived from
// root, source, portrait_cut and the shared file system, so whatever changes one of those must
// also empty the caches.
struct ArtState {
  fs::path root;  // empty: the game's file system (shipped assets and mounted packs)
  TeamRoster::PictureSource source;
  std::map<std::string, std::vector<Picture>, std::less<>> frame_lists;  // pixel and painted
  // The key starts with the kind of picture ("art2d/", "bust/", "shard/" and so on), so one hero
  // can have several entries here without clashes. A null value is a remembered miss, not an
  // unfilled slot.
  std::map<std::string, Picture, std::less<>> pictures;                  // built pictures by kind
  std::map<std::string, PixelRect, std::less<>> bounds;
  TeamRoster::PortraitCut portrait_cut;
  std::uint64_t vfs_generation = 0;  // of the file system the caches were filled from
};

// The other functions reach the state through this call instead of keeping their own copy, so the
// generation is compared on each access and stale entries are dropped before a lookup can return
// them.
ArtState& art() {
  static ArtState s;
  // A mount or unmount changes what the game's file system holds (a content pack, the stand-in
  // figures): pictures and misses looked up before are looked up again, as the texture cache does.
  if (const std::uint64_t g = render::Vfs::shared().generation(); g != s.vfs_generation) {
    s.vfs_generation = g;
    s.frame_lists.clear();
    s.pictures.clear();
    s.bounds.clear();
  }
  return s;
}

// An installed source answers first, then the shared file system when no root is set, then the
// disk below the root. The error_code overload makes a file system error count as a missing file
// instead of throwing.
bool file_exists(const std::string& path) {
  auto& s = art();
  if (s.source.exists) return s.source.exists(path);
  if (s.root.empty()) return render::Vfs::shared().exists(path);
  std::error_code ec;
  return fs::is_regular_file(s.root / path, ec);
}

// Takes its picture from the same places, in the same order, as file_exists. A missing file gives
// nullopt silently, since many pictures are optional; a file that is there but cannot be read also
// logs a warning. An installed load function is called directly, without the existence test or the
// warning.
std::optional<render::Image> load_image(const std::string& path) {
  auto& s = art();
  if (s.source.load) return s.source.load(path);
  if (!file_exists(path)) return std::nullopt;
  std::string error;
  std::optional<render::Image> img;
  if (s.root.empty()) {
    img = render::Vfs::shared().read_image(path, &error);
  } else {
    img = render::Image::load_file((s.root / path).string(), &error);
  }
  if (!img) core::log_warn("hero art: cannot read " + path + ": " + error);
  return img;
}

// An empty image becomes null, so callers can treat a crop that missed the picture like a file
// that is not there.
Picture to_picture(render::Image img, const std::string& name) {
  if (img.empty()) return nullptr;
  return render::Texture::from_image(std::move(img), name);
}

std::string hero_dir(std::string_view hero_id) { return "assets/characters/" + std::string(hero_id) + "/"; }

// Points into the static table, so the result needs no freeing; null means the hero has no row.
const PixelRect* rect_of(std::span<const tables::HeroRectRow> rows, std::string_view hero) {
  const auto* r = find_by(rows, &tables::HeroRectRow::hero, hero);
  return r ? &r->rect : nullptr;
}

double value_of(std::span<const tables::HeroValueRow> rows, std::string_view hero, double def) {
  const auto* r = find_by(rows, &tables::HeroValueRow::hero, hero);
  return r ? r->value : def;
}

// A picture built once per key; `build` runs on the first request only, a miss included.
template <class Build>
Picture cached(const std::string& key, Build build) {
  // This reference stays valid while build runs, even though build may call cached again for
  // another key (a shard head asks for the bust, which may ask for the small portrait): inserting
  // into a std::map moves no entries. The result is stored by key afterwards, null included.
  auto& pics = art().pictures;
  if (auto it = pics.find(key); it != pics.end()) return it->second;
  Picture p = build();
  pics[key] = p;
  return p;
}

// The part of `src` inside `rect` on a transparent rect-sized canvas, at its place relative to
// the rect's corner; what lies beyond the picture stays transparent.
render::Image cut_rect(const render::Image& src, const PixelRect& rect) {
  // Example: a rect at x -10, y 5 gets the part placed at (10, 0), leaving the ten leftmost
  // columns transparent. Without that offset the picture would shift whenever the rect starts left
  // of or above it.
  render::Image out(rect.w, rect.h);
  render::Image part = src.cropped(rect);
  if (!part.empty()) out.blit(part, std::max(rect.x, 0) - rect.x, std::max(rect.y, 0) - rect.y);
  return out;
}

// The head crop of the painted full-body picture.
Picture head_crop(std::string_view hero_id) {
  const PixelRect* rect = rect_of(tables::HEAD_2D, hero_id);
  if (!rect) return nullptr;
  auto body = load_image(TeamRoster::art_2d_path(hero_id));
  if (!body || body->empty()) return nullptr;
  render::Image head = cut_rect(*body, *rect);
  // Erase rects use the coordinates of the full-body picture, like the head rect, so they are
  // applied before the head is scaled.
  for (const auto& e : tables::HEAD_ERASE) {
    if (e.hero != hero_id) continue;
    // Clips the erase rect to the head rect and moves it to canvas coordinates, which keeps
    // set_pixel inside the canvas. Example: head {100, 50, 200, 200} and erase {280, 40, 50, 30}
    // clear columns 180 to 199 and rows 0 to 19. Rects that do not overlap give an end at or
    // before the start, so the loops do nothing.
    int x0 = std::max(e.rect.x, rect->x) - rect->x, y0 = std::max(e.rect.y, rect->y) - rect->y;
    int x1 = std::min(e.rect.x + e.rect.w, rect->x + rect->w) - rect->x;
    int y1 = std::min(e.rect.y + e.rect.h, rect->y + rect->h) - rect->y;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) head.set_pixel(x, y, {});
    }
  }
  return to_picture(head.resized_lanczos(TeamRoster::HEAD_SIZE, TeamRoster::HEAD_SIZE),
                    std::string(hero_id) + ":head");
}

// Loads a ready-made picture unchanged.
Picture ready_made(const std::string& path) {
  // Tested here as well because an installed load function is called by load_image without an
  // existence check.
  if (!file_exists(path)) return nullptr;
  auto img = load_image(path);
  return img ? to_picture(std::move(*img), path) : nullptr;
}

// The list lives in the cache, and the reference dies when the caches are cleared, so the public
// callers return it by value. Empty lists are stored too and are not loaded again.
const std::vector<Picture>& frame_list(const std::string& key, const std::function<std::vector<Picture>()>& load) {
  auto& lists = art().frame_lists;
  if (auto it = lists.find(key); it != lists.end()) return it->second;
  return lists[key] = load();
}

}  // namespace

// ---- Source and caches ----

void TeamRoster::set_picture_source(PictureSource source) {
  // The two functions are used independently: one left empty falls back to the built-in lookup for
  // its half.
  art().source = std::move(source);
  clear_art_caches();
}

void TeamRoster::set_portrait_cut(PortraitCut cut) {
  art().portrait_cut = std::move(cut);
  clear_art_caches();
}

void TeamRoster::set_asset_root(const std::filesystem::path& root) {
  art().root = root;
  // Drops an installed source, which would otherwise keep hiding the new root. Set the root first
  // and the source second when both are wanted. The portrait cut stays in place.
  art().source = {};
  clear_art_caches();
}

// Forgets results only; the root, the source and the portrait cut are kept.
void TeamRoster::clear_art_caches() {
  auto& s = art();
  s.frame_lists.clear();
  s.pictures.clear();
  s.bounds.clear();
}

// ---- Animation settings ----

AnimSetting TeamRoster::anim_config(std::string_view hero_id, std::string_view animation) {
  bool visual = std::find(tables::VISUAL_ANIM_HEROES.begin(), tables::VISUAL_ANIM_HEROES.end(), hero_id) !=
                tables::VISUAL_ANIM_HEROES.end();
  // The special table wins for the listed heroes, but an animation it lacks still falls through to
  // the common one.
  if (visual) {
    if (const auto* a = find_by(tables::VISUAL_ANIMATIONS, &tables::NamedAnim::name, animation)) return a->setting;
  }
  if (const auto* a = find_by(tables::ANIMS, &tables::NamedAnim::name, animation)) return a->setting;
  // Not a known animation: play it like the idle loop.
  return tables::ANIMS[0].setting;
}

std::vector<Picture> TeamRoster::frames(std::string_view hero_id, std::string_view animation) {
  if (!is_safe_asset_id(hero_id) || !is_safe_asset_id(animation)) return {};
  std::string key = "pixel/" + std::string(hero_id) + "/" + std::string(animation);
  return frame_list(key, [&] {
    std::vector<int> numbers;
    for (const auto& o : tables::FRAME_ORDER) {
      // An explicit order replaces the numbered range and may repeat or skip frames. If several
      // rows match, the last one counts.
      if (o.hero == hero_id && o.animation == animation) numbers.assign(o.frames.begin(), o.frames.end());
    }
    if (numbers.empty()) {
      // Without an explicit order both ends of the range are included: first 0 and last 3 load f0
      // to f3. An unknown animation borrows the idle range, but the path below still uses the
      // requested name.
      AnimSetting a = anim_config(hero_id, animation);
      for (int n = a.first; n <= a.last; ++n) numbers.push_back(n);
    }
    std::vector<Picture> out;
    std::map<int, Picture> loaded;  // a repeated number shares its picture
    for (int n : numbers) {
      auto it = loaded.find(n);
      if (it == loaded.end()) {
        std::string path = hero_dir(hero_id) + "anim/" + std::string(animation) + "/f" + std::to_string(n) + ".png";
        auto img = file_exists(path) ? load_image(path) : std::nullopt;
        it = loaded.emplace(n, img ? to_picture(std::move(*img), path) : nullptr).first;
      }
      // Missing or unreadable frames are left out, so the list can be shorter than the range and a
      // position in it need not equal the frame number.
      if (it->second) out.push_back(it->second);
    }
    return out;
  });
}

// Joins the visible boxes of the idle frames into one that covers the whole loop, so it does not
// change from frame to frame. Boxes {10, 20, 30, 40} and {5, 25, 30, 50} give {5, 20, 35, 55}.
// With no visible pixel the box is empty.
PixelRect TeamRoster::idle_bounds(std::string_view hero_id) {
  auto& b = art().bounds;
  if (auto it = b.find(hero_id); it != b.end()) return it->second;
  PixelRect box;
  bool any = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const auto& f : frames(hero_id, "idle")) {
    PixelRect r = f->image().alpha_bounds();
    if (r.empty()) continue;
    // The first visible frame sets the corners outright; taking the minimum with the initial zeros
    // would stretch the box to the picture's corner.
    if (!any) {
      x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
      any = true;
    } else {
      x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
      x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
    }
  }
  if (any) box = {x0, y0, x1 - x0, y1 - y0};
  // Only ids that pass the name check are remembered, so arbitrary strings cannot grow the map.
  if (is_safe_asset_id(hero_id)) b[std::string(hero_id)] = box;
  return box;
}

double TeamRoster::anim2d_fps(std::string_view hero_id, std::string_view anim) {
  // A hero's own speed comes before the shared one; an unknown animation takes the first row's
  // speed. anim2d_loops, by contrast, answers false for an unknown name.
  for (const auto& r : tables::ANIM2D_HERO_FPS) {
    if (r.hero == hero_id && r.animation == anim) return r.fps;
  }
  if (const auto* r = find_by(tables::ANIM2D, &tables::Anim2dRow::name, anim)) return r->fps;
  return tables::ANIM2D[0].fps;
}

bool TeamRoster::anim2d_loops(std::string_view anim) {
  const auto* r = find_by(tables::ANIM2D, &tables::Anim2dRow::name, anim);
  return r && r->loops;
}

double TeamRoster::anim2d_size(std::string_view hero_id) { return value_of(tables::ANIM2D_SIZE, hero_id, 1.0); }

std::vector<Picture> TeamRoster::anim2d_frames(std::string_view hero_id, std::string_view animation, bool small) {
  if (!is_safe_asset_id(hero_id) || !is_safe_asset_id(animation)) return {};
  std::string folder = small ? "anim2d_small" : "anim2d";
  std::string key = folder + "/" + std::string(hero_id) + "/" + std::string(animation);
  return frame_list(key, [&] {
    std::vector<Picture> out;
    // The frame count is not listed anywhere, so files are probed from f0 until one is missing or
    // unreadable. With f0, f1 and f3 present the list ends after f1, unlike frames(), which steps
    // over gaps.
    for (int n = 0;; ++n) {
      std::string path = hero_dir(hero_id) + folder + "/" + std::string(animation) + "/f" + std::to_string(n) + ".png";
      if (!file_exists(path)) break;
      auto img = load_image(path);
      if (!img) break;
      // The reload callback below copies the path because it outlives this loop pass. It reads the
      // shared file system directly, so it is set only when the frame came from there.
      Picture picture = to_picture(std::move(*img), path);
      // Read through the game's file system, the frame can be read again once it is drawn.
      if (picture && art().root.empty() && !art().source.load)
        picture->set_pixel_source([path] { return render::Vfs::shared().read_image(path); });
      out.push_back(std::move(picture));
    }
    return out;
  });
}

// Only whether the first full-size idle frame exists: the figures draw the small frames, so the
// full-size pictures are not loaded just to answer this.
bool TeamRoster::has_anim2d(std::string_view hero_id) {
  if (!is_safe_asset_id(hero_id)) return false;
  return file_exists(hero_dir(hero_id) + "anim2d/idle/f0.png");
}

// ---- Painted pictures ----

std::string TeamRoster::art_2d_path(std::string_view hero_id) {
  if (!is_safe_asset_id(hero_id)) return {};
  return hero_dir(hero_id) + std::string(hero_id) + "2d.png";
}

bool TeamRoster::has_art_2d(std::string_view hero_id) {
  std::string path = art_2d_path(hero_id);
  return !path.empty() && file_exists(path);
}

Picture TeamRoster::art_2d(std::string_view hero_id) {
  if (!is_safe_asset_id(hero_id)) return nullptr;
  return cached("art2d/" + std::string(hero_id), [&]() -> Picture {
    if (!has_art_2d(hero_id)) return nullptr;
    auto img = load_image(art_2d_path(hero_id));
    if (!img) return nullptr;
    render::Image body = img->cropped_to_opaque();
    // Also keeps the division below from meeting a height of zero when the picture has no visible
    // pixels.
    if (body.empty()) return nullptr;
    // Width follows the height's factor: a visible body of 500 by 1070 gives 0.4 and becomes 200
    // by 428. The floor of 1 keeps a very thin body from rounding to no width.
    double f = static_cast<double>(ART_2D_HEIGHT) / body.height();
    int w = std::max<int>(1, static_cast<int>(core::round_half_away(body.width() * f)));
    return to_picture(body.resized_lanczos(w, ART_2D_HEIGHT), art_2d_path(hero_id));
  });
}

Picture TeamRoster::portrait_2d(std::string_view hero_id) {
  if (!is_safe_asset_id(hero_id)) return nullptr;
  return cached("portrait2d/" + std::string(hero_id), [&]() -> Picture {
    if (Picture p = ready_made(hero_dir(hero_id) + "profile_icon_small.png")) return p;
    return head_crop(hero_id);
  });
}

Picture TeamRoster::portrait_profile(std::string_view hero_id) {
  if (!is_safe_asset_id(hero_id)) return nullptr;
  return cached("bust/" + std::string(hero_id), [&]() -> Picture {
    const std::string dir = hero_dir(hero_id);
    if (Picture p = ready_made(dir + "profile_bust_small.png")) return p;
    if (file_exists(dir + "profile_bust.png")) {
      if (auto img = load_image(dir + "profile_bust.png")) {
        double zoom = value_of(tables::PROFILE_BUST_EXTRA_ZOOM, hero_id, 1.0);
        // Cuts a square from the top, centred across the width; a larger zoom means a smaller
        // square. A width of 600 gives side 500 and left edge 50 at zoom 1.0, or side 400 and left
        // edge 100 at zoom 1.25.
        int side = static_cast<int>(img->width() / (1.2 * zoom));
        render::Image square = img->cropped({(img->width() - side) / 2, 0, side, side});
        if (!square.empty()) return to_picture(square.resized_lanczos(BUST_SIZE, BUST_SIZE), dir + "profile_bust.png");
      }
    }
    if (const PixelRect* rect = rect_of(tables::PROFILE_FRONT_RECT, hero_id)) {
      if (file_exists(dir + "profile_front.png")) {
        if (auto img = load_image(dir + "profile_front.png")) {
          return to_picture(cut_rect(*img, *rect).resized_lanczos(HEAD_SIZE, HEAD_SIZE), dir + "profile_front.png");
        }
      }
    }
    // Last resort is the small portrait, which is then kept under both keys. A failed step above
    // falls through to here rather than ending in null.
    return portrait_2d(hero_id);
  });
}

Picture TeamRoster::portrait(std::string_view hero_id) {
  if (Picture p = portrait_2d(hero_id)) return p;
  const HeroEntry* h = hero(hero_id);
  // Ids refused by portrait_2d also arrive here. Only a catalogue row leads further, and the path
  // comes from that row, not from the id.
  if (!h) return nullptr;
  return cached("pixel_portrait/" + std::string(hero_id), [&]() -> Picture {
    std::string frame(h->frame);
    if (!file_exists(frame)) return nullptr;
    auto img = load_image(frame);
    if (!img) return nullptr;
    PixelRect region = h->region;
    if (const auto& cut = art().portrait_cut) {
      if (auto own = cut(frame, *img)) region = *own;
    }
    // Cut at the frame's own resolution without scaling, which is why portrait_filter answers
    // Nearest for it.
    return to_picture(img->cropped(region), frame + "#portrait");
  });
}

render::TextureFilter TeamRoster::portrait_filter(std::string_view hero_id) {
  // Must follow the same choice as portrait(). Asking may build the painted portrait, which is
  // then kept for the later draw.
  return portrait_2d(hero_id) ? render::TextureFilter::LinearMipmaps : render::TextureFilter::Nearest;
}

Picture TeamRoster::portrait_shard(std::string_view hero_id) {
  if (!is_safe_asset_id(hero_id)) return nullptr;
  return cached("shard/" + std::string(hero_id), [&]() -> Picture {
    if (Picture p = ready_made(hero_dir(hero_id) + "profile_shard_small.png")) return p;
    if (Picture p = portrait_profile(hero_id)) return p;
    // portrait_profile has already tried the painted portraits, so this can only add the pixel
    // one.
    return portrait(hero_id);
  });
}

namespace {
constexpr double SHARD_FADE_FROM = 0.72;
constexpr double SHARD_FADE_TO = 1.0;
constexpr double SHARD_SQUARENESS = 0.92;
}  // namespace

double TeamRoster::shard_fade(double u, double v) {
  // Moves the point to a range of -1 to 1 with the picture's centre at 0.
  double px = (u - 0.5) * 2.0, py = (v - 0.5) * 2.0;
  double d = std::max(std::hypot(px, py), SHARD_SQUARENESS * std::max(std::fabs(px), std::fabs(py)));
  double t = std::clamp((d - SHARD_FADE_FROM) / (SHARD_FADE_TO - SHARD_FADE_FROM), 0.0, 1.0);
  // Smoothstep turned round, so the fade starts and ends without a visible edge. The centre gives
  // 1.0 and the middle of a side gives 0.0; at u 0.93, v 0.5 the distance is 0.86, t is 0.5 and
  // the factor is 0.5.
  return 1.0 - t * t * (3.0 - 2.0 * t);
}

// Built on the first call and shared afterwards, so changing its settings would affect every user.
// The shader text repeats the numbers of the SHARD_ constants instead of reading them; change both
// together or shard_fade will no longer match what is drawn.
render::MaterialPtr TeamRoster::shard_head_material() {
  static const render::MaterialPtr material = [] {
    auto shader = render::Shader::create(
        "void fragment() {\n"
        "  vec2 p = (UV - vec2(0.5)) * 2.0;\n"
        "  float d = max(length(p), 0.92 * max(abs(p.x), abs(p.y)));\n"
        "  COLOR.a *= 1.0 - smoothstep(0.72, 1.0, d);\n"
        "}\n",
        {}, "shard_head_fade");
    return render::Material::create(shader);
  }();
  return material;
}

// ---- Monster icons ----

Picture TeamRoster::monster_icon(std::string_view monster_id, int out) {
  if (!is_safe_asset_id(monster_id) || out <= 0) return nullptr;
  // The size is part of the key, so each requested size is a separate picture.
  std::string key = "monster/" + std::string(monster_id) + "/" + std::to_string(out);
  return cached(key, [&]() -> Picture {
    const std::string dir = "assets/monsters/" + std::string(monster_id) + "/";
    // The world titan has no frame sets, only its large pose pictures.
    const std::pair<std::string, bool> tries[] = {{dir + "anim2d_small/idle/f0.png", true},
                                                  {dir + "anim/idle/f0.png", false},
                                                  {dir + "poses/idle.png", true}};
    for (const auto& [path, painted] : tries) {
      // A candidate that is missing, unreadable or fully transparent passes the turn to the next
      // one.
      if (!file_exists(path)) continue;
      auto img = load_image(path);
      if (!img) continue;
      PixelRect box = img->alpha_bounds();
      if (box.empty()) continue;
      // Centres the visible part in a square with a margin of five pixels along its longer side: a
      // box of 90 by 120 gives side 130, placed at (20, 5). Pixel art keeps this size; only
      // painted pictures are scaled to out.
      int side = std::max(box.w, box.h) + 10;
      render::Image square(side, side);
      square.blit(img->cropped(box), (side - box.w) / 2, (side - box.h) / 2);
      if (painted) {
        // The resize works on premultiplied colour; pixels left (nearly) transparent keep their
        // premultiplied colour instead of being divided back up.
        square = square.resized_lanczos(out, out);
        for (int y = 0; y < out; ++y) {
          for (int x = 0; x < out; ++x) {
            render::Rgba8 p = square.pixel(x, y);
            // The limit equals 1.02 of 255, so only alpha 0 and 1 pass. A colour value of 200
            // becomes 1 at alpha 1 and 0 at alpha 0.
            if (p.a / 255.0 > 0.004) continue;
            auto pm = [&](std::uint8_t c) { return static_cast<std::uint8_t>(std::lround(c * (p.a / 255.0))); };
            square.set_pixel(x, y, {pm(p.r), pm(p.g), pm(p.b), p.a});
          }
        }
      }
      return to_picture(std::move(square), path + "#icon");
    }
    return nullptr;
  });
}

// ---- Team members ----

std::vector<TeamMember> TeamRoster::members() {
  // Has to come before the copies are read, because the backend needs the roster's rules for them.
  tables::ensure_backend_rules();
  const auto& be = backend::Backend::instance();
  std::vector<TeamMember> out;
  for (const auto& h : HEROES) {
    // A hero without copies adds no entry. The order of copies is taken over from the backend, not
    // sorted here.
    for (const auto& copy : be.copies_of(h.id)) {
      TeamMember m;
      m.copy_id = core::text(copy, "id");
      // A copy record without a level counts as level 1.
      m.level = static_cast<int>(core::integer(copy, "level", 1));
      m.hero_data.hero_id = std::string(h.id);
      m.hero_data.hero_name = std::string(h.name);
      m.hero_data.role = h.role;
      m.hero_data.copy_id = m.copy_id;
      m.is_ranged = h.ranged;
      // Looked up per hero, so several copies of one hero get the same cached portrait.
      m.portrait = portrait(h.id);
      out.push_back(std::move(m));
    }
  }
  return out;
}

}  // namespace torlune::data
