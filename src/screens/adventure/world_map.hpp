#pragma once
// WorldMap ("lobby/WorldMap"): the painted map of the world with the six chapters of the story,
// each a plate with its element and a route line to a pin. An open chapter hands itself to the
// stage map (`stage_map_chapter`, `stage_map_hard` false) and is recorded as `last_chapter` in
// adventure.cfg; a closed one says in a toast what opens it. Back and Escape lead to the lobby.
// Every way out goes through the black fade and only the first one acts.
#include <array>
#include <string>
#include <string_view>

#include "engine/signal.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::ui_kit {
class BackMedallion;
}

namespace torlune::screens {

class SceneFade;
class FadingToast;
class ChapterPlate;

struct ChapterRow {
  int id;
  std::string_view en;
  std::string_view th;
  std::string_view element;
  engine::Vec2 pos;  // plate centre, fractions of the screen
  engine::Vec2 tip;  // pin point, fractions of the screen
};

class WorldMap : public ui::Control {
 public:
  static constexpr const char* SCREEN = "lobby/WorldMap";
  static constexpr const char* LOBBY = "lobby/MainLobby";
  static constexpr const char* STAGE_MAP = "lobby/StageSelect";
  static constexpr const char* BACKGROUND = "bg/World Map Torluria.png";
  static constexpr double TOAST_HOLD = 1.4;
  static constexpr double TOAST_FADE = 0.4;
  static const std::array<ChapterRow, 6> CHAPTERS;
  static constexpr std::array<int, 3> OPEN_CHAPTERS{1, 2, 3};

  WorldMap();
  std::string_view type_name() const override { return "WorldMap"; }

  static bool _exists(int id);
  // Listed and its first stage unlocked.
  static bool _chapter_open(int id);
  // The toast a closed chapter answers ("" for an open one).
  static std::string closed_text(int id);

  void _on_chapter_chosen(int id);
  void _say(const std::string& text);
  bool _go(const std::string& screen);
  engine::Vec2 plate_centre(int id) const;

  ChapterPlate* plate(int id) const;
  FadingToast* toast() const { return _toast; }
  SceneFade* fade() const { return _fade; }
  ui_kit::BackMedallion* back_button() const { return _back; }
  ui::Label* title() const { return _title; }
  bool leaving() const;

 protected:
  void _ready() override;
  void _unhandled_input(engine::InputEvent& event) override;
  void _on_resized() override;

 private:
  void _layout();

  std::array<ChapterPlate*, 6> _plates{};
  ui::Control* _routes = nullptr;
  ui::Label* _title = nullptr;
  ui_kit::BackMedallion* _back = nullptr;
  FadingToast* _toast = nullptr;
  SceneFade* _fade = nullptr;
};

// One chapter's plate: 216 x 61, its element, caption and name; gold and hovering when open,
// grey with a padlock when closed. A left press anywhere on it emits `chosen`.
class ChapterPlate : public ui::Control {
 public:
  static constexpr engine::Vec2 SIZE{216, 61};
  ChapterPlate();
  std::string_view type_name() const override { return "ChapterPlate"; }

  void setup(const ChapterRow& chapter, bool is_open);
  int chapter_id() const { return _id; }
  bool is_open() const { return _open; }
  ui::Label* caption() const { return _caption; }
  ui::Label* name_label() const { return _name; }
  engine::Signal<int> chosen;

  void gui_input(engine::InputEvent& event) override;

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  void _hover(bool on);
  int _id = 0;
  bool _open = false;
  std::string _element;
  ui::Label* _caption = nullptr;
  ui::Label* _name = nullptr;
};

}  // namespace torlune::screens
