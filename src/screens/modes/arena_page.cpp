/*
 * Builds the arena screen and fills it from the player's arena state. On first ready the widgets
 * are created, then a coroutine fetches the state and the opponents and refreshes the card, the
 * defence team and the rival list in that order. The refresh steps write through widget pointers
 * stored while building, so building must come first. The small rule functions turn ratings,
 * counts and spots into text and positions without touching widgets. The spots chosen for the team
 * are also handed to the lights, which ties the lit tiles to the heroes.
 */
#include "screens/modes/arena_page.hpp"

#include <algorithm>
#include <cmath>

#include "backend/backend.hpp"
#include "core/text_util.hpp"
#include "data/team_plan.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas.hpp"
#include "render/canvas_layer.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/fill_text.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/modes/arena_lights.hpp"
#include "screens/modes/arena_stage_art.hpp"
#include "screens/kit/visuals/unit_figures.hpp"
#include "services/lang.hpp"
#include "services/music_manager.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/color_rect.hpp"
#include "ui/panel_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/back_medallion.hpp"
#include "ui_kit/running_light.hpp"
#include "ui_kit/screen_fit.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::modes {

using backend::Backend;
using data::ArenaDB;
using data::ArenaState;
using data::TeamRoster;
using engine::Color;
using services::Lang;
using ui_kit::UIKit;
namespace ld = lobby_draw;

namespace {

std::string grouped(std::int64_t v) { return core::group_thousands(v); }

render::TexturePtr picture(const std::string& path) { return render::TextureCache::shared().get(path); }

// A hero id from outside (the save, a file) reaches a picture or figure only when the catalogue
// knows it.
bool known_hero(const std::string& id) { return !id.empty() && TeamRoster::hero(id) != nullptr; }

ui::Label* card_label(ui::Control* parent, const std::string& name, int size, Color color) {
  auto* l = parent->make_child<ui::Label>("", name);
  l->set_font_size(size);
  l->set_font_color(color);
  l->set_outline(3, UIKit::INK);
  l->set_vertical_alignment(ui::VAlign::Center);
  return l;
}

// The face cut to a circle whose edge fades out between 0.46 and 0.5 of the width from its
// centre.
render::TexturePtr round_face(const render::TexturePtr& source) {
  // Without readable pixels there is nothing to cut, so the source itself, possibly null, is
  // returned.
  if (!source || !source->has_image() || source->image().empty()) return source;
  render::Image image = source->image();
  const float w = float(image.width()), h = float(image.height());
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Distance is measured in widths on both axes; the h / w factor keeps the cut a circle on a
      // picture that is not square.
      const float d = std::hypot((float(x) + 0.5f) / w - 0.5f, ((float(y) + 0.5f) / h - 0.5f) * h / w);
      const float t = std::clamp((d - 0.46f) / 0.04f, 0.0f, 1.0f);
      // Smooth step from 1 to 0: at distance 0.48, halfway through the band, t is 0.5 and half of
      // the alpha is kept.
      const float keep = 1.0f - t * t * (3 - 2 * t);
      if (keep >= 1.0f) continue;
      render::Rgba8 p = image.pixel(x, y);
      p.a = std::uint8_t(std::lround(float(p.a) * keep));
      image.set_pixel(x, y, p);
    }
  }
  return render::Texture::from_image(std::move(image), source->name() + "#round");
}

// The league emblem while its picture is missing: a shield in the league's colour with as many
// stars as the league's number.
class LeagueEmblem : public ui::Control {
 public:
  LeagueEmblem() : Control("DrawnEmblem") { set_mouse_filter(ui::MouseFilter::Ignore); }
  std::string_view type_name() const override { return "LeagueEmblem"; }
  void set_league(int number) {
    _number = number;
    queue_redraw();
  }

 protected:
  void _draw(render::Canvas& canvas) override {
    static constexpr Color METALS[6] = {{0.5f, 0.5f, 0.55f, 1},  {0.72f, 0.45f, 0.25f, 1}, {0.74f, 0.78f, 0.84f, 1},
                                        {0.92f, 0.74f, 0.28f, 1}, {0.55f, 0.85f, 0.92f, 1}, {0.78f, 0.45f, 0.95f, 1}};
    // Entry 0 is the colour without a league. The clamp protects this lookup, while the star loop
    // below uses the number as given.
    const Color metal = METALS[std::clamp(_number, 0, 5)];
    const Vec2 s = size();
    const Vec2 c = s * 0.5f;
    const float r = std::min(s.x, s.y) * 0.46f;
    // The sixth point repeats the first to close the outline; the filled polygon takes just the
    // first five.
    const Vec2 shield[6] = {c + Vec2{-r * 0.86f, -r * 0.8f}, c + Vec2{r * 0.86f, -r * 0.8f}, c + Vec2{r * 0.86f, r * 0.1f},
                            c + Vec2{0, r},                  c + Vec2{-r * 0.86f, r * 0.1f}, c + Vec2{-r * 0.86f, -r * 0.8f}};
    canvas.draw_colored_polygon(std::span<const Vec2>(shield, 5), ld::shade(metal, -0.45f));
    const Vec2 inner[5] = {c + Vec2{-r * 0.68f, -r * 0.64f}, c + Vec2{r * 0.68f, -r * 0.64f}, c + Vec2{r * 0.68f, r * 0.04f},
                           c + Vec2{0, r * 0.8f}, c + Vec2{-r * 0.68f, r * 0.04f}};
    canvas.draw_colored_polygon(inner, ld::shade(metal, -0.15f));
    canvas.draw_polyline(shield, metal, 3, true);
    for (int i = 0; i < _number; ++i) {
      // Centres the row of stars: three stars sit at -0.3 r, 0 and +0.3 r from the middle.
      const float x = c.x + (float(i) - float(_number - 1) / 2.0f) * r * 0.3f;
      ld::twinkle(canvas, {x, c.y + r * 0.52f}, r * 0.12f, ld::shade(metal, 0.5f));
    }
  }

 private:
  int _number = 0;
};

}  // namespace

// ==== rules =====================================================================================

int ArenaPage::league_row(int rating) {
  // The first row whose minimum is reached wins, so the table must run from the highest minimum to
  // the lowest. A rating below every minimum gives -1.
  for (size_t i = 0; i < LEAGUES.size(); ++i)
    if (rating >= LEAGUES[i].minimum) return int(i);
  return -1;
}

int ArenaPage::league_number(int rating) {
  const int row = league_row(rating);
  // Rows count from the top and numbers from the bottom: the last row is league 1, the first row
  // has the highest number, and 0 means no league. The number also picks the emblem and trophy
  // files.
  return row < 0 ? 0 : int(LEAGUES.size()) - row;
}

std::string ArenaPage::_league_name(int rating) {
  const int row = league_row(rating);
  if (row < 0) return {};
  const League& l = LEAGUES[size_t(row)];
  return Lang::is_thai() ? std::string(l.th) + "ลีก" : std::string(l.en) + " League";
}

std::vector<Vec2> ArenaPage::_spots_for(int count) {
  // The order inside a list matters, since team member i stands on spot i. The default also covers
  // an empty team, which gets all the tiles.
  switch (count) {
    case 1: return {CRYSTAL_CENTER};
    case 2: return {CRYSTAL_INNER_LEFT, CRYSTAL_INNER_RIGHT};
    case 3: return {CRYSTAL_CENTER, CRYSTAL_INNER_LEFT, CRYSTAL_INNER_RIGHT};
    case 4: return {CRYSTAL_INNER_LEFT, CRYSTAL_INNER_RIGHT, CRYSTAL_OUTER_LEFT, CRYSTAL_OUTER_RIGHT};
    default: return {TILES.begin(), TILES.end()};
  }
}

std::vector<int> ArenaPage::back_to_front(const std::vector<Vec2>& spots) {
  std::vector<int> order(spots.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  // Sorts indexes rather than spots, so the caller can still pair a spot with its team member. A
  // smaller y is further back and x breaks ties: spots (565, 400), (300, 380), (200, 400) give the
  // order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const Vec2 p = spots[size_t(a)], q = spots[size_t(b)];
    return p.y != q.y ? p.y < q.y : p.x < q.x;
  });
  return order;
}

std::string ArenaPage::head_line(const ArenaState& state) {
  return _league_name(state.rating) + "   " + Lang::t("Rating", "เรตติ้ง") + " " + grouped(state.rating);
}

std::string ArenaPage::attempts_text(int attempts) {
  // Three ranges are told apart: 999 and up reads as unlimited, 0 to 998 shows the number, and a
  // negative count marks offline practice. The largest must be tested first, because it also
  // passes the second test.
  if (attempts >= 999) return Lang::t("Attempts left today: ∞", "สิทธิ์ที่เหลือวันนี้: ∞");
  if (attempts >= 0) return screens::fill(Lang::t("Attempts left today: %d", "สิทธิ์ที่เหลือวันนี้: %d"), attempts);
  return Lang::t("Offline: practice against bots (no ranking)", "ออฟไลน์: ฝึกซ้อมกับบอท (ไม่นับอันดับ)");
}

std::string ArenaPage::sub_line(const ArenaState& state) {
  std::string line;
  // A rank of 0 or less means there is none to show, so that part is left out.
  if (state.rank > 0) line = Lang::t("Rank", "อันดับ") + " " + grouped(state.rank);
  line += "   " + attempts_text(state.attempts_left);
  line += "   " + Lang::t("Wins", "ชนะ") + " " + grouped(state.wins);
  line += "  " + Lang::t("Losses", "แพ้") + " " + grouped(state.losses);
  return line;
}

std::string ArenaPage::power_line(int attack, int defense) {
  return Lang::t("Attack", "โจมตี") + " " + grouped(attack) + "   •   " + Lang::t("Defense", "ป้องกัน") + " " + grouped(defense);
}

std::string ArenaPage::defense_warning(bool signed_in, const ArenaState& state) {
  // The warning is for signed-in players without a saved defence. Otherwise the text is empty,
  // which the card uses as its sign to hide the label.
  if (!signed_in || state.has_defense) return {};
  return Lang::t("Defense team not saved: others cannot fight you",
                 "ยังไม่ได้บันทึกทีมป้องกัน: ผู้เล่นอื่นจึงท้าสู้คุณไม่ได้");
}

std::string ArenaPage::avatar_hero() {
  const json& player = core::object(Backend::instance().save(), "player");
  std::string id = core::text(player, "avatar");
  // The avatar in the save comes first, then the one in the profile file. If the result is unknown
  // or not owned, the first attack member replaces it, and "aiden" stands in when that team is
  // empty too.
  if (id.empty()) id = ProfileFile::avatar();
  if (!known_hero(id) || !TeamRoster::is_owned(id)) {
    const auto attack = ArenaDB::my_loadouts();
    id = attack.empty() ? std::string("aiden") : attack.front().hero_id;
  }
  return id;
}

float ArenaPage::_feet_offset(const std::string& hero_id) {
  // The result is cached per hero, zeros included, because the pixel scan below is too slow to
  // repeat on every team rebuild.
  if (auto it = _feet.find(hero_id); it != _feet.end()) return it->second;
  float offset = 0;
  // Heroes with 2D animation frames skip the scan and keep offset 0.
  if (TeamRoster::anim2d_frames(hero_id, "idle_front", true).empty()) {
    const auto frames = TeamRoster::frames(hero_id, "idle_front");
    const render::TexturePtr f0 = frames.empty() ? nullptr : frames.front();
    if (f0 && f0->has_image() && !f0->image().empty()) {
      const render::Image& image = f0->image();
      double sum = 0;
      long count = 0;
      // Only the lowest third is scanned, where the feet are, so a weapon or cape higher up does
      // not pull the average aside. In a picture 90 high that is rows 60 to 89.
      for (int y = image.height() * 2 / 3; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          if (float(image.pixel(x, y).a) / 255.0f > 0.5f) {
            sum += x;
            ++count;
          }
        }
      }
      // The offset is the mean x of the mostly opaque pixels less half the width: a mean of 36 in
      // a picture 64 wide gives +4, feet right of centre. With no such pixel it stays 0.
      if (count > 0) offset = float(sum / double(count) - double(image.width()) / 2.0);
    }
  }
  _feet[hero_id] = offset;
  return offset;
}

// ==== building ==================================================================================

ArenaPage::ArenaPage() : Control("ArenaPage") {}
ArenaPage::~ArenaPage() = default;

void ArenaPage::_ready() {
  // Becoming ready again neither builds a second set of widgets nor starts another load.
  if (_built) return;
  _built = true;
  _build();
  // Started after the build because the load ends by writing into the widgets.
  engine::start(this, _reload());
}

void ArenaPage::_exit_tree() {
  _stop_scan();
  ui_kit::ScreenFit::fixed(false);
}

void ArenaPage::_build() {
  ui_kit::ScreenFit::fixed(false);
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_theme(UIKit::theme());

  // The cover: the first background picture that ships, tinted, else the drawn stands; the dim
  // layer over it.
  render::TexturePtr bg;
  for (const char* path : BG_PATHS)
    if ((bg = picture(path))) break;
  if (bg) {
    auto* cover = make_child<ui::TextureRect>(bg, "Background");
    cover->set_expand(true);
    cover->set_stretch_mode(ui::StretchMode::KeepAspectCovered);
    cover->set_modulate(BG_TINT);
    cover->set_mouse_filter(ui::MouseFilter::Ignore);
    cover->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  } else {
    make_child<ArenaBackdrop>()->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  }
  auto* dim = make_child<ui::ColorRect>(DIM, "Dim");
  dim->set_mouse_filter(ui::MouseFilter::Ignore);
  dim->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);

  // The page itself: the design box, centred and grown with the window.
  _box = make_child<ui::Control>("Page");
  _box->set_mouse_filter(ui::MouseFilter::Ignore);
  _box->set_size(DESIGN);
  // With the pivot in the middle, scaling grows the page evenly to all sides and keeps it centred.
  _box->set_pivot_offset(DESIGN * 0.5f);
  _build_stage(_box);
  if (auto* music = services::MusicManager::instance()) music->play_arena();
  _build_card(_box);
  _build_buttons(_box);
  _build_rival_panel(_box);
  _message = card_label(_box, "Message", 20, {1.0f, 0.9f, 0.6f, 1});
  _message->set_horizontal_alignment(ui::HAlign::Center);
  _message->set_clip_text(true);
  _message->set_rect({{200, 548}, {640, 32}});
  // The label starts fully transparent and is shown by raising its opacity in _say, not by
  // toggling visibility.
  _message->set_modulate({1, 1, 1, 0});
  ui_kit::ScreenFit::center(_box, {});
  _fit_scale();
}

void ArenaPage::_fit_scale() {
  if (!_box || !is_inside_tree()) return;
  // Before layout the control may still have no width, so the canvas size stands in for it.
  const Vec2 window = size().x > 0 ? size() : render::canvas_size(tree());
  // The smaller ratio makes the whole page fit: a window 1.5 times as wide and 1.25 times as high
  // as the design gives 1.25. The floor of 1 means a smaller window does not shrink the page.
  _scale = std::max(1.0f, std::min(window.x / DESIGN.x, window.y / DESIGN.y));
  _box->set_scale({_scale, _scale});
}

void ArenaPage::_build_stage(ui::Control* box) {
  auto* clip = box->make_child<ui::Control>("StageClip");
  clip->set_mouse_filter(ui::MouseFilter::Ignore);
  clip->set_clip_contents(true);
  clip->set_rect({{0, 0}, DESIGN});
  render::TexturePtr stage;
  // The same search as for the cover, but this copy goes inside the design box without the tint,
  // so it scales with the heroes and stays aligned with their spots.
  for (const char* path : BG_PATHS)
    if ((stage = picture(path))) break;
  if (stage) {
    auto* pic = clip->make_child<ui::TextureRect>(stage, "StagePicture");
    pic->set_expand(true);
    pic->set_stretch_mode(ui::StretchMode::Scale);
    pic->set_mouse_filter(ui::MouseFilter::Ignore);
    pic->set_rect(STAGE_BG_RECT);
  } else {
    clip->make_child<ArenaStageArt>()->set_rect({{0, 0}, DESIGN});
    for (const auto& [x, phase] : {std::pair{48.0f, 0.0}, std::pair{1104.0f, 1.3}}) {
      auto* brazier = clip->make_child<ArenaBrazier>(phase);
      brazier->set_position({x, 468});
    }
  }
  _lights = clip->make_child<ArenaLights>();
  // The lights compare hero spots with these points exactly, so both must come from the same tile
  // constants.
  _lights->crystal_tiles.assign(TILES.begin(), TILES.end());
  _heroes = clip->make_child<ui::Control>("Heroes");
  _heroes->set_mouse_filter(ui::MouseFilter::Ignore);
  _heroes->set_rect({{0, 0}, DESIGN});
}

void ArenaPage::_build_card(ui::Control* box) {
  auto* card = box->make_child<ui::PanelContainer>("StateCard");
  auto style = ui::StyleBoxFlat::make({0.03f, 0.06f, 0.16f, 0.78f});
  style->border_color = UIKit::GOLD.with_alpha(0.85f);
  style->set_border_width_all(1);
  style->set_corner_radius_all(10);
  style->anti_aliased = true;
  style->set_content_margin_all(12);
  card->add_theme_stylebox_override("panel", style);
  card->set_mouse_filter(ui::MouseFilter::Ignore);
  card->set_position({14, 12});
  auto* column = card->make_child<ui::VBoxContainer>("Column");
  column->set_separation(4);

  auto* title = card_label(column, "Title", 28, UIKit::GOLD);
  title->set_font(services::UIFonts::heading());
  title->set_text(Lang::t("ARENA", "อารีน่า"));
  title->set_outline(4, UIKit::INK);

  auto* row = column->make_child<ui::HBoxContainer>("EmblemRow");
  row->set_separation(10);
  auto* emblem_box = row->make_child<ui::Control>("EmblemBox");
  emblem_box->set_custom_minimum_size({80, 80});
  emblem_box->set_mouse_filter(ui::MouseFilter::Ignore);
  // The drawn emblem, emblem picture, face and trophy share one 80 x 80 box. They are alternatives
  // or layers of it, and _refresh_top decides which of them show.
  auto* drawn = emblem_box->make_child<LeagueEmblem>();
  drawn->set_rect({{0, 0}, {80, 80}});
  drawn->hide();
  _drawn_emblem = drawn;
  _emblem = emblem_box->make_child<ui::TextureRect>(nullptr, "Emblem");
  _emblem->set_expand(true);
  _emblem->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
  _emblem->set_mouse_filter(ui::MouseFilter::Ignore);
  _emblem->set_rect({{0, 0}, {80, 80}});
  _face = emblem_box->make_child<ui::TextureRect>(nullptr, "Face");
  _face->set_expand(true);
  _face->set_stretch_mode(ui::StretchMode::Scale);
  _face->set_mouse_filter(ui::MouseFilter::Ignore);
  // The 44-wide face is centred in the box, with 18 left on either side.
  _face->set_rect({{18, 18}, {44, 44}});
  _trophy = emblem_box->make_child<StripSprite>("Trophy");
  _trophy->set_rect({{2, 2}, {76, 76}});
  _trophy->hide();
  _head = card_label(row, "Head", 26, UIKit::GOLD);
  _head->set_font(services::UIFonts::display());
  _head->set_custom_minimum_size({CARD_TEXT_WIDTH, 80});

  _sub = card_label(column, "Sub", 19, UIKit::CREAM);
  _sub->set_custom_minimum_size({CARD_TEXT_WIDTH + 90, 28});
  column->add_child(UIKit::divider(CARD_TEXT_WIDTH + 90));
  _power = card_label(column, "Power", 20, {0.75f, 0.9f, 1.0f, 1});
  _power->set_custom_minimum_size({CARD_TEXT_WIDTH + 90, 28});
  _warning = card_label(column, "Warning", 17, {1.0f, 0.62f, 0.4f, 1});
  _warning->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  _warning->set_custom_minimum_size({CARD_TEXT_WIDTH + 90, 0});
  _warning->hide();

  auto* back = box->make_child<ui_kit::BackMedallion>("Back");
  back->set_rect({{DESIGN.x - ui_kit::Medallion::SIZE - 12, 8}, {ui_kit::Medallion::SIZE, ui_kit::Medallion::SIZE}});
  back->set_tooltip_text(Lang::t("Back", "กลับ"));
  back->pressed.connect(this, [this] { _leave(); });
}

void ArenaPage::_set_face(const std::string& hero_id) {
  // The profile portrait is preferred and the ordinary one is the fallback. The round cut is made
  // anew on every call.
  render::TexturePtr source = TeamRoster::portrait_profile(hero_id);
  if (!source) source = TeamRoster::portrait(hero_id);
  _face->set_texture(round_face(source));
  _face->set_texture_filter(TeamRoster::portrait_filter(hero_id) == render::TextureFilter::Nearest
                                ? render::ItemTextureFilter::Nearest
                                : render::ItemTextureFilter::Linear);
}

void ArenaPage::_refresh_top() {
  // Until a state has been fetched, the offline state fills the card.
  const ArenaState state = ArenaDB::state.value_or(ArenaDB::offline_state());
  const bool signed_in = Backend::instance().is_signed_in();
  const auto attack = ArenaDB::my_loadouts();
  _head->set_text(head_line(state));

  _set_face(avatar_hero());
  const int league = league_number(state.rating);
  if (league > 0) {
    const std::string n = std::to_string(league);
    const render::TexturePtr emblem = picture("ui/arena/league_" + n + ".png");
    _emblem->set_texture(emblem);
    // The drawn shield shows just when the league has no emblem picture. This has to run before
    // the trophy branch, which may hide it again.
    _drawn_emblem->set_visible(!emblem);
    // The cast holds because _build_card stores a LeagueEmblem in this pointer.
    static_cast<LeagueEmblem*>(_drawn_emblem)->set_league(league);
    if (const render::TexturePtr trophy = picture("ui/arena/trophy_" + n + ".png")) {
      // Only a new league restarts the strip.
      if (_trophy->texture() != trophy) _trophy->set_strip(trophy, TROPHY_FPS);
      // The trophy replaces emblem, shield and face together. Without one, the emblem and face
      // return and the shield keeps the visibility set above.
      _trophy->show();
      _emblem->hide();
      _drawn_emblem->hide();
      _face->hide();
    } else {
      _trophy->hide();
      _emblem->show();
      _face->show();
    }
  }

  _sub->set_text(sub_line(state));
  _fight->set_disabled(!can_fight(state.attempts_left, attack.empty()));
  _power->set_text(power_line(ArenaDB::power_of(attack), ArenaDB::power_of(ArenaDB::defense_loadouts())));
  const std::string warning = defense_warning(signed_in, state);
  _warning->set_text(warning);
  _warning->set_visible(!warning.empty());

  struct Fit {
    ui::Label* label;
    int base, minimum;
  };
  // Each label goes back to its base size before fitting, so a size shrunk for an earlier, longer
  // text does not stay.
  for (const Fit& f : {Fit{_head, 26, 16}, Fit{_sub, 19, 11}, Fit{_power, 20, 12}}) {
    f.label->set_font_size(f.base);
    UIKit::fit_label(f.label, CARD_TEXT_WIDTH, 1, f.minimum);
  }
}

void ArenaPage::_rebuild_team() {
  for (engine::Node* n : _heroes->get_children()) n->queue_free();
  _stage.clear();
  auto defence = ArenaDB::defense_loadouts();
  // Sorting by slot number makes member i of the list match spot i, whatever order the loadouts
  // came in.
  std::stable_sort(defence.begin(), defence.end(), [](const auto& a, const auto& b) {
    return data::TeamPlan::number(a.slot) < data::TeamPlan::number(b.slot);
  });
  // Trimmed before the spots are chosen, because their number follows the team size.
  if (defence.size() > size_t(ArenaDB::TEAM_SIZE)) defence.resize(size_t(ArenaDB::TEAM_SIZE));
  const std::vector<Vec2> spots = _spots_for(int(defence.size()));
  // An empty team yields every tile as a spot, so the lights treat all of them as occupied
  // although no hero is placed.
  _lights->hero_spots = spots;
  auto& be = Backend::instance();
  const std::vector<int> order = back_to_front(spots);
  // Heroes further back are added first, so those nearer the viewer come later in the holder list
  // and can overlap them.
  for (const int i : order) {
    if (size_t(i) >= defence.size()) continue;  // an empty team: lit tiles, nobody on them
    const std::string& id = defence[size_t(i)].hero_id;
    const Vec2 spot = spots[size_t(i)];
    _stage.push_back({id, spot});
    // The holder spans the name tag; its middle top is the spot.
    auto* holder = _heroes->make_child<ui::Control>("Spot");
    holder->set_mouse_filter(ui::MouseFilter::Ignore);
    holder->set_rect({spot - Vec2{TAG_WIDTH / 2, 0}, {TAG_WIDTH, 40}});
    holder->make_child<Pedestal>()->set_position({TAG_WIDTH / 2, 0});
    // An unknown hero id still gets its pedestal and name tag, just no figure.
    if (known_hero(id)) {
      if (auto figure = visuals::make_hero_figure(id)) {
        figure->setup();
        figure->set_scale({HERO_SCALE, HERO_SCALE});
        // Moves the figure against its feet offset, in scaled pixels, so the feet rather than the
        // picture's middle land on the spot. An offset of +4 shifts it left by 4 times the hero
        // scale.
        figure->set_position({TAG_WIDTH / 2 - _feet_offset(id) * HERO_SCALE, 0});
        auto* f = holder->add_child(std::move(figure));
        f->play_animation("idle_front");
        // A 2D figure without front idle frames plays its plain idle instead. The offset was
        // measured on the front idle picture and does not apply to it, so the figure returns to
        // the centre.
        if (f->uses_2d() && TeamRoster::anim2d_frames(id, "idle_front", true).empty()) {
          f->play_animation("idle");
          f->set_position({TAG_WIDTH / 2, 0});
        }
      }
    }
    auto* tag = card_label(holder, "NameTag", 16, UIKit::GOLD);
    tag->set_text(be.hero_label(id));
    tag->set_horizontal_alignment(ui::HAlign::Center);
    tag->set_vertical_alignment(ui::VAlign::Top);
    tag->set_rect({{0, 12}, {TAG_WIDTH, 24}});
  }
}

void ArenaPage::_say(const std::string& text) {
  _message->set_text(text);
  // A long line gets smaller rather than cut at both ends.
  _message->set_font_size(20);
  UIKit::fit_label(_message, _message->size().x, 1, 12);
  _message->set_modulate({1, 1, 1, 1});
  // Stops the fade of the previous message, which would otherwise go on lowering the opacity of
  // this one.
  _message_tween.kill();
  auto& tw = tree().create_tween(this);
  // The text holds at full opacity first, then fades to 0. The tween is kept so that the next
  // message can stop it.
  tw.tween_interval(SAY_HOLD);
  tw.tween_method<float>([this](float a) { _message->set_modulate({1, 1, 1, a}); }, 1.0f, 0.0f, SAY_FADE);
  _message_tween = tw;
}

engine::Task ArenaPage::_reload() {
  // The two fetches run one after the other, and nothing on the page is refreshed until both have
  // finished.
  co_await ArenaDB::fetch_state();
  _rivals = co_await ArenaDB::fetch_opponents();
  _loaded = true;
  _refresh_top();
  _rebuild_team();
  _rebuild_rivals();
}

void ArenaPage::_leave() { tree().change_screen(LOBBY); }

void ArenaPage::_unhandled_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Key repeats are ignored, so holding Escape closes one layer instead of running through all of
  // them and leaving the page.
  if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE) return;
  // Returns before accepting the event, which leaves the key press for the editor.
  if (team_screen()) return;  // the team editor closes itself
  event.accept();
  // One press closes one thing, in the order ranking, rules, rival panel, then the page itself.
  // The ranking and rules windows may not exist yet, hence the null tests.
  if (_ranking && _ranking->is_visible()) {
    _ranking->hide();
  } else if (_rules && _rules->is_visible()) {
    _rules->hide();
  } else if (_rival_panel->is_visible() && _rival_panel->position().x < RIVAL_OPEN_LIMIT) {
    _toggle_rival();
  } else {
    _leave();
  }
}

}  // namespace torlune::screens::modes
