/*
 * Builds the summon screen with one panel per banner, and runs the flow from a tap on a summon
 * button to the reveal. SIDES, _panels and the recoloured panel cache share one index, while the
 * banner string keys the server rows and the saved pity. The screen is built from defaults first,
 * then _start loads the save and the banner rows and refreshes the texts. A pull checks sign-in
 * and held items, turns to the buy dialog when items are missing, and otherwise asks the server
 * and opens the result. _busy keeps two server actions from overlapping across the awaits.
 */
#include "screens/summon/summon_hub.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/text_util.hpp"
#include "data/team_roster.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas.hpp"
#include "render/canvas_layer.hpp"
#include "render/texture_cache.hpp"
#include "render/vfs.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "screens/summon/soul_orb.hpp"
#include "screens/summon/summon_art.hpp"
#include "screens/summon/summon_result.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/color_rect.hpp"
#include "ui/panel.hpp"
#include "ui/panel_container.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/style_box_texture.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/back_medallion.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/screen_fit.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::summon {

using backend::Backend;
using backend::line_text::fill;
using data::TeamRoster;
using services::Lang;
using ui_kit::UIKit;

// Entry 0 is normal and entry 1 is legend, and this order is also the index into _panels. The
// values are filled by position, so a new field must go at the same place in both rows. The first
// string does more than name the banner: it finds the server row and the pity record, and it is
// built into node names, group names and picture paths.
const std::array<SummonHub::Side, 2> SummonHub::SIDES{{
    {"normal", "soul_fragment", "assets/items/materials/Soul_Fragment.png", "Normal Summon", "อัญเชิญปกติ",
     "Soul Fragment", "เศษวิญญาณ", 62, -0.055f, 1.2f, 1.05f, {0.3f, 0.6f, 1.0f, 1}, "fragment", {0.22f, 0.58f, 1.0f, 1},
     MALL_PRICE_NORMAL},
    {"legend", "soul_crystal", "assets/items/materials/Soul_Crystal.png", "Legend Summon", "อัญเชิญตำนาน",
     "Soul Crystal", "คริสตัลวิญญาณ", 610, 0.11f, 1.1f, 1.1f, {0.75f, 0.45f, 1.0f, 1}, "crystal", {0.62f, 0.45f, 1.0f, 1},
     MALL_PRICE_LEGEND},
}};

namespace {

// Gives numbers to fill() as text, since its values are passed as strings even where the pattern
// says %d.
std::string num(std::int64_t v) { return std::to_string(v); }
// Diamonds are shown with thousands separators.
std::string gems_text(std::int64_t v) { return core::group_thousands(v); }

// Position and size are set together in the parent's own coordinates, which is how most pieces of
// this screen are laid out without a container.
void place(ui::Control* c, Vec2 at, Vec2 size) {
  c->set_position(at);
  c->set_size(size);
}

// The mouse filter is Ignore so that a text lying over a button or panel does not take the tap.
// The caller receives ownership and hands it to add_child, which gives back the plain pointer used
// afterwards.
std::unique_ptr<ui::Label> label(const std::string& text, int size, Color color, int outline = 4) {
  auto l = std::make_unique<ui::Label>(text);
  l->set_font_size(size);
  l->set_font_color(color);
  l->set_outline(outline, UIKit::INK);
  l->set_mouse_filter(ui::MouseFilter::Ignore);
  return l;
}

// The framed backdrop of a banner panel: the shared panel picture, recoloured for the banner,
// or a drawn navy panel edged in the banner's glow.
class BannerPanel : public ui::Control {
 public:
  // The side is used unchecked as an index into SIDES and the picture cache, so it must be 0 or 1.
  explicit BannerPanel(int side) : Control("PanelArt"), _side(side) { set_mouse_filter(ui::MouseFilter::Ignore); }

 protected:
  void _draw(render::Canvas& c) override {
    const SummonHub::Side& s = SummonHub::SIDES[size_t(_side)];
    const Vec2 sz = size();
    // The painted panel replaces the whole drawn version, including the corner gems and the light
    // line, so nothing below runs when a picture is there.
    if (auto pic = _recoloured()) {
      c.draw_texture_rect(pic, {{0, 0}, sz});
      return;
    }
    const engine::Rect2 r{{0, 0}, sz};
    lobby_draw::rounded_box(c, r.grow(3), 24, Color{0, 0, 0, 0.35f});
    const auto outline = lobby_draw::rounded_rect(r, 22, 8);
    std::vector<Color> cols;
    // Each outline point gets its colour from its own height, which makes a vertical gradient: a
    // point at the top has the lighter navy, one at the bottom the darker, and one halfway the
    // even mix.
    for (const Vec2& p : outline)
      cols.push_back(Color::hex(0x16244F).lerp(Color::hex(0x080F26), p.y / sz.y).with_alpha(0.92f));
    c.draw_polygon(outline, cols);
    lobby_draw::rounded_box(c, r, 22, Color{0, 0, 0, 0}, UIKit::GOLD.with_alpha(0.85f), 2.5f);
    lobby_draw::rounded_box(c, r.grow(-9), 16, Color{0, 0, 0, 0}, s.glow.with_alpha(0.55f), 1.5f);
    // Corner gems and a band of light under the title.
    for (const Vec2 corner : {Vec2{18, 18}, Vec2{sz.x - 18, 18}, Vec2{18, sz.y - 18}, Vec2{sz.x - 18, sz.y - 18}}) {
      // A diamond of four points, 7 px from the corner point in each direction. With the corner
      // point 18 px inside the panel it ends 11 px from the edge.
      const Vec2 gem[] = {corner + Vec2{0, -7}, corner + Vec2{7, 0}, corner + Vec2{0, 7}, corner + Vec2{-7, 0}};
      c.draw_colored_polygon(gem, UIKit::GOLD);
      c.draw_circle(corner, 2.5f, s.glow);
    }
    // At y 300 the line runs between the title, which ends at 286, and the pity bar, which starts
    // at 312. Moving either of them in _build_panel means moving this too.
    c.draw_line({60, 300}, {sz.x - 60, 300}, s.glow.with_alpha(0.35f), 1.5f);
  }

 private:
  // Recolouring walks over every pixel, so the result is kept for each side and shared by all
  // panels of that side. It is made again only when the file system's generation number changes.
  render::TexturePtr _recoloured() const {
    static std::array<render::TexturePtr, 2> cache;
    // The largest 64-bit value serves as "not loaded yet", so that the first call takes the
    // loading branch.
    static std::array<std::uint64_t, 2> generation{~0ull, ~0ull};
    auto& vfs = render::Vfs::shared();
    if (generation[size_t(_side)] != vfs.generation()) {
      // The generation is stored before the read. A missing picture therefore stays cached as null
      // and is not looked for again on each draw, but a later generation gives it another try.
      generation[size_t(_side)] = vfs.generation();
      cache[size_t(_side)] = nullptr;
      // The picture is read separately for each side because recolor changes the image in place;
      // one image used for both would carry the first side's shift into the second.
      if (auto img = vfs.read_image(SummonHub::PANEL_ART)) {
        const SummonHub::Side& s = SummonHub::SIDES[size_t(_side)];
        SummonHub::recolor(*img, s.hue_shift, s.sat_mul, s.val_mul);
        cache[size_t(_side)] = render::Texture::from_image(std::move(*img), std::string("summon/panel_") + s.banner);
      }
    }
    return cache[size_t(_side)];
  }
  int _side;
};

// A soft radial light in a colour.
class RadialGlow : public ui::Control {
 public:
  explicit RadialGlow(Color color) : Control("Glow"), _color(color) { set_mouse_filter(ui::MouseFilter::Ignore); }

 protected:
  // The glow picture is white, so drawing it with _color as the tint gives the light its colour,
  // and the alpha of that colour sets its strength.
  void _draw(render::Canvas& c) override { c.draw_texture_rect(glow_picture(), {{0, 0}, size()}, false, _color); }

 private:
  Color _color;
};

// Returns a new style box on each call, so a caller may change its own afterwards, as _show_odds
// does with the content margin.
std::shared_ptr<ui::StyleBoxFlat> flat(Color fill, Color border, float radius, float width) {
  auto b = ui::StyleBoxFlat::make(fill);
  b->border_color = border;
  b->set_border_width_all(width);
  b->set_corner_radius_all(radius);
  b->anti_aliased = true;
  return b;
}

struct Hsv {
  float h, s, v;
};
// Hue comes back as 0 to 1 rather than in degrees. A grey pixel has d = 0 and gets hue 0 and
// saturation 0, and black skips the division by mx.
Hsv to_hsv(float r, float g, float b) {
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  float h = 0;
  if (d > 0) {
    if (mx == r) h = std::fmod((g - b) / d, 6.0f);
    else if (mx == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h /= 6;
    // Reds that lean to blue come out negative and are wrapped. For r 1, g 0, b 0.5 the hue is
    // -0.5 / 6 = -0.083, which becomes 0.917.
    if (h < 0) h += 1;
  }
  return {h, mx > 0 ? d / mx : 0, mx};
}
// The inverse of to_hsv, writing its result through the last three references. Hue 0.6 gives h * 6
// = 3.6, so sector 3 with f = 0.6: blue takes v, red takes p and green the falling value q.
void from_hsv(float h, float s, float v, float& r, float& g, float& b) {
  const float i = std::floor(h * 6), f = h * 6 - i;
  const float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  // The remainder sends a hue of exactly 1 to sector 0, the same red as hue 0.
  switch (int(i) % 6) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
}
// Rises from 0 at a to 1 at b with a flat start and end. Between 0.45 and 0.55 an x of 0.475 gives
// t = 0.25 and a result of about 0.156. The two edges must differ, as their distance is the
// divisor.
float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Handed to SummonResult::open as the way to make item icons, so the reveal shows the same drawn
// icons as the hub.
std::unique_ptr<ui::Control> make_icon(const std::string& id, const std::string& kind) {
  return std::make_unique<SummonItemIcon>(id, kind);
}

}  // namespace

// ==== rules =====================================================================================

int SummonHub::side_of(const std::string& banner) {
  // An unknown banner gives -1, which must be tested before it is used as an index; _pull_task
  // turns such an index away.
  for (size_t i = 0; i < SIDES.size(); ++i)
    if (banner == SIDES[i].banner) return int(i);
  return -1;
}

// Takes a fraction, not a percentage, and keeps at most two decimals: 0.0125 becomes "1.25%",
// 0.006 becomes "0.6%" and 0.5 becomes "50%".
std::string SummonHub::_percent(double fraction) {
  const double value = std::round(fraction * 100.0 * 100.0) / 100.0;
  char buf[64];
  // A rounded value of minus zero also equals 0 and is replaced by plain 0.0, so the text never
  // reads "-0%".
  std::snprintf(buf, sizeof buf, "%.2f", value == 0 ? 0.0 : value);
  std::string text = buf;
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    // Cutting zeros stops at the decimal point, so "100.00" loses its decimals and then the point
    // but keeps the zeros of 100.
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text + "%";
}

int SummonHub::price_per_item(const Side& side) {
  // The server charges the shop's price: show that one whenever the shop cache knows it.
  const json& products = core::array(Backend::instance().shop, "products");
  // A product matches by either item_id or id. A match whose price is zero or less does not end
  // the search; the loop goes on, and the price built into SIDES is used when no usable one turns
  // up.
  for (const json& p : products) {
    if (!p.is_object()) continue;
    if (!core::text_is(p, "item_id", side.item) && !core::text_is(p, "id", side.item)) continue;
    const std::int64_t price = core::integer(p, "price_gems", 0);
    if (price > 0) return int(price);
  }
  return side.price;
}

// Builds the whole text of the drop rates window. Anything that is not an object, such as the null
// json passed while no row has been loaded, gives the sign-in line alone.
std::string SummonHub::odds_text(const json& row) {
  if (!row.is_object()) return Lang::t("Sign in to see the drop rates of this summon.", "เข้าสู่ระบบเพื่อดูอัตราการออกของการอัญเชิญนี้");
  std::vector<std::string> lines;
  lines.push_back(Lang::t("What one pull gives (100% in total):", "สิ่งที่ได้จากการอัญเชิญ 1 ครั้ง (รวม 100%):"));
  const double hero_rate = core::num(row, "hero_rate", 0.0);
  const json& heroes = core::array(row, "heroes");
  if (!heroes.empty()) {
    // These flags record which element groups the hero list really holds. A hero id not found in
    // the roster counts for neither, so it cannot bring up a line for a group on its own.
    bool light_dark = false, other = false;
    for (const json& h : heroes) {
      const auto& details = TeamRoster::DETAILS();
      const auto it = details.find(core::to_text(h));
      if (it == details.end()) continue;
      std::string element(it->second.element);
      std::transform(element.begin(), element.end(), element.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
      if (element == "light" || element == "dark") light_dark = true;
      else other = true;
    }
    const bool share = row.contains("light_dark_share") && !row["light_dark_share"].is_null();
    // The rate is split only when the row carries a share and both groups are present; otherwise
    // one line shows the full hero rate. With a hero rate of 0.02 and a share of 0.25 the two
    // lines read 0.5% and 1.5%, which add up to the same 2%.
    if (share && light_dark && other) {
      const double s = std::clamp(core::num(row, "light_dark_share", 0.0), 0.0, 1.0);
      lines.push_back(fill(Lang::t("   - a Light or Dark hero  %s", "   - ฮีโร่ธาตุแสงหรือมืด  %s"), {_percent(hero_rate * s)}));
      lines.push_back(fill(Lang::t("   - a Fire, Water, Wind or Earth hero  %s", "   - ฮีโร่ธาตุไฟ น้ำ ลม หรือดิน  %s"),
                           {_percent(hero_rate * (1 - s))}));
    } else {
      lines.push_back(fill(Lang::t("   - a hero  %s", "   - ฮีโร่  %s"), {_percent(hero_rate)}));
    }
  }
  const json& items = core::array(row, "items");
  double total = 0;
  // Negative weights count as zero here and in the loop below. Both places must treat them alike,
  // or the item lines would no longer add up to the part left over by the heroes.
  for (const json& it : items) total += std::max(0.0, core::num(it, "weight", 0.0));
  for (const json& it : items) {
    const double w = std::max(0.0, core::num(it, "weight", 0.0));
    // Items divide what the hero rate leaves. With a hero rate of 0.1 and weights 3 and 1 they
    // show 67.5% and 22.5%. The small lower limit on the total avoids a division by zero when all
    // weights are 0, and the items then show 0%.
    lines.push_back(fill("   - %s  %s", {SummonResult::item_name(core::text(it, "item_id")),
                                         _percent((1 - hero_rate) * w / std::max(total, 0.0001))}));
  }
  // An empty entry becomes a blank line between the rates and the rules once the lines are joined.
  lines.emplace_back();
  lines.push_back(fill(Lang::t("From pull %d the chance rises by %s each pull, and a hero is guaranteed by pull %d",
                               "ตั้งแต่ครั้งที่ %d โอกาสจะเพิ่มขึ้น %s ทุกครั้ง และการันตีฮีโร่ภายในครั้งที่ %d"),
                       {num(core::integer(row, "soft_pity", DEFAULT_SOFT_PITY)),
                        _percent(core::num(row, "soft_step", DEFAULT_SOFT_STEP)),
                        num(core::integer(row, "hard_pity", DEFAULT_HARD_PITY))}));
  lines.push_back(Lang::t("The counter is separate for each banner and resets when you get a hero",
                          "ตัวนับแยกกันในแต่ละตู้ และจะเริ่มใหม่เมื่อได้ฮีโร่"));
  lines.push_back(Lang::t("Heroes of the same element group are equally likely. There are no hero rarities: every hero is equally strong",
                          "ฮีโร่ในกลุ่มธาตุเดียวกันมีโอกาสออกเท่ากัน ไม่มีระดับความหายากของฮีโร่: ฮีโร่ทุกตัวแข็งแกร่งเท่ากัน"));
  std::string text;
  // The line break goes before every line but the first, so the text ends without an empty line.
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

// Shifts only the blue to violet part of a picture, in place, and leaves other hues and near-greys
// as they are. Alpha is carried over unchanged.
void SummonHub::recolor(render::Image& image, float hue_shift, float sat_mul, float val_mul) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      render::Rgba8 p = image.pixel(x, y);
      Hsv hsv = to_hsv(float(p.r) / 255.0f, float(p.g) / 255.0f, float(p.b) / 255.0f);
      // The weight is 1 for hues from 0.55 to 0.80 with saturation of 0.30 or more, and fades to 0
      // at hues 0.45 and 0.90 and at saturation 0.12. The soft edges avoid a visible seam; a gold
      // pixel with hue near 0.12 gets weight 0 and is skipped.
      const float w = smoothstep(0.45f, 0.55f, hsv.h) * (1 - smoothstep(0.80f, 0.90f, hsv.h)) *
                      smoothstep(0.12f, 0.30f, hsv.s);
      if (w <= 0) continue;
      // Adding 1 before the remainder keeps the hue from going negative under a negative shift, as
      // fmod keeps the sign of its input. At full weight hue 0.6 becomes 0.545 with the normal
      // shift of -0.055 and 0.71 with the legend shift of 0.11.
      const float h = std::fmod(hsv.h + hue_shift * w + 1.0f, 1.0f);
      // The multiplier is blended by the weight as well: 1.2 at full weight stays 1.2, and at half
      // weight it becomes 1.1. The clamp is needed because a strong colour can be pushed above 1.
      const float s = std::clamp(hsv.s * (1 + (sat_mul - 1) * w), 0.0f, 1.0f);
      const float v = std::clamp(hsv.v * (1 + (val_mul - 1) * w), 0.0f, 1.0f);
      float r, g, b;
      from_hsv(h, s, v, r, g, b);
      image.set_pixel(x, y, render::Rgba8::from({r, g, b, float(p.a) / 255.0f}));
    }
  }
}

// ==== building ==================================================================================

SummonHub::SummonHub() : Control("SummonHub") {}
SummonHub::~SummonHub() = default;

void SummonHub::_ready() {
  // Coming into the tree a second time must not add a second set of children or start the loading
  // again.
  if (_built) return;
  _built = true;
  _build();
  // Started after _build because _start ends in refreshes that write to the labels made there.
  engine::start(this, _start());
}

void SummonHub::_exit_tree() { ui_kit::ScreenFit::fixed(false); }

void SummonHub::_build() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_theme(UIKit::theme());
  auto* bg = make_child<CoverPicture>(BACKGROUND, "Background");
  bg->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  auto* shade = make_child<ui::ColorRect>(Color{0, 0.02f, 0.08f, 0.28f}, "Shade");
  shade->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  shade->set_mouse_filter(ui::MouseFilter::Ignore);

  auto* back = make_child<ui_kit::BackMedallion>();
  place(back, {12, 8}, {ui_kit::Medallion::SIZE, ui_kit::Medallion::SIZE});
  back->pressed.connect(this, [this] { _back(); });

  float plate_h = 66;
  if (auto plate = heroes::picture(TITLE_PLATE)) {
    // The plate is always 300 wide and its height follows the picture's own shape. The title below
    // is placed from that height: with the default of 66 its top is at 66 / 2 - 25 = 8.
    plate_h = 300.0f * plate->size().y / std::max(1.0f, plate->size().x);
    auto* p = make_child<ui::TextureRect>(plate, "TitlePlate");
    p->set_stretch_mode(ui::StretchMode::Scale);
    p->set_expand(true);
    p->set_mouse_filter(ui::MouseFilter::Ignore);
    // Half of the 1152 px layout width is 576, so starting 150 px to the left centres the 300 px
    // plate.
    place(p, {576 - 150, 0}, {300, plate_h});
  }
  auto* title = add_child(label(Lang::t("Summon", "อัญเชิญ"), 32, UIKit::GOLD, 5));
  title->set_name("Title");
  title->set_font(services::UIFonts::heading());
  title->set_horizontal_alignment(ui::HAlign::Center);
  place(title, {0, std::max(0.0f, plate_h / 2 - 25)}, {1152, 48});

  for (int i = 0; i < int(SIDES.size()); ++i) _build_panel(i);

  _toast = add_child(label("", 18, {1.0f, 0.88f, 0.55f}, 4));
  _toast->set_name("Toast");
  _toast->set_horizontal_alignment(ui::HAlign::Center);
  _toast->set_vertical_alignment(ui::VAlign::Center);
  _toast->set_clip_text(true);
  // The toast stays in the tree all the time and is hidden by alpha 0 alone; _show_toast raises
  // the alpha and fades it out again.
  _toast->set_modulate({1, 1, 1, 0});
  _toast->set_z_index(80);
  place(_toast, {176, 58}, {800, 26});

  ui_kit::ScreenFit::center(this, {bg, shade});
  // Both refreshes run at once with whatever the backend already holds, so the panels show numbers
  // or defaults while _start is still waiting for the server.
  _refresh_counts();
  _refresh_pity();
}

void SummonHub::_build_panel(int index) {
  const Side& side = SIDES[size_t(index)];
  // Keeps plain pointers to the controls that later change. The panel's nodes own them, so they
  // stay usable only as long as this screen's children do.
  Panel& p = _panels[size_t(index)];
  auto* root = make_child<ui::Control>(std::string("Panel_") + side.banner);
  root->set_mouse_filter(ui::MouseFilter::Ignore);
  place(root, {side.x, 84}, PANEL_SIZE);

  // The pieces are laid out around x = 240 inside the panel: the glow from 50 with width 380, the
  // orb from 146 with size 188, the bar from 70 with width 340 and the pill from 180 with width
  // 120. A change of width needs a matching change of x.
  place(root->make_child<BannerPanel>(index), {0, 0}, PANEL_SIZE);
  place(root->add_child(std::make_unique<RadialGlow>(side.glow.with_alpha(0.55f))), {50, 0}, {380, 380});

  auto* orb = root->make_child<SoulOrb>();
  const std::string painted = std::string("assets/ui/summon/crystal_") + side.banner + ".png";
  // The path of a painted crystal is passed on only when that file exists; an empty path stands
  // for no painted picture.
  orb->setup(side.orb_kind, 188, side.orb_color, render::Vfs::shared().exists(painted) ? painted : std::string());
  orb->set_position({146, 76});

  auto* title = root->add_child(label(Lang::t(side.title_en, side.title_th), 34, UIKit::GOLD, 5));
  title->set_name("Title");
  title->set_font(services::UIFonts::heading());
  title->set_horizontal_alignment(ui::HAlign::Center);
  place(title, {0, 258 - 22}, {PANEL_SIZE.x, 50});
  UIKit::fit_label(title, PANEL_SIZE.x - 30);

  p.bar = root->make_child<ui::ProgressBar>("PityBar");
  p.bar->add_theme_stylebox_override("background", flat(Color{0.03f, 0.05f, 0.14f, 0.95f}, Color{0.55f, 0.5f, 0.38f, 1}, 4.5f, 1));
  p.bar->add_theme_stylebox_override("fill", flat(side.glow, side.glow.lerp(Color::white(), 0.4f), 4.5f, 0));
  place(p.bar, {70, 312}, {340, 9});

  // Both text lines start empty and are filled by _refresh_pity, which also fits them to this same
  // width of the panel less 20 px.
  auto line = [&](int size, float y, const char* name) {
    auto* l = root->add_child(label("", size, Color::hex(0xDCE4F5), 3));
    l->set_name(name);
    l->set_horizontal_alignment(ui::HAlign::Center);
    l->set_vertical_alignment(ui::VAlign::Center);
    place(l, {10, y}, {PANEL_SIZE.x - 20, float(size) + 8});
    return l;
  };
  p.count_line = line(14, 325, "CountLine");
  p.rate_line = line(13, 345, "RateLine");

  auto* pill = root->make_child<ui::PanelContainer>("ItemPill");
  pill->add_theme_stylebox_override("panel", flat(Color{0.04f, 0.07f, 0.18f, 0.95f}, Color{0.62f, 0.58f, 0.45f, 1}, 19, 2));
  pill->set_mouse_filter(ui::MouseFilter::Ignore);
  place(pill, {180, 366}, {120, 38});
  auto* row = pill->make_child<ui::HBoxContainer>("Row");
  row->set_alignment(ui::BoxAlignment::Center);
  row->set_separation(8);
  row->set_mouse_filter(ui::MouseFilter::Ignore);
  if (auto pic = heroes::picture(side.art)) {
    auto* icon = row->make_child<ui::TextureRect>(pic, "ItemArt");
    icon->set_expand(true);
    icon->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
    icon->set_custom_minimum_size({25, 25});
    icon->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
    icon->set_mouse_filter(ui::MouseFilter::Ignore);
  } else {
    // The drawn icon has a fixed size of 84, so an empty 25 px holder takes the place in the row
    // and the icon inside it is scaled by 25 / 84, about 0.3.
    auto* holder = row->make_child<ui::Control>("ItemArt");
    holder->set_custom_minimum_size({25, 25});
    holder->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
    holder->set_mouse_filter(ui::MouseFilter::Ignore);
    auto* icon = holder->make_child<SummonItemIcon>(side.item);
    icon->set_scale({25.0f / SummonItemIcon::SIZE, 25.0f / SummonItemIcon::SIZE});
  }
  p.item_count = row->add_child(label("x0", 19, UIKit::CREAM, 3));
  p.item_count->set_name("Count");

  const std::string plate = std::string("lobby/summon_hub/btn_") + side.banner + ".png";
  // The two buttons are 188 wide and start at 42 and 250, which leaves 20 px between them and the
  // same distance from the panel's middle line. The index and count are captured by value, since
  // both are gone by the time a button is pressed.
  for (const int count : {1, 10}) {
    auto b = _button(fill(Lang::t("Summon x%d", "อัญเชิญ x%d"), {num(count)}), {188, 54}, 22, plate);
    b->set_name("Summon" + num(count));
    b->set_position({count == 1 ? 42.0f : 250.0f, 410});
    b->add_to_group(std::string("tut_summon_") + side.banner + "_x" + num(count));
    b->pressed.connect(this, [this, index, count] { _pull(index, count); });
    (count == 1 ? p.one : p.ten) = root->add_child(std::move(b));
  }
  auto odds = _button(Lang::t("Drop rates", "อัตราการออก"), {170, 44}, 16, BUTTON_PLATE);
  odds->set_name("DropRates");
  // A plate picture can change the button's height, so the top is worked out from the finished
  // size and the middle stays at y 524.
  odds->set_position({(PANEL_SIZE.x - 170) / 2, 524 - odds->size().y / 2});
  odds->pressed.connect(this, [this, index] { _show_odds(index); });
  p.odds = root->add_child(std::move(odds));
}

// The height asked for is used only for the flat look. With a plate picture the width is kept and
// the height follows the picture, so callers must read the size back from the button.
std::unique_ptr<ui::Button> SummonHub::_button(const std::string& text, Vec2 size, int font_size, const std::string& plate) {
  auto b = std::make_unique<ui::Button>(text);
  b->set_focus_mode(ui::FocusMode::None);
  b->set_default_cursor_shape(ui::CursorShape::PointingHand);
  b->set_font_role("button");
  b->add_theme_font_size_override("font_size", font_size);
  if (auto pic = plate.empty() ? nullptr : heroes::picture(plate)) {
    // A picture of 376 x 120 on a button 188 wide gives a height of 60. The new height must be
    // known before styling, because the room above the text is 0.28 of it; centred text moves down
    // by half of that room, hence the 14 %.
    size.y = size.x * pic->size().y / std::max(1.0f, pic->size().x);
    // The banner plates carry their art in the upper part: the text sits 14 % lower.
    style_plate_button(b.get(), pic, plate.find("/btn_") != std::string::npos ? 0.28f * size.y : 0.0f);
  } else {
    style_flat_button(b.get(), 0.35f * size.y);
  }
  b->set_custom_minimum_size(size);
  b->set_size(size);
  // Replaces the font size set above with one fitted to the text, leaving 20 px of the width free,
  // so that longer translations still go on the button.
  b->add_theme_font_size_override("font_size",
                                  UIKit::fit_size(services::UIFonts::button(), text, size.x - 20, 1, font_size, 11));
  return b;
}

engine::Task SummonHub::_start() {
  auto& be = Backend::instance();
  // Without a signed-in player nothing is fetched: the counters keep their defaults and the drop
  // rates window shows its sign-in line.
  if (!be.is_signed_in()) co_return;
  co_await be.load_save();
  _refresh_counts();
  const backend::RpcResult r = co_await be.fetch_banners();
  // A failed or odd answer leaves _rows as it was, and rows without a text id are passed over. The
  // refresh after it then falls back to the default limits.
  if (r.ok && r.data.is_array()) {
    for (const json& row : r.data)
      if (row.is_object() && row.contains("id") && row["id"].is_string()) _rows[row["id"].get<std::string>()] = row;
  }
  _refresh_pity();
}

// ==== counters ==================================================================================

void SummonHub::_refresh_pity() {
  const json& pity = core::object(Backend::instance().save(), "pity");
  for (size_t i = 0; i < SIDES.size(); ++i) {
    const Side& side = SIDES[i];
    Panel& p = _panels[i];
    const auto it = _rows.find(side.banner);
    // A banner without a loaded row is treated as an empty object, so each value read from it
    // takes its default instead of needing its own check.
    const json row = it == _rows.end() ? json::object() : it->second;
    const std::int64_t hard = core::integer(row, "hard_pity", DEFAULT_HARD_PITY);
    const std::int64_t soft = core::integer(row, "soft_pity", DEFAULT_SOFT_PITY);
    const std::int64_t pulls = core::integer(core::object(pity, side.banner), "pulls", 0);
    if (p.bar) {
      p.bar->set_min(0);
      // The maximum is kept at 1 or more so that the bar has a real range even if the row gives a
      // limit of 0.
      p.bar->set_max(double(std::max<std::int64_t>(1, hard)));
      p.bar->set_value(double(pulls));
    }
    if (p.count_line) {
      // The number still to go stops at 0. With a limit of 50 and 12 pulls it reads 38, and with
      // 55 pulls it reads 0 rather than -5.
      p.count_line->set_text(fill(Lang::t("Pulled %d times • a hero is guaranteed at %d (%d to go)",
                                          "อัญเชิญแล้ว %d ครั้ง • การันตีฮีโร่ที่ครั้งที่ %d (อีก %d ครั้ง)"),
                                  {num(pulls), num(hard), num(std::max<std::int64_t>(0, hard - pulls))}));
      UIKit::fit_label(p.count_line, PANEL_SIZE.x - 20);
    }
    if (p.rate_line) {
      // The chance is shown only when the server's row states it. There is no default hero rate,
      // so the other branch names just the guarantee.
      if (row.contains("hero_rate") && !row["hero_rate"].is_null()) {
        p.rate_line->set_text(fill(Lang::t("Hero chance %s per pull • rises from pull %d",
                                           "โอกาสได้ฮีโร่ %s ต่อครั้ง • เพิ่มขึ้นตั้งแต่ครั้งที่ %d"),
                                   {_percent(core::num(row, "hero_rate", 0.0)), num(soft)}));
      } else {
        p.rate_line->set_text(fill(Lang::t("A hero is guaranteed at %d pulls", "การันตีฮีโร่ที่ %d ครั้ง"), {num(hard)}));
      }
      UIKit::fit_label(p.rate_line, PANEL_SIZE.x - 20);
    }
  }
}

void SummonHub::_refresh_counts() {
  auto& be = Backend::instance();
  for (size_t i = 0; i < SIDES.size(); ++i)
    if (auto* l = _panels[i].item_count) l->set_text("x" + num(be.item_count(SIDES[i].item)));
}

// ==== pulls =====================================================================================

void SummonHub::_pull(int side, int count) { engine::start(this, _pull_task(side, count)); }

engine::Task SummonHub::_pull_task(int index, int count) {
  // The busy test comes first, so a second tap during a running pull ends here without a toast or
  // dialog.
  if (_busy || index < 0 || index >= int(SIDES.size())) co_return;
  const Side& side = SIDES[size_t(index)];
  auto& be = Backend::instance();
  if (!be.is_signed_in()) {
    _show_toast(Lang::t("Sign in to summon.", "เข้าสู่ระบบเพื่ออัญเชิญ"));
    co_return;
  }
  const std::int64_t held = be.item_count(side.item);
  if (held < count) {
    // Only the shortfall is offered for sale: holding 3 with a pull of 10 asks for 7. This call
    // ends here, and the dialog's button starts a new task.
    _ask_buy(index, count, int(count - held));
    co_return;
  }
  // Set before the first await, because other taps can arrive while the server is answering. Every
  // way out after this point has to clear it, or the summon buttons would stay dead.
  _busy = true;
  const backend::RpcResult r = co_await be.gacha_pull(side.banner, count, "item");
  if (!r.ok) {
    _busy = false;
    _show_toast(Backend::friendly_error(r.error));
    co_return;
  }
  if (r.data.is_object() && r.data.contains("pity") && r.data["pity"].is_object()) {
    // Keep the counter the answer gives even when the reload below fails.
    json& save = be.save();
    // The save may not have been loaded, so the missing levels are created as objects before the
    // counter is written into them.
    if (!save.is_object()) save = json::object();
    if (!save.contains("pity") || !save["pity"].is_object()) save["pity"] = json::object();
    // Starts from the banner's existing record so that its other fields are kept and only pulls is
    // replaced.
    json record = save["pity"].contains(side.banner) && save["pity"][side.banner].is_object() ? save["pity"][side.banner]
                                                                                              : json::object();
    record["pulls"] = core::integer(r.data["pity"], "pulls", 0);
    save["pity"][side.banner] = std::move(record);
  }
  co_await be.load_save();
  // Cleared before the reveal opens, since its "again" button runs this same task and would
  // otherwise be turned away at the top.
  _busy = false;
  _refresh_counts();
  _refresh_pity();
  const json results = r.data.is_object() && r.data.contains("results") && r.data["results"].is_array()
                           ? r.data["results"]
                           : json::array();
  if (results.empty()) {
    // An answer without the heroes pulled opens no empty reveal; the reload above already shows
    // what the server holds.
    _show_toast(Lang::t("The summon result could not be read. Check your heroes.", "อ่านผลการอัญเชิญไม่ได้ โปรดตรวจดูฮีโร่ของคุณ"));
    co_return;
  }
  be.system_summon(results);
  SummonResult::Again again;
  again.label = fill(Lang::t("Summon x%d again", "อัญเชิญ x%d อีกครั้ง"), {num(count)});
  // Summoning again goes through the full task, so sign-in and held items are checked anew and the
  // buy dialog can appear from there too.
  again.run = [this, index, count] { return _pull_task(index, count); };
  SummonResult::open(this, results, make_icon, std::move(again));
}

// ==== buying the missing items ==================================================================

ui_kit::DialogLayer* SummonHub::buy_dialog() const { return dynamic_cast<ui_kit::DialogLayer*>(_buy.get()); }

// When several reveals are children the last one wins. One already queued for deletion is passed
// over, so that a closing reveal no longer holds back the Escape key.
ui::Control* SummonHub::reveal() const {
  ui::Control* top = nullptr;
  for (engine::Node* n : get_children())
    if (auto* r = dynamic_cast<SummonResult*>(n); r && !r->is_queued_for_deletion()) top = r;
  return top;
}

void SummonHub::_ask_buy(int index, int count, int missing) {
  const Side& side = SIDES[size_t(index)];
  auto& be = Backend::instance();
  // With a price of 30 and 7 items missing the cost is 210. This figure is fixed for the life of
  // the dialog and is the one later compared with the player's diamonds.
  const int cost = price_per_item(side) * missing;
  // Only one buy dialog is kept, so an earlier one is removed before the next is made.
  if (auto* old = _buy.get()) old->queue_free();
  auto* layer = UIKit::make_dialog(this, Lang::t("NOT ENOUGH", "ไม่พอ"), 0.7f);
  layer->set_name("BuyDialog");
  layer->set_z_index(DIALOG_LAYER);
  layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  ui::PanelContainer* panel = layer->panel();
  // All four anchors sit at the middle of the layer, so the offsets below alone give the size: 540
  // x 300, centred.
  for (const ui::Side s : {ui::SIDE_LEFT, ui::SIDE_RIGHT, ui::SIDE_TOP, ui::SIDE_BOTTOM}) panel->set_anchor(s, 0.5f);
  panel->set_offset(ui::SIDE_LEFT, -270);
  panel->set_offset(ui::SIDE_RIGHT, 270);
  panel->set_offset(ui::SIDE_TOP, -150);
  panel->set_offset(ui::SIDE_BOTTOM, 150);
  ui::VBoxContainer* column = layer->content();
  column->set_separation(8);
  auto* gap = column->make_child<ui::Control>("Gap");
  gap->set_custom_minimum_size({0, 26});
  gap->set_mouse_filter(ui::MouseFilter::Ignore);
  const std::string name = Lang::t(side.item_en, side.item_th);
  const std::string lines[] = {
      fill(Lang::t("You do not have enough %s (need %d, missing %d).", "คุณมี%sไม่พอ (ต้องใช้ %d ขาดอีก %d)"),
           {name, num(count), num(missing)}),
      fill(Lang::t("Buy %d for %d diamonds and summon?", "ซื้อ %d ชิ้นด้วย %d เพชรแล้วอัญเชิญเลยไหม?"), {num(missing), gems_text(cost)}),
      fill(Lang::t("You have %d diamonds.", "คุณมี %d เพชร"), {gems_text(be.gems())}),
  };
  int i = 0;
  for (const std::string& text : lines) {
    auto* l = column->add_child(label(text, 17, UIKit::CREAM, 3));
    l->set_name("Line" + num(++i));
    l->set_horizontal_alignment(ui::HAlign::Center);
    l->set_autowrap_mode(render::WrapMode::WordSmart);
  }
  auto* spacer = column->make_child<ui::Control>("Spacer");
  spacer->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  spacer->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* buttons = column->make_child<ui::HBoxContainer>("Buttons");
  buttons->set_separation(14);
  buttons->set_alignment(ui::BoxAlignment::Center);
  auto cancel = std::make_unique<ui::Button>(Lang::t("Cancel", "ยกเลิก"), "Cancel");
  UIKit::style_secondary_tall(cancel.get());
  cancel->set_custom_minimum_size({150, 58});
  auto buy = std::make_unique<ui::Button>(Lang::t("Buy and summon", "ซื้อและอัญเชิญ"), "Buy");
  UIKit::style_primary(buy.get());
  buy->set_custom_minimum_size({200, 58});
  buy->add_theme_font_size_override("font_size", UIKit::fit_size(services::UIFonts::button(), buy->text(), 170, 1, 20, 12));
  // The buttons hold their own reference to this dialog instead of reading _buy, which may point
  // to a newer dialog by then. It is tested before use.
  engine::Ref<ui::Control> window = layer;
  buttons->add_child(std::move(cancel))->pressed.connect(this, [window] {
    if (auto* w = window.get()) w->queue_free();
  });
  buttons->add_child(std::move(buy))->pressed.connect(this, [this, window, index, count, missing, cost] {
    if (auto* w = window.get()) w->queue_free();
    // The dialog can still be open when another action starts, so the flag is tested at the moment
    // of the tap. _buy_and_pull relies on this, as it sets the flag without testing it.
    if (_busy) return;
    engine::start(this, _buy_and_pull(index, count, missing, cost));
  });
  _buy = layer;
  layer->show();
}

engine::Task SummonHub::_buy_and_pull(int index, int count, int missing, int cost) {
  const Side& side = SIDES[size_t(index)];
  auto& be = Backend::instance();
  // The balance may have changed since the dialog opened, so it is compared with the cost again
  // before the shop is asked.
  if (be.gems() < cost) {
    _show_toast(fill(Lang::t("Not enough diamonds: you need %d.", "เพชรไม่พอ: ต้องใช้ %d"), {gems_text(cost)}));
    co_return;
  }
  _busy = true;
  const json r = co_await be.shop_buy(side.item, missing);
  // Has to be cleared before the pull at the end, because _pull_task returns at once while the
  // flag is set.
  _busy = false;
  _refresh_counts();
  if (!core::flag(r, "ok", false)) {
    _show_toast(core::text(r, "error") == "not enough gems" ? Lang::t("Not enough diamonds.", "เพชรไม่พอ")
                                                             : Lang::t("Could not buy. Please try again.", "ซื้อไม่สำเร็จ ลองใหม่อีกครั้ง"));
    co_return;
  }
  be.system_say(fill(Lang::t("Bought %s x%d for %d diamonds.", "ซื้อ %s x%d ด้วย %d เพชร"),
                     {Lang::t(side.item_en, side.item_th), num(missing), gems_text(cost)}));
  // The pull reads the held count afresh. If the bought items are not in it yet, the buy dialog
  // opens again instead of a pull being sent.
  co_await _pull_task(index, count);
}

// ==== drop rates ================================================================================

void SummonHub::_show_odds(int index) {
  // Closes an open window first, so that _odds always refers to the one on screen.
  _close_odds();
  const Side& side = SIDES[size_t(index)];
  auto* layer = make_child<ui::Control>("DropRatesWindow");
  layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  layer->set_z_index(ODDS_LAYER);
  layer->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* dim = layer->make_child<ui::ColorRect>(Color{0, 0, 0.05f, 0.72f}, "Dim");
  dim->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  const Vec2 m = ui_kit::ScreenFit::margins(render::canvas_size(tree()));
  // The layer fills only this control, so the dimmed area is pushed out by the screen's margins on
  // all sides to reach the canvas edges.
  dim->set_offset(ui::SIDE_LEFT, -m.x);
  dim->set_offset(ui::SIDE_RIGHT, m.x);
  dim->set_offset(ui::SIDE_TOP, -m.y);
  dim->set_offset(ui::SIDE_BOTTOM, m.y);

  auto* box = layer->make_child<ui::PanelContainer>("Box");
  auto style = flat(Color::hex(0x0B1633).with_alpha(0.97f), UIKit::GOLD, 16, 3);
  style->set_content_margin_all(22);
  box->add_theme_stylebox_override("panel", style);
  // The box is 620 wide, so starting at 266 puts its middle at 576, half of the 1152 px layout.
  // Its side margins of 22 leave the 576 px used by the heading and the scroll area.
  box->set_position({266, 110});
  box->set_custom_minimum_size({620, 0});
  auto* column = box->make_child<ui::VBoxContainer>("Column");
  column->set_separation(12);
  auto* heading = column->add_child(label(fill(Lang::t("%s  -  Drop rates", "%s  -  อัตราการออก"),
                                               {Lang::t(side.title_en, side.title_th)}),
                                          26, UIKit::GOLD, 4));
  heading->set_name("Heading");
  heading->set_font(services::UIFonts::heading());
  UIKit::fit_label(heading, 576);
  auto* scroll = column->make_child<ui::ScrollContainer>("Scroll");
  scroll->set_custom_minimum_size({576, 330});
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll, "navy");
  const auto row = _rows.find(side.banner);
  auto* body = scroll->add_child(label(odds_text(row == _rows.end() ? json() : row->second), 16, Color::hex(0xDCE4F5), 2));
  body->set_name("Body");
  body->set_autowrap_mode(render::WrapMode::WordSmart);
  // 16 px narrower than the scroll area, and with height 0 so that the wrapped text decides how
  // far there is to scroll.
  body->set_custom_minimum_size({560, 0});
  body->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  auto close = _button(Lang::t("Close", "ปิด"), {200, 46}, 18, BUTTON_PLATE);
  close->set_name("Close");
  close->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  close->pressed.connect(this, [this] { _close_odds(); });
  column->add_child(std::move(close));
  // The box is not inside a container that would size it, so it takes the smallest size that holds
  // its contents. This has to come after the last child is added.
  box->set_size(box->get_combined_minimum_size());
  _odds = layer;
  _odds_body = body;
}

void SummonHub::_close_odds() {
  if (auto* w = _odds.get()) {
    // Deletion is only queued, so the window is hidden first to vanish at once. Clearing both
    // references right away lets the next Escape leave the screen instead of closing it again.
    w->hide();
    w->queue_free();
  }
  _odds = nullptr;
  _odds_body = nullptr;
}

// ==== toast, keys, leaving ======================================================================

void SummonHub::_show_toast(const std::string& text) {
  if (!_toast) return;
  _toast->set_text(text);
  UIKit::fit_label(_toast, 800);
  // An older toast may still be fading. Its tween is stopped before the alpha is set to 1, or it
  // would go on lowering the alpha of the new text.
  _toast_tween.kill();
  _toast->set_modulate({1, 1, 1, 1});
  auto& tw = tree().create_tween(this);
  // The text stays for 3.2 seconds and then fades for 0.5, so a toast is gone after 3.7 seconds
  // unless a newer one restarts the time.
  tw.tween_interval(3.2);
  tw.tween_method<float>([this](float a) { _toast->set_modulate({1, 1, 1, a}); }, 1.0f, 0.0f, 0.5);
  _toast_tween = tw;
}

void SummonHub::_back() { tree().change_screen(LOBBY); }

void SummonHub::_unhandled_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Repeats from a held key are ignored, so that one long press cannot close the drop rates window
  // and then leave the screen as well.
  if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE) return;
  if (reveal()) return;  // the reveal takes the key itself
  event.accept();
  // Escape closes one thing at a time: the drop rates window if it is open, and only otherwise the
  // screen itself.
  if (_odds) _close_odds();
  else _back();
}

}  // namespace torlune::screens::summon
