// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewScale.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BmpImage.h"
#include "Exporter.h"
#include "Main.h"
#include "PictureArea.h"
#include "SelDir.h"
#include "TestFiles.h"
#include "imagefiles/BmpConvert.h"
#include "support/LibLang.h"

namespace vantel {
namespace {

TEST(ViewScale, ZoomStepsGoThroughTheFixedScalesAndStopAtTheEnds) {
  struct Case {
    ViewScale from;
    double factor;
    int steps;
    ViewScale to;
  };
  const std::vector<Case> cases = {
      {ViewScale::Full, 1.0, -1, ViewScale::Half},     {ViewScale::Half, 0.5, -1, ViewScale::Quarter},
      {ViewScale::Quarter, 0.25, -1, ViewScale::Quarter}, {ViewScale::Quarter, 0.25, 1, ViewScale::Half},
      {ViewScale::Full, 1.0, 1, ViewScale::Full},      {ViewScale::Full, 1.0, -2, ViewScale::Quarter},
      {ViewScale::Quarter, 0.25, 5, ViewScale::Full},  {ViewScale::Fit, 0.3, 1, ViewScale::Half},
      {ViewScale::Fit, 0.3, -1, ViewScale::Quarter},   {ViewScale::Fit, 0.1, -1, ViewScale::Fit},
      {ViewScale::Fit, 0.1, 1, ViewScale::Quarter},    {ViewScale::Fit, 0.5, 1, ViewScale::Full},
      {ViewScale::Fit, 0.5, -1, ViewScale::Quarter},   {ViewScale::Fit, 1.0, 1, ViewScale::Fit},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZoomedScale(c.from, c.factor, c.steps), c.to) << static_cast<int>(c.from) << " " << c.factor << " "
                                                             << c.steps;
  }
}

TEST(ViewScale, ZoomingKeepsTheSpotOfThePictureInTheMiddleOfTheView) {
  struct Case {
    QRect before;
    QPoint scroll;
    QRect after;
    QPoint expected;
  };
  const QSize viewport(100, 100);
  const std::vector<Case> cases = {
      // Column 92 of 200 and row 67 of 150 in the middle; twice as large,
      // columns 184 and 134 come to the middle.
      {{8, 8, 200, 150}, {50, 25}, {8, 8, 400, 300}, {142, 92}},
      // Column 192 of 400 and row 142 of 300; half as large, 96 and 71.
      {{8, 8, 400, 300}, {150, 100}, {8, 8, 200, 150}, {54, 29}},
      // A middle left of and above the picture counts as its corner, and
      // so does an empty picture.
      {{8, 8, 100, 100}, {-48, -48}, {8, 8, 200, 200}, {-42, -42}},
      {{8, 8, 0, 0}, {0, 0}, {8, 8, 50, 50}, {-42, -42}},
      // A middle beyond the bottom-right corner keeps that corner.
      {{8, 8, 100, 100}, {100, 100}, {8, 8, 50, 50}, {8, 8}},
  };
  for (const Case& c : cases) {
    const ViewCentre centre = CentreOfView(c.before, c.scroll, viewport);
    EXPECT_EQ(ScrollToCentre(centre, c.after, viewport), c.expected) << c.after.width() << " " << c.scroll.x();
  }
}

// A picture with detail everywhere, written as a BMP file.
QString WriteBusyPicture(const QString& path, int width, int height) {
  Bitmap picture(width, height, PixelFormat::Bits24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = picture.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>((x * 7 + y * 3) % 256);
      p[1] = static_cast<std::uint8_t>((x * y) % 256);
      p[2] = static_cast<std::uint8_t>(y % 256);
    }
  }
  EXPECT_TRUE(SaveAsBmp(path.toStdString(), picture));
  return path;
}

class ViewScaleWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    RestoreDefaultTexts();
    RegisterImageFormats();
    Window = std::make_unique<TFrmVantel>();
    FrmExport = new TFrmExport(Window.get());
    Window->resize(640, 480);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }
  void TearDown() override {
    Window.reset();
    FrmExport = nullptr;
    ChooseFolder = SavedChooseFolder;
    RestoreDefaultTexts();
  }

  // The part of the viewport that a widget of the scroll content covers.
  QRect InViewport(const QWidget* widget) const {
    return {widget->mapTo(Window->ScrollBox->viewport(), QPoint(0, 0)), widget->size()};
  }

  void Wheel(int delta, Qt::KeyboardModifiers modifiers) {
    QWidget* viewport = Window->ScrollBox->viewport();
    const QPointF at(20, 20);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
  }

  // Exports the animation as BMP frames into the folder with the window's
  // export command, the dialogs answered.
  void ExportFrames(const test::TempFolder& folder) {
    const QString path = QString::fromStdString(folder.Path().string());
    ChooseFolder = [path](const FolderDialogSetup&) { return path; };
    QTimer::singleShot(0, Window.get(), [] {
      auto* dialog = qobject_cast<TFrmExport*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->CmbExport->setCurrentIndex(kExportBmp);
      dialog->BtnOk->click();
    });
    Window->ExportAnimation();
  }

  QTemporaryDir Dir;
  std::unique_ptr<TFrmVantel> Window;
  decltype(ChooseFolder) SavedChooseFolder = ChooseFolder;
};

TEST_F(ViewScaleWindowTest, AtFitAWholeCameraPhotoAndItsReflectionLieInsideTheScrollArea) {
  Window->OpenPicture(WriteBusyPicture(Dir.filePath("photo.bmp"), 6000, 4000).toStdString());
  ASSERT_EQ(Window->SizePanel->text(), "6000x7600");
  Window->ViewFit->trigger();
  EXPECT_TRUE(Window->ViewFit->isChecked());
  EXPECT_FALSE(Window->View100->isChecked());
  QApplication::processEvents();
  const QRect room = Window->ScrollBox->viewport()->rect();
  EXPECT_TRUE(room.contains(InViewport(Window->Image1))) << room.width() << "x" << room.height();
  EXPECT_TRUE(room.contains(InViewport(Window->Preview)));
  EXPECT_EQ(Window->Preview->y(), Window->Image1->y() + Window->Image1->height());
  EXPECT_EQ(Window->ScrollBox->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(Window->ScrollBox->horizontalScrollBar()->maximum(), 0);
  // The status bar keeps the real size, and the reflection keeps the
  // picture's proportions.
  EXPECT_EQ(Window->SizePanel->text(), "6000x7600");
  EXPECT_NEAR(Window->Preview->height() * 4000.0 / Window->Image1->height(), 3600, 40);

  // A larger window shows it larger, still whole, once the resizing is over.
  const int before = Window->Image1->width();
  Window->resize(900, 700);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window->Image1->width() > before; }, 2000));
  EXPECT_TRUE(Window->ScrollBox->viewport()->rect().contains(InViewport(Window->Preview)));
}

TEST_F(ViewScaleWindowTest, ZoomingShowsTheCurrentFrameScaledAndExportsTheSameBytes) {
  const QString picture = WriteBusyPicture(Dir.filePath("picture.bmp"), 203, 101);
  Window->OpenPicture(picture.toStdString());
  // Ctrl + wheel and Ctrl + minus zoom out, Ctrl + plus in; a wheel without
  // Ctrl scrolls as before.
  Wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(Window->Scale, ViewScale::Half);
  QTest::keyClick(Window.get(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(Window->Scale, ViewScale::Quarter);
  QTest::keyClick(Window.get(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(Window->Scale, ViewScale::Half);
  EXPECT_TRUE(Window->View50->isChecked());
  Wheel(-120, Qt::NoModifier);
  EXPECT_EQ(Window->Scale, ViewScale::Half);

  for (int tick = 0; tick < 3; ++tick) Window->TimerTimer(Window->Timer);
  EXPECT_EQ(Window->Image1->size(), QSize(102, 51));
  EXPECT_EQ(Window->Preview->geometry(), QRect(8, 59, 102, 46));  // 91 rows of reflection
  EXPECT_EQ(Window->SizePanel->text(), "203x192");
  // On the screen: the frame the animation is at, scaled by area averaging.
  const QImage shown = Window->Preview->grab().toImage();
  const Bitmap& frame = Window->Animation.Preview();
  for (int ty = 0; ty < 46; ++ty) {
    for (int tx = 0; tx < 102; ++tx) {
      const double sx = 203.0 / 102, sy = 91.0 / 46;
      double sum[3] = {0, 0, 0};
      for (int y = static_cast<int>(ty * sy); y < 91 && y < (ty + 1) * sy; ++y) {
        const double cy = std::min<double>(y + 1, (ty + 1) * sy) - std::max<double>(y, ty * sy);
        for (int x = static_cast<int>(tx * sx); x < 203 && x < (tx + 1) * sx; ++x) {
          const double cx = std::min<double>(x + 1, (tx + 1) * sx) - std::max<double>(x, tx * sx);
          for (int c = 0; c < 3; ++c) sum[c] += cx * cy * frame.Row(y)[3 * x + c];
        }
      }
      const QColor got = shown.pixelColor(tx, ty);
      ASSERT_NEAR(got.blue(), sum[0] / (sx * sy), 1.0) << tx << ", " << ty;
      ASSERT_NEAR(got.green(), sum[1] / (sx * sy), 1.0) << tx << ", " << ty;
      ASSERT_NEAR(got.red(), sum[2] / (sx * sy), 1.0) << tx << ", " << ty;
    }
  }

  // An export from the zoomed window, through its own export command,
  // writes what one at 100 % writes.
  const test::TempFolder zoomed;
  ExportFrames(zoomed);
  Window->View100->trigger();
  const test::TempFolder full;
  ExportFrames(full);
  ASSERT_EQ(zoomed.Names().size(), 5u);
  EXPECT_EQ(zoomed.Names(), full.Names());
  for (const std::string& name : full.Names()) {
    EXPECT_EQ(test::ReadBytes(zoomed / name), test::ReadBytes(full / name)) << name;
  }
  Window->View100->trigger();
  EXPECT_EQ(Window->Preview->geometry(), QRect(8, 109, 203, 91));
}

}  // namespace
}  // namespace vantel
