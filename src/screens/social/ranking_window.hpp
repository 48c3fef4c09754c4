#pragma once
// RankingWindow ("RankingWindow"): the server's leaderboards (team power, diamonds, rubies,
// gold), one board at a time with its top 100, the player's own rank, the time of the board's
// next refresh and a search for one player's place. Every tab press starts a new load; a serial
// number drops the answers of older loads.
#include <array>
#include <memory>
#include <string>

#include "backend/backend.hpp"
#include "engine/task.hpp"
#include "render/texture.hpp"
#include "screens/social/profile_parts.hpp"
#include "ui/box_container.hpp"
#include "ui/line_edit.hpp"

namespace torlune::screens::social {

// The trophy of ranks 1 to 3: its picture when one ships, else a drawn cup.
class Trophy : public ui::Control {
 public:
  explicit Trophy(int rank);
  std::string_view type_name() const override { return "Trophy"; }
  int rank;
  static constexpr const char* ART = "assets/ui/ranking/trophy_%d.png";
  static engine::Color rank_color(int rank);
  bool has_art() const { return _art != nullptr; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  render::TexturePtr _art;
};

class RankingWindow : public SocialWindow {
 public:
  static constexpr const char* WINDOW_NAME = "RankingWindow";
  static constexpr int ORDER = 65;
  static constexpr int SEARCH_CHARS = 24;
  static constexpr std::int64_t REFRESH_STEP = 600;
  static constexpr float ROW_HEIGHT = 64;
  struct Board {
    const char* key;
    const char* en;
    const char* th;
  };
  static constexpr std::array<Board, 4> BOARDS{{{"power", "Power", "พลัง"},
                                                {"gems", "Diamonds", "เพชร"},
                                                {"rubies", "Rubies", "รูบี้"},
                                                {"gold", "Gold", "ทอง"}}};

  RankingWindow();
  std::string_view type_name() const override { return "RankingWindow"; }

  static std::string caption(const std::string& board);
  // Minutes until the next refresh after `updated`, raised, never below 0.
  static std::int64_t refresh_minutes(std::int64_t updated, std::int64_t now);
  // The two footer lines of a board answer.
  static std::string footer_text(const std::string& board, const json& answer, std::int64_t now);
  // "1,234,567" of the value without its sign.
  static std::string value_text(std::int64_t value);

  const std::string& board() const { return _board; }
  int serial() const { return _serial; }
  ui::Control* list() const { return _list; }
  ui::Control* result() const { return _result; }
  ui::Label* footer() const { return _footer; }
  ui::LineEdit* search_field() const { return _search; }
  ui::Button* tab_button(const std::string& board) const;

  void _select(const std::string& board);
  void _find();

 protected:
  void _ready() override;

 private:
  engine::Task _load();
  engine::Task _find_task(std::string query);
  ui::Control* _row(ui::Control* parent, const json& entry, bool own);
  std::unique_ptr<ui::Control> _make_row(const json& entry, bool own);

  std::string _board = "power";
  int _serial = 0;
  ui::HBoxContainer* _tabs = nullptr;
  ui::LineEdit* _search = nullptr;
  ui::VBoxContainer* _result = nullptr;
  ui::VBoxContainer* _list = nullptr;
  ui::Label* _footer = nullptr;
};

}  // namespace torlune::screens::social
