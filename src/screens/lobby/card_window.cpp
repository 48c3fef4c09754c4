/*
 * Shows a dialog with a row of cards, each with art, a title, a text and a button that runs a
 * callback or opens a web link. CardWindow::create builds the dialog and hangs a CardWindow node
 * under it, which keeps the cards, their art by id and the link question. A pressed link goes
 * through _open_link, which asks first unless the player has switched that off, and then to
 * _open_in_browser. CardArt paints itself from its config, dim and badge fields, so code that
 * changes one later must ask for a redraw.
 */
#include "screens/lobby/card_window.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/browser.hpp"
#include "platform/system_browser.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "screens/kit/lobby_files.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/check_box.hpp"
#include "ui/label.hpp"
#include "ui/panel_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;
using lobby_draw::apply_rect;
using namespace lobby_draw;

namespace {

constexpr float PI = 3.14159265f;
const Color FRAME_GOLD{0.82f, 0.68f, 0.36f, 1};
// Shared by all card windows and not owned: whoever sets it must keep it alive or set it back to
// null. Null means the system's own browser.
platform::Browser* g_browser = nullptr;

// One cache for all cards, made on first use and never emptied here.
std::map<std::string, render::TexturePtr>& picture_cache() {
  static std::map<std::string, render::TexturePtr> c;
  return c;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CardArt

CardArt::CardArt() : Control("CardArt") { set_mouse_filter(ui::MouseFilter::Ignore); }

// A failed load is stored as null too, so a missing picture is not looked up again on every draw,
// but a file that appears later is not noticed either.
render::TexturePtr CardArt::picture(const std::string& path) {
  auto& c = picture_cache();
  if (auto it = c.find(path); it != c.end()) return it->second;
  render::TexturePtr t = path.empty() ? nullptr : render::TextureCache::shared().get(path);
  c.emplace(path, t);
  return t;
}

// Finds the largest part of the picture with the area's proportions. A 400 x 200 picture on a
// square area keeps a width of 200 from x = 100; a shift of 0.1 moves that by 40, to 140. The
// shift is a share of the full width and is not clamped, so here it must stay within 0.25 either
// way. Pictures taller than the area are cut evenly above and below and ignore the shift.
Rect2 CardArt::crop(Vec2 pic, Vec2 area, float shift) {
  if (pic.x <= 0 || pic.y <= 0 || area.x <= 0 || area.y <= 0) return {};
  const float a = area.x / area.y;
  if (pic.x / pic.y > a) {
    const float w = pic.y * a;
    return {(pic.x - w) * 0.5f + shift * pic.x, 0, w, pic.y};
  }
  const float h = pic.x / a;
  return {0, (pic.y - h) * 0.5f, pic.x, h};
}

// Decides between the round counter and the flat tag: "12" and "9+" are counts, "NEW" and "10+"
// are not. The unsigned char matters, since isdigit is undefined for negative values, which the
// bytes of Thai text can be.
bool CardArt::badge_is_count(const std::string& text) {
  if (text == "9+") return true;
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char ch) { return std::isdigit(ch) != 0; });
}

// Paints from back to front: backing, picture or glyph, frame, lock veil, badge. The order
// matters, as the veil must cover the art while the badge stays bright on a locked card.
void CardArt::_draw(render::Canvas& canvas) {
  const Vec2 s = size();
  if (s.x <= 0 || s.y <= 0) return;
  const Rect2 area{{0, 0}, s};
  rounded_box(canvas, area, 10, shade(config.color, -0.35f));
  // A picture that fails to load leaves just the coloured backing. The glyph is drawn only for
  // other kinds or when no path is given.
  render::TexturePtr pic = config.kind == "picture" && !config.path.empty() ? picture(config.path) : nullptr;
  if (config.kind == "picture" && !config.path.empty()) {
    if (pic) {
      const Vec2 psize{float(pic->width()), float(pic->height())};
      const Rect2 src = crop(psize, s, config.shift);
      const Rect2 inset = area.grow(-2);
      const auto pts = rounded_rect(inset, 9, 7);
      std::vector<Vec2> uvs;
      uvs.reserve(pts.size());
      // Each corner point of the rounded shape is mapped to the same relative place in the cropped
      // part. With the part (140, 0, 200, 200) of a 400 x 200 picture, the middle of the card
      // reads (240, 100), which is uv (0.6, 0.5).
      for (const Vec2& p : pts) {
        const Vec2 f{(p.x - inset.position.x) / inset.size.x, (p.y - inset.position.y) / inset.size.y};
        uvs.push_back({(src.position.x + f.x * src.size.x) / psize.x, (src.position.y + f.y * src.size.y) / psize.y});
      }
      canvas.draw_colored_polygon(pts, Color::white(), uvs, pic);
    }
  } else {
    const float band = s.y / 8.0f;
    // Eight bands of white fade downwards, from an alpha of 0.144 at the top to 0.018 at the
    // bottom, for a soft sheen behind the glyph.
    for (int k = 0; k < 8; ++k) canvas.draw_rect({0, band * float(k), s.x, band}, {1, 1, 1, 0.018f * float(8 - k)});
    _draw_glyph(canvas, s * 0.5f, 0.3f * std::min(s.x, s.y));
  }
  canvas.draw_polyline(rounded_rect(area, 10), FRAME_GOLD.with_alpha(0.7f), 1.0f, true, true);
  if (dim) {
    rounded_box(canvas, area.grow(-1), 9, {0.02f, 0.04f, 0.1f, 0.55f});
    const Vec2 c = s * 0.5f;
    // Loaded once, when the first locked card is drawn, and shared by all. If that fails, the
    // simple padlock below is drawn from then on.
    static render::TexturePtr lock = render::TextureCache::shared().get("ui/padlock_locked.png");
    if (lock) {
      // Grows with the card up to 54: a height of 112 gives about 47.
      const float side = std::min(0.42f * s.y, 54.0f);
      canvas.draw_texture_rect(lock, {c - Vec2{side, side} * 0.5f, {side, side}});
    } else {
      const Color grey{0.78f, 0.8f, 0.88f, 1};
      // The dark, wider arc goes first and leaves an outline around the grey one. With y pointing
      // down, the angles from PI to 2 PI are the upper half, the shackle.
      canvas.draw_arc(c + Vec2{0, -3}, 8, PI, 2 * PI, 12, UIKit::INK, 5, true);
      canvas.draw_arc(c + Vec2{0, -3}, 8, PI, 2 * PI, 12, grey, 2.4f, true);
      canvas.draw_rect({c.x - 13, c.y - 2, 26, 20}, UIKit::INK);
      canvas.draw_rect({c.x - 11, c.y, 22, 16}, grey);
    }
  }
  if (badge.empty()) return;
  const auto font = services::UIFonts::button();
  if (badge_is_count(badge)) {
    const Vec2 c{s.x - 18, 18};
    canvas.draw_circle(c + Vec2{0, 1.5f}, 13, {0, 0, 0, 0.35f}, true, -1, true);
    canvas.draw_circle(c, 13, {1, 1, 1, 0.95f}, true, -1, true);
    canvas.draw_circle(c, 11, {0.86f, 0.14f, 0.14f, 1}, true, -1, true);
    centered_text(canvas, font, 15, badge, c, Color::white());
  } else {
    const float w = text_width(font, 12, badge) + 16;
    // The tag keeps 6 from the right edge and grows to the left with its text: a text 24 wide on a
    // card 200 wide gives a tag from 154 to 194.
    const Rect2 tag{s.x - 6 - w, 6, w, 20};
    canvas.draw_rect(tag, {0.85f, 0.15f, 0.15f, 1});
    canvas.draw_rect(tag, {1, 1, 1, 0.8f}, false, 1);
    centered_text(canvas, font, 12, badge, tag.center(), Color::white());
  }
}

// Shapes are given in units of u around the centre c, with y pointing down, so they scale with the
// card. Line widths are in pixels and mostly do not scale.
void CardArt::_draw_glyph(render::Canvas& canvas, Vec2 c, float u) {
  const Color ink = UIKit::INK, gold = UIKit::GOLD;
  auto P = [&](float x, float y) { return c + Vec2{x, y} * u; };
  auto dark = [&](float pct) { return shade(config.color, -pct); };
  // The ink line is 3 wider than the gold one over it, which leaves an outline of 1.5 on both
  // sides.
  auto stroke = [&](Vec2 a, Vec2 b, float w) {
    canvas.draw_line(a, b, ink, w + 3, true);
    canvas.draw_line(a, b, gold, w, true);
  };
  auto block = [&](float x, float y, float w, float h, Color col) { canvas.draw_rect({P(x, y), Vec2{w, h} * u}, col); };
  auto disc = [&](float x, float y, float r, Color col) { canvas.draw_circle(P(x, y), r * u, col, true, -1, true); };
  const std::string& g = config.glyph;
  if (g == "swords") {
    stroke(P(-1, 1), P(1, -1), 5);
    stroke(P(1, 1), P(-1, -1), 5);
    // The crossguard sits on the first blade and runs across it. Its length is in pixels, so it
    // stays the same on a large card.
    const Vec2 cg = P(-0.55f, 0.55f);
    stroke(cg + Vec2{-8, -8}, cg + Vec2{8, 8}, 4);
  } else if (g == "tower") {
    block(-0.55f, -1, 1.1f, 2, ink);
    block(-0.45f, -0.9f, 0.9f, 1.8f, gold);
    for (float x : {-0.55f, -0.11f, 0.33f}) block(x, -1.25f, 0.26f, 0.3f, gold);
    block(-0.14f, 0.35f, 0.28f, 0.65f, dark(0.5f));
  } else if (g == "door") {
    // Each shape is a disc with a block below it, drawn from the largest to the smallest: outline,
    // gold frame, dark opening.
    disc(0, -0.2f, 0.8f, ink);
    block(-0.8f, -0.2f, 1.6f, 1.25f, ink);
    disc(0, -0.2f, 0.68f, gold);
    block(-0.68f, -0.2f, 1.36f, 1.1f, gold);
    disc(0, -0.15f, 0.42f, dark(0.55f));
    block(-0.42f, -0.15f, 0.84f, 0.95f, dark(0.55f));
  } else if (g == "shield") {
    const Vec2 pts[5] = {P(-0.9f, -0.9f), P(0.9f, -0.9f), P(0.9f, 0.1f), P(0, 1.2f), P(-0.9f, 0.1f)};
    canvas.draw_colored_polygon(pts, gold);
    canvas.draw_polyline(pts, ink, 3, true, true);
    disc(0, -0.1f, 0.34f, dark(0.4f));
  } else if (g == "chat") {
    disc(-0.25f, -0.15f, 0.95f, ink);
    disc(-0.25f, -0.15f, 0.82f, gold);
    const Vec2 tail[3] = {P(-0.6f, 0.55f), P(-0.9f, 1.15f), P(-0.05f, 0.75f)};
    canvas.draw_colored_polygon(tail, gold);
    for (float x : {-0.6f, -0.25f, 0.1f}) disc(x, -0.15f, 0.1f, dark(0.5f));
  } else if (g == "party") {
    // The middle figure comes last and is larger, so it stands in front of the other two. Its
    // shoulders end 1.606 units below the centre, just inside the 1.667 units that half the
    // shorter side measures.
    const struct {
      float x, y, scale;
    } busts[3] = {{-0.85f, 0.15f, 0.55f}, {0.85f, 0.15f, 0.55f}, {0, -0.05f, 0.72f}};
    for (const auto& b : busts) {
      const float k = b.scale;
      disc(b.x, b.y - 0.55f * k, 0.62f * k, ink);
      disc(b.x, b.y - 0.55f * k, 0.5f * k, gold);
      disc(b.x, b.y + 1.15f * k, 1.15f * k, ink);
      disc(b.x, b.y + 1.15f * k, 1.0f * k, gold);
    }
  } else if (g == "page") {
    block(-0.8f, -1, 1.6f, 2, ink);
    block(-0.7f, -0.9f, 1.4f, 1.8f, Color::hex(0xFFF1C7));
    for (int k = 0; k < 4; ++k) block(-0.5f, -0.55f + 0.4f * float(k), 1, 0.14f, dark(0.4f));
  } else if (g == "map") {
    // A map folded in three panels, a mountain, a dashed road and the red cross of a goal.
    const Vec2 top[4] = {P(-1.2f, -0.72f), P(-0.4f, -0.92f), P(0.4f, -0.72f), P(1.2f, -0.92f)};
    const Vec2 bottom[4] = {P(-1.2f, 0.92f), P(-0.4f, 0.72f), P(0.4f, 0.92f), P(1.2f, 0.72f)};
    for (int k = 0; k < 3; ++k) {
      // The corners go round the panel, along the top and back along the bottom; in another order
      // the sides would cross.
      const Vec2 panel[4] = {top[k], top[k + 1], bottom[k + 1], bottom[k]};
      canvas.draw_colored_polygon(panel, k == 1 ? shade(gold, -0.18f) : gold);
      canvas.draw_polyline(panel, ink, 3, true, true);
    }
    const Vec2 peak[3] = {P(-1.02f, 0.05f), P(-0.74f, -0.42f), P(-0.46f, 0.05f)};
    canvas.draw_colored_polygon(peak, dark(0.45f));
    const Vec2 snow[3] = {P(-0.83f, -0.27f), P(-0.74f, -0.42f), P(-0.65f, -0.27f)};
    canvas.draw_colored_polygon(snow, Color::hex(0xFFF1C7));
    // The road: a gentle curve from the lower left to the goal, every other piece drawn.
    const Vec2 from = P(-0.85f, 0.52f), bend = P(0.05f, 0.75f), to = P(0.72f, -0.3f);
    // A quadratic curve: t = 0 is from, t = 1 is to, and bend pulls the middle towards itself
    // without being touched.
    auto road = [&](float t) { return from * ((1 - t) * (1 - t)) + bend * (2 * t * (1 - t)) + to * (t * t); };
    constexpr int PIECES = 9;
    // Steps by two draw pieces 0, 2, 4, 6 and 8. With an odd number of pieces the last one ends at
    // t = 1, right at the cross.
    for (int k = 0; k < PIECES; k += 2) {
      canvas.draw_line(road(float(k) / PIECES), road(float(k + 1) / PIECES), dark(0.55f), std::max(2.0f, 0.09f * u), true);
    }
    const Color red{0.82f, 0.18f, 0.16f, 1};
    const float arm = 0.2f;
    for (const float sx : {-1.0f, 1.0f}) {
      const Vec2 a = to + Vec2{-arm * sx, -arm} * u, b = to + Vec2{arm * sx, arm} * u;
      canvas.draw_line(a, b, ink, 6, true);
      canvas.draw_line(a, b, red, 3.5f, true);
    }
  } else {
    // An unknown or empty glyph name still shows something: a plain gold disc.
    disc(0, 0, 0.9f, gold);
  }
}

// ---------------------------------------------------------------------------------------------
// CardWindow

void CardWindow::set_browser(platform::Browser* browser) { g_browser = browser; }

// Gets from the dialog that create() returned back to its CardWindow. Null for a null layer or one
// without such a child.
CardWindow* CardWindow::of(ui::Control* layer) {
  if (!layer) return nullptr;
  return dynamic_cast<CardWindow*>(layer->find_child<engine::Node>("controller", false));
}

CardArt* CardWindow::art(const std::string& id) const {
  auto it = _arts.find(id);
  return it == _arts.end() ? nullptr : it->second;
}

// The dialog is returned and the CardWindow lives under it as a child node. options.width is half
// the panel's width as a share of the host: 0.4 spans 0.1 to 0.9.
ui_kit::DialogLayer* CardWindow::create(ui::Control* host, const std::string& title, std::vector<CardEntry> cards,
                                        CardWindowOptions options) {
  ui_kit::DialogLayer* layer = UIKit::make_dialog(host, title);
  layer->set_name("CardWindow");
  auto* self = layer->make_child<CardWindow>();
  self->_layer = layer;
  // Must happen before the cards are built: _make_card works out a card's index from its address
  // inside _cards.
  self->_cards = std::move(cards);
  apply_rect(layer->panel(), 0.5f - options.width, 0.12f, 0.5f + options.width, 0.88f);
  ui::VBoxContainer* column = layer->content();
  column->set_separation(10);
  column->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 30});
  auto* row = column->make_child<ui::HBoxContainer>("Cards");
  row->set_separation(14);
  row->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  for (const CardEntry& card : self->_cards) self->_make_card(row, card, options.card_height);
  if (!options.note.empty()) {
    auto* note = column->make_child<ui::Label>(options.note, "Note");
    note->set_font_size(13);
    note->set_font_color(Color::hex(0x8D99BD));
    note->set_horizontal_alignment(ui::HAlign::Center);
    note->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  }
  // The question hangs under the host, beside the card dialog and not inside it, and is built once
  // to be reused for every link.
  self->_build_confirm(host);
  return layer;
}

ui::Control* CardWindow::_make_card(ui::Control* row, const CardEntry& card, float card_height) {
  const bool enabled = card.enabled;
  auto* frame = row->make_child<ui::PanelContainer>("Card");
  frame->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  frame->set_custom_minimum_size({150, card_height});
  auto box = ui::StyleBoxFlat::make({0.02f, 0.05f, 0.14f, 0.62f});
  box->border_color = FRAME_GOLD.with_alpha(enabled ? 0.8f : 0.35f);
  box->set_border_width_all(1);
  box->set_corner_radius_all(14);
  box->shadow_color = {0, 0, 0, 0.4f};
  box->shadow_size = 5;
  box->set_content_margin(0, 10);
  box->set_content_margin(1, 10);
  box->set_content_margin(2, 10);
  box->set_content_margin(3, 12);
  frame->add_theme_stylebox_override("panel", box);
  auto* col = frame->make_child<ui::VBoxContainer>("Column");
  col->set_separation(7);
  auto* art = col->make_child<CardArt>();
  art->config = card.art;
  art->dim = !enabled;
  art->badge = card.badge;
  art->set_custom_minimum_size({0, 112});
  art->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  // A card without an id cannot be reached by art() or set_badge(). If two cards share an id, the
  // later one takes the entry.
  if (!card.id.empty()) _arts[card.id] = art;
  auto* title = col->make_child<ui::Label>(card.title, "Title");
  title->set_font(services::UIFonts::heading_soft());
  title->set_font_size(19);
  title->set_horizontal_alignment(ui::HAlign::Center);
  title->set_font_color(enabled ? Color::hex(0xF6DDA0) : Color::hex(0x9AA3BF));
  auto* text = col->make_child<ui::Label>(card.text, "Text");
  text->set_font_size(14);
  text->set_horizontal_alignment(ui::HAlign::Center);
  text->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  text->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  text->set_font_color(enabled ? Color::hex(0xC3CDEA) : Color::hex(0x7F89A6));
  auto* button = col->make_child<ui::Button>(card.button.empty() ? std::string("OK") : card.button, "Button");
  button->set_custom_minimum_size({0, 46});
  if (enabled) {
    UIKit::style_primary(button, 17);
  } else {
    UIKit::style_secondary(button, 15);
    // A disabled card keeps its button visible but faded, so the row looks the same and the card
    // cannot be pressed.
    button->set_disabled(true);
    button->set_modulate({1, 1, 1, 0.6f});
  }
  if (!card.tut.empty()) button->add_to_group("tut_" + card.tut);
  // card must be an element of _cards itself, since a copy would give a meaningless distance. The
  // third card gives 2. The handler keeps this index and checks it again on each press, so it
  // holds no reference to the card.
  const size_t index = size_t(&card - _cards.data());
  button->pressed.connect(this, [this, index] {
    if (index < _cards.size()) _pressed(_cards[index]);
  });
  return frame;
}

// A link wins over a callback when a card has both, and a card with neither does nothing.
void CardWindow::_pressed(const CardEntry& card) {
  if (!card.url.empty()) {
    _open_link(card.url, card.title);
  } else if (card.on_press) {
    card.on_press();
  }
}

void CardWindow::_open_link(const std::string& url, const std::string& title) {
  // Read on each press, so a choice saved in one window counts at once in any other.
  if (LobbyFiles::as_bool(LobbyFiles::read(CONFIG_PATH, "links", "skip_confirm", false), false)) {
    _open_in_browser(url);
    return;
  }
  _pending_url = url;
  std::string message = Lang::t("Open %s in your browser?\nThe game keeps running.", "เปิด %s ในเบราว์เซอร์หรือไม่?\nเกมยังคงทำงานต่อ");
  // Replaces only the first mark and does not read the result again, so a title that itself
  // contains one is shown as written. The question names the card's title, not its address.
  if (auto at = message.find("%s"); at != std::string::npos) message.replace(at, 2, title);
  _confirm_text->set_text(message);
  // The box is reused, so a tick left behind by a cancelled question must not carry over to the
  // next link.
  _confirm_check->set_pressed(false, false);
  _confirm->show();
}

void CardWindow::_open_in_browser(const std::string& url) {
  // Only plain web addresses ever reach the system browser.
  if (!platform::Browser::is_web_address(url)) return;
  if (g_browser) {
    g_browser->open_url(url);
    return;
  }
  platform::SystemBrowser system;
  system.open_url(url);
}

// Builds the question with an empty text, which _open_link fills in before showing it. The z index
// is set apart so that it can lie over the card dialog.
void CardWindow::_build_confirm(ui::Control* host) {
  _confirm = UIKit::make_dialog(host, Lang::t("OPEN LINK", "เปิดลิงก์"), 0.6f, false);
  _confirm->set_name("LinkConfirm");
  _confirm->set_z_index(CONFIRM_ORDER);
  apply_rect(_confirm->panel(), 0.34f, 0.34f, 0.66f, 0.66f);
  ui::VBoxContainer* column = _confirm->content();
  column->set_separation(10);
  _confirm_text = column->make_child<ui::Label>("", "Message");
  _confirm_text->set_horizontal_alignment(ui::HAlign::Center);
  _confirm_text->set_vertical_alignment(ui::VAlign::Center);
  _confirm_text->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  _confirm_text->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  _confirm_check = column->make_child<ui::CheckBox>(Lang::t("Do not ask again", "ไม่ต้องถามอีก"), "DoNotAsk");
  _confirm_check->set_toggle_mode(true);
  _confirm_check->set_font_size(14);
  _confirm_check->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  auto* buttons = column->make_child<ui::HBoxContainer>("Buttons");
  buttons->set_separation(12);
  buttons->set_alignment(ui::BoxAlignment::Center);
  auto* cancel = buttons->make_child<ui::Button>(Lang::t("Cancel", "ยกเลิก"), "Cancel");
  UIKit::style_secondary(cancel, 16);
  cancel->set_custom_minimum_size({130, 48});
  auto* open = buttons->make_child<ui::Button>(Lang::t("Open", "เปิด"), "Open");
  UIKit::style_primary(open, 18);
  open->set_custom_minimum_size({150, 52});
  cancel->pressed.connect(this, [this] { _confirm->hide(); });
  open->pressed.connect(this, [this] {
    // The choice is saved only on Open; ticking the box and then cancelling stores nothing.
    if (_confirm_check->is_pressed()) LobbyFiles::write(CONFIG_PATH, "links", "skip_confirm", true);
    _confirm->hide();
    // A copy, so the call does not depend on _pending_url staying unchanged while it runs.
    const std::string url = _pending_url;
    _open_in_browser(url);
  });
}

// Does nothing for a layer without cards or an unknown id. An empty text removes the badge,
// because _draw stops before painting one.
void CardWindow::set_badge(ui_kit::DialogLayer* layer, const std::string& card_id, const std::string& text) {
  CardWindow* self = of(layer);
  if (!self) return;
  CardArt* a = self->art(card_id);
  if (!a) return;
  a->badge = text;
  a->queue_redraw();
}

}  // namespace torlune::screens
