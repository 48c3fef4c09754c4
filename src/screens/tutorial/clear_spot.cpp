/*
 * Turns a node tree into lists of screen rectangles and scores candidate places against them. The
 * walk in `gather` fills a `ScreenMarks`, `hidden_by` turns one place's overlaps into a single
 * weighted area, and `clearest` picks an index by that score. Nothing is kept between calls, so
 * marks describe the tree at the moment `marks_of` ran and have to be gathered again once the
 * screen changes.
 */
#include "screens/tutorial/clear_spot.hpp"

#include <algorithm>

#include "engine/scene_tree.hpp"
#include "screens/kit/tutorial_screen.hpp"
#include "render/canvas_layer.hpp"
#include "ui/button.hpp"
#include "ui/color_rect.hpp"
#include "ui/label.hpp"
#include "ui/scroll_container.hpp"

namespace torlune::screens::tutorial {

using engine::Rect2;
using engine::Vec2;

Rect2 screen_rect_of(const ui::Control* c) {
  const engine::Transform2D t = c->get_global_transform();
  const Vec2 s = c->size();
  Rect2 r{t.xform({0, 0}), {0, 0}};
  // Each corner goes through the transform on its own, so a turned or mirrored control still gets
  // an upright box that holds all of it.
  for (Vec2 corner : {Vec2{s.x, 0}, Vec2{0, s.y}, s}) r = r.expand_to(t.xform(corner));
  return r;
}

namespace {

// Where a label's text stands in its rectangle by its alignment, on the screen.
Rect2 text_rect_of(ui::Label* label) {
  const Rect2 whole = screen_rect_of(label);
  const Vec2 size = label->size();
  // Also keeps the divisions below from dividing by zero.
  if (size.x <= 0 || size.y <= 0) return {};
  // Scale from the label's own units to the screen. A label 200 wide that covers 100 on the screen
  // has k.x = 0.5, so words 80 wide need 40; centred, they start (100 - 40) * 0.5 = 30 from the
  // left edge.
  const Vec2 k{whole.size.x / size.x, whole.size.y / size.y};
  const Vec2 need{std::min(label->paragraph().size().x, size.x) * k.x, std::min(label->paragraph().size().y, size.y) * k.y};
  const float fx = label->horizontal_alignment() == ui::HAlign::Left ? 0.0f : label->horizontal_alignment() == ui::HAlign::Right ? 1.0f : 0.5f;
  const float fy = label->vertical_alignment() == ui::VAlign::Top ? 0.0f : label->vertical_alignment() == ui::VAlign::Bottom ? 1.0f : 0.5f;
  return {whole.position + Vec2{(whole.size.x - need.x) * fx, (whole.size.y - need.y) * fy}, need};
}

// Looks at the node's own alpha only; `gather` stops at a faded node, so whatever it holds is left
// out with it.
bool faded(const engine::Node* n) {
  auto* item = dynamic_cast<const render::CanvasItem*>(n);
  return item && item->modulate().a < 0.3f;
}

}  // namespace

namespace {

// Gathers the marks of `n` and what it holds, in drawing order. A window's shade over most of the
// view puts what lies under it out of sight: the marks gathered so far are dropped.
void gather(engine::Node* n, const engine::Node* skip, float view_area, ScreenMarks& marks) {
  if (n == skip || faded(n)) return;
  auto* c = dynamic_cast<ui::Control*>(n);
  if (c && !c->is_visible_in_tree()) return;
  if (c) {
    // Runs before the shade's own marks and children are added, so a window inside or after the
    // shade keeps its marks. In a 1000 x 600 view the shade must cover at least 300000 square
    // units.
    if (auto* shade = dynamic_cast<ui::ColorRect*>(c);
        shade && shade->color().a >= 0.3f && screen_rect_of(shade).area() >= 0.5f * view_area) {
      marks = {};
    }
    // Separate from the text branches below, so a label in the group lands in both lists.
    if (c->is_in_group(TUT_KEEP_CLEAR)) {
      // A line of text counts where its words stand, not over its whole width.
      auto* line = dynamic_cast<ui::Label*>(c);
      marks.landmarks.push_back(line && !line->text().empty() ? text_rect_of(line) : screen_rect_of(c));
    }
    if (auto* label = dynamic_cast<ui::Label*>(c); label && !label->text().empty()) {
      if (const Rect2 r = text_rect_of(label); r.has_area()) {
        marks.texts.push_back(r);
        // A title is in `texts` as well, so it counts under both weights when `texts` has one.
        if (label->name() == "Title") marks.titles.push_back(r);
      }
    } else if (auto* button = dynamic_cast<ui::Button*>(c); button && !button->text().empty()) {
      marks.texts.push_back(screen_rect_of(button));
    } else if (auto* view = dynamic_cast<ui::ScrollContainer*>(c)) {
      // A list's scroll bar counts with the texts.
      const engine::Transform2D t = view->get_global_transform();
      // The bar rectangles are in the container's own coordinates and need its transform to reach
      // the screen.
      for (const Rect2& bar : {view->v_bar_rect(), view->h_bar_rect()}) {
        if (!bar.has_area()) continue;
        Rect2 r{t.xform(bar.position), {0, 0}};
        r = r.expand_to(t.xform(bar.end()));
        marks.texts.push_back(r);
      }
    }
  }
  for (engine::Node* child : n->get_children()) gather(child, skip, view_area, marks);
}

}  // namespace

ScreenMarks marks_of(engine::Node* screen, const engine::Node* skip) {
  ScreenMarks marks;
  // Without marks, only `keep` and the view's edges can still count against a place.
  if (!screen || !screen->is_inside_tree()) return marks;
  const Vec2 view = render::canvas_size(screen->tree());
  gather(screen, skip, view.x * view.y, marks);
  return marks;
}

float hidden_by(const Rect2& place, const ScreenMarks& marks, const std::vector<Rect2>& keep, const MarkWeights& w,
                const Rect2& view) {
  // Rectangles that overlap each other are each counted in full.
  auto sum = [&](const std::vector<Rect2>& rects) {
    float a = 0;
    for (const Rect2& r : rects) a += place.intersection(r).area();
    return a;
  };
  // With the default weights, covering 100 square units of a title and 50 of a landmark gives 4 *
  // 100 + 2 * 50 = 500.
  float hidden = w.keep * sum(keep) + w.titles * sum(marks.titles) + w.landmarks * sum(marks.landmarks);
  if (w.texts > 0) hidden += w.texts * sum(marks.texts);
  hidden += w.outside * (place.area() - place.intersection(view).area());
  return hidden;
}

std::size_t clearest(const std::vector<Rect2>& places, const ScreenMarks& marks, const std::vector<Rect2>& keep,
                     const MarkWeights& weights, const Rect2& view) {
  std::size_t best = 0;
  // -1 means nothing has been scored yet. The strict comparison below keeps the earlier of equals:
  // scores 40, 25, 25 return index 1.
  float least = -1;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const float h = hidden_by(places[i], marks, keep, weights, view);
    if (h <= 0) return i;
    if (least < 0 || h < least) least = h, best = i;
  }
  return best;
}

}  // namespace torlune::screens::tutorial
