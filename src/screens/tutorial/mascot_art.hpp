#pragma once
// Drawn pictures of the mascot Orlu while no painted ones ship: a source mounted below the
// shipped files that answers the still picture `mascot_game/orlu2d.png` (421 x 420) and the mood
// faces `mascot_game/orlu_<mood>.png` with a figure painted in code. A real file at the same
// path wins. The still picture's eyes sit where the lobby mascot draws its blinking lids.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "render/image.hpp"
#include "render/vfs.hpp"

namespace torlune::screens::tutorial {

class MascotArt : public render::VfsSource {
 public:
  static constexpr std::string_view MOUNT_NAME = "stand-in mascot";
  static constexpr int WIDTH = 421;
  static constexpr int HEIGHT = 420;
  // Mounts one source below the shipped files of `vfs` (a second call does nothing).
  static void mount(render::Vfs& vfs = render::Vfs::shared());

  // The mood a path names ("" for the still picture), or nullopt when the source has no such file.
  static std::optional<std::string> mood_of(const std::string& path);
  // Paints Orlu in a mood ("" or "smile": the calm still pose).
  static render::Image paint(const std::string& mood);

  std::optional<std::vector<std::uint8_t>> read(const std::string& path) const override;
  bool exists(const std::string& path) const override { return mood_of(path).has_value(); }
  std::vector<std::string> list(const std::string& dir) const override;
  std::optional<render::Image> read_image(const std::string& path) const override;

 private:
  mutable std::map<std::string, std::shared_ptr<const render::Image>> _cache;
};

}  // namespace torlune::screens::tutorial
