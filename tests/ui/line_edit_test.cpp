// Text fields driven by key, text and composition events through the tree: typing, limits,
// masks, Thai clusters, selection and the clipboard, submitting, read-only, and what happens to
// keys the field does not use.
#include <gtest/gtest.h>

#include "render/text/text_boundaries.hpp"
#include "ui/clipboard.hpp"
#include "ui/gui.hpp"
#include "ui/line_edit.hpp"
#include "ui/ui_harness.hpp"

namespace torlune::ui {
namespace {

namespace keys = engine::keys;
namespace mods = engine::mods;
using test::UiHarness;

// A focused field with its signals recorded, built anew in each test that uses it. The connections
// capture this, so a Field has to stay where it was constructed.
struct Field {
  UiHarness h;
  LineEdit* edit;
  std::vector<std::string> changes, submits, rejected;
  Field() {
    edit = h.make<LineEdit>("Field");
    edit->set_rect({20, 20, 300, 40});
    edit->text_changed.connect([this](const std::string& t) { changes.push_back(t); });
    edit->text_submitted.connect([this](const std::string& t) { submits.push_back(t); });
    edit->text_change_rejected.connect([this](const std::string& t) { rejected.push_back(t); });
    h.settle();
    // The click gives the field the focus, without which typed text and keys would not reach it.
    h.click(UiHarness::center(edit));
  }
};

// A string passed to type_text arrives as one event, which is why changes holds "Hero" and not
// four entries. Moving the caret adds no entry: after Backspace and Left it stands between r and
// o, and "_" makes "Her_o".
TEST(LineEditing, TypingBackspaceAndEnter) {
  Field f;
  ASSERT_TRUE(f.edit->has_focus());
  f.h.type_text("Hero");
  f.h.type_text("s");
  EXPECT_EQ(f.edit->text(), "Heros");
  f.h.tap_key(keys::BACKSPACE);
  f.h.tap_key(keys::LEFT);
  f.h.type_text("_");
  EXPECT_EQ(f.edit->text(), "Her_o");
  EXPECT_TRUE(f.h.tap_key(keys::ENTER));
  EXPECT_EQ(f.submits, (std::vector<std::string>{"Her_o"}));
  EXPECT_EQ(f.changes, (std::vector<std::string>{"Hero", "Heros", "Hero", "Her_o"}));
  // A held Enter repeats: only the first press submits.
  f.h.key(keys::ENTER, mods::NONE, true, false);
  // The last two arguments are pressed and echo. The tap above submitted once and the first press
  // here once more; the two echoes add nothing, so the count stays at 2.
  f.h.key(keys::ENTER, mods::NONE, true, true);
  f.h.key(keys::ENTER, mods::NONE, true, true);
  EXPECT_EQ(f.submits.size(), 2u);
}

TEST(LineEditing, MaxLengthCountsCodePointsAndNeverSplitsACluster) {
  // The strings in typed are sent one after the other, so the limit can fall in the middle of a
  // text event: with a maximum of 5, "abc" leaves room for 2 and "defg" is cut to "de". A maximum
  // of 0 means no limit.
  struct Case {
    const char* what;
    int max;
    std::vector<std::string> typed;
    std::string expect;
  };
  // In the fourth row two code points are taken and two are free, but ที่ has three (a consonant
  // and two marks). Taking a part would leave a broken cluster, so none of it goes in.
  const Case cases[] = {
      {"latin", 5, {"abc", "defg"}, "abcde"},
      {"accented letters are one code point each", 4, {"éèêë", "à"}, "éèêë"},
      {"Thai counts marks: น้ำ is 3 code points", 4, {"น้ำ", "ใจ"}, "น้ำใ"},
      {"a cluster that does not fit whole is left out", 4, {"กา", "ที่"}, "กา"},
      {"no limit", 0, {"abcdefghijklmnopqrstuvwxyz"}, "abcdefghijklmnopqrstuvwxyz"},
  };
  for (const auto& c : cases) {
    Field f;
    f.edit->set_max_length(c.max);
    for (const auto& t : c.typed) f.h.type_text(t);
    EXPECT_EQ(f.edit->text(), c.expect) << c.what;
  }
  Field f;
  f.edit->set_max_length(3);
  f.h.type_text("abcdef");
  // The signal carries the part that was left out, not the text that was typed, and comes once for
  // the whole event.
  EXPECT_EQ(f.rejected, (std::vector<std::string>{"def"}));
  f.edit->set_text("longer than three");
  EXPECT_EQ(f.edit->text(), "lon") << "set_text is cut too";
}

TEST(LineEditing, ThaiCaretAndBackspaceMoveByWholeClusters) {
  Field f;
  f.h.type_text("น้ำใจ");  // น้ำ (3 code points) ใ จ
  EXPECT_EQ(render::grapheme_count(f.edit->text()), 3u);
  f.h.tap_key(keys::LEFT);
  f.h.tap_key(keys::LEFT);
  // The caret is a byte offset into UTF-8 text: three code points of three bytes each put it at 9,
  // past the first cluster.
  EXPECT_EQ(f.edit->caret(), std::string("น้ำ").size()) << "two steps left stop after the whole first cluster";
  f.h.tap_key(keys::BACKSPACE);
  EXPECT_EQ(f.edit->text(), "ใจ") << "one backspace takes the letter and both its marks";
  f.h.tap_key(keys::END);
  f.h.type_text("ที่");
  // Three code points went in as one cluster, so a single Backspace takes them all out again.
  f.h.tap_key(keys::BACKSPACE);
  EXPECT_EQ(f.edit->text(), "ใจ");
  f.h.tap_key(keys::HOME);
  // Delete removes the cluster after the caret, here ใ.
  f.h.tap_key(keys::DELETE);
  EXPECT_EQ(f.edit->text(), "จ");
  // A caret set inside a cluster snaps to its end.
  f.edit->set_text("น้ำ");
  // Byte 3 is the end of the first code point but lies inside the nine byte cluster, so the caret
  // goes on to 9.
  f.edit->set_caret(3);
  EXPECT_EQ(f.edit->caret(), f.edit->text().size());
}

TEST(LineEditing, SecretFieldShowsMasksAndNeverCopies) {
  Field f;
  f.edit->set_secret(true);
  f.h.type_text("pa55ที่");
  // Seven code points form five clusters, since ที่ counts once.
  EXPECT_EQ(f.edit->displayed_text(), "\u2022\u2022\u2022\u2022\u2022") << "one mask per cluster";
  // A known text is put in first, so a copy that should not happen would show. Ctrl+A then gives
  // copy and cut a selection to refuse; without one they would have nothing to do anyway.
  Clipboard::current().set_text("untouched");
  f.h.tap_key('a', mods::CTRL);
  f.h.tap_key('c', mods::CTRL);
  f.h.tap_key('x', mods::CTRL);
  EXPECT_EQ(Clipboard::current().text(), "untouched");
  EXPECT_EQ(f.edit->text(), "pa55ที่") << "cut is refused on a secret field";
  f.edit->set_secret_character("*");
  EXPECT_EQ(f.edit->displayed_text(), "*****");
}

// Four steps left with Shift extend the selection back from the end over "Lord". Cutting it leaves
// the space behind "Dragon", and the paste at Home goes in front of what is left.
TEST(LineEditing, SelectionClipboardAndPasteCleaning) {
  Field f;
  f.h.type_text("Dragon Lord");
  f.h.tap_key(keys::LEFT, mods::SHIFT);
  f.h.tap_key(keys::LEFT, mods::SHIFT);
  f.h.tap_key(keys::LEFT, mods::SHIFT);
  f.h.tap_key(keys::LEFT, mods::SHIFT);
  EXPECT_EQ(f.edit->selected_text(), "Lord");
  f.h.tap_key('x', mods::CTRL);
  EXPECT_EQ(f.edit->text(), "Dragon ");
  EXPECT_EQ(Clipboard::current().text(), "Lord");
  f.h.tap_key(keys::HOME);
  f.h.tap_key('v', mods::CTRL);
  EXPECT_EQ(f.edit->text(), "LordDragon ");
  // Pasted line breaks, tabs and control characters are dropped.
  Clipboard::current().set_text("A\nB\tC\x07");
  // Selecting everything first makes the paste replace the old text, so the result shows the
  // cleaned clipboard alone.
  f.h.tap_key('a', mods::CTRL);
  f.h.tap_key('v', mods::CTRL);
  EXPECT_EQ(f.edit->text(), "ABC");
  // Typing replaces a selection.
  f.edit->select_all();
  f.h.type_text("Z");
  EXPECT_EQ(f.edit->text(), "Z");
}

TEST(LineEditing, ReadOnlyFieldSelectsAndCopiesButDoesNotChange) {
  Field f;
  f.edit->set_text("FRIEND-CODE-42");
  // Locked after the text is set. Typing, Backspace and paste are then tried in turn, and the text
  // must survive all three.
  f.edit->set_editable(false);
  f.h.type_text("x");
  f.h.tap_key(keys::BACKSPACE);
  Clipboard::current().set_text("paste me");
  f.h.tap_key('v', mods::CTRL);
  EXPECT_EQ(f.edit->text(), "FRIEND-CODE-42");
  f.h.tap_key('a', mods::CTRL);
  f.h.tap_key('c', mods::CTRL);
  // The clipboard held "paste me" until now, so a match proves that the copy really took place.
  EXPECT_EQ(Clipboard::current().text(), "FRIEND-CODE-42");
  // This covers the set_text call at the start as well: setting the text from code does not emit
  // text_changed.
  EXPECT_TRUE(f.changes.empty());
  f.edit->set_editable(true);
  // The field kept its focus while it was read-only, so it takes keys again without another click.
  f.h.tap_key(keys::END);
  f.h.type_text("!");
  EXPECT_EQ(f.edit->text(), "FRIEND-CODE-42!");
}

// While a composition is open the field shows it apart from its text, and Backspace leaves the two
// committed letters alone. A text event ends it: the composition is cleared and the event's own
// text is inserted, which may differ from what was composed ("กา" after "ก").
TEST(LineEditing, CompositionShowsUntilCommittedAndHoldsTheKeys) {
  Field f;
  f.h.type_text("ab");
  f.h.compose("ก", 1);
  EXPECT_EQ(f.edit->composition(), "ก");
  EXPECT_EQ(f.edit->text(), "ab") << "composition is not text yet";
  f.h.tap_key(keys::BACKSPACE);  // the IME's own key while composing
  EXPECT_EQ(f.edit->text(), "ab");
  f.h.type_text("กา");
  EXPECT_EQ(f.edit->composition(), "");
  EXPECT_EQ(f.edit->text(), "abกา");
}

TEST(LineEditing, UnusedKeysReachUnhandledHandlersAndKeysWithoutFocusSkipTheField) {
  Field f;
  std::vector<engine::Keycode> unhandled;
  std::vector<bool> echoes;
  f.h.tree.input().add_handler(engine::InputRouter::Stage::Unhandled, nullptr, [&](engine::InputEvent& e) {
    // Releases are left out, so each entry stands for one press or repeat.
    if (auto* k = e.as<engine::KeyEvent>(); k && k->pressed) {
      unhandled.push_back(k->keycode);
      echoes.push_back(k->echo);
    }
  });
  f.h.key(keys::ESCAPE);
  f.h.key(keys::ESCAPE, mods::NONE, true, true);
  // The field uses Left even when it is empty and the caret cannot move, so the list below holds
  // the two Escapes and nothing else.
  f.h.key(keys::LEFT);
  EXPECT_EQ(unhandled, (std::vector<engine::Keycode>{keys::ESCAPE, keys::ESCAPE}));
  EXPECT_EQ(echoes, (std::vector<bool>{false, true})) << "key repeat is flagged for the handlers";
  f.edit->release_focus();
  f.h.type_text("lost");
  f.h.key(keys::LEFT);
  EXPECT_EQ(f.edit->text(), "");
  // The same key reaches the handler once the focus is gone, which shows that focus, not the key,
  // decided before.
  EXPECT_EQ(unhandled.back(), keys::LEFT);
}

// Tab goes through the siblings in tree order and wraps around, passing over the hidden and the
// read-only field: Email, Password, Confirm and back to Email. Shift+Tab runs the same ring
// backwards.
TEST(LineEditing, TabWalksTheSiblingFieldsOfAForm) {
  UiHarness h;
  auto* form = h.make<Control>("Form");
  form->set_rect({0, 0, 400, 400});
  auto field = [&](const char* name, float y) {
    auto* e = form->make_child<LineEdit>(name);
    e->set_rect({10, y, 300, 36});
    return e;
  };
  LineEdit* email = field("Email", 10);
  LineEdit* hidden = field("Hidden", 50);
  LineEdit* password = field("Password", 90);
  LineEdit* read_only = field("ReadOnly", 130);
  LineEdit* confirm = field("Confirm", 170);
  hidden->hide();
  read_only->set_editable(false);
  // A field elsewhere on the screen is another form's.
  auto* other = h.make<LineEdit>("Other");
  // This lies within the form's rectangle but is not its child, so the walk must go by parent and
  // not by place.
  other->set_rect({10, 300, 300, 36});
  std::vector<engine::Keycode> unhandled;
  h.tree.input().add_handler(engine::InputRouter::Stage::Unhandled, nullptr, [&](engine::InputEvent& e) {
    if (auto* k = e.as<engine::KeyEvent>(); k && k->pressed) unhandled.push_back(k->keycode);
  });
  h.settle();
  h.click(UiHarness::center(email));
  // The steps build on each other: each starts from the field the last one reached, the first from
  // the clicked Email. The last ends on Email again, where the typed text is expected.
  struct Step {
    std::uint16_t mods;
    LineEdit* focused;
  } steps[] = {{mods::NONE, password}, {mods::NONE, confirm}, {mods::NONE, email},
               {mods::SHIFT, confirm}, {mods::SHIFT, password}, {mods::SHIFT, email}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.focused->name());
    h.tap_key(keys::TAB, s.mods);
    EXPECT_TRUE(s.focused->has_focus());
  }
  h.type_text("a@b");
  EXPECT_EQ(email->text(), "a@b") << "typing goes on in the field Tab reached";
  EXPECT_TRUE(unhandled.empty());
  h.click(UiHarness::center(other));
  h.tap_key(keys::TAB);
  EXPECT_TRUE(other->has_focus()) << "a lone field keeps the focus";
  EXPECT_EQ(unhandled, (std::vector<engine::Keycode>{keys::TAB})) << "and lets Tab travel on";
}

// Both points lie 2 pixels inside the field's edges. Typing leaves the caret at the end, so an
// offset of 0 shows that the click moved it; the drag then has to cover all eight letters.
TEST(LineEditing, ClickPlacesTheCaretAndDragSelects) {
  Field f;
  f.h.type_text("abcdefgh");
  auto r = f.edit->global_rect();
  f.h.click({r.position.x + 2, r.center().y});
  EXPECT_EQ(f.edit->caret(), 0u);
  f.h.press({r.position.x + 2, r.center().y});
  f.h.move_to({r.end().x - 2, r.center().y});
  f.h.release({r.end().x - 2, r.center().y});
  EXPECT_EQ(f.edit->selected_text(), "abcdefgh");
}

}  // namespace
}  // namespace torlune::ui
