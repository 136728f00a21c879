// SPDX-License-Identifier: GPL-3.0-or-later
// The water dialog over the main window, offscreen: its menu item, each
// control changing what the window shows, the way back to the designed
// look, and the water line dragged across the view.
#include "WaterDialog.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BmpImage.h"
#include "ErrorBox.h"
#include "Main.h"
#include "OpenImage.h"
#include "Spin2.h"
#include "WaterLineMark.h"
#include "imagefiles/BmpConvert.h"
#include "render/WaterFrame.h"
#include "support/LibLang.h"

namespace vantel {
namespace {

// Drives a real main window and its water dialog through their own actions and controls, and
// judges the result by the animation's settings, the dialog's fields and the pixels painted. The
// fixture swaps the global file, colour and overlay choosers and the error box for functions that
// answer at once, and puts the choosers back afterwards. A test first opens the generated picture,
// since the menu item is disabled before that, then gets the dialog through Dialog() and compares
// shots from Shown() taken before and after a change.
constexpr int kWidth = 120;
constexpr int kHeight = 100;

class WaterDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    RestoreDefaultTexts();
    RegisterImageFormats();
    // Taken before a test installs its own choosers, so that TearDown can put these back.
    Saved = {ChooseOpenFile, ChooseTintColor, ChooseOverlayFile};
    // Error texts are collected in Errors, where the tests count them and look for file names.
    ErrorBoxHook = [this](const QString&, const QString& text) { Errors.push_back(text); };
    Window = std::make_unique<TFrmVantel>();
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }

  void TearDown() override {
    // The window goes first, while the test's choosers and hook are still in place. The hook
    // captures this fixture, so it must be cleared before the fixture is destroyed.
    Window.reset();
    std::tie(ChooseOpenFile, ChooseTintColor, ChooseOverlayFile) = Saved;
    ErrorBoxHook = nullptr;
    RestoreDefaultTexts();
  }

  // A picture whose rows and columns all differ, opened in the window.
  void OpenPicture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    for (int y = 0; y < kHeight; ++y) {
      // 7 shares no factor with 256, so the red values of the 120 columns never repeat, and the
      // green value 2 * y reaches only 198 and does not wrap. Shifting the content by a single row
      // therefore changes pixels.
      for (int x = 0; x < kWidth; ++x) image.setPixelColor(x, y, QColor((7 * x) % 256, (2 * y) % 256, (x * y) % 256));
    }
    const QString path = Dir.filePath(QStringLiteral("lake.png"));
    ASSERT_TRUE(image.save(path));
    // The path is captured by value, because the chooser outlives this method.
    ChooseOpenFile = [path](const OpenDialogSetup&) { return path; };
    Window->OpenPicture();
  }

  // A PNG of the picture's size, opaque in its left half from row 40 down,
  // transparent elsewhere.
  QString WriteOverlay(bool withAlpha = true) {
    // RGB32 carries no transparency, so with withAlpha false the file is a readable picture that
    // still cannot serve as an overlay.
    QImage image(kWidth, kHeight, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(withAlpha ? Qt::transparent : Qt::white);
    for (int y = 40; y < kHeight; ++y) {
      for (int x = 0; x < kWidth / 2; ++x) image.setPixelColor(x, y, QColor(250, 200, 20));
    }
    const QString path = Dir.filePath(withAlpha ? QStringLiteral("boat.png") : QStringLiteral("flat.png"));
    EXPECT_TRUE(image.save(path));
    return path;
  }

  WaterDialog& Dialog() {
    // Goes through the menu action, as a user would, so a picture has to be open already.
    Window->WaterSetup->trigger();
    return *Window->WaterBox;
  }

  // What the window shows: the dry rows and the water, as painted.
  QImage Shown() const {
    QImage dry = Window->Image1->grab().toImage();
    QImage water = Window->Preview->grab().toImage();
    // Both parts are copied into one RGB32 image, so two shots can be compared with == in size and
    // pixels. The width comes from the dry part, so the water must be at least as wide.
    QImage both(dry.width(), dry.height() + water.height(), QImage::Format_RGB32);
    for (int y = 0; y < both.height(); ++y) {
      const QImage& from = y < dry.height() ? dry : water;
      // Rows below the dry part count from the water's own top: with 45 dry rows, y = 50 reads
      // water row 5.
      const int row = y < dry.height() ? y : y - dry.height();
      for (int x = 0; x < both.width(); ++x) both.setPixel(x, y, from.pixel(x, row));
    }
    return both;
  }

  QTemporaryDir Dir;
  // The order is that of the braces in SetUp and of std::tie in TearDown; all three must change
  // together.
  std::tuple<std::function<QString(const OpenDialogSetup&)>, std::function<QColor(const QColor&, QWidget*)>,
             std::function<QString(QWidget*)>>
      Saved;
  std::vector<QString> Errors;
  std::unique_ptr<TFrmVantel> Window;
};

TEST_F(WaterDialogTest, TheWaterMenuOpensTheDialogBesideTheWindow) {
  const QList<QAction*> menus = Window->menuBar()->actions();
  ASSERT_GE(menus.size(), 4);
  EXPECT_EQ(menus.indexOf(Window->MenuWater->menuAction()), menus.indexOf(Window->MenuView->menuAction()) + 1);
  EXPECT_EQ(Window->MenuWater->title(), QString::fromUtf8("水面(&W)"));
  ASSERT_EQ(Window->MenuWater->actions().size(), 1);
  EXPECT_EQ(Window->WaterSetup->text(), QString::fromUtf8("水面设置..."));
  EXPECT_TRUE(Window->WaterSetup->shortcut().isEmpty());
  EXPECT_FALSE(Window->WaterSetup->isEnabled()) << "nothing to set before a picture is open";

  OpenPicture();
  WaterDialog& dialog = Dialog();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.isModal());
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("水面设置"));
  EXPECT_EQ(dialog.EditLine->Value(), kHeight);
  // The water line lies across the view, at the dry rows' bottom.
  EXPECT_TRUE(Window->WaterMark->isVisible());
  EXPECT_EQ(Window->WaterMark->geometry().center().y(), Window->Preview->y());
  EXPECT_EQ(Window->WaterMark->cursor().shape(), Qt::SplitVCursor);
  // The wavelength is the regular mode's.
  EXPECT_FALSE(dialog.EditWavelength->isEnabled());
  // The mode is switched in the main window while the dialog is open, so the dialog has to follow
  // without being opened again.
  Window->RBRegul->setChecked(true);
  EXPECT_TRUE(dialog.EditWavelength->isEnabled());
  dialog.BtnClose->click();
  EXPECT_FALSE(Window->WaterMark->isVisible());
}

// Each control shows at once in the window; the ripple's own controls show
// in a rippled frame, so the animation is one frame on.
TEST_F(WaterDialogTest, EachControlChangesWhatTheWindowShows) {
  OpenPicture();
  const QString overlay = WriteOverlay();
  ChooseOverlayFile = [overlay](QWidget*) { return overlay; };
  ChooseTintColor = [](const QColor&, QWidget*) { return QColor(200, 10, 10); };
  // Change works one control of the dialog. Holds is asked of both the animation's settings and
  // the dialog's, so a control that reaches only one of them fails.
  struct Case {
    const char* Name;
    std::function<void(WaterDialog&)> Change;
    std::function<bool(const WaterSettings&)> Holds;
  };
  // The cases run in this order on one window and their changes add up. Clearing the overlay needs
  // the one loaded just before it, and the line left at 45 by the slider is used again after the
  // loop.
  const Case cases[] = {
      {"the line's spin edit", [](WaterDialog& d) { d.EditLine->SetValue(60); },
       [](const WaterSettings& w) { return w.Line == WaterLine{WaterLineUnit::Rows, 60}; }},
      {"the line's slider", [](WaterDialog& d) { d.SliderLine->setValue(45); },
       [](const WaterSettings& w) { return w.Line == WaterLine{WaterLineUnit::Rows, 45}; }},
      {"existing water", [](WaterDialog& d) { d.RBExisting->click(); },
       [](const WaterSettings& w) { return w.Kind == WaterKind::Existing; }},
      {"strength", [](WaterDialog& d) { d.SliderStrength->setValue(300); },
       [](const WaterSettings& w) { return w.StrengthPercent == 300; }},
      {"wavelength", [](WaterDialog& d) { d.EditWavelength->SetValue(31); },
       [](const WaterSettings& w) { return w.WavelengthRows == 31; }},
      {"fade", [](WaterDialog& d) { d.SliderFade->setValue(60); },
       [](const WaterSettings& w) { return w.FadePercent == 60; }},
      {"tint", [](WaterDialog& d) { d.BtnTint->click(); },
       [](const WaterSettings& w) { return w.Tint == MakeColor(200, 10, 10); }},
      {"overlay", [](WaterDialog& d) { d.BtnOverlayOpen->click(); },
       [](const WaterSettings& w) { return w.Overlay != nullptr; }},
      {"overlay cleared", [](WaterDialog& d) { d.BtnOverlayClear->click(); },
       [](const WaterSettings& w) { return w.Overlay == nullptr; }},
  };
  // The wavelength counts only in the regular mode, so without this its case would have no visible
  // change to find.
  Window->RBRegul->setChecked(true);
  WaterDialog& dialog = Dialog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The step comes before the first shot, so only the control's change lies between the two
    // shots. A step after it would make them differ by the animation alone.
    Window->NextFrame();
    const QImage before = Shown();
    c.Change(dialog);
    EXPECT_TRUE(c.Holds(Window->Animation.Water()));
    EXPECT_TRUE(c.Holds(dialog.Settings()));
    EXPECT_NE(Shown(), before);
    EXPECT_EQ(Window->SizePanel->text().toStdString(), Window->Animation.SizeText());
  }
  EXPECT_TRUE(Errors.empty());
  // Existing water keeps the picture's rows: the height does not apply.
  EXPECT_EQ(Window->SizePanel->text(), QStringLiteral("120x100"));
  EXPECT_FALSE(Window->EditPct->isEnabled());
  dialog.RBMirror->click();
  EXPECT_TRUE(Window->EditPct->isEnabled());
  // The line still stands at 45, so the mirror adds 90 percent of 45 rows to the 45 dry ones. That
  // is 40.5, and PercentOfRows decides the whole number.
  EXPECT_EQ(Window->SizePanel->text(), QStringLiteral("120x%1").arg(45 + PercentOfRows(45, 90)));
}

// The ripple lengths are three of the wavelengths: the menu and the dialog
// follow each other.
TEST_F(WaterDialogTest, TheRippleMenuAndTheWavelengthFollowEachOther) {
  OpenPicture();
  WaterDialog& dialog = Dialog();
  Window->OndeClick(Window->OndeLongue);
  EXPECT_EQ(dialog.EditWavelength->Value(), 18);
  dialog.EditWavelength->SetValue(6);
  EXPECT_TRUE(Window->OndeCourte->isChecked());
  // 20 is not one of the menu's lengths, so an item left checked would name a wavelength that is
  // not in use.
  dialog.EditWavelength->SetValue(20);
  for (const QAction* item : {Window->OndeCourte, Window->OndeMoyenne, Window->OndeLongue}) {
    EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
  }
}

TEST_F(WaterDialogTest, TheDesignedLookComesBackByteForByte) {
  OpenPicture();
  Window->NextFrame();
  const QImage designed = Shown();
  const std::string designedSize = Window->SizePanel->text().toStdString();
  const QString overlay = WriteOverlay();
  ChooseOverlayFile = [overlay](QWidget*) { return overlay; };
  WaterDialog& dialog = Dialog();
  dialog.EditLine->SetValue(30);
  dialog.RBExisting->click();
  dialog.SliderStrength->setValue(50);
  dialog.SliderFade->setValue(80);
  dialog.BtnOverlayOpen->click();
  Window->NextFrame();
  ASSERT_NE(Shown(), designed);

  dialog.BtnDesigned->click();
  // The designed look is a value-initialised WaterSettings, so the button has to undo the line,
  // kind, strength, fade and overlay set above.
  EXPECT_TRUE(Window->Animation.Water() == WaterSettings{});
  EXPECT_EQ(dialog.LabelOverlay->text(), QString::fromUtf8("(无)"));
  EXPECT_EQ(dialog.EditLine->Value(), kHeight);
  EXPECT_TRUE(dialog.RBMirror->isChecked());
  // The animation has moved on since the first shot, and another frame ripples differently. Going
  // back to -1 makes the next step land on the frame that was shot.
  Window->Animation.SetFrameIndex(-1);
  Window->NextFrame();
  EXPECT_EQ(Shown(), designed);
  EXPECT_EQ(Window->SizePanel->text().toStdString(), designedSize);
}

TEST_F(WaterDialogTest, AnOverlayThatCannotBeUsedIsRefusedNamingItsFile) {
  OpenPicture();
  WaterDialog& dialog = Dialog();
  // One file is readable but has no transparency, the other does not exist. Both must give a
  // single error and leave the overlay unset.
  for (const QString& file : {WriteOverlay(false), Dir.filePath(QStringLiteral("missing.png"))}) {
    ChooseOverlayFile = [file](QWidget*) { return file; };
    Errors.clear();
    dialog.BtnOverlayOpen->click();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Errors.front().contains(file)) << Errors.front().toStdString();
    EXPECT_EQ(Window->Animation.Water().Overlay, nullptr);
    EXPECT_EQ(dialog.LabelOverlay->text(), QString::fromUtf8("(无)"));
  }
}

// A press on the line, a move and a release, as the mouse sends them.
void Drag(WaterLineMark& mark, int byPixels) {
  const QPoint start = mark.rect().center();
  const auto send = [&mark](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, mark.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    // sendEvent returns only after the mark has handled the event, so the next position is worked
    // out from where the mark then lies.
    QApplication::sendEvent(&mark, &event);
  };
  send(QEvent::MouseButtonPress, start, Qt::LeftButton);
  // The mark follows the line, so each position is taken where it is now.
  const int startInParent = mark.mapToParent(start).y();
  send(QEvent::MouseMove, mark.mapFromParent(QPoint(start.x(), startInParent + byPixels / 2)), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, mark.mapFromParent(QPoint(start.x(), startInParent + byPixels)), Qt::NoButton);
}

// The line moves to the row under the mouse, in whole rows at every scale,
// with the mark on the dry rows' new bottom.
TEST_F(WaterDialogTest, DraggingTheWaterLineMovesIt) {
  OpenPicture();
  WaterDialog& dialog = Dialog();
  // From and Line are picture rows, while Pixels are screen pixels and cover more rows the smaller
  // the scale.
  struct Case {
    ViewScale Scale;
    int From, Pixels, Line;
  };
  // At half scale 10 pixels are 20 rows, so 44 becomes 64; at a quarter 3 pixels are 12 rows, so
  // 40 becomes 52. The last two drags run far past the picture and stop at its ends: row 100 at
  // the bottom and row 1 at the top, never 0.
  for (const Case& c : {Case{ViewScale::Full, 60, -17, 43}, Case{ViewScale::Half, 44, 10, 64},
                        Case{ViewScale::Quarter, 40, 3, 52}, Case{ViewScale::Full, 60, 500, kHeight},
                        Case{ViewScale::Half, 60, -500, 1}}) {
    // Each case sets its own starting line, as the drag before it left the line elsewhere.
    dialog.EditLine->SetValue(c.From);
    Window->SetViewScale(c.Scale);
    Drag(*Window->WaterMark, c.Pixels);
    EXPECT_EQ(Window->Animation.WaterLine(), c.Line) << c.Pixels << " pixels";
    EXPECT_EQ(dialog.EditLine->Value(), c.Line);
    EXPECT_EQ(Window->WaterMark->geometry().center().y(), Window->Preview->y());
    EXPECT_FALSE(Window->WaterMark->Dragging());
  }
}

}  // namespace
}  // namespace vantel
