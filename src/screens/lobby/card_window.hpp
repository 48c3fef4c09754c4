#pragma once
// CardWindow: a card-menu window, a standard dialog holding one row of equal cards. Each card
// shows an art area (a picture cropped to fill it, or a drawn glyph), a title, a short text and
// one button. A card runs the caller's action, or opens a web address in the system browser after
// an "OPEN LINK" confirmation whose "Do not ask again" is kept per device in `links.cfg`. A
// disabled card is dimmed, carries a padlock and cannot be pressed; cards with an id can show a
// count badge set later.
//
//   auto* layer = CardWindow::create(host, "BATTLE", {{.title = "Tower", .on_press = ...}}, {.width = 0.42f});
//   layer->show();
//   CardWindow::set_badge(layer, "friends", "3");
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "render/texture.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace torlune::platform {
class Browser;
}

namespace torlune::screens {

struct CardArtConfig {
  std::string kind = "glyph";  // "picture" or "glyph"
  std::string path;            // picture art
  float shift = 0;             // crop window shift, a fraction of the picture's width
  std::string glyph;           // swords, tower, door, shield, chat, party, page, map
  engine::Color color{0.12f, 0.2f, 0.45f, 1};
};

struct CardEntry {
  std::string id;
  std::string title;
  std::string text;
  std::string button = "OK";
  CardArtConfig art;
  std::function<void()> on_press;
  std::string url;  // when not empty, a press opens it through the confirmation
  std::string tut;  // tutorial tag: the button joins `tut_<tag>`
  bool enabled = true;
  std::string badge;
};

struct CardWindowOptions {
  float width = 0.33f;  // half the panel's width as a fraction of the screen width
  float card_height = 300;
  std::string note;
};

// The art area of a card.
class CardArt : public ui::Control {
 public:
  CardArt();
  std::string_view type_name() const override { return "CardArt"; }
  CardArtConfig config;
  bool dim = false;
  std::string badge;
  // The crop of a picture of `picture` size for an area of `area` size (texels).
  static engine::Rect2 crop(engine::Vec2 picture, engine::Vec2 area, float shift);
  // A badge of digits only or "9+" draws a disc; any other text a tag.
  static bool badge_is_count(const std::string& text);
  // Pictures by path for every card window; a missing file is remembered as missing.
  static render::TexturePtr picture(const std::string& path);

 protected:
  void _on_resized() override { queue_redraw(); }
  void _draw(render::Canvas& canvas) override;

 private:
  void _draw_glyph(render::Canvas& canvas, engine::Vec2 c, float u);
};

class CardWindow : public engine::Node {
 public:
  static constexpr const char* CONFIG_PATH = "links.cfg";
  static constexpr int CONFIRM_ORDER = 80;

  static ui_kit::DialogLayer* create(ui::Control* host, const std::string& title, std::vector<CardEntry> cards,
                                     CardWindowOptions options = {});
  static void set_badge(ui_kit::DialogLayer* layer, const std::string& card_id, const std::string& text);
  // The controller of a layer made by `create`, else null.
  static CardWindow* of(ui::Control* layer);
  // Tests and the web build hand in their own browser; null uses the system browser.
  static void set_browser(platform::Browser* browser);

  CardWindow() : Node("controller") {}
  std::string_view type_name() const override { return "CardWindow"; }

  ui_kit::DialogLayer* confirm() const { return _confirm; }
  ui::Label* confirm_text() const { return _confirm_text; }
  ui::Button* confirm_check() const { return _confirm_check; }
  const std::string& pending_url() const { return _pending_url; }
  CardArt* art(const std::string& id) const;

  void _pressed(const CardEntry& card);
  void _open_link(const std::string& url, const std::string& title);

 private:
  ui::Control* _make_card(ui::Control* row, const CardEntry& card, float card_height);
  void _build_confirm(ui::Control* host);
  static void _open_in_browser(const std::string& url);

  ui_kit::DialogLayer* _layer = nullptr;
  ui_kit::DialogLayer* _confirm = nullptr;
  ui::Label* _confirm_text = nullptr;
  ui::Button* _confirm_check = nullptr;
  std::string _pending_url;
  std::map<std::string, CardArt*> _arts;
  std::vector<CardEntry> _cards;
};

}  // namespace torlune::screens
