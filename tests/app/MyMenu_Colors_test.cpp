// SPDX-License-Identifier: GPL-3.0-or-later
#include "MyMenu.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPalette>

namespace vantel {
namespace {

constexpr Color kWhite = MakeColor(255, 255, 255);
constexpr Color kBlack = MakeColor(0, 0, 0);

TEST(MenuColors, MixColorsTruncatesTowardZeroAndKeepsTheFirstOutsideTheRange) {
  struct Case {
    Color c1, c2;
    int percent;
    Color expected;
  };
  const Case cases[] = {
      {kWhite, MakeColor(51, 0, 17), 12, MakeColor(231, 225, 227)},
      {kWhite, kBlack, 33, MakeColor(171, 171, 171)},  // 255 - 84.15 truncates to 255 - 84
      {kBlack, kWhite, 33, MakeColor(84, 84, 84)},
      {MakeColor(10, 20, 30), kWhite, 100, kWhite},
      {MakeColor(10, 20, 30), kWhite, 0, MakeColor(10, 20, 30)},
      {MakeColor(10, 20, 30), kWhite, 101, MakeColor(10, 20, 30)},
      {MakeColor(10, 20, 30), kWhite, -5, MakeColor(10, 20, 30)},
  };
  for (const Case& c : cases) EXPECT_EQ(MixColors(c.c1, c.c2, c.percent), c.expected) << c.percent;
}

TEST(MenuColors, InitMenuColorsMixesTheMenuColorOnceFromThePalette) {
  QPalette palette(Qt::lightGray);
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Highlight, QColor(49, 106, 197));
  InitMenuColors(palette);
  EXPECT_EQ(SideBarColor, MakeColor(231, 225, 227));
  EXPECT_EQ(SelectedFromColor, MakeColor(97, 141, 211));
  EXPECT_EQ(SelectedToColor, MakeColor(188, 206, 236));
  EXPECT_EQ(ShortCutColor, MakeColor(128, 0, 0));
}

TEST(MenuColors, GradientFillStopsOneStepShortOfItsEndColor) {
  QImage image(80, 2, QImage::Format_RGB32);
  image.fill(Qt::green);
  QPainter painter(&image);
  GradientFill(painter, QRect(2, 0, 77, 2), kWhite, kBlack);
  GradientFill(painter, QRect(0, 0, 0, 2), kBlack, kBlack);  // no width: nothing
  painter.end();
  struct Case {
    int x;
    QRgb expected;
  };
  const Case cases[] = {
      {0, qRgb(0, 255, 0)},       {1, qRgb(0, 255, 0)},
      {2, qRgb(255, 255, 255)},   {2 + 38, qRgb(130, 130, 130)},  // 255 - (255 * 38) / 77
      {2 + 76, qRgb(4, 4, 4)},    {79, qRgb(0, 255, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(image.pixel(c.x, 0), c.expected) << c.x;
    EXPECT_EQ(image.pixel(c.x, 1), c.expected) << c.x;
  }
  EXPECT_EQ(GradientColor(kWhite, kBlack, 76, 77), MakeColor(4, 4, 4));
}

}  // namespace
}  // namespace vantel
