// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolBarImages.h"

#include <gtest/gtest.h>

#include <QIcon>

#include <cstdlib>

namespace vantel {
namespace {

const QColor kFace(200, 208, 212);

QImage Transparent(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

bool AllTransparent(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) return false;
    }
  }
  return true;
}

TEST(ToolBarImages, EmptyListsAndRefusedPercentages) {
  EXPECT_EQ(MakeDisabledImages({}, kFace, 50), ImageList{});
  EXPECT_EQ(MakeShadowImages({}, kFace, 33), ImageList{});
  const ImageList one = {Transparent(4, 4)};
  for (int percent : {-1, 101}) EXPECT_FALSE(MakeShadowImages(one, kFace, percent).has_value()) << percent;
  for (int percent : {0, 100}) EXPECT_TRUE(MakeShadowImages(one, kFace, percent).has_value()) << percent;
}

TEST(ToolBarImages, TransparentImagesStayTransparentWithoutShadow) {
  const ImageList source = {Transparent(39, 34), Transparent(39, 34)};
  const auto disabled = MakeDisabledImages(source, kFace, 50);
  const auto normal = MakeShadowImages(source, kFace, 33);
  ASSERT_TRUE(disabled && normal);
  ASSERT_EQ(disabled->size(), 2);
  ASSERT_EQ(normal->size(), 2);
  for (const QImage& image : *disabled) EXPECT_TRUE(AllTransparent(image));
  for (const QImage& image : *normal) {
    EXPECT_EQ(image.size(), QSize(39, 34));
    EXPECT_TRUE(AllTransparent(image));
  }
}

TEST(ToolBarImages, DisabledPicturesAreGreyWashedTowardTheFace) {
  QImage image = Transparent(3, 1);
  image.setPixel(0, 0, qRgb(90, 60, 30));     // grey 60
  image.setPixel(1, 0, qRgb(200, 240, 215));  // within 7 of the key colour: ground
  const auto disabled = MakeDisabledImages({image}, kFace, 50);
  ASSERT_TRUE(disabled);
  const QImage& result = disabled->front();
  // 60 + ((face - 60) * 50) / 100 on each channel.
  EXPECT_EQ(result.pixel(0, 0), qRgb(130, 134, 136));
  EXPECT_EQ(qAlpha(result.pixel(1, 0)), 0);
  EXPECT_EQ(qAlpha(result.pixel(2, 0)), 0);
}

TEST(ToolBarImages, ShadowFallsOneRightAndDownAndSoftens) {
  // A dark 2 × 2 block at the top-left of a 5 × 5 image. Its silhouette sits
  // at (1, 1)..(2, 2) of the shadow mask and the blur spreads it one pixel
  // further, so columns and rows 0 to 3 are shadowed and 4 is not.
  QImage image = Transparent(5, 5);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) image.setPixel(x, y, qRgb(10, 20, 30));
  }
  // Face darkened with the opacity ((255 - m) * 33) / 255 of the blurred
  // mask value m: 141 (four of nine black) gives 14, 198 gives 7, 226 gives 3.
  struct Case {
    int x, y;
    QRgb expected;
  };
  const Case cases[] = {
      {0, 0, qRgb(10, 20, 30)},                // the picture itself
      {2, 2, qRgb(172, 179, 183)},             // m = 141
      {2, 1, qRgb(172, 179, 183)},             // m = 141
      {2, 0, qRgb(186, 194, 198)},             // m = 198
      {3, 3, qRgb(194, 202, 206)},             // m = 226
      {3, 0, qRgb(194, 202, 206)},             // m = 226
  };
  const auto normal = MakeShadowImages({image}, kFace, 33);
  ASSERT_TRUE(normal);
  const QImage& result = normal->front();
  for (const Case& c : cases) EXPECT_EQ(result.pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(qAlpha(result.pixel(4, i)), 0) << i;
    EXPECT_EQ(qAlpha(result.pixel(i, 4)), 0) << i;
  }
}

TEST(ToolBarImages, KeyColoredPixelsCastNoShadow) {
  // The pixel is drawn as it is, but it is ground for the shadow's mask.
  QImage image = Transparent(4, 4);
  image.setPixel(1, 1, qRgb(200, 240, 215));
  const auto normal = MakeShadowImages({image}, kFace, 33);
  ASSERT_TRUE(normal);
  QImage result = normal->front();
  EXPECT_EQ(result.pixel(1, 1), qRgb(200, 240, 215));
  result.setPixel(1, 1, qRgba(0, 0, 0, 0));
  EXPECT_TRUE(AllTransparent(result));
}

TEST(ToolBarImages, ToolBarIconsHaveTheirOwnDisabledPictures) {
  const QList<QIcon> icons = MakeToolBarIcons(kFace);
  ASSERT_EQ(icons.size(), 3);
  for (const QIcon& icon : icons) {
    const QImage normal = icon.pixmap(QSize(39, 34), 1.0, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(39, 34), 1.0, QIcon::Disabled).toImage();
    EXPECT_EQ(normal.size(), QSize(39, 34));
    // Sharp on a doubled screen: a picture of its own, not a scaled one.
    EXPECT_EQ(icon.pixmap(QSize(39, 34), 2.0).toImage().size(), QSize(78, 68));
    // Every opaque pixel of the disabled picture is nearly grey: halfway
    // between a grey and the face, channels differ by at most 6.
    int opaque = 0;
    for (int y = 0; y < disabled.height(); ++y) {
      for (int x = 0; x < disabled.width(); ++x) {
        const QRgb pixel = disabled.pixel(x, y);
        if (qAlpha(pixel) == 0) continue;
        ++opaque;
        EXPECT_LE(std::abs(qRed(pixel) - qBlue(pixel)), 6);
      }
    }
    EXPECT_GT(opaque, 100);
    EXPECT_NE(normal, disabled);
  }
}

}  // namespace
}  // namespace vantel
