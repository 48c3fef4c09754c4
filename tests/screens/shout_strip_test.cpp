// The drawn shout banner follows its model: layer, strip, clip area, label and pass-through input.
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "screens/overlays/shout_strip.hpp"

namespace {

using namespace torlune;
using screens::ShoutStrip;

// The body carries what the player typed; the banner puts the name and a colon before it.
json shout(std::string body) {
  return {{"id", 3}, {"channel", "shout"}, {"name", "Mira"}, {"sender", 2}, {"body", std::move(body)}};
}

TEST(ShoutStrip, DrawsWhatTheModelSaysAndLetsThePointerThrough) {
  test::BackendScope scope;
  test::LangScope lang("en");
  test::HeadlessTree h;
  auto* strip = h.add<ShoutStrip>();
  h.frame();
  EXPECT_EQ(strip->layer(), 186);
  EXPECT_FALSE(strip->panel()->is_visible());
  // All three controls must ignore the mouse, as one that took it would block the screen below the
  // banner.
  for (ui::Control* c : {static_cast<ui::Control*>(strip->panel()), strip->clip(),
                         static_cast<ui::Control*>(strip->label())}) {
    EXPECT_EQ(c->mouse_filter(), ui::MouseFilter::Ignore);
  }

  // Emitting the chat signal stands in for a server message, so the test covers the path from
  // signal to model to drawn nodes.
  backend::Backend::instance().chat_received.emit(shout("[b]hello[/b] everyone"));
  h.frame();
  h.frame();
  h.advance(1.0);
  const auto& model = strip->banner()->strip();
  ASSERT_TRUE(model.visible);
  EXPECT_TRUE(strip->panel()->is_visible());
  EXPECT_EQ(strip->panel()->position(), model.rect.position);
  EXPECT_EQ(strip->panel()->size(), model.rect.size);
  EXPECT_EQ(strip->clip()->position(), model.clip.position);
  EXPECT_TRUE(strip->clip()->is_clipping_children());
  EXPECT_EQ(strip->label()->text(), model.markup);
  // The typed brackets come out as full-width ones, so the label shows the tags as plain text
  // instead of turning the word bold.
  EXPECT_EQ(strip->label()->get_parsed_text(), "Mira: ［b］hello［/b］ everyone");
  EXPECT_FLOAT_EQ(strip->panel()->modulate().a, model.alpha);
  // The scroll runs over the label's own width (at least 40).
  const float measured = strip->label()->get_combined_minimum_size().x;
  EXPECT_FLOAT_EQ(model.text_width, std::max(measured, 40.0f));
  EXPECT_GT(measured, 100.0f) << "the shipped fonts lay the line out";

  // One minute is longer than this line needs to scroll past, after which the panel must hide
  // itself.
  h.advance(60.0);
  h.frame();
  EXPECT_FALSE(strip->panel()->is_visible());
}

}  // namespace
