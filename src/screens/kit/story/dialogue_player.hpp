#pragma once
// DialoguePlayer: plays story scenes as a full-screen cutscene over a screen, on drawing layer
// 100. Each scene shows its background, the speakers standing on a stage line, a name plate and
// a text box whose text types itself out. A click, a tap, Enter or Space completes the typing
// line, then moves to the next; Escape or the Skip button skips the rest. At the end the scenes
// are marked seen when asked, the curtain fades to black and the player removes itself.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/story_scene.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"
#include "render/canvas_layer.hpp"
#include "render/sprite_2d.hpp"
#include "ui/control.hpp"

namespace torlune::ui {
class Button;
class ColorRect;
class Label;
class PanelContainer;
class TextureRect;
}  // namespace torlune::ui

namespace torlune::screens {

class StoryBackdrop;

// The figure of one speaker in the current scene, drawn from its top-left corner at its rest
// position plus its offset, plus a breathing bob while its speaker has the line.
class StoryActor : public render::Sprite2D {
 public:
  static constexpr double BOB_SPEED = 2.2;
  static constexpr double BOB_PIXELS = 1.6;

  explicit StoryActor(std::string name) : Sprite2D(std::move(name)) { set_centered(false); }
  std::string_view type_name() const override { return "StoryActor"; }

  engine::Vec2 base_pos;
  double phase = 0;
  bool speaking = false;
  engine::TweenRef motion;
  engine::TweenRef colour;

  engine::Vec2 off() const { return _off; }
  void set_off(engine::Vec2 o) {
    _off = o;
    _place();
  }
  // Where it is drawn now.
  engine::Vec2 drawn_at() const;
  void stop_animations() {
    motion.kill();
    colour.kill();
  }

 protected:
  void _process(double delta) override {
    phase += delta;
    _place();
  }

 private:
  void _place() { set_position(drawn_at()); }
  engine::Vec2 _off;
};

class DialoguePlayer : public render::CanvasLayer {
 public:
  static constexpr int LAYER = 100;
  static constexpr engine::Rect2 BOX_RECT{{40, 476}, {1072, 142}};
  static constexpr float LEFT_X = 470;
  static constexpr std::array<float, 3> RIGHT_X = {610, 690, 770};
  static constexpr float BIG_X = 935;
  static constexpr float FEET_Y = 640;
  static constexpr float SMALL_FEET_Y = 432;
  static constexpr double BIG_SCALE = 3.5;  // from this scale on a figure stands on FEET_Y
  static constexpr double MAX_ACTOR_H = 470;
  static constexpr double TYPE_SPEED = 42;  // characters a second
  static constexpr double MIN_TYPE_TIME = 0.25;
  static constexpr engine::Color DIM{0.5f, 0.5f, 0.58f, 1};
  static constexpr engine::Color VEIL{0, 0, 0.05f, 0.22f};
  static constexpr engine::Color NARRATOR_TEXT{0.86f, 0.88f, 0.95f, 1};
  static constexpr double FADE = 0.3;
  static constexpr double SCENE_REVEAL = 0.45;
  static constexpr double ENTRANCE_SHIFT = 40;
  static constexpr int TEXT_FONT_SIZE = 24;
  static constexpr float TEXT_LINE_SPACING = 6;
  static constexpr int PLATE_FONT_SIZE = 22;
  static constexpr int SKIP_FONT_SIZE = 18;
  static constexpr engine::Vec2 SKIP_SIZE{108, 36};
  static constexpr const char* SKIP_TEXT = "Skip  >>";
  static constexpr const char* SKIP_TEXT_TH = "ข้าม  >>";
  static constexpr const char* BACKGROUND_FOLDER = "bg/";

  // Plays `scenes` over `host` and returns once the cutscene is over and gone; at once (marking
  // nothing) when the list is empty or cutscenes may not play.
  static engine::Task run(engine::Node* host, data::StoryScenes scenes, bool mark_seen = true);

  DialoguePlayer(data::StoryScenes scenes, bool mark_seen);
  ~DialoguePlayer() override;
  std::string_view type_name() const override { return "DialoguePlayer"; }

  // The body of the cutscene (started when the player enters the tree).
  engine::Task play(data::StoryScenes scenes, bool mark_seen);

  // Input.
  void move_on() { _move_on.emit(); }
  void skip();

  // Read back by tests.
  ui::Control* cover() const { return _cover; }
  ui::Label* text_label() const { return _text; }
  ui::PanelContainer* plate() const { return _plate; }
  ui::Label* plate_label() const { return _plate_label; }
  ui::Control* text_box() const { return _box; }
  ui::Control* arrow() const { return _arrow; }
  ui::Button* skip_button() const { return _skip; }
  ui::ColorRect* curtain() const { return _curtain; }
  ui::TextureRect* background() const { return _background; }
  StoryBackdrop* stand_in_backdrop() const { return _stand_in; }
  const std::map<std::string, StoryActor*>& actors() const { return _actors; }
  bool typing() const { return _typing; }
  bool skipped() const { return _skipped; }
  int lines_shown() const { return _lines_shown; }

  // The emotion words the player knows and their tints; any other word is neutral (white).
  static engine::Color emotion_tint(std::string_view emotion);
  // Forgets the prepared actor pictures (tests that change the file system).
  static void clear_picture_cache();

 protected:
  void _ready() override;
  void _exit_tree() override;
  void _input(engine::InputEvent& event) override;

 private:
  engine::Task _play_scene(const data::StoryScene& scene);
  engine::Task _play_line(const data::StoryLine& line);
  engine::Task _fade(float alpha, double seconds);
  void _build();
  void _show_background(const std::string& bg);
  StoryActor* _actor_for(const std::string& speaker);
  void _settle(StoryActor* actor);
  void _play_emotion(StoryActor* actor, std::string_view emotion);
  void _end_typing();

  data::StoryScenes _scenes;
  bool _mark_seen;
  ui::Control* _cover = nullptr;
  ui::Control* _area = nullptr;
  ui::TextureRect* _background = nullptr;
  StoryBackdrop* _stand_in = nullptr;
  ui::Control* _actor_layer = nullptr;
  ui::Control* _box = nullptr;
  ui::Label* _text = nullptr;
  ui::PanelContainer* _plate = nullptr;
  ui::Label* _plate_label = nullptr;
  ui::Control* _arrow = nullptr;
  ui::Button* _skip = nullptr;
  ui::ColorRect* _curtain = nullptr;
  std::map<std::string, StoryActor*> _actors;
  int _right_slots = 0;
  bool _typing = false;
  engine::TweenRef _typewriter;
  bool _skipped = false;
  int _lines_shown = 0;
  engine::Signal<> _move_on;
};

}  // namespace torlune::screens
