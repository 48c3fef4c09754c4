// The 2D node tree as the drawer sees it: order, colours, clipping, layers and caching.
#include <gtest/gtest.h>

#include <string>

#include "headless_tree.hpp"
#include "render/canvas_drawer.hpp"
#include "render/canvas_layer.hpp"
#include "render/material.hpp"
#include "render/node_2d.hpp"
#include "render/recording_canvas.hpp"

namespace torlune::render {
namespace {

// Draws one 10x10 rectangle whose red channel is its tag, and counts its recordings.
class Box : public Node2D {
 public:
  explicit Box(int tag, std::string name = {}) : Node2D(std::move(name)), tag(tag) {}
  int tag;
  int draws = 0;
  // This is a plain field, so assigning it queues no redraw. The tests set it before the first
  // draw, while nothing has been recorded yet.
  Rect2 rect{0, 0, 10, 10};
  // Reports the same field that _draw paints, so a box's clip and its drawing cannot differ in
  // size. The clipping tests enlarge rect and expect clips of the new size.
  Rect2 get_item_rect() const override { return rect; }

 protected:
  void _draw(Canvas& c) override {
    ++draws;
    c.draw_rect(rect, Color(float(tag), 1, 1, 1));
  }
};

struct Scene {
  test::HeadlessTree h;
  RecordingCanvas canvas;
  CanvasDrawer drawer;

  // Clearing first keeps commands() to a single pass, so tests can index it from zero. The canvas
  // offset is read again on each call, so a changed offset shows in the next draw.
  void draw() {
    canvas.clear();
    drawer.draw(h.root(), canvas, Transform2D::translation(canvas_offset(h.tree)));
  }
  // Tags in drawing order.
  std::vector<int> order() {
    draw();
    std::vector<int> tags;
    // The recorded colour is the one given to draw_rect, before modulate, so tinting a box leaves
    // its tag readable. Adding 0.5 before the cast rounds instead of truncating: 2.9999 gives 3,
    // not 2.
    for (const auto& c : canvas.commands()) tags.push_back(int(c.color.r + 0.5f));
    return tags;
  }
};

// T defaults to Box, so most calls name just the parent and the tag.
template <class T = Box, class... A>
T* box(engine::Node* parent, A&&... args) {
  return parent->make_child<T>(std::forward<A>(args)...);
}

TEST(CanvasDrawer, ZIndexThenTreeOrderWithRelativeZAndBehindParent) {
  Scene s;
  auto* a = box(&s.h.root(), 1);
  auto* b = box(&s.h.root(), 2);
  auto* a_child = box(a, 3);
  auto* a_behind = box(a, 4);
  a_behind->set_show_behind_parent(true);
  // Plain tree order would be 1, 3, 4, 2. Showing box 4 behind its parent moves it to just before
  // box 1.
  EXPECT_EQ(s.order(), (std::vector<int>{4, 1, 3, 2}));

  // Relative z adds up: a at 5 lifts its children over b; an absolute child stays where it says.
  a->set_z_index(5);
  EXPECT_EQ(s.order(), (std::vector<int>{2, 4, 1, 3}));
  EXPECT_EQ(a_child->absolute_z_index(), 5);
  a_child->set_z_as_relative(false);
  a_child->set_z_index(1);
  // The absolute z values are now 0 for b, 1 for a_child and 5 for a and a_behind. A child with
  // absolute z can therefore draw before its own parent.
  EXPECT_EQ(s.order(), (std::vector<int>{2, 3, 4, 1}));
  b->set_z_index(-1);
  a_child->set_z_index(-2);
  // The z values are -2, -1, 5 and 5. The tie at 5 is still settled by a_behind going before a.
  EXPECT_EQ(s.order(), (std::vector<int>{3, 2, 4, 1}));
  a->set_z_index(100000);  // clamped
  EXPECT_EQ(a->z_index(), CanvasItem::Z_MAX);
}

TEST(CanvasDrawer, LayersDrawByNumberAndZStaysInsideALayer) {
  Scene s;
  auto* top = s.h.add<CanvasLayer>(186, "Top");
  auto* under = s.h.add<CanvasLayer>(-1, "Under");
  auto* plain = s.h.add<engine::Node>("Plain");  // plain nodes pass drawing through
  // With z compared across layers, box 1 at -100 would come first and box 2 at 4000 last. The
  // expected order has them the other way round, because the layer number decides before z does.
  box(top, 1)->set_z_index(-100);
  box(under, 2)->set_z_index(4000);
  box(plain, 3);
  auto* again = s.h.add<CanvasLayer>(186, "TopAgain");  // same number: tree order
  box(again, 4);
  // Box 3 has no CanvasLayer above it, so it falls between layers -1 and 186. The two layers
  // numbered 186 keep the order in which they were added.
  EXPECT_EQ(s.order(), (std::vector<int>{2, 3, 1, 4}));
  under->set_visible(false);
  EXPECT_EQ(s.order(), (std::vector<int>{3, 1, 4}));
}

TEST(CanvasDrawer, ModulateMultipliesDownTheTreeWithoutClamping) {
  Scene s;
  auto* parent = box(&s.h.root(), 1);
  parent->set_modulate(Color(2, 1, 1, 0.5f));
  parent->set_self_modulate(Color(1, 3, 1, 1));  // the parent's own drawing only
  auto* child = box(parent, 2);
  child->set_modulate(Color(1, 0.5f, 1, 1));
  auto* grandchild = box(child, 3);
  grandchild->set_self_modulate(Color(1, 1, 3, 1));
  s.draw();
  const auto& cmds = s.canvas.commands();
  ASSERT_EQ(cmds.size(), 3u);
  // The parent's modulate (2, 1, 1, 0.5) times its self modulate (1, 3, 1, 1). The green 3 stops
  // here: the child below gets 1 x 0.5 in green, while the red 2 and the alpha 0.5 carry on down.
  EXPECT_EQ(cmds[0].state.modulate, Color(2, 3, 1, 0.5f));
  EXPECT_EQ(cmds[1].state.modulate, Color(2, 0.5f, 1, 0.5f));
  EXPECT_EQ(cmds[2].state.modulate, Color(2, 0.5f, 3, 0.5f));
  // Final colour of the grandchild's red: tag 3 x 2.
  EXPECT_FLOAT_EQ(cmds[2].final_color().r, 6.0f);
}

TEST(CanvasDrawer, ClippingItemsClipThemselvesAndTheirChildren) {
  Scene s;
  auto* panel = box(&s.h.root(), 1);
  panel->set_position({100, 50});
  panel->rect = Rect2{0, 0, 200, 100};
  panel->set_clip_children(true);
  auto* inner = box(panel, 2);
  inner->set_position({150, 20});
  inner->rect = Rect2{0, 0, 100, 100};
  inner->set_clip_children(true);
  auto* deep = box(inner, 3);
  auto* outside = box(&s.h.root(), 4);
  s.draw();
  const auto& cmds = s.canvas.commands();
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[0].state.clip, Rect2(100, 50, 200, 100));
  // In target pixels the panel spans x 100 to 300 and y 50 to 150, and inner spans x 250 to 350
  // and y 70 to 170. The overlap is x 250 to 300 and y 70 to 150, which is 50 by 80.
  EXPECT_EQ(cmds[1].state.clip, Rect2(250, 70, 50, 80));  // both clips intersected
  EXPECT_EQ(cmds[2].state.clip, Rect2(250, 70, 50, 80));
  // Box 4 is a sibling of the panel, so the panel's clip must be gone again once its subtree is
  // done.
  EXPECT_FALSE(cmds[3].state.clip);
  (void)deep;
  (void)outside;
}

TEST(CanvasDrawer, TurnedClippingItemsCarryTheirQuad) {
  Scene s;
  auto* panel = box(&s.h.root(), 1);
  panel->set_position({100, 100});
  panel->set_rotation(engine::PI / 2);
  panel->rect = Rect2{0, 0, 40, 20};
  panel->set_clip_children(true);
  box(panel, 2);
  s.draw();
  const auto& child = s.canvas.commands()[1];
  // A quarter turn sends the local corner (40, 0) to (0, 40) and (0, 20) to (-20, 0). Added to
  // (100, 100), the box spans x 80 to 100 and y 100 to 140.
  EXPECT_TRUE(child.state.clip->is_equal_approx(Rect2(80, 100, 20, 40)));
  // A quarter turn keeps the box on the axes: no stencil needed.
  EXPECT_TRUE(child.state.clip_quads.empty());
  // At 0.3 radians the clip is no longer an upright rectangle, so the child must also carry the
  // panel's corners. They are in target pixels, starting at its local origin and going on to the
  // end of its 40 wide top edge.
  panel->set_rotation(0.3f);
  s.draw();
  const auto& turned = s.canvas.commands()[1];
  ASSERT_EQ(turned.state.clip_quads.size(), 1u);
  EXPECT_TRUE(turned.state.clip_quads[0][0].is_equal_approx({100, 100}));
  EXPECT_TRUE(turned.state.clip_quads[0][1].is_equal_approx(Vec2{100, 100} + Vec2{40, 0}.rotated(0.3f)));
}

TEST(CanvasDrawer, InvisibleItemsHideTheirSubtree) {
  Scene s;
  auto* a = box(&s.h.root(), 1);
  box(a, 2);
  box(&s.h.root(), 3);
  a->hide();
  EXPECT_EQ(s.order(), (std::vector<int>{3}));
  // The child's own flag was never touched. It counts as hidden because an ancestor is, which is
  // also why showing a again brings back both boxes.
  EXPECT_FALSE(a->get_child(0) && static_cast<CanvasItem*>(a->get_child(0))->is_visible_in_tree());
  a->show();
  EXPECT_EQ(s.order(), (std::vector<int>{1, 2, 3}));
}

TEST(CanvasDrawer, DrawingIsCachedUntilQueueRedraw) {
  Scene s;
  auto* a = box(&s.h.root(), 1);
  s.draw();
  a->set_position({40, 0});
  a->set_modulate(Color(1, 1, 1, 0.25f));
  s.draw();
  EXPECT_EQ(a->draws, 1);  // moving and fading need no new recording
  EXPECT_TRUE(s.canvas.commands()[0].state.transform.xform({0, 0}).is_equal_approx({40, 0}));
  a->queue_redraw();
  s.draw();
  // The second draw shows that one request is used up by one recording: the count goes from 1 to
  // 2, not to 3.
  s.draw();
  EXPECT_EQ(a->draws, 2);
  a->set_blend_mode(BlendMode::Add);  // baked into the recording, so it records again
  s.draw();
  EXPECT_EQ(a->draws, 3);
  EXPECT_EQ(s.canvas.commands()[0].state.blend, BlendMode::Add);
}

TEST(CanvasDrawer, CanvasOffsetMovesLayerZeroAndFollowingLayersOnly) {
  Scene s;
  auto* world = box(&s.h.root(), 1);
  world->set_position({10, 0});
  auto* hud = s.h.add<CanvasLayer>(50);
  auto* hud_box = box(hud, 2);
  auto* follow = s.h.add<CanvasLayer>(60);
  follow->set_follow_viewport(true);
  follow->set_offset({0, 5});
  box(follow, 3);
  set_canvas_offset(s.h.tree, {-96, 40});
  s.draw();
  const auto& cmds = s.canvas.commands();
  ASSERT_EQ(cmds.size(), 3u);
  // The world box adds its position to the canvas offset: (10, 0) + (-96, 40). The plain layer's
  // box ignores the offset and stays at the origin, and the following layer adds its own: (-96,
  // 40) + (0, 5).
  EXPECT_TRUE(cmds[0].state.transform.xform({0, 0}).is_equal_approx({-86, 40}));
  EXPECT_TRUE(cmds[1].state.transform.xform({0, 0}).is_equal_approx({0, 0}));
  EXPECT_TRUE(cmds[2].state.transform.xform({0, 0}).is_equal_approx({-96, 45}));
  // The node's own view of its transform agrees with what was drawn.
  EXPECT_TRUE(world->get_global_transform().is_equal_approx(cmds[0].state.transform));
  EXPECT_TRUE(hud_box->get_global_transform().is_equal_approx(cmds[1].state.transform));
}

TEST(CanvasDrawer, MaterialFilterAndBlendReachTheCommands) {
  Scene s;
  auto* parent = box(&s.h.root(), 1);
  auto mat = Material::outline(2, Color::black());
  parent->set_material(mat);
  parent->set_texture_filter(ItemTextureFilter::Nearest);
  auto* inherits = box(parent, 2);
  inherits->set_use_parent_material(true);
  auto* own = box(parent, 3);
  s.draw();
  const auto& cmds = s.canvas.commands();
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].state.material, mat);
  EXPECT_EQ(cmds[1].state.material, mat);
  // A material is not inherited by default: a child must ask for its parent's. The texture filter,
  // by contrast, does pass down until an item sets its own, as box 3 does below.
  EXPECT_EQ(cmds[2].state.material, nullptr);
  for (const auto& c : cmds) EXPECT_EQ(c.state.filter, TextureFilter::Nearest);  // inherited
  own->set_texture_filter(ItemTextureFilter::Linear);
  s.draw();
  EXPECT_EQ(s.canvas.commands()[2].state.filter, TextureFilter::Linear);
}

TEST(Node2D, TransformsComposeWithNonUniformScale) {
  Scene s;
  auto* parent = s.h.add<Node2D>();
  parent->set_position({100, 0});
  parent->set_rotation(engine::PI / 2);
  parent->set_scale({2, 3});
  auto* child = parent->make_child<Node2D>();
  child->set_position({10, 10});
  // Scale (2,3): (20, 30); rotate 90 degrees: (-30, 20); move: (70, 20).
  EXPECT_TRUE(child->global_position().is_equal_approx({70, 20}));
  EXPECT_TRUE(child->to_local({70, 20}).is_equal_approx({0, 0}));
  // This is the parent's own origin in global space, so the local position must come out as zero
  // whatever the parent's turn and scale.
  child->set_global_position({100, 0});
  EXPECT_TRUE(child->position().is_equal_approx({0, 0}));
  child->look_at({100, 50});  // straight down in global space = parent's local +x... at 0
  // From (100, 0) to (100, 50) the direction is (0, 50), an angle of 90 degrees.
  EXPECT_NEAR(child->global_rotation(), engine::PI / 2, 1e-4);
}

}  // namespace
}  // namespace torlune::render
