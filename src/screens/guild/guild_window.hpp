#pragma once
// GuildWindow ("lobby/guild_window"): finding, founding, running and leaving a guild, over the
// lobby. Outside a guild it shows the Find and Create pages; inside, Overview, Members, Joins
// (leader and deputies), Shop, Boss, Log and Settings. It draws from `guild` of the backend and
// sends every change through the backend's guild calls; each change answers the new state,
// which the backend stores before the page is drawn again.
//
// One busy flag lets one changing call run at a time (and holds off the 20 s refresh). Loads
// (list, requests, log, shop) are shown when they arrive if the window still shows their page.
// At most one confirmation dialog exists; Escape closes it first, then the window.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend.hpp"
#include "core/json.hpp"
#include "engine/task.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"
#include "ui/line_edit.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box.hpp"

namespace torlune::ui {
class VBoxContainer;
}
namespace torlune::ui_kit {
class DialogLayer;
}

namespace torlune::screens::guild {

using engine::Color;

// The guild's badge: a drawn shield in the emblem colour with the guild's initial, or the
// emblem picture when it ships.
class Emblem : public ui::Control {
 public:
  Emblem(int index, const std::string& guild_name, float side);
  std::string_view type_name() const override { return "Emblem"; }
  int index() const { return _index; }
  Color color() const;
  const std::string& initial() const { return _initial; }
  bool has_picture() const { return _picture != nullptr; }
  void set_guild_name(const std::string& guild_name);
  // The shield's outer corners for a square of side `s` at `origin`.
  static std::vector<engine::Vec2> shield(engine::Vec2 origin, float s, float toward_centre);

 protected:
  void _draw(render::Canvas& canvas) override;
  void _on_resized() override;

 private:
  void _place_letter();
  int _index = 1;
  std::string _initial;
  render::TexturePtr _picture;
  ui::Label* _letter = nullptr;
};

class GuildWindow : public ui::Control {
 public:
  static constexpr const char* WINDOW_NAME = "lobby/guild_window";
  static constexpr int ORDER = 65;
  static constexpr double REFRESH_SECONDS = 20.0;
  static constexpr int GUILD_NAME_MAX = 16;
  static constexpr int NOTICE_MAX = 120;
  // The height of a guild card of the find page: every card of the list takes the height of one
  // with a notice line, so the list never grows as it scrolls to the first such card.
  static constexpr float GUILD_CARD_HEIGHT = 91;

  GuildWindow();
  std::string_view type_name() const override { return "GuildWindow"; }

  // ---- shared pieces ----
  static std::unique_ptr<Emblem> _emblem(int index, const std::string& guild_name, float side);
  static constexpr int EMBLEM_COUNT = 12;
  static Color emblem_color(int index);
  static int clamp_emblem(int index);
  // Guild art under assets/ui/guild/ (cached; a missing file is remembered as missing).
  static render::TexturePtr art(const std::string& file);

  // ---- text forms ----
  static long long whole(const json& record, std::string_view key, long long fallback = 0);
  static std::string percent(double fraction);
  static std::string _ago(long long minutes);
  static std::string role_name(long long role);
  // A rule of the state's `rules` (its default when missing or not a map).
  static double rule(const json& state, std::string_view key);
  static std::string trimmed(const std::string& text);
  // A log entry as its sentence.
  static std::string log_sentence(const json& entry);
  // The tabs of the row for a state: inside a guild by role, else Find and Create.
  static std::vector<std::pair<std::string, std::string>> tabs_for(const json& state);
  // Whether the timer draws the page of `mode` again.
  static bool refresh_redraws(const std::string& mode);

  // ---- reading back ----
  ui_kit::DialogLayer* dialog() const { return _dialog; }
  ui_kit::DialogLayer* confirmation() const;
  const std::string& mode() const { return _mode; }
  bool busy() const { return _busy; }
  int builds() const { return _builds; }
  ui::Label* message() const { return _message; }
  ui::Control* body() const { return _body; }
  ui::Button* tab(const std::string& mode) const;
  // The first live button below the body (or the whole window) with this text.
  ui::Button* button(const std::string& text) const;
  std::vector<ui::Button*> buttons_in(ui::Control* parent) const;
  // Live controls whose name begins with `name`, top to bottom.
  std::vector<ui::Control*> rows(const std::string& name) const;
  ui::LineEdit* field(const std::string& name) const;
  std::vector<std::string> body_texts() const;
  const std::string& shop_hero() const { return _shop_hero; }
  int create_emblem() const { return _create_emblem; }

  // ---- operations ----
  void _rebuild();
  void _go(const std::string& mode);
  void _refresh();
  using Call = std::function<backend::Reply<json>()>;
  void _act(Call call, std::string ok_message, std::string next_mode = {});
  void _ask(const std::string& question, std::function<void()> yes);
  void _say(const std::string& text, Color color);

 protected:
  void _ready() override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  void _tab_row(ui::Control* parent, const json& state);
  void _build_find(ui::Control* parent, const json& state);
  std::unique_ptr<ui::Control> _guild_card(int index, const json& applied, long long my_level);
  void _build_banner(ui::Control* parent, const json& state);
  void _points_line(ui::Control* parent, const json& state);
  void _build_create(ui::Control* parent, const json& state);
  void _build_main(ui::Control* parent, const json& state);
  void _build_members(ui::Control* parent, const json& state);
  void _build_requests(ui::Control* parent);
  void _build_log(ui::Control* parent);
  void _build_shop(ui::Control* parent);
  void _build_boss(ui::Control* parent);
  void _build_settings(ui::Control* parent, const json& state);
  void _on_create();
  void _on_rename();
  void _on_buy(const json& product);
  engine::Task _timer();
  engine::Task _refresh_task();
  engine::Task _act_task(Call call, std::string ok_message, std::string next_mode);
  engine::Task _load_list();
  engine::Task _load_requests();
  engine::Task _load_log();
  engine::Task _load_shop();
  engine::Task _buy_task(std::string product, std::string hero, std::string label);

  std::string _mode = "main";
  bool _busy = false;
  int _builds = 0;
  json _list = json::array();  // the guilds of the last answer
  bool _list_loaded = false;
  std::string _search;
  json _requests = json::array();
  json _log = json::array();
  std::string _create_name;
  int _create_emblem = 1;
  std::string _notice;
  std::string _new_name;
  json _shop = json::object();
  bool _shop_loaded = false;
  std::string _shop_hero;
  ui_kit::DialogLayer* _dialog = nullptr;
  ui_kit::DialogLayer* _confirm = nullptr;
  ui::ScrollContainer* _scroll = nullptr;
  ui::Control* _body = nullptr;
  ui::Label* _message = nullptr;
  // The create page's preview, updated as the name is typed.
  Emblem* _preview = nullptr;
  ui::Label* _preview_name = nullptr;
};

}  // namespace torlune::screens::guild
