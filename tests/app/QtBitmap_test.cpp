// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtBitmap.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>

namespace vantel {
namespace {

// 3 × 2 pixels, each with its own blue, green and red.
Bitmap Sample() {
  Bitmap bitmap(3, 2, PixelFormat::Bits24);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* pixel = bitmap.Row(y) + 3 * x;
      pixel[0] = static_cast<std::uint8_t>(10 + x + 3 * y);   // blue
      pixel[1] = static_cast<std::uint8_t>(100 + x + 3 * y);  // green
      pixel[2] = static_cast<std::uint8_t>(200 + x + 3 * y);  // red
    }
  }
  return bitmap;
}

QRgb At(const Bitmap& bitmap, int x, int y) {
  const std::uint8_t* pixel = bitmap.Row(y) + 3 * x;
  return qRgb(pixel[2], pixel[1], pixel[0]);
}

TEST(QtBitmap, PixelsKeepTheirChannelsBothWaysAndAnAreaStartsAtTheImagesCorner) {
  const Bitmap bitmap = Sample();
  const QImage image = ToQImage(bitmap);
  ASSERT_EQ(image.format(), QImage::Format_RGB32);
  ASSERT_EQ(image.size(), QSize(3, 2));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(image.pixel(x, y), At(bitmap, x, y)) << x << "," << y;
  }

  QImage area(2, 1, QImage::Format_RGB32);
  CopyToImage(bitmap, QRect(1, 1, 2, 1), area);
  EXPECT_EQ(area.pixel(0, 0), At(bitmap, 1, 1));
  EXPECT_EQ(area.pixel(1, 0), At(bitmap, 2, 1));

  // Back from Qt's 32-bit pixels and from a 24-bit format of its own.
  for (const QImage& source : {image, image.convertToFormat(QImage::Format_RGB888)}) {
    const Bitmap back = ToBitmap(source);
    ASSERT_EQ(back.Width(), 3);
    ASSERT_EQ(back.Height(), 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(At(back, x, y), At(bitmap, x, y)) << source.format() << " " << x << "," << y;
      }
    }
  }
}

TEST(QtBitmap, OnlyTheExactMaskColorTurnsTransparent) {
  const Bitmap bitmap = Sample();
  // The colour of pixel (1, 0); pixel (0, 0) is one step away on every channel.
  const QImage image = ToQImage(bitmap, MakeColor(201, 101, 11));
  ASSERT_EQ(image.format(), QImage::Format_ARGB32);
  EXPECT_EQ(image.pixel(1, 0), qRgba(0, 0, 0, 0));
  EXPECT_EQ(image.pixel(0, 0), At(bitmap, 0, 0));
  EXPECT_EQ(qAlpha(image.pixel(2, 1)), 255);
}

}  // namespace
}  // namespace vantel
