// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spin2.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Platform.h"

namespace vantel {
namespace {

// Both ends of the 32-bit range serve as the last values the parser may accept, as extreme writes
// for clamping, and as the points where stepping without limits has to stop.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Blanks are skipped in front only: "  42" gives 42, while "12 " is refused. One sign may come
// before a hex prefix ($, x, X, 0x or 0X), so "-$10" is -16, but a prefix without digits is no
// number. Hex obeys the same upper limit as decimal: "$80000000" is refused instead of wrapping to
// a negative number. "-2147483648" must pass although its magnitude is one more than kMax, so a
// parser that builds the positive number in 32 bits before negating it would fail here.
TEST(ParseStrictInt, ConvertsOnlyStrictIntegerTexts) {
  struct Case {
    std::string text;
    std::optional<std::int32_t> value;
  };
  const std::vector<Case> cases = {
      {"0", 0},           {"  42", 42},         {"\t7", 7},           {"-7", -7},
      {"+7", 7},          {"007", 7},           {"$1F", 31},          {"x1f", 31},
      {"X10", 16},        {"0x1F", 31},         {"0X10", 16},         {"-$10", -16},
      {"2147483647", kMax}, {"-2147483648", kMin}, {"$7FFFFFFF", kMax},
      {"", std::nullopt},   {"   ", std::nullopt}, {"-", std::nullopt},  {"$", std::nullopt},
      {"0x", std::nullopt}, {"12a", std::nullopt}, {"12 ", std::nullopt}, {"--1", std::nullopt},
      {"+-1", std::nullopt}, {"1.5", std::nullopt}, {"$G", std::nullopt}, {"1e3", std::nullopt},
      {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"$80000000", std::nullopt},
      {"99999999999999999999", std::nullopt}, {"\xD9\xA3", std::nullopt} /* Arabic-Indic three */,
  };
  for (const Case& c : cases) EXPECT_EQ(ParseStrictInt(c.text), c.value) << '"' << c.text << '"';
}

// Counts the beeps made while `action` runs.
template <typename Action>
std::uint64_t BeepsDuring(Action&& action) {
  // The counter is shared and keeps running, so only the difference counts. A beep made later,
  // from an event still queued when `action` returns, is not included.
  const std::uint64_t before = MessageBeepCount();
  action();
  return MessageBeepCount() - before;
}

// A window with the spin edit and a second edit to move the focus to.
class SpinEditTest : public ::testing::Test {
 protected:
  // The theme flag is a global that decides how the arrows are placed, so it is set before the
  // edit exists. Focus works only in an active window; if the wait fails, the assertion ends SetUp
  // and googletest skips the test body. Focus starts on the other edit, so each test sees the spin
  // edit gain it.
  void SetUp() override {
    XPThemed = false;
    Window.resize(200, 100);
    // The window is the parent of both edits and deletes them with itself, so the fixture keeps
    // plain pointers.
    Spin = new TSpinEdit2(&Window);
    Spin->setGeometry(10, 10, 57, 21);
    Other = new QLineEdit(&Window);
    Other->setGeometry(10, 60, 100, 21);
    Window.show();
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Other->setFocus();
  }
  // The flag outlives the fixture, so a test that turned it on must not pass it on to the next
  // one.
  void TearDown() override { XPThemed = false; }

  // Sets the limits, step, typing and value the way a window's layout does.
  void Configure(std::int32_t min, std::int32_t max, std::int32_t increment, std::int32_t value, bool editorEnabled) {
    // The limits go in before the value because SetValue clamps against those in force; in the
    // other order the number would be measured against the previous limits.
    Spin->MinValue = min;
    Spin->MaxValue = max;
    Spin->Increment = increment;
    Spin->EditorEnabled = editorEnabled;
    Spin->SetValue(value);
  }

  // Mouse events go in through the window, as the desktop's do, so that Qt
  // hands out the focus the way it does for a real click.
  QPoint InWindow(QWidget* widget, QPoint point) { return widget->mapTo(&Window, point); }
  // ButtonRect is in the arrows' own coordinates, so the point is mapped from that child and not
  // from the edit.
  QPoint ArrowPoint(UpDownButton button) { return InWindow(Spin->UpDown, Spin->UpDown->ButtonRect(button).center()); }
  void ClickArrow(UpDownButton button) {
    QTest::mouseClick(Window.windowHandle(), Qt::LeftButton, {}, ArrowPoint(button));
  }

  QWidget Window;
  TSpinEdit2* Spin = nullptr;
  QLineEdit* Other = nullptr;
};

TEST_F(SpinEditTest, StartsAtZeroWithoutLimits) {
  TSpinEdit2 fresh;
  EXPECT_EQ(fresh.text(), "0");
  EXPECT_EQ(fresh.Value(), 0);
  EXPECT_EQ(fresh.Increment, 1);
  EXPECT_TRUE(fresh.EditorEnabled);
  EXPECT_TRUE(fresh.ShowUpDown());
  EXPECT_EQ(fresh.width(), 65);
  fresh.SetValue(-123456);
  EXPECT_EQ(fresh.text(), "-123456");
}

// Equal limits mean no limits, whatever their number: with 7..7 a written 100 stays 100, while
// with 2..30 a written 31 becomes 30.
TEST_F(SpinEditTest, ValueWritesClampOnlyBetweenUnequalLimits) {
  struct Case {
    std::int32_t min, max, written, expected;
  };
  const std::vector<Case> cases = {
      {2, 30, 1, 2},   {2, 30, 31, 30},      {2, 30, 15, 15},        {2, 30, kMin, 2},
      {0, 0, -5, -5},  {0, 0, kMax, kMax},   {7, 7, 100, 100},       {7, 7, -100, -100},
  };
  for (const Case& c : cases) {
    // Starting from 0 replaces the text left by the previous case; under 2..30 this start is
    // itself clamped to 2.
    Configure(c.min, c.max, 1, 0, true);
    Spin->SetValue(c.written);
    EXPECT_EQ(Spin->text(), QString::number(c.expected)) << c.min << ".." << c.max << " <- " << c.written;
    EXPECT_EQ(Spin->CheckValue(c.written), c.expected);
  }
}

TEST_F(SpinEditTest, ArrowsStepAndStopAtTheLimitWithoutAChangeSignal) {
  // From 100 a step of 5 would reach 105 and is clamped back to 100, so the text stays the same
  // and textChanged is not sent. The spy is made after this call so that the setup's own change is
  // not counted.
  Configure(30, 100, 5, 100, false);  // the reflection height field
  QSignalSpy changes(Spin, &QLineEdit::textChanged);

  ClickArrow(UpDownButton::Up);
  EXPECT_EQ(Spin->text(), "100");
  EXPECT_EQ(changes.count(), 0);
  // The click took the focus from the other edit and selected the text.
  EXPECT_TRUE(Spin->hasFocus());
  EXPECT_EQ(Spin->selectedText(), "100");

  Spin->SetValue(90);
  ClickArrow(UpDownButton::Down);
  EXPECT_EQ(Spin->text(), "85");
  // One change is from writing 90, the other from the step down to 85.
  EXPECT_EQ(changes.count(), 2);
}

TEST_F(SpinEditTest, StepsStopAtThe32BitRangeWithoutLimits) {
  // A step of 10 from kMax - 3 would pass the end of the type by 7; it must stop at kMax and not
  // wrap round to a negative number.
  Configure(0, 0, 10, kMax - 3, true);
  Spin->StepUp();
  EXPECT_EQ(Spin->Value(), kMax);
  Spin->SetValue(kMin + 3);
  Spin->StepDown();
  EXPECT_EQ(Spin->Value(), kMin);
}

TEST_F(SpinEditTest, HeldArrowRepeatsUntilReleased) {
  Configure(0, 1000, 1, 0, false);
  const QPoint up = ArrowPoint(UpDownButton::Up);
  const int threshold = Spin->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold);
  const int rate = Spin->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate);

  QTest::mousePress(Window.windowHandle(), Qt::LeftButton, {}, up);
  EXPECT_EQ(Spin->Value(), 1);
  // The press has already made one step. The wait covers the delay before repeating and two and a
  // half repeat periods, yet only one repeat is required below, which leaves room for late timers.
  QTest::qWait(threshold + rate * 5 / 2);
  QTest::mouseRelease(Window.windowHandle(), Qt::LeftButton, {}, up);
  const std::int32_t held = Spin->Value();
  EXPECT_GE(held, 2);
  // Three more periods would show a repeat timer that the release had failed to stop.
  QTest::qWait(rate * 3);
  EXPECT_EQ(Spin->Value(), held);
}

TEST_F(SpinEditTest, TypingOffRefusesEveryEditButStillSteps) {
  Configure(2, 30, 1, 5, false);  // the frame-count field
  Spin->setFocus();
  Spin->setCursorPosition(0);
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const std::vector<Key> refused = {
      {Qt::Key_7, {}},      {Qt::Key_A, {}},         {Qt::Key_Minus, {}},
      {Qt::Key_Space, {}},  {Qt::Key_Backspace, {}}, {Qt::Key_Backspace, Qt::ControlModifier},
      {Qt::Key_Delete, {}}, {Qt::Key_Delete, Qt::ControlModifier},
  };
  for (const Key& k : refused) {
    // With everything selected, each of these keys would change the text if it got through;
    // Backspace at the start of the field would have nothing to delete.
    Spin->selectAll();
    EXPECT_EQ(BeepsDuring([&] { QTest::keyClick(Spin, k.key, k.modifiers); }), 1u) << k.key;
    EXPECT_EQ(Spin->text(), "5") << k.key;
  }

  // Up and Down still step, also when held down.
  EXPECT_EQ(BeepsDuring([&] { QTest::keyClick(Spin, Qt::Key_Up); }), 0u);
  EXPECT_EQ(Spin->text(), "6");
  for (int i = 0; i < 3; ++i) {
    // The last argument marks the event as an auto-repeat, which keyClick does not do. Three of
    // them lead from 6 to 3, still above the minimum of 2, so the limit plays no part.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(Spin, &repeat);
  }
  EXPECT_EQ(Spin->text(), "3");

  // Cut and paste are ignored without a beep; copying works.
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->setText("29");
  Spin->selectAll();
  const std::uint64_t beeps = BeepsDuring([&] {
    QTest::keyClick(Spin, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(Spin, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(Spin, Qt::Key_X, Qt::ControlModifier);
  });
  EXPECT_EQ(beeps, 0u);
  EXPECT_EQ(Spin->text(), "3");
  // The clipboard still holds 29, so the refused cut did not even copy. The selection is still
  // there too, which lets the copy below deliver "3".
  EXPECT_EQ(clipboard->text(), "29");
  QTest::keyClick(Spin, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), "3");
}

TEST_F(SpinEditTest, TypingOffGreysTheContextMenuEditCommands) {
  Configure(2, 30, 1, 5, false);
  Spin->setFocus();
  // A selection and a filled clipboard are what would normally enable Cut, Delete and Paste, so
  // finding them grey is due to typing being off.
  Spin->selectAll();
  QApplication::clipboard()->setText("7");
  std::vector<std::pair<QString, bool>> entries;
  // The callback is queued before the event is sent because nothing runs the event loop
  // afterwards: it has to fire while the menu is open, and closing the menu lets the test go on.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      // Qt appends the shortcut to the caption after a tab, so only the part before it is kept for
      // comparison.
      if (!action->isSeparator()) entries.emplace_back(action->text().section('\t', 0, 0), action->isEnabled());
    }
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), Spin->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(Spin, &event);

  // The captions are looked up in Qt's own translation context, so they match in any interface
  // language. An entry that is not found gives an empty optional, which equals neither true nor
  // false, so a missing command cannot pass for a grey one.
  const auto enabled = [&](const char* caption) {
    const QString translated = QCoreApplication::translate("QLineEdit", caption);
    for (const auto& [text, on] : entries) {
      if (text == translated) return std::optional<bool>(on);
    }
    return std::optional<bool>();
  };
  EXPECT_EQ(enabled("Cu&t"), false);
  EXPECT_EQ(enabled("&Paste"), false);
  EXPECT_EQ(enabled("Delete"), false);
  EXPECT_EQ(enabled("&Copy"), true);
}

TEST_F(SpinEditTest, TypingFiltersCharactersBySignPlace) {
  Spin->setMaxLength(3);  // the export dialog's repeat count
  struct Case {
    const char* text;
    int caret;      // -1: the whole text selected
    Qt::Key key;
    const char* expected;
    std::uint64_t beeps;
  };
  // A sign is taken only at the start: "-" before the 5 gives "-5", after it a beep. When the
  // whole text is selected the sign replaces it, so "57" becomes "-". The limits 1..100 do not
  // hinder typing, which is why "-5" may stand for the moment.
  const std::vector<Case> cases = {
      {"5", 1, Qt::Key_Minus, "5", 1},     {"5", 0, Qt::Key_Minus, "-5", 0},
      {"5", 0, Qt::Key_Plus, "+5", 0},     {"57", -1, Qt::Key_Minus, "-", 0},
      {"5", 1, Qt::Key_7, "57", 0},        {"5", 1, Qt::Key_A, "5", 1},
      {"5", 1, Qt::Key_Period, "5", 1},    {"5", 1, Qt::Key_Return, "5", 1},
      {"5", 1, Qt::Key_Enter, "5", 1},     {"57", 2, Qt::Key_Backspace, "5", 0},
  };
  Configure(1, 100, 1, 1, true);
  Spin->setFocus();
  for (const Case& c : cases) {
    Spin->setText(c.text);
    if (c.caret < 0) {
      Spin->selectAll();
    } else {
      Spin->setCursorPosition(c.caret);
    }
    EXPECT_EQ(BeepsDuring([&] { QTest::keyClick(Spin, c.key); }), c.beeps) << c.text << " key " << c.key;
    EXPECT_EQ(Spin->text(), c.expected) << c.text << " key " << c.key;
  }

  // Text from an input method passes the same filter.
  Spin->setText("5");
  // A committed string arrives without key events, so a filter placed only in the key handler
  // would let the letter through.
  QInputMethodEvent letter;
  letter.setCommitString("a");
  EXPECT_EQ(BeepsDuring([&] { QApplication::sendEvent(Spin, &letter); }), 1u);
  EXPECT_EQ(Spin->text(), "5");
  QInputMethodEvent digit;
  digit.setCommitString("4");
  EXPECT_EQ(BeepsDuring([&] { QApplication::sendEvent(Spin, &digit); }), 0u);
  EXPECT_EQ(Spin->text(), "54");
}

// Value() reads the text as it stands, so a caller may see 150 with limits of 1..100 while the
// user is still typing. The number is brought into range only when the focus leaves.
TEST_F(SpinEditTest, LeavingClampsAnOutOfRangeNumberOnly) {
  Configure(1, 100, 1, 1, true);
  Spin->setFocus();
  Spin->clear();
  QTest::keyClicks(Spin, "150");
  EXPECT_EQ(Spin->Value(), 150);  // not clamped while typing
  Other->setFocus();
  EXPECT_EQ(Spin->text(), "100");

  // An empty field reads as the minimum, which is in range, so it stays empty.
  Spin->setFocus();
  Spin->clear();
  Other->setFocus();
  EXPECT_EQ(Spin->text(), "");
  EXPECT_EQ(Spin->Value(), 1);
}

TEST_F(SpinEditTest, FocusSelectsAllUnlessGivenByAClickOnTheText) {
  Spin->SetValue(42);
  Spin->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Spin->selectedText(), "42");

  Other->setFocus();
  // The point lies 4 pixels from the left edge, on the text and well away from the arrows, whose
  // click would select everything.
  QTest::mouseClick(Window.windowHandle(), Qt::LeftButton, {}, InWindow(Spin, QPoint(4, Spin->height() / 2)));
  EXPECT_TRUE(Spin->hasFocus());
  EXPECT_EQ(Spin->selectedText(), "");
}

TEST_F(SpinEditTest, AMenuOrAnotherWindowLeavesSelectionAndNumberAlone) {
  Configure(1, 100, 1, 1, true);
  Spin->setFocus(Qt::TabFocusReason);
  // 150 is out of range and nothing is selected, so either mistake would show: clamping on focus
  // out would leave "100", and selecting on focus in would select "150".
  Spin->setText("150");
  Spin->setCursorPosition(1);
  for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::MenuBarFocusReason, Qt::ActiveWindowFocusReason}) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QFocusEvent in(QEvent::FocusIn, reason);
    QApplication::sendEvent(Spin, &out);
    QApplication::sendEvent(Spin, &in);
    EXPECT_EQ(Spin->text(), "150") << reason;
    EXPECT_EQ(Spin->selectedText(), "") << reason;
  }
}

TEST_F(SpinEditTest, ReadOnlyBeepsOnEveryStepAndKeepsItsValue) {
  // Typing is on and 50 is far from both limits, so only the read-only state can refuse the steps.
  // The two clicks and two keys must beep once each.
  Configure(1, 100, 1, 50, true);
  Spin->setReadOnly(true);
  const std::uint64_t beeps = BeepsDuring([&] {
    ClickArrow(UpDownButton::Up);
    ClickArrow(UpDownButton::Down);
    QTest::keyClick(Spin, Qt::Key_Up);
    QTest::keyClick(Spin, Qt::Key_Down);
  });
  EXPECT_EQ(beeps, 4u);
  EXPECT_EQ(Spin->text(), "50");
}

TEST_F(SpinEditTest, DisabledEditTakesNoArrowClicks) {
  Configure(1, 100, 1, 50, true);
  Spin->setEnabled(false);
  EXPECT_FALSE(Spin->UpDown->isEnabled());
  ClickArrow(UpDownButton::Up);
  EXPECT_EQ(Spin->text(), "50");
  Spin->setEnabled(true);
  EXPECT_TRUE(Spin->UpDown->isEnabled());
  // The same click now steps to 51, which proves that the point does hit the arrow and that the
  // refusal above was due to the disabled state.
  ClickArrow(UpDownButton::Up);
  EXPECT_EQ(Spin->text(), "51");
}

// The least height is the font's height plus 8 with a frame and 6 without: a font 15 high gives 23
// and 21. The frame is set before resizing because the minimum depends on it; a greater height is
// kept as given.
TEST_F(SpinEditTest, HeightBelowTheMinimumSnapsBack) {
  const int fontHeight = QFontMetrics(Spin->font()).height();
  for (const bool frame : {true, false}) {
    Spin->setFrame(frame);
    const int expected = fontHeight + (frame ? 8 : 6);
    EXPECT_EQ(Spin->MinEditHeight(), expected);
    Spin->resize(57, 10);
    EXPECT_EQ(Spin->height(), expected) << "frame " << frame;
    Spin->resize(57, expected + 5);
    EXPECT_EQ(Spin->height(), expected + 5);
  }
}

TEST_F(SpinEditTest, ArrowsFitTheClientAreaInBothGeometries) {
  struct Case {
    bool themed;
    int width;     // of the arrows
    int fromRight; // their left edge, from the client area's right edge
    int outside;   // how far they stand out at top, bottom and right
  };
  // As the window laid it out before showing it.
  EXPECT_EQ(Spin->UpDown->geometry().right(), Spin->ClientRect().right());
  EXPECT_EQ(Spin->UpDown->height(), Spin->ClientRect().height());

  int width = 60;
  // In a client area 100 wide starting at 0, the plain arrows cover 87 to 99 and end at its edge.
  // The themed ones start at 86 and are 15 wide, so they end at 100, one pixel outside.
  for (const Case c : {Case{false, 13, 13, 0}, Case{true, 15, 14, 1}}) {
    XPThemed = c.themed;
    // Changing the flag moves nothing by itself, and resizing to the same size would send no
    // resize event, so each case uses a width of its own.
    Spin->resize(++width, 24);  // a new size places the arrows again
    const QRect client = Spin->ClientRect();
    const QRect arrows = Spin->UpDown->geometry();
    EXPECT_EQ(arrows.width(), c.width);
    EXPECT_EQ(arrows.left(), client.left() + client.width() - c.fromRight);
    EXPECT_EQ(arrows.top(), client.top() - c.outside);
    EXPECT_EQ(arrows.bottom(), client.bottom() + c.outside);
    EXPECT_EQ(arrows.right(), client.right() + c.outside);
    // The text ends at the client width less the arrows' width.
    EXPECT_EQ(Spin->textMargins().right(), c.width) << "themed " << c.themed;
  }
}

TEST_F(SpinEditTest, HiddenArrowsGiveTheTextTheFullWidth) {
  Spin->SetShowUpDown(false);
  EXPECT_FALSE(Spin->ShowUpDown());
  EXPECT_FALSE(Spin->UpDown->isVisible());
  EXPECT_EQ(Spin->textMargins().right(), 0);

  // Shown again, the arrows are placed for the geometry in force now.
  XPThemed = true;
  Spin->SetShowUpDown(true);
  EXPECT_TRUE(Spin->UpDown->isVisible());
  EXPECT_EQ(Spin->UpDown->width(), 15);
  EXPECT_EQ(Spin->textMargins().right(), 15);
}

}  // namespace
}  // namespace vantel
