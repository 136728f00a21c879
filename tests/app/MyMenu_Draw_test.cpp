// SPDX-License-Identifier: GPL-3.0-or-later
#include "MyMenu.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Main.h"
#include "Platform.h"
#include "QtColor.h"
#include "support/LibLang.h"

namespace vantel {
namespace {

QRgb Rgb(Color colour) { return qRgb(ColorRed(colour), ColorGreen(colour), ColorBlue(colour)); }

bool IsMaroonish(QRgb pixel) { return qRed(pixel) >= 100 && qGreen(pixel) <= 40 && qBlue(pixel) <= 40; }

int MaroonPixels(const QImage& image, const QRect& area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) count += IsMaroonish(image.pixel(x, y)) ? 1 : 0;
  }
  return count;
}

// The smallest HSV value of the pixels in area: how dark its darkest is.
int DarkestValue(const QImage& image, const QRect& area) {
  int darkest = 255;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) darkest = std::min(darkest, QColor(image.pixel(x, y)).value());
  }
  return darkest;
}

// The main window in the themed look or in the desktop's; OpenFileMenu
// opens its File menu from the menu bar with the first item selected.
class MenuLookTest : public ::testing::Test {
 protected:
  void Start(bool themed) {
    RestoreDefaultTexts();
    InitMenuColors(QApplication::palette());
    RequestThemedLook(themed);
    Window = std::make_unique<TFrmVantel>();
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    ASSERT_EQ(XPThemed, themed);
  }

  void TearDown() override {
    Window.reset();
    RequestThemedLook(false);
    XPThemed = false;
    RestoreDefaultTexts();
  }

  QImage OpenFileMenu() {
    Window->menuBar()->setActiveAction(Window->MenuFichier->menuAction());
    Window->MenuFichier->setActiveAction(Window->FichierOuvrir);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Window->MenuFichier));
    return Window->MenuFichier->grab().toImage();
  }

  QImage Show(QMenu* menu) {
    menu->popup(Window->mapToGlobal(QPoint(20, 20)));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
    return menu->grab().toImage();
  }

  std::unique_ptr<TFrmVantel> Window;
};

TEST_F(MenuLookTest, TheDesktopsLookKeepsQtsOwnMenus) {
  Start(false);
  const QImage menu = OpenFileMenu();
  EXPECT_EQ(Window->MenuFichier->style(), QApplication::style());
  EXPECT_EQ(Window->menuBar()->style(), QApplication::style());
  EXPECT_EQ(MaroonPixels(menu, menu.rect()), 0);
}

TEST_F(MenuLookTest, ThemedMenusHaveTheSideBarTheFramedSelectionAndMaroonShortcuts) {
  Start(true);
  const QImage menu = OpenFileMenu();
  QMenu* file = Window->MenuFichier;
  const QRect open = file->actionGeometry(Window->FichierOuvrir);
  const QRect exportItem = file->actionGeometry(Window->FichierExporter);
  const QRect quit = file->actionGeometry(Window->FichierQuitter);
  const QRect quitShortCut(quit.center().x(), quit.top(), quit.right() - quit.center().x(), quit.height());
  const Color menuColor = ToColor(file->palette().color(QPalette::Base));
  // The side bar: its gradient column by column, under an unselected item.
  for (int a : {0, 1, 40, 76}) {
    EXPECT_EQ(menu.pixel(quit.left() + a, quit.top() + 1), Rgb(GradientColor(SideBarColor, menuColor, a, SideBarWidth)))
        << a;
  }
  EXPECT_EQ(menu.pixel(quit.left() + SideBarWidth + 2, quit.top() + 1), Rgb(menuColor));
  // The selected item: a one-pixel frame in the highlight around the
  // gradient from SelectedFromColor.
  EXPECT_EQ(QColor(menu.pixel(open.left(), open.top())), file->palette().color(QPalette::Highlight));
  EXPECT_EQ(QColor(menu.pixel(open.right(), open.bottom())), file->palette().color(QPalette::Highlight));
  EXPECT_EQ(menu.pixel(open.left() + 1, open.top() + 1), Rgb(SelectedFromColor));
  // Maroon shortcuts only where the item is enabled and not selected.
  EXPECT_GT(MaroonPixels(menu, quitShortCut), 5);
  EXPECT_EQ(MaroonPixels(menu, exportItem), 0);  // disabled before a picture is open
  // The disabled item's caption and shortcut are in the grey text colour:
  // nothing in its row is darker, while the enabled item's text is.
  const int grey = file->palette().color(QPalette::Disabled, QPalette::Text).value();
  EXPECT_GE(DarkestValue(menu, exportItem.adjusted(kCheckColumnWidth, 0, 0, 0)), grey - 2);
  EXPECT_LT(DarkestValue(menu, quit.adjusted(kCheckColumnWidth, 0, 0, 0)), grey - 40);
  EXPECT_EQ(MaroonPixels(menu, open), 0);        // selected
}

TEST_F(MenuLookTest, MenusAddedLaterTakeTheLookOfTheirMenu) {
  Start(true);
  QStyle* look = Window->MenuFichier->style();
  ASSERT_NE(look, QApplication::style());
  QMenu* view = Window->menuBar()->addMenu(QStringLiteral("View"));
  QMenu* deeper = view->addMenu(QStringLiteral("Scale"));
  QMenu* inOption = Window->MenuOption->addMenu(QStringLiteral("More"));
  for (QMenu* menu : {view, deeper, inOption}) EXPECT_EQ(menu->style(), look);
}

TEST_F(MenuLookTest, ThemedMenuBarItemsSitOnTheButtonFace) {
  Start(true);
  QMenuBar* bar = Window->menuBar();
  const QImage image = bar->grab().toImage();
  const QRect item = bar->actionGeometry(Window->MenuOption->menuAction());
  EXPECT_EQ(QColor(image.pixel(item.left() + 1, item.top() + 1)), bar->palette().color(QPalette::Button));
}

TEST_F(MenuLookTest, ThemedItemsFitTheirTextsAndCentreTheCheckMark) {
  Start(true);
  // Items without shortcut: the caption fits between the check column and
  // the right column.
  QMenu* speed = Window->OptionVitesse;
  const QImage speedImage = Show(speed);
  const QFontMetrics metrics(speed->font());
  for (QAction* item : speed->actions()) {
    EXPECT_GE(speed->actionGeometry(item).width(), 2 * kCheckColumnWidth + metrics.horizontalAdvance(item->text()))
        << item->text().toStdString();
  }
  speed->close();

  // The check mark of the middle ripple length, 7 × 7 in the 16-pixel column.
  QMenu* ripple = Window->OptionVague;
  const QImage image = Show(ripple);
  const QRect item = ripple->actionGeometry(Window->OndeMoyenne);
  const QColor text = ripple->palette().color(QPalette::Text);
  QRect mark;
  for (int y = item.top(); y <= item.bottom(); ++y) {
    for (int x = item.left(); x < item.left() + kCheckColumnWidth; ++x) {
      if (QColor(image.pixel(x, y)) == text) mark |= QRect(x, y, 1, 1);
    }
  }
  EXPECT_EQ(mark.size(), QSize(7, 7));
  EXPECT_EQ(mark.left(), item.left() + (kCheckColumnWidth - 7) / 2);
  EXPECT_EQ(mark.top(), item.top() + (item.height() - 1 - 7) / 2);
  // The unchecked items show none.
  const QRect shortItem = ripple->actionGeometry(Window->OndeCourte);
  for (int y = shortItem.top(); y <= shortItem.bottom(); ++y) {
    for (int x = shortItem.left(); x < shortItem.left() + kCheckColumnWidth; ++x) {
      EXPECT_NE(QColor(image.pixel(x, y)), text) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace vantel
