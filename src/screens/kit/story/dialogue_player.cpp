/*
 * Runs a cutscene as a chain of coroutines: run adds the player to the host and waits until it is
 * gone, _ready builds the controls and starts play, and play goes through the scenes and their
 * lines. Input never changes the scene directly. It emits _move_on, which wakes the waiting line,
 * and skip also sets _skipped, which the loops check between steps to wind down. Figures are made
 * when their speaker first has a line in a scene and dropped behind the black curtain before the
 * next one. Movement and colour of a figure are separate tweens, stopped before new ones start.
 */
#include "screens/kit/story/dialogue_player.hpp"

#include <algorithm>
#include <cmath>

#include "data/asset_id.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "core/text_util.hpp"
#include "render/texture_cache.hpp"
#include "render/vfs.hpp"
#include "screens/kit/story/story_backdrop.hpp"
#include "screens/kit/story/story_db.hpp"
#include "screens/kit/story/story_speakers.hpp"
#include "services/lang.hpp"
#include "ui/button.hpp"
#include "ui/color_rect.hpp"
#include "ui/label.hpp"
#include "ui/panel_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/screen_fit.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

namespace {

using engine::Color;
using engine::Ease;
using engine::Trans;
using engine::Vec2;
using ui_kit::ScreenFit;
using ui_kit::UIKit;

constexpr Color BOX_FILL{0.05f, 0.08f, 0.2f, 0.92f};
constexpr Color PLATE_FILL{0.04f, 0.05f, 0.12f, 0.95f};
constexpr float BOX_PAD_X = 30, BOX_PAD_Y = 14;
constexpr float PLATE_INSET_X = 26, PLATE_RISE = 30;
constexpr float ARROW_IN_X = 36, ARROW_UP_LOW = 19, ARROW_UP_HIGH = 26;
constexpr double ARROW_BOB = 0.45;
constexpr float SKIP_FROM_RIGHT = 130, SKIP_TOP = 18;

std::shared_ptr<ui::StyleBoxFlat> framed_box(Color fill, float radius, float pad_x, float pad_y) {
  auto box = ui::StyleBoxFlat::make(fill);
  box->border_color = UIKit::GOLD;
  box->set_border_width_all(1.5f);
  box->set_corner_radius_all(radius);
  box->set_content_margin(0, pad_x);
  box->set_content_margin(2, pad_x);
  box->set_content_margin(1, pad_y);
  box->set_content_margin(3, pad_y);
  return box;
}

// The small gold triangle that says the next line waits.
class NextArrow : public ui::Control {
 public:
  NextArrow() : Control("NextArrow") { set_mouse_filter(ui::MouseFilter::Ignore); }

 protected:
  void _draw(render::Canvas& canvas) override {
    const Vec2 c = size() * 0.5f;
    const Vec2 pts[] = {{c.x - 8, c.y - 5}, {c.x + 8, c.y - 5}, {c.x, c.y + 6}};
    canvas.draw_colored_polygon(pts, UIKit::GOLD);
  }
};

// The whole area: a left press (or a tap, which arrives as one) moves the cutscene on.
class Cover : public ui::Control {
 public:
  explicit Cover(DialoguePlayer* player) : Control("Cutscene"), _player(player) {}
  void gui_input(engine::InputEvent& event) override {
    auto* b = event.as<engine::PointerButtonEvent>();
    if (b && b->pressed && b->button == engine::MouseButton::Left) _player->move_on();
    // Releases and other buttons are accepted too, although only a left press moves the cutscene
    // on.
    event.accept();
  }

 private:
  DialoguePlayer* _player;
};

struct Picture {
  render::TexturePtr texture;
  Vec2 size;
};
std::map<std::string, Picture>& picture_cache() {
  static std::map<std::string, Picture> cache;
  return cache;
}

// Decoded once per run, cut to its opaque pixels; null when the file is missing.
const Picture* picture(std::string_view path) {
  auto& cache = picture_cache();
  if (auto it = cache.find(std::string(path)); it != cache.end()) return &it->second;
  auto image = render::Vfs::shared().read_image(path);
  if (!image) return nullptr;
  render::Image cut = image->cropped_to_opaque();
  // A fully transparent picture counts as missing. This also keeps the height above zero for the
  // division in _actor_for.
  if (cut.empty()) return nullptr;
  Picture p;
  p.size = Vec2{float(cut.width()), float(cut.height())};
  p.texture = render::Texture::from_image(std::move(cut), std::string(path));
  // A std::map doesn't move its entries when others are added, so the returned pointer stays good
  // until clear_picture_cache. Failures are not stored, so a missing file is looked for again.
  return &cache.emplace(std::string(path), std::move(p)).first->second;
}

long char_count(std::string_view text) { return static_cast<long>(core::utf8_length(text)); }

}  // namespace

// ---- StoryActor ---------------------------------------------------------------------------

Vec2 StoryActor::drawn_at() const {
  // The rest position and the animated offset are kept apart, so tweens can work around zero
  // wherever the figure stands. The bob adds up to 1.6 px either way, one swing taking about 2.9
  // seconds.
  Vec2 at = base_pos + _off;
  if (speaking) at.y += static_cast<float>(std::sin(phase * BOB_SPEED) * BOB_PIXELS);
  return at;
}

// ---- DialoguePlayer -----------------------------------------------------------------------

engine::Task DialoguePlayer::run(engine::Node* host, data::StoryScenes scenes, bool mark_seen) {
  if (host == nullptr || scenes.empty() || !StoryDB::can_play()) co_return;
  auto* player = host->make_child<DialoguePlayer>(std::move(scenes), mark_seen);
  const engine::NodeRef ref(player);
  // The caller goes on only once the player has removed itself.
  while (ref.get() != nullptr) co_await engine::next_frame(host);
}

DialoguePlayer::DialoguePlayer(data::StoryScenes scenes, bool mark_seen)
    : CanvasLayer(LAYER, "DialoguePlayer"), _scenes(std::move(scenes)), _mark_seen(mark_seen) {}

DialoguePlayer::~DialoguePlayer() = default;

void DialoguePlayer::clear_picture_cache() { picture_cache().clear(); }

// The controls must exist before play starts, since its first step sets the curtain's colour.
// _scenes is empty in effect after this: the coroutine owns the list from here on.
void DialoguePlayer::_ready() {
  ScreenFit::fixed(true);
  _build();
  engine::start(this, play(std::move(_scenes), _mark_seen));
}

// Undoes the call in _ready. It sits here so that it also runs when the player leaves the tree
// before its cutscene has ended.
void DialoguePlayer::_exit_tree() { ScreenFit::fixed(false); }

// Builds from back to front, since later children are drawn over earlier ones: scenery, veil,
// figures, text box, name plate, arrow and Skip button. The curtain comes last and outside the
// area, so a fade hides all of them.
void DialoguePlayer::_build() {
  _cover = make_child<Cover>(this);
  _cover->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  // The cover is what catches presses. Panels, labels and pictures laid over it are set to Ignore
  // so that a press on the text box still moves the cutscene on.
  _cover->set_mouse_filter(ui::MouseFilter::Stop);

  auto* backdrop = _cover->make_child<ui::ColorRect>(Color{0, 0, 0, 1}, "Backdrop");
  backdrop->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  backdrop->set_mouse_filter(ui::MouseFilter::Ignore);

  _area = _cover->make_child<ui::Control>("Area");
  _area->set_mouse_filter(ui::MouseFilter::Ignore);
  // Cuts off what reaches past the design area, such as a background enlarged to cover it.
  _area->set_clip_children(true);

  // Scenery drawn for a scene whose picture is missing; a picture, once shown, covers it.
  _stand_in = _area->make_child<StoryBackdrop>();
  _stand_in->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);

  _background = _area->make_child<ui::TextureRect>(nullptr, "Background");
  _background->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  _background->set_stretch_mode(ui::StretchMode::KeepAspectCovered);
  _background->set_expand(true);
  _background->set_mouse_filter(ui::MouseFilter::Ignore);

  auto* veil = _area->make_child<ui::ColorRect>(VEIL, "Veil");
  veil->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  veil->set_mouse_filter(ui::MouseFilter::Ignore);

  _actor_layer = _area->make_child<ui::Control>("Actors");
  _actor_layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  _actor_layer->set_mouse_filter(ui::MouseFilter::Ignore);

  auto* box = _area->make_child<ui::PanelContainer>("TextBox");
  box->add_theme_stylebox_override("panel", framed_box(BOX_FILL, 10, BOX_PAD_X, BOX_PAD_Y));
  box->set_position(BOX_RECT.position);
  box->set_size(BOX_RECT.size);
  box->set_mouse_filter(ui::MouseFilter::Ignore);
  _box = box;
  _text = box->make_child<ui::Label>("", "Text");
  _text->set_font_size(TEXT_FONT_SIZE);
  _text->set_line_spacing(TEXT_LINE_SPACING);
  _text->set_autowrap_mode(ui::AutowrapMode::Word);
  _text->set_vertical_alignment(ui::VAlign::Center);
  _text->set_mouse_filter(ui::MouseFilter::Ignore);

  _plate = _area->make_child<ui::PanelContainer>("NamePlate");
  _plate->add_theme_stylebox_override("panel", framed_box(PLATE_FILL, 6, 14, 3));
  _plate->set_position(BOX_RECT.position + Vec2{PLATE_INSET_X, -PLATE_RISE});
  _plate->set_mouse_filter(ui::MouseFilter::Ignore);
  _plate->hide();
  _plate_label = _plate->make_child<ui::Label>("", "Name");
  _plate_label->set_font_size(PLATE_FONT_SIZE);
  _plate_label->set_mouse_filter(ui::MouseFilter::Ignore);

  _arrow = _area->make_child<NextArrow>();
  _arrow->set_size({24, 16});
  // The 12 and 8 are half the arrow's size, so the other numbers speak of its centre. The box ends
  // at (1112, 618), which puts the left edge at 1064 and the centre 36 px in from the right.
  const float arrow_x = BOX_RECT.end().x - ARROW_IN_X - 12;
  _arrow->set_position({arrow_x, BOX_RECT.end().y - 24 - 8});
  _arrow->hide();
  {
    // The bob starts here and runs on while the arrow is hidden, so _end_typing only has to show
    // it. Its top edge moves between y 591 and 584.
    auto& tw = engine::create_tween(this).set_loops(0).set_trans(Trans::Sine);
    ui::Control* arrow = _arrow;
    auto set_y = [arrow, arrow_x](float up) { arrow->set_position({arrow_x, BOX_RECT.end().y - up - 8}); };
    tw.tween_method<float>(set_y, ARROW_UP_LOW, ARROW_UP_HIGH, ARROW_BOB);
    tw.tween_method<float>(set_y, ARROW_UP_HIGH, ARROW_UP_LOW, ARROW_BOB);
  }

  _skip = _area->make_child<ui::Button>(services::Lang::t(SKIP_TEXT, SKIP_TEXT_TH), "Skip");
  UIKit::style_secondary(_skip, SKIP_FONT_SIZE);
  _skip->set_position({ScreenFit::BASE.x - SKIP_FROM_RIGHT, SKIP_TOP});
  _skip->set_custom_minimum_size(SKIP_SIZE);
  _skip->set_size(SKIP_SIZE);
  // Without keyboard focus the button can't take Enter or Space, which have to move the text on
  // instead of skipping.
  _skip->set_focus_mode(ui::FocusMode::None);
  _skip->pressed.connect(this, [this] { skip(); });

  _curtain = _cover->make_child<ui::ColorRect>(Color{0, 0, 0, 1}, "Curtain");
  _curtain->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  _curtain->set_mouse_filter(ui::MouseFilter::Ignore);

  // The design area in the middle of the window; the backdrop and the curtain cover all of it.
  ScreenFit::center(_area, {});
}

void DialoguePlayer::_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Repeats of a held key are ignored, otherwise holding Space would rush through the lines.
  if (!key || !key->pressed || key->echo) return;
  switch (key->keycode) {
    case engine::keys::ESCAPE: skip(); break;
    case engine::keys::ENTER:
    case engine::keys::KP_ENTER:
    case engine::keys::SPACE: move_on(); break;
    default: return;
  }
  event.accept();
}

void DialoguePlayer::skip() {
  // Set before the emit, because the line that wakes up checks it first. The flag also covers a
  // skip during a fade, when no line is waiting: it is seen at the next check.
  _skipped = true;
  _typewriter.kill();
  _move_on.emit();
}

engine::Task DialoguePlayer::_fade(float alpha, double seconds) {
  ui::ColorRect* curtain = _curtain;
  const Color from = curtain->color();
  const Color to{0, 0, 0, alpha};
  curtain->show();
  // Asking for the alpha the curtain already has costs no time, and neither does a length of 0.
  if (seconds > 0 && from.a != alpha) {
    engine::create_tween(this).tween_property(curtain, &ui::ColorRect::set_color, from, to, seconds);
    co_await engine::wait(this, seconds);
  }
  // The wait runs beside the tween and not after it, so the exact end colour is set here whichever
  // of them finishes first.
  curtain->set_color(to);
  curtain->set_visible(alpha > 0);  // a clear curtain draws nothing
}

// Takes the scenes by value: the list then lives as long as this coroutine, and the references
// handed to _play_scene and _play_line stay good across their waits.
engine::Task DialoguePlayer::play(data::StoryScenes scenes, bool mark_seen) {
  _curtain->set_color({0, 0, 0, 1});
  for (const auto& scene : scenes) {
    if (_skipped) break;
    co_await _play_scene(scene);
  }
  if (mark_seen) {
    std::vector<std::string> keys;
    // Goes over the whole list, so scenes that were skipped are marked as well. It happens before
    // the last fade and doesn't depend on that fade being finished.
    for (const auto& scene : scenes) keys.push_back(scene.key);
    StoryDB::mark_all_seen(keys);
  }
  co_await _fade(1, FADE);
  queue_free();
}

engine::Task DialoguePlayer::_play_scene(const data::StoryScene& scene) {
  // The first scene starts behind a curtain that is already black and goes straight on; later ones
  // take 0.3 seconds to get there. Figures and background are changed only after this, out of
  // sight.
  co_await _fade(1, _curtain->color().a >= 1 ? 0 : FADE);
  for (auto& [name, actor] : _actors) actor->queue_free();
  // The figures are only queued for removal, so the map must be emptied now. Otherwise _actor_for
  // would hand out a figure of the old scene that is about to go.
  _actors.clear();
  _right_slots = 0;
  _show_background(scene.bg);
  _box->hide();
  _plate->hide();
  _arrow->hide();
  co_await _fade(0, SCENE_REVEAL);
  _box->show();
  for (const auto& line : scene.lines) {
    if (_skipped) co_return;
    co_await _play_line(line);
  }
}

void DialoguePlayer::_show_background(const std::string& bg) {
  if (bg.empty() || !data::is_safe_asset_id(bg)) return;
  render::TexturePtr picture = render::TextureCache::shared().get(BACKGROUND_FOLDER + bg + ".png");
  if (picture) _background->set_texture(std::move(picture));  // else the picture shown before stays
  else if (!_background->texture()) _stand_in->set_scene(bg);
}

engine::Task DialoguePlayer::_play_line(const data::StoryLine& line) {
  const bool thai = services::Lang::is_thai();
  // The plain field holds the Thai text, which also serves in other languages when a line has no
  // English one.
  const std::string text = thai ? line.text : line.text_en.value_or(line.text);
  ++_lines_shown;

  // Comes before the loop so that a new figure is already in the map and is marked as speaking.
  // For the narrator or a speaker without a picture this is null, and all figures present step
  // back.
  StoryActor* actor = _actor_for(line.speaker);
  for (auto& [name, other] : _actors) {
    other->speaking = other == actor;
    if (other != actor) _settle(other);
  }
  if (actor) _play_emotion(actor, line.emotion);

  const bool narrator = line.speaker == StorySpeakers::NARRATOR;
  if (narrator) {
    _plate->hide();
  } else {
    _plate_label->set_text(StorySpeakers::plate_name(line.speaker, thai));
    _plate_label->set_font_color(StorySpeakers::name_color(line.speaker));
    _plate->set_size({0, 0});  // shrinks to fit the new name
    _plate->show();
  }
  _text->set_horizontal_alignment(narrator ? render::HAlign::Center : render::HAlign::Left);
  _text->set_font_color(narrator ? NARRATOR_TEXT : Color{1, 1, 1, 1});

  _text->set_text(text);
  _text->set_visible_characters(0);
  _arrow->hide();
  _typing = true;
  const long length = char_count(text);
  // 84 characters take 2 seconds. 5 would take 0.12 and are raised to 0.25, and an empty text also
  // gets 0.25 before its arrow shows.
  const double seconds = std::max(MIN_TYPE_TIME, static_cast<double>(length) / TYPE_SPEED);
  ui::Label* label = _text;
  auto& tw = engine::create_tween(this);
  tw.tween_method<double>([label, length](double n) { label->set_visible_characters(std::min(length, static_cast<long>(n))); },
                          0.0, static_cast<double>(length), seconds);
  tw.tween_callback([this] { _end_typing(); });
  _typewriter = tw;

  // The first wake-up during typing completes the line and waits again; the next one leaves. A
  // line that has typed itself out leaves at the first.
  while (true) {
    co_await _move_on;
    if (_skipped) co_return;
    if (!_typing) break;
    // Killed before the full text is shown, or its next step would hide the remaining letters
    // again.
    _typewriter.kill();
    _end_typing();
  }
}

void DialoguePlayer::_end_typing() {
  _typing = false;
  // -1 lifts the limit and shows the whole text.
  _text->set_visible_characters(-1);
  _arrow->show();
}

StoryActor* DialoguePlayer::_actor_for(const std::string& speaker) {
  if (auto it = _actors.find(speaker); it != _actors.end()) return it->second;
  const StorySpeaker* s = StorySpeakers::find(speaker);
  if (!s || s->picture.empty()) return nullptr;
  const Picture* pic = picture(s->picture);
  if (!pic) return nullptr;  // tried again on this speaker's next line

  auto* actor = _actor_layer->make_child<StoryActor>("Actor_" + std::string(s->name));
  actor->set_texture(pic->texture);
  actor->set_texture_filter(render::ItemTextureFilter::LinearMipmaps);
  const double height = s->height > 0 ? s->height : StorySpeakers::DEFAULT_HEIGHT;
  // One scale for both axes keeps the proportions, and the height is capped at 470: a picture 200
  // px high with a wanted height of 600 gets 2.35.
  const double scale = std::min(height, MAX_ACTOR_H) / pic->size.y;
  actor->set_scale({float(scale), float(scale)});

  float centre = 0;
  float outward = 1;
  switch (s->place) {
    case StorySpeaker::Place::Left: centre = LEFT_X; outward = -1; break;
    case StorySpeaker::Place::Big: centre = BIG_X; actor->set_flip_h(true); break;
    default:
      // Speakers on the right stand at 610, 690 and 770 in the order they first speak; a fourth
      // shares 770. Left and Big have one place each.
      centre = RIGHT_X[std::min<std::size_t>(static_cast<std::size_t>(_right_slots), RIGHT_X.size() - 1)];
      ++_right_slots;
      actor->set_flip_h(true);
      break;
  }
  // The text box starts at y 476. A picture 100 px high drawn at 400 has scale 4 and stands at
  // 640, its lower part behind the box, while one 200 px high has scale 2 and stands at 432, clear
  // of it.
  const float feet = scale >= BIG_SCALE ? FEET_Y : SMALL_FEET_Y;
  const Vec2 drawn = pic->size * static_cast<float>(scale);
  actor->base_pos = {centre - drawn.x * 0.5f, feet - drawn.y};
  actor->set_modulate({1, 1, 1, 0});
  // set_off also places the sprite, so base_pos has to be set first. The figure starts transparent
  // and 40 px to its outer side; the tweens of _play_emotion then bring it in.
  actor->set_off({static_cast<float>(ENTRANCE_SHIFT) * outward, 0});
  _actors.emplace(speaker, actor);
  return actor;
}

// Brings a figure that isn't speaking back to its rest position and dims it. Old tweens are
// stopped first, since two of them on one property would pull against each other. The new ones are
// stored so that the next call can stop them.
void DialoguePlayer::_settle(StoryActor* actor) {
  actor->stop_animations();
  auto& move = engine::create_tween(actor);
  move.tween_property(actor, engine::prop(&StoryActor::off, &StoryActor::set_off), Vec2{}, 0.2);
  actor->motion = move;
  auto& fade = engine::create_tween(actor);
  fade.tween_property(actor, engine::prop(&StoryActor::modulate, &StoryActor::set_modulate), DIM, 0.2);
  actor->colour = fade;
}

Color DialoguePlayer::emotion_tint(std::string_view emotion) {
  // The words must match the story data exactly. They mean angry, sad, smiling, tired and serious;
  // the smiling tint goes above 1 to brighten the figure.
  if (emotion == "โกรธ") return {1.0f, 0.8f, 0.8f, 1};
  if (emotion == "เศร้า") return {0.74f, 0.8f, 1.0f, 1};
  if (emotion == "ยิ้ม") return {1.08f, 1.04f, 0.92f, 1};
  if (emotion == "เหนื่อย") return {0.8f, 0.8f, 0.86f, 1};
  if (emotion == "จริงจัง") return {0.92f, 0.95f, 1.0f, 1};
  return {1, 1, 1, 1};  // startled and every other word
}

// Plays the movement and tint for one line, and also ends the entrance of a new figure, which is
// why each branch has at least one step, the neutral one included.
void DialoguePlayer::_play_emotion(StoryActor* actor, std::string_view emotion) {
  actor->stop_animations();
  auto off = engine::prop(&StoryActor::off, &StoryActor::set_off);
  auto& move = engine::create_tween(actor);
  // Steps join one tween and run one after another, so their times add up: the angry shake below
  // takes nine steps of 0.04, or 0.36 seconds. Negative y is up.
  auto step = [&](Vec2 to, double seconds, Trans trans = Trans::Linear, Ease ease = Ease::InOut) {
    move.tween_property(actor, off, to, seconds).trans(trans).ease(ease);
  };
  if (emotion == "ตกใจ") {
    step({0, -24}, 0.07);
    step({0, 0}, 0.2, Trans::Bounce, Ease::Out);
    for (float x : {4.0f, -4.0f, 4.0f, -4.0f}) step({x, 0}, 0.05);
    step({0, 0}, 0.05);
  } else if (emotion == "โกรธ") {
    for (int i = 0; i < 8; ++i) step({i % 2 == 0 ? 3.0f : -3.0f, 0}, 0.04);
    step({0, 0}, 0.04);
  } else if (emotion == "เศร้า") {
    // There is no step back: the figure stays 10 px lower until its next line or until _settle
    // lifts it. The tired and serious poses also end off the rest position.
    step({0, 10}, 0.7, Trans::Sine);
  } else if (emotion == "ยิ้ม") {
    for (int i = 0; i < 2; ++i) {
      step({0, -10}, 0.12, Trans::Sine, Ease::Out);
      step({0, 0}, 0.12, Trans::Sine, Ease::In);
    }
  } else if (emotion == "เหนื่อย") {
    step({0, 12}, 0.8, Trans::Sine);
    for (int i = 0; i < 2; ++i) {
      step({5, 12}, 0.7, Trans::Sine);
      step({-5, 12}, 0.7, Trans::Sine);
    }
  } else if (emotion == "จริงจัง") {
    step({0, -5}, 0.3, Trans::Sine);
  } else {
    step({0, 0}, 0.15);
  }
  actor->motion = move;
  // The tint has its own tween so that it is done in 0.2 seconds beside the movement, which for
  // the tired pose lasts 3.6.
  auto& fade = engine::create_tween(actor);
  const Color tint = emotion_tint(emotion);
  fade.tween_property(actor, engine::prop(&StoryActor::modulate, &StoryActor::set_modulate), tint, 0.2);
  actor->colour = fade;
}

}  // namespace torlune::screens
