// SPDX-License-Identifier: GPL-3.0-or-later
#include "Main.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BmpImage.h"
#include "ErrorBox.h"
#include "OpenImage.h"
#include "PictureArea.h"
#include "Spin2.h"
#include "imagefiles/BmpConvert.h"
#include "render/WaveRenderer.h"
#include "support/LibLang.h"

namespace vantel {
namespace {

// The literal sizes and positions in the tests below follow from these two. With the height field
// at its initial 90 %, 100 rows give a reflection of 90 rows, hence texts such as "200x190" and a
// preview starting at y = 8 + 100 = 108. Change them and those numbers must change too.
constexpr int kWidth = 200;
constexpr int kHeight = 100;

// The colour of the test picture at (x, y): its bottom row, the one that
// touches the water line, is pure red; the other rows have blue rising with
// y and green with x, so that every row differs from its neighbours.
QColor PictureColor(int x, int y) {
  // Only this row has any red, so a reflection that starts one row too high or too low shows at
  // once.
  if (y == kHeight - 1) return QColor(255, 0, 0);
  // At 200 × 100 neither remainder wraps: x ends at 199 and 2 * y at 2 * 98 = 196. Above 128 rows
  // the blue values would begin to repeat, and two rows could no longer be told apart by colour.
  return QColor(0, x % 256, (2 * y) % 256);
}

// One call of ErrorBoxHook, kept so that a test can check title and text without a box stopping
// it.
struct ShownError {
  QString Title;
  QString Text;
};

// The window as start-up leaves it, with the open dialog and the error box
// replaced: Open() answers the dialog with a path, Errors collects the boxes.
class MainWindowTest : public ::testing::Test {
 protected:
  // The hook is set before the window is made, so errors reported during construction are
  // collected too. A failed ASSERT here makes GoogleTest skip the test body but still run
  // TearDown, so Window may then be null there.
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    RestoreDefaultTexts();
    RegisterImageFormats();
    // Saved before any test calls Open(), which overwrites this process-wide function.
    SavedChooser = ChooseOpenFile;
    ErrorBoxHook = [this](const QString& title, const QString& text) { Errors.push_back({title, text}); };
    Window = std::make_unique<TFrmVantel>();
    Window->show();
    Window->activateWindow();
    // The focus, shortcut and highlight tests depend on the window being active, so waiting for it
    // to be merely shown would not be enough.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  }

  // Destroys the window first, while the replaced dialog and error box are still in place. The
  // hook captures this fixture and has to be cleared before the fixture goes away.
  void TearDown() override {
    Window.reset();
    ChooseOpenFile = SavedChooser;
    ErrorBoxHook = nullptr;
    // Opening a picture makes its folder the current directory. That folder is inside Dir, which
    // is deleted with the fixture, so the process has to leave it first.
    QDir::setCurrent(SavedCurrent);
    RestoreDefaultTexts();
  }

  // Writes the 200 × 100 test picture as a BMP file.
  QString WritePicture(const QString& name) {
    Bitmap picture(kWidth, kHeight, PixelFormat::Bits24);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const QColor c = PictureColor(x, y);
        // Three bytes a pixel in the order blue, green, red. Pixel (57, 10), for example, starts
        // at byte 171 of row 10 and gets 20, 57, 0.
        std::uint8_t* pixel = picture.Row(y) + 3 * x;
        pixel[0] = static_cast<std::uint8_t>(c.blue());
        pixel[1] = static_cast<std::uint8_t>(c.green());
        pixel[2] = static_cast<std::uint8_t>(c.red());
      }
    }
    const QString path = Dir.filePath(name);
    EXPECT_TRUE(SaveAsBmp(path.toStdString(), picture));
    return path;
  }

  // Makes a file that exists and can be read but holds no image, unlike the missing file that the
  // failure test also tries.
  QString WriteText(const QString& name) {
    const QString path = Dir.filePath(name);
    // The unnamed stream is destroyed at the end of this statement, so the text is written and the
    // file closed before the path is handed out.
    std::ofstream(path.toStdString()) << "not a picture\n";
    return path;
  }

  // Runs the open flow with the dialog answering `chosen` (empty: cancel).
  void Open(const QString& chosen) {
    // The path is captured by value because the function stays installed after this call, until
    // the next Open() or TearDown.
    ChooseOpenFile = [chosen](const OpenDialogSetup&) { return chosen; };
    Window->OpenPicture();
  }

  // Clicks the middle of one arrow in window coordinates and sends the event to the native window,
  // so Qt itself finds the widget under the point, as with a real mouse.
  void ClickPctArrow(UpDownButton button, Qt::KeyboardModifiers modifiers) {
    UpDownArrows* arrows = Window->EditPct->UpDown;
    const QPoint point = arrows->mapTo(Window.get(), arrows->ButtonRect(button).center());
    QTest::mouseClick(Window->windowHandle(), Qt::LeftButton, modifiers, point);
  }

  // What the window shows of an open picture, to compare before and after.
  struct Shown {
    std::string FileName;
    QString Panel0, Panel1;
    QRect PreviewGeometry;
    int MirrorWidth, MirrorHeight;
    bool ExportEnabled;
    // Compares every member, so a field added to Shown takes part in the before and after check
    // without further code.
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  Shown WhatIsShown() const {
    // The values are matched to the members of Shown by position alone, so both lists must keep
    // the same order.
    return {Window->FileName,
            Window->SizePanel->text(),
            Window->MessagePanel->text(),
            Window->Preview->geometry(),
            Window->MirrorBmp().Width(),
            Window->MirrorBmp().Height(),
            Window->FichierExporter->isEnabled()};
  }

  // Declared before Window and so destroyed after it: the folder outlives whatever still uses its
  // files.
  QTemporaryDir Dir;
  // Read when the fixture is constructed, before SetUp and before any picture is opened.
  QString SavedCurrent = QDir::currentPath();
  std::function<QString(const OpenDialogSetup&)> SavedChooser;
  // Grows over the whole test; a test that checks several opens in turn has to clear it between
  // them.
  std::vector<ShownError> Errors;
  std::unique_ptr<TFrmVantel> Window;
};

TEST_F(MainWindowTest, StartsWithTheDesignedSettingsAndTexts) {
  EXPECT_EQ(Window->windowTitle(), "Reflection generator");
  EXPECT_EQ(Window->minimumHeight(), 300);
  EXPECT_EQ(Window->PnlOutils->height(), 49);
  EXPECT_EQ(Window->BtnOpen->size(), QSize(50, 42));
  EXPECT_FALSE(Window->Timer->isActive());
  EXPECT_EQ(Window->Timer->interval(), 120);
  EXPECT_EQ(Window->FrameCount(), 5);
  EXPECT_EQ(Window->WaveLength(), 2);
  EXPECT_TRUE(Window->RBPerspective->isChecked());
  EXPECT_EQ(Window->ScrollBox, QApplication::focusWidget());
  // The list mixes menu actions and tool buttons, whose only common base is QObject, so the
  // enabled state is read as a property by name.
  for (QObject* item : {static_cast<QObject*>(Window->FichierExporter), static_cast<QObject*>(Window->OptionAnimer),
                        static_cast<QObject*>(Window->BtnAnimation), static_cast<QObject*>(Window->BtnSauve)}) {
    EXPECT_FALSE(item->property("enabled").toBool()) << item->metaObject()->className();
  }
  // The shortcut texts follow a tab, made from the table after start-up put
  // "Enter" in place; the keys are bound to the same actions.
  EXPECT_EQ(Window->FichierOuvrir->text(), QString::fromUtf8("打开...\tCtrl+O"));
  EXPECT_EQ(Window->FichierExporter->text(), QString::fromUtf8("输出...\tCtrl+S"));
  EXPECT_EQ(Window->FichierQuitter->text(), QString::fromUtf8("退出\tCtrl+Q"));
  EXPECT_EQ(Window->OptionAnimer->text(), QString::fromUtf8("动画\tEnter"));
  // The text after the tab is only for display, so the real key bindings are checked apart from
  // it.
  EXPECT_EQ(Window->FichierOuvrir->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_O)});
  // Qt has two codes here: Key_Return for the main keyboard and Key_Enter for the keypad.
  EXPECT_EQ(Window->OptionAnimer->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}));
  // The tool buttons' hints are the menu captions made into hints.
  EXPECT_EQ(Window->BtnOpen->toolTip(), QString::fromUtf8("打开"));
  EXPECT_EQ(Window->BtnAnimation->toolTip(), QString::fromUtf8("动画"));
  EXPECT_EQ(Window->BtnSauve->toolTip(), QString::fromUtf8("输出"));
  EXPECT_EQ(Window->EditFrames->toolTip(), "Number of images\nmaking up animation");
  EXPECT_EQ(LangLoadError, "Unable to load image in file \"%s\" !");
  EXPECT_EQ(LangError, "Erreur");
}

TEST_F(MainWindowTest, OpenShowsThePictureWithItsReflectionRightUnderIt) {
  const QString path = WritePicture("picture.bmp");
  Open(path);

  ASSERT_TRUE(Errors.empty());
  EXPECT_EQ(Window->SizePanel->text(), "200x190");
  EXPECT_EQ(Window->MessagePanel->text(), path);
  EXPECT_EQ(Window->FileName, path.toStdString());
  // The layout is a chain of edges: the picture starts at (8, 8), the preview at 8 + 100 = 108,
  // and PnlImg at the lower right corner (8 + 200, 108 + 90). Its 9 × 8 pixels bring the content
  // to 217 × 206.
  EXPECT_EQ(Window->Image1->geometry(), QRect(8, 8, 200, 100));
  EXPECT_EQ(Window->Preview->geometry(), QRect(8, 108, 200, 90));
  EXPECT_EQ(Window->PnlImg->geometry(), QRect(208, 198, 9, 8));
  EXPECT_EQ(Window->ScrollContent->size(), QSize(217, 206));
  // The expected path is made canonical because the temporary folder may be reached through a
  // symbolic link.
  EXPECT_EQ(QDir::currentPath(), QDir(Dir.path()).canonicalPath());
  EXPECT_FALSE(Window->Timer->isActive());
  EXPECT_TRUE(Window->FichierExporter->isEnabled());
  EXPECT_TRUE(Window->OptionAnimer->isEnabled());
  EXPECT_TRUE(Window->BtnAnimation->isEnabled());
  EXPECT_TRUE(Window->BtnSauve->isEnabled());

  // On the screen the picture's bottom row is followed at once by itself and
  // then by the rows above it, in the picture's own colours.
  const QImage shown = Window->ScrollContent->grab().toImage();
  // Left edge, a column inside and right edge. Screen row 108 + n is preview row n and must show
  // picture row 99 - n, so row 197 is preview row 89 and shows picture row 10.
  for (int x : {0, 57, 199}) {
    EXPECT_EQ(shown.pixelColor(8 + x, 8), PictureColor(x, 0)) << x;
    EXPECT_EQ(shown.pixelColor(8 + x, 107), PictureColor(x, 99)) << x;
    EXPECT_EQ(shown.pixelColor(8 + x, 108), PictureColor(x, 99)) << x;
    EXPECT_EQ(shown.pixelColor(8 + x, 109), PictureColor(x, 98)) << x;
    EXPECT_EQ(shown.pixelColor(8 + x, 197), PictureColor(x, 10)) << x;
  }
  // A part of the preview painted alone, as after scrolling, is the same part.
  const QImage part = Window->Preview->grab(QRect(57, 3, 20, 4)).toImage();
  // The grabbed part starts at preview (57, 3), which is picture row 99 - 3 = 96. Its last pixel
  // is column 57 + 19 = 76 and row 99 - 6 = 93.
  EXPECT_EQ(part.pixelColor(0, 0), PictureColor(57, 96));
  EXPECT_EQ(part.pixelColor(19, 3), PictureColor(76, 93));
}

TEST_F(MainWindowTest, FailedOrCancelledOpenLeavesTheWindowAsItWasAndStopped) {
  const QString picture = WritePicture("picture.bmp");
  const QString notes = WriteText("notes.txt");
  Open(picture);
  // Moves the frame index from -1 to 0, so that a failed open which reset the animation would be
  // noticed.
  Window->NextFrame();
  const Shown before = WhatIsShown();
  const int frameIndex = Window->FrameIndex();

  struct Case {
    QString chosen;
    std::vector<QString> errorTexts;
  };
  const std::vector<Case> cases = {
      {QString(), {}},
      {notes, {QString::fromUtf8("Unable to load image in file \"") + notes + "\" !"}},
      {Dir.filePath("missing.png"), {QString::fromUtf8("Unable to load image in file \"") + Dir.filePath("missing.png") + "\" !"}},
  };
  for (const Case& c : cases) {
    Errors.clear();
    // This click toggles the animation. It starts it in every round because the round before must
    // have left it stopped. No events are processed up to the checks, so no tick can move the
    // frame index meanwhile.
    Window->OptionAnimerClick(Window->OptionAnimer);
    ASSERT_TRUE(Window->Timer->isActive());
    Open(c.chosen);
    EXPECT_FALSE(Window->Timer->isActive()) << c.chosen.toStdString();
    EXPECT_TRUE(WhatIsShown() == before) << c.chosen.toStdString();
    EXPECT_EQ(Window->FrameIndex(), frameIndex);
    // Fatal on purpose: the loop below uses the same index for both lists.
    ASSERT_EQ(Errors.size(), c.errorTexts.size()) << c.chosen.toStdString();
    for (std::size_t i = 0; i < Errors.size(); ++i) {
      EXPECT_EQ(Errors[i].Title, "Erreur");
      EXPECT_EQ(Errors[i].Text, c.errorTexts[i]);
    }
  }
}

// With no earlier picture to fall back on, the failed open reports one error and must leave the
// window in its start-up state.
TEST_F(MainWindowTest, FailedFirstOpenKeepsTheCommandsDisabled) {
  Open(WriteText("notes.txt"));
  EXPECT_EQ(Errors.size(), 1u);
  EXPECT_FALSE(Window->OptionAnimer->isEnabled());
  EXPECT_FALSE(Window->FichierExporter->isEnabled());
  EXPECT_TRUE(Window->MessagePanel->text().isEmpty());
}

TEST_F(MainWindowTest, FrameCountChangeMakesTheNextTickRenderFrameZero) {
  Open(WritePicture("picture.bmp"));
  // Calls the tick handler directly, without the running timer. From -1, five ticks render frames
  // 0 to 4, the last of five.
  for (int i = 0; i < 5; ++i) Window->TimerTimer(Window->Timer);
  ASSERT_EQ(Window->FrameIndex(), 4);
  Window->EditFrames->SetValue(3);
  EXPECT_EQ(Window->FrameCount(), 3);
  // Index 4 does not exist among three frames. The count starts afresh: this tick gives 0 and the
  // three after it give 1, 2 and 0 again.
  Window->TimerTimer(Window->Timer);
  EXPECT_EQ(Window->FrameIndex(), 0);
  Window->TimerTimer(Window->Timer);
  Window->TimerTimer(Window->Timer);
  Window->TimerTimer(Window->Timer);
  EXPECT_EQ(Window->FrameIndex(), 0);
}

TEST_F(MainWindowTest, HeightChangeWhileAnimatingShowsTheUnrippledMirror) {
  Open(WritePicture("picture.bmp"));
  Window->OptionAnimerClick(Window->OptionAnimer);
  Window->TimerTimer(Window->Timer);
  Window->TimerTimer(Window->Timer);

  Window->EditPct->SetValue(45);  // 45 rows of the 100
  EXPECT_TRUE(Window->Timer->isActive());
  EXPECT_EQ(Window->Preview->geometry(), QRect(8, 108, 200, 45));
  EXPECT_EQ(Window->SizePanel->text(), "200x145");
  // -1 means that no frame has been rendered since the change, which is why the preview must equal
  // the plain mirror byte for byte and the next tick gives frame 0.
  EXPECT_EQ(Window->FrameIndex(), -1);
  const Bitmap& preview = Window->Animation.Preview();
  ASSERT_EQ(preview.Height(), 45);
  for (int y = 0; y < preview.Height(); ++y) {
    ASSERT_EQ(std::memcmp(preview.Row(y), Window->MirrorBmp().Row(y), preview.RowBytes()), 0) << y;
  }
  Window->TimerTimer(Window->Timer);
  EXPECT_EQ(Window->FrameIndex(), 0);
}

TEST_F(MainWindowTest, ModeAndRippleLengthAreReadAtEveryFrame) {
  Open(WritePicture("picture.bmp"));
  Window->OndeClick(Window->OndeLongue);
  Window->RBRegul->setChecked(true);
  Window->NextFrame();

  Bitmap expected(kWidth, 90, PixelFormat::Bits24);
  BackgroundRow row;
  // Renders the expected frame straight from the mirror: frame 0 of 5 with ripple length 3, the
  // value of OndeLongue. The test thus checks that the window passes on its settings, not the
  // renderer's own arithmetic.
  RenderRegular(Window->MirrorBmp(), expected, 0, 5, 3, Window->BackgroundColor(), row);
  // This reference is read again after the second NextFrame, so it has to show the new frame by
  // then.
  const Bitmap& preview = Window->Animation.Preview();
  for (int y = 0; y < preview.Height(); ++y) {
    ASSERT_EQ(std::memcmp(preview.Row(y), expected.Row(y), preview.RowBytes()), 0) << y;
  }

  Window->RBPerspective->setChecked(true);
  Window->NextFrame();
  // The mode changes in the middle of the animation without restarting it, so the frame expected
  // now is 1, not 0.
  RenderPerspective(Window->MirrorBmp(), expected, 1, 5, Window->BackgroundColor(), row);
  for (int y = 0; y < preview.Height(); ++y) {
    ASSERT_EQ(std::memcmp(preview.Row(y), expected.Row(y), preview.RowBytes()), 0) << y;
  }
}

TEST_F(MainWindowTest, ShiftMakesTheHeightArrowsStepByOneUntilAnyKeyIsReleased) {
  // From 90 the clicks give 95 (step 5), 94 (step 1 with Shift) and 89 (step 5 again after the A
  // key is released).
  ClickPctArrow(UpDownButton::Up, {});
  EXPECT_EQ(Window->EditPct->Value(), 95);
  QTest::keyPress(Window.get(), Qt::Key_Shift, Qt::ShiftModifier);
  ClickPctArrow(UpDownButton::Down, Qt::ShiftModifier);
  EXPECT_EQ(Window->EditPct->Value(), 94);
  // Another key pressed and released while Shift is still down.
  QTest::keyClick(Window.get(), Qt::Key_A, Qt::ShiftModifier);
  // Shift is still reported with this click, yet the step is 5: it follows key presses and
  // releases, not the modifiers of the mouse event.
  ClickPctArrow(UpDownButton::Down, Qt::ShiftModifier);
  EXPECT_EQ(Window->EditPct->Value(), 89);
  QTest::keyRelease(Window.get(), Qt::Key_Shift);
  EXPECT_EQ(Window->EditPct->Increment, 5);
}

TEST_F(MainWindowTest, HoldingShiftKeepsTheStepOfOneThroughKeyRepeats) {
  QTest::keyPress(Window.get(), Qt::Key_Shift, Qt::ShiftModifier);
  // A held key repeats as release and press pairs, both marked as repeats.
  for (int repeat = 0; repeat < 3; ++repeat) {
    // The last argument marks the event as an automatic repeat. Such a release must not put the
    // step back to 5, or holding Shift would lose its effect.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, QString(), true);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QString(), true);
    QApplication::sendEvent(Window->EditPct, &release);
    QApplication::sendEvent(Window->EditPct, &press);
  }
  EXPECT_EQ(Window->EditPct->Increment, 1);
  ClickPctArrow(UpDownButton::Up, Qt::ShiftModifier);
  EXPECT_EQ(Window->EditPct->Value(), 91);
  QTest::keyRelease(Window.get(), Qt::Key_Shift);
  EXPECT_EQ(Window->EditPct->Increment, 5);
}

TEST_F(MainWindowTest, EnterTogglesTheAnimationOnlyOnceAPictureIsOpen) {
  QTest::keyClick(Window.get(), Qt::Key_Return);
  EXPECT_FALSE(Window->Timer->isActive());
  Window->EditPct->SetValue(50);  // no picture: nothing to size
  EXPECT_TRUE(Window->SizePanel->text().isEmpty());
  EXPECT_EQ(Window->Preview->size(), QSize(0, 0));

  Window->EditPct->SetValue(90);
  Open(WritePicture("picture.bmp"));
  QTest::keyClick(Window.get(), Qt::Key_Return);
  ASSERT_TRUE(Window->Timer->isActive());
  // The check mark is read after this signal. Emitting it by hand brings the mark up to date
  // without opening a popup that would take the keyboard.
  emit Window->MenuOption->aboutToShow();
  EXPECT_TRUE(Window->OptionAnimer->isChecked());
  // The timer's ticks render frames 0, 1, ...
  EXPECT_TRUE(QTest::qWaitFor([&] { return Window->FrameIndex() >= 1; }, 2000));

  QTest::keyClick(Window.get(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_FALSE(Window->Timer->isActive());
  emit Window->MenuOption->aboutToShow();
  EXPECT_FALSE(Window->OptionAnimer->isChecked());
}

TEST_F(MainWindowTest, SpeedAndRippleItemsKeepOneCheckMark) {
  Open(WritePicture("picture.bmp"));
  Window->OptionAnimerClick(Window->OptionAnimer);
  struct SpeedCase {
    QAction* item;
    int interval;
  };
  // Each entry differs from the one before, and the steps from 200 to 50 and from 120 to 50 would
  // show a timer still waiting out its old interval: for 50 the limit below is 52 + 1 = 53 ms.
  const std::vector<SpeedCase> speeds = {
      {Window->VitesseLente, 200}, {Window->VitesseRapide, 50}, {Window->VitesseMoyenne, 120}, {Window->VitesseRapide, 50}};
  for (const SpeedCase& c : speeds) {
    c.item->trigger();
    EXPECT_EQ(Window->Timer->interval(), c.interval);
    EXPECT_TRUE(Window->Timer->isActive());
    // The running timer takes the new interval at once (Qt's coarse timers
    // may fire up to 5 % late).
    EXPECT_LE(Window->Timer->remainingTime(), c.interval * 105 / 100 + 1);
    for (QAction* item : {Window->VitesseLente, Window->VitesseMoyenne, Window->VitesseRapide}) {
      EXPECT_EQ(item->isChecked(), item == c.item) << c.interval;
    }
  }
  struct WaveCase {
    QAction* item;
    int waveLength;
  };
  // OndeMoyenne comes twice in a row: triggering the item that is already checked must leave it
  // checked.
  const std::vector<WaveCase> waves = {
      {Window->OndeLongue, 3}, {Window->OndeCourte, 1}, {Window->OndeMoyenne, 2}, {Window->OndeMoyenne, 2}};
  for (const WaveCase& c : waves) {
    c.item->trigger();
    EXPECT_EQ(Window->WaveLength(), c.waveLength);
    for (QAction* item : {Window->OndeCourte, Window->OndeMoyenne, Window->OndeLongue}) {
      EXPECT_EQ(item->isChecked(), item == c.item) << c.waveLength;
    }
  }
}

TEST_F(MainWindowTest, AtItsMinimumWidthTheWindowShowsEveryToolPanelControl) {
  // The designed font, and one large enough to push the panel past 400 pixels.
  for (int pointSize : {0, 15}) {
    // 0 stands for leaving the font alone. The larger font is set on the same window, so the
    // minimum width has to follow a change made after start-up.
    if (pointSize > 0) {
      QFont font = Window->font();
      font.setPointSize(pointSize);
      Window->setFont(font);
    }
    Window->resize(Window->minimumWidth(), 400);
    // Lets the pending layout work run, as the positions below would otherwise be those from
    // before the resize.
    QApplication::processEvents();
    EXPECT_GE(Window->minimumWidth(), 400);
    ASSERT_EQ(Window->width(), Window->minimumWidth());
    for (QWidget* control : Window->PnlOutils->findChildren<QWidget*>()) {
      if (!control->isVisible()) continue;
      // The search also finds nested children, so each position is mapped to the window and not
      // taken relative to its parent.
      const QRect inWindow(control->mapTo(Window.get(), QPoint(0, 0)), control->size());
      EXPECT_TRUE(Window->rect().contains(inWindow))
          << pointSize << " " << control->metaObject()->className() << " at " << inWindow.x() << "+"
          << inWindow.width() << " in " << Window->width();
    }
  }
}

TEST_F(MainWindowTest, AMenuOpenedFromTheKeyboardLeavesTheHeightFieldAsItWas) {
  // A click on the text gives a caret and no selection.
  const QPoint onText = Window->EditPct->mapTo(Window.get(), QPoint(4, Window->EditPct->height() / 2));
  QTest::mouseClick(Window->windowHandle(), Qt::LeftButton, {}, onText);
  ASSERT_TRUE(Window->EditPct->hasFocus());
  ASSERT_EQ(Window->EditPct->selectedText(), "");

  QTest::keyClick(Window.get(), Qt::Key_O, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  EXPECT_EQ(QApplication::activePopupWidget(), Window->MenuOption);
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  // The first Escape closes the popup; this one leaves the menu bar, after which the focus goes
  // back to the field. Its return must not select the text.
  QTest::keyClick(Window->menuBar(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window->EditPct->hasFocus(); }));
  EXPECT_EQ(Window->EditPct->selectedText(), "");
  EXPECT_EQ(Window->EditPct->text(), "90");
}

TEST_F(MainWindowTest, F10OpensTheFirstMenu) {
  QTest::keyClick(Window.get(), Qt::Key_F10);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  EXPECT_EQ(QApplication::activePopupWidget(), Window->MenuFichier);
  // Closes the popup so that it does not hold the keyboard when the fixture is torn down.
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

TEST_F(MainWindowTest, ThePictureAreaShowsWhenItHasTheFocus) {
  // Tab goes round the settings and back to the picture area.
  QWidget* next = Window->ScrollBox->nextInFocusChain();
  int stops = 0;
  // The limit of 50 ends the walk if the chain never comes back to the picture area; the check
  // after it then fails instead of the test hanging.
  while (next != Window->ScrollBox && stops < 50) {
    next = next->nextInFocusChain();
    ++stops;
  }
  ASSERT_EQ(next, Window->ScrollBox);
  // Grabs the widget anew at each call, so it shows the frame as drawn for the focus at that
  // moment.
  const auto corner = [&] { return Window->ScrollBox->grab().toImage().pixelColor(0, 0); };
  const QColor highlight = Window->ScrollBox->palette().color(QPalette::Highlight);
  ASSERT_TRUE(Window->ScrollBox->hasFocus());
  EXPECT_EQ(corner(), highlight);
  Window->EditFrames->setFocus(Qt::TabFocusReason);
  EXPECT_NE(corner(), highlight);
}

TEST(OpenDialog, OffersTheFilterPairsInOrderAsQtNameFilters) {
  // This test has no fixture, so it sets the shared texts itself and restores them at the end.
  RestoreDefaultTexts();
  SetEnglishTexts();
  RegisterImageFormats();
  const QStringList filters = OpenDialogNameFilters();
  ASSERT_GE(filters.size(), 3);
  EXPECT_EQ(filters[0], "Common images (*.png *.jpg *.jpeg *.tif *.tiff *.tga *.bmp *.gif)");
  EXPECT_EQ(filters[1], "All images (*)");
  // The display text has brackets of its own, so the patterns follow in a second pair, separated
  // by spaces. Only that last pair is gone from the text in the list, as checked below.
  EXPECT_TRUE(filters.contains("BMP (*.bmp;*.dib;*.rle) (*.bmp *.dib *.rle)"));

  // The dialog shows the display texts as they stand, the first selected.
  QFileDialog dialog;
  // Qt's own dialog is needed: a native one has no combo box for findChild to return.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  SetUpOpenDialog(dialog, {filters, {}});
  const auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->count(), filters.size());
  EXPECT_EQ(types->itemText(0), "Common images");
  EXPECT_EQ(types->itemText(1), "All images");
  EXPECT_EQ(types->itemText(static_cast<int>(filters.indexOf("BMP (*.bmp;*.dib;*.rle) (*.bmp *.dib *.rle)"))),
            "BMP (*.bmp;*.dib;*.rle)");
  EXPECT_EQ(types->currentIndex(), 0);
  EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
  RestoreDefaultTexts();
}

TEST(ErrorReport, AnEscapingExceptionIsShownAndTheEventCountsAsUnhandled) {
  std::vector<ShownError> shown;
  ErrorBoxHook = [&](const QString& title, const QString& text) { shown.push_back({title, text}); };
  // The return type is spelled out because a lambda that only throws would otherwise be deduced to
  // return void.
  EXPECT_FALSE(DeliverReportingErrors([]() -> bool { throw std::runtime_error("Image too big"); }));
  // Without an exception the handler's own result comes back and no box is added, so the count
  // below stays at one.
  EXPECT_TRUE(DeliverReportingErrors([] { return true; }));
  // The hook refers to the local list and must not outlive it.
  ErrorBoxHook = nullptr;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Title, QCoreApplication::applicationName());
  EXPECT_EQ(shown[0].Text, "Image too big");
}

}  // namespace
}  // namespace vantel
