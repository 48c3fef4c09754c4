#pragma once
// The stand-in figure pack: a file source, mounted below the shipped files, that answers every
// frame path the hero and monster figures read (pixel frames `.../anim/<animation>/f<n>.png`,
// painted frames `.../anim2d*/<animation>/f<n>.png`, the world titan's pose pictures
// `monsters/world_titan/poses/<pose>.png`) with a frame drawn in code. A frame is drawn the
// first time its path is read, together with the other frames of its animation, and its drawn
// part kept in memory, deflated (a figure's flat colours pack to about an eighth; inflating one
// costs a fraction of drawing it again), within a byte budget; a dropped frame is drawn again,
// identically, on its next read. A real file at the same path wins.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/vfs.hpp"
#include "screens/kit/visuals/stand_in_art.hpp"

namespace torlune::screens::visuals {

class StandInPack : public render::VfsSource {
 public:
  static constexpr std::string_view MOUNT_NAME = "stand-in figures";
  // Deflated bytes: the frames of a dozen fights' figures.
  static constexpr std::size_t DEFAULT_BUDGET = 32u << 20;
  // Painted frames per animation of every stand-in figure.
  static int painted_frame_count(std::string_view animation);
  // Mounts a pack below the shipped files of `vfs` (once; a second call does nothing), and has
  // the hero portraits cut from its drawn idle frames at the drawn head.
  static void mount(render::Vfs& vfs = render::Vfs::shared());

  explicit StandInPack(std::size_t budget_bytes = DEFAULT_BUDGET) : _budget(budget_bytes) {}

  // What the frame at `path` shows, or nullopt when the pack has no such file.
  static std::optional<StandInFrame> frame_for(const std::string& path);
  // Whether `image`, read at `path`, is the frame this pack draws there (a shipped file at the
  // same path wins, and its pixels differ).
  static bool drew(const std::string& path, const render::Image& image);

  std::optional<std::vector<std::uint8_t>> read(const std::string& path) const override;
  bool exists(const std::string& path) const override;
  std::vector<std::string> list(const std::string& dir) const override;
  std::optional<render::Image> read_image(const std::string& path) const override;

  // Bytes the kept parts take (deflated).
  std::size_t cached_bytes() const { return _bytes; }
  int drawn_count() const { return _drawn; }

 private:
  // The highest frame number any animation of the tables uses.
  static constexpr int MAX_FRAME_NUMBER = 16;
  // A drawn part as it is kept: where it lies in its frame and its pixels deflated.
  struct Kept {
    int frame_size = 0;
    render::PixelRect at;
    std::vector<std::uint8_t> deflated;
    static Kept pack(const StandInPart& part);
    // The whole frame; nullopt when the bytes do not inflate to the part.
    std::optional<render::Image> frame() const;
  };
  void _keep(const std::string& path, Kept kept) const;

  std::size_t _budget;
  mutable std::map<std::string, Kept> _cache;
  mutable std::deque<std::string> _order;  // oldest first
  mutable std::size_t _bytes = 0;
  mutable int _drawn = 0;
};

}  // namespace torlune::screens::visuals
