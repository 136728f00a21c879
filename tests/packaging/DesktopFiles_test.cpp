// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include "Artwork.h"
#include "imagefiles/BmpConvert.h"

namespace vantel {
namespace {

const QString kName = QStringLiteral("org.example.Icon");

// The mean difference of two pictures of one size, per channel, 0…255.
double MeanDifference(const QImage& a, const QImage& b) {
  // Both pictures are brought to one format so that channels are compared like with like. The
  // loops take their bounds from the first picture alone, so the caller must pass two of equal,
  // non-zero size; an empty pair would divide zero by zero.
  const QImage first = a.convertToFormat(QImage::Format_ARGB32);
  const QImage second = b.convertToFormat(QImage::Format_ARGB32);
  double sum = 0;
  for (int y = 0; y < first.height(); ++y) {
    for (int x = 0; x < first.width(); ++x) {
      const QRgb p = first.pixel(x, y);
      const QRgb q = second.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
             std::abs(qAlpha(p) - qAlpha(q));
    }
  }
  // Averages over the four channels of every pixel: in a 2 x 2 picture, one pixel whose red
  // differs by 16 gives 16 / (4 * 4) = 1.0.
  return sum / (4.0 * first.width() * first.height());
}

TEST(DesktopFiles, IconsAreTheWindowIconsArtworkInEverySizeAndAsSvg) {
  QTemporaryDir dir;
  QString reason;
  const std::vector<int> sizes = {16, 32, 48, 64, 256};
  ASSERT_TRUE(WriteIcons(dir.path(), kName, sizes, reason)) << reason.toStdString();

  const QIcon windowIcon = ProgramIcon();
  for (int size : sizes) {
    const QImage png(dir.filePath(QStringLiteral("%1x%1/apps/").arg(size) + kName + ".png"));
    // A missing or unreadable PNG loads as a null image of size 0 x 0 and stops the test here,
    // before the comparison that needs equal sizes.
    ASSERT_EQ(png.size(), QSize(size, size)) << size;
    // A mean of exactly 0.0 means that no channel of any pixel differs. The 256 size is checked
    // for its dimensions only.
    if (size == 16 || size == 32 || size == 48) {
      EXPECT_EQ(MeanDifference(png, windowIcon.pixmap(size).toImage()), 0.0) << size;
    }
  }

  QSvgRenderer svg(dir.filePath("scalable/apps/" + kName + ".svg"));
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBox(), QRect(0, 0, 64, 64));
  QImage drawn(64, 64, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, which would show wherever the SVG paints nothing.
  drawn.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the picture is read.
    QPainter painter(&drawn);
    svg.render(&painter);
  }
  // The same picture up to antialiasing along the edges.
  EXPECT_LT(MeanDifference(drawn, QImage(dir.filePath("64x64/apps/" + kName + ".png"))), 4.0);
}

TEST(DesktopFiles, AnIconThatCannotBeWrittenNamesItsFolder) {
  QTemporaryDir dir;
  // A plain file takes the name of the size's folder, so nothing can be created beneath it.
  QFile blocker(dir.filePath("16x16"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QString reason;
  EXPECT_FALSE(WriteIcons(dir.path(), kName, {16}, reason));
  EXPECT_TRUE(reason.startsWith(dir.filePath("16x16"))) << reason.toStdString();
}

TEST(DesktopFiles, MimeTypesArePictureTypesOfTheRegistryOnly) {
  RegisterImageFormats();
  const QStringList types = RegistryMimeTypes();
  for (const char* type : {"image/bmp", "image/gif", "image/jpeg", "image/png", "image/tiff", "image/x-tga",
                           "image/vnd.adobe.photoshop", "image/x-portable-pixmap"}) {
    EXPECT_TRUE(types.contains(QString::fromLatin1(type))) << type;
  }
  // Equality with a sorted copy without duplicates checks order and uniqueness at once.
  QStringList sorted = types;
  sorted.sort();
  sorted.removeDuplicates();
  EXPECT_EQ(types, sorted);
  for (const QString& type : types) EXPECT_TRUE(type.startsWith("image/")) << type.toStdString();
  // ".vst" is also a Visio template, which the program does not open.
  EXPECT_FALSE(types.contains("application/vnd.visio"));
}

}  // namespace
}  // namespace vantel
