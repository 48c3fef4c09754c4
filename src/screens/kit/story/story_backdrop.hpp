#pragma once
// StoryBackdrop: the scenery a cutscene shows while its scene's background picture is missing. A
// dusk sky with a soft moon and stars, two rows of hills and the ground the speakers stand on,
// in the colours of the scene's chapter (from a name like "Stage2-4_Great Tree Glade"); the
// hills' shape and the stars follow the scene's name, so each scene keeps its own look.
#include <string>
#include <string_view>

#include "ui/control.hpp"

namespace torlune::screens {

class StoryBackdrop : public ui::Control {
 public:
  // The ground's top edge as a share of the height: the small figures' feet line.
  static constexpr float GROUND = 432.0f / 648.0f;

  explicit StoryBackdrop(std::string name = "StandInBackdrop");
  std::string_view type_name() const override { return "StoryBackdrop"; }

  void set_scene(std::string_view bg);
  const std::string& scene() const { return _scene; }
  // The chapter a scene name belongs to ("Stage<N>..."), 0 when it names none.
  static int chapter_of(std::string_view bg);
  // Draws the scenery over the control's rectangle (its _draw; tests read it back).
  void paint(render::Canvas& canvas) const;

 protected:
  void _on_resized() override { queue_redraw(); }
  void _draw(render::Canvas& canvas) override { paint(canvas); }

 private:
  std::string _scene;
};

}  // namespace torlune::screens
