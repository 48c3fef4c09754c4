#pragma once
// PlayerProfileWindow: one player's public profile card read by game id: name, level, id, online
// state, portrait, birthday and zodiac sign, introduction, team power, arena league and rank,
// heroes owned and stars earned. On the player's own card Change name and a settings popup for
// birthday and introduction; on another player's card Add friend or the state of a friendship.
//
// Other screens open it through `open(host, game_id)`; the lobby makes the player's own card and
// sets `rename_callback` to its rename dialog.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "backend/backend.hpp"
#include "engine/input_event.hpp"
#include "engine/task.hpp"
#include "screens/social/profile_parts.hpp"
#include "ui/line_edit.hpp"
#include "ui/option_button.hpp"

namespace torlune::screens::social {

class PlayerProfileWindow : public SocialWindow {
 public:
  static constexpr int ORDER = 70;
  static constexpr int INTRO_MAX = 28;
  static constexpr float INTRO_WIDTH = 236;
  struct Sign {
    int month, day;
    const char* en;
    const char* th;
  };
  static constexpr std::array<Sign, 12> ZODIAC{{{1, 20, "Aquarius", "กุมภ์"},
                                                {2, 19, "Pisces", "มีน"},
                                                {3, 21, "Aries", "เมษ"},
                                                {4, 20, "Taurus", "พฤษภ"},
                                                {5, 21, "Gemini", "เมถุน"},
                                                {6, 21, "Cancer", "กรกฎ"},
                                                {7, 23, "Leo", "สิงห์"},
                                                {8, 23, "Virgo", "กันย์"},
                                                {9, 23, "Libra", "ตุลย์"},
                                                {10, 23, "Scorpio", "พิจิก"},
                                                {11, 22, "Sagittarius", "ธนู"},
                                                {12, 22, "Capricorn", "มกร"}}};
  static constexpr std::array<const char*, 12> MONTHS_EN{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static constexpr std::array<const char*, 12> MONTHS_TH{"ม.ค.", "ก.พ.", "มี.ค.", "เม.ย.", "พ.ค.", "มิ.ย.",
                                                         "ก.ค.", "ส.ค.", "ก.ย.", "ต.ค.", "พ.ย.", "ธ.ค."};

  explicit PlayerProfileWindow(std::int64_t game_id);
  std::string_view type_name() const override { return "PlayerProfileWindow"; }

  // Creates a window for the game id and adds it to the host; it loads on entering the scene.
  static PlayerProfileWindow* open(ui::Control* host, std::int64_t game_id);

  // Called after the window has closed when the player presses Change name.
  std::function<void()> rename_callback;

  static std::string zodiac_name(int month, int day);
  static std::string birthday_text(int month, int day);
  static std::string league_name(int rating);
  static std::string seen_text(const json& data);

  std::int64_t game_id() const { return _game_id; }
  ui::Label* message() const { return _message; }
  ui_kit::DialogLayer* settings() const { return _popup; }
  ui::Label* settings_note() const { return _note; }
  ui::LineEdit* intro_field() const { return _intro; }
  ui::OptionButton* day_picker() const { return _day; }
  ui::OptionButton* month_picker() const { return _month; }
  ui::Button* button(const std::string& name) const;
  const json& data() const { return _data; }

  void _reload();
  void _open_settings_popup();
  void _save();
  void _clear_birthday();
  void _change_name();
  void _add_friend();

 protected:
  void _ready() override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  engine::Task _load();
  engine::Task _save_task(std::string bio, int month, int day);
  engine::Task _clear_task();
  engine::Task _friend_task(ui::Button* add);
  void _build(const json& data);
  void _close_popup();

  std::int64_t _game_id;
  json _data = json::object();
  ui::Label* _message = nullptr;
  ui_kit::DialogLayer* _popup = nullptr;
  ui::Label* _note = nullptr;
  ui::LineEdit* _intro = nullptr;
  ui::OptionButton* _day = nullptr;
  ui::OptionButton* _month = nullptr;
};

}  // namespace torlune::screens::social
