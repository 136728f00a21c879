// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolBarImages.h"

#include <QPainter>

#include <exception>

#include "Artwork.h"
#include "QtBitmap.h"
#include "QtColor.h"
#include "support/Bitmap.h"
#include "support/ImageEffects.h"

namespace vantel {

namespace {

// How far disabled pictures are washed toward the button face, and how dark
// the shadow under enabled ones gets at most.
constexpr int kDisabledPercent = 50;
constexpr int kShadowPercent = 33;

// Draws image over the bitmap with its top-left corner at (x, y), blending
// its edges with what the bitmap holds there. Works in the image's own
// pixels, whatever its device pixel ratio.
void DrawImage(Bitmap& bitmap, QImage image, int x, int y) {
  QImage canvas = ToQImage(bitmap);
  image.setDevicePixelRatio(1.0);
  QPainter painter(&canvas);
  painter.drawImage(x, y, image);
  painter.end();
  CopyFromImage(canvas, bitmap);
}

// The bitmap as an image list entry whose mask colour is maskColor: pixels
// of exactly that colour become transparent, all others opaque.
QImage Masked(const Bitmap& bitmap, Color maskColor, qreal devicePixelRatio) {
  QImage image = ToQImage(bitmap, maskColor);
  image.setDevicePixelRatio(devicePixelRatio);
  return image;
}

ImageList PlainImages(qreal devicePixelRatio) {
  ImageList images;
  for (ToolImage image : {ToolImage::Open, ToolImage::Export, ToolImage::Animation}) {
    images << PaintToolImage(image, devicePixelRatio).toImage();
  }
  return images;
}

}  // namespace

std::optional<ImageList> MakeDisabledImages(const ImageList& source, QColor backColor, int percent) {
  try {
    ImageList list;
    if (source.isEmpty()) return list;
    const Color back = ToColor(backColor);
    Bitmap work(source.front().width(), source.front().height(), PixelFormat::Bits24);
    list.reserve(source.size());
    for (const QImage& image : source) {
      TintBitmap(work, KeyColor, 100, WholeRect);
      DrawImage(work, image, 0, 0);
      GrayTintBitmap(work, KeyColor, back, percent);
      list << Masked(work, back, source.front().devicePixelRatio());
    }
    return list;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<ImageList> MakeShadowImages(const ImageList& source, QColor backColor, int percent) {
  if (percent < 0 || percent > 100) return std::nullopt;
  try {
    ImageList list;
    if (source.isEmpty()) return list;
    const Color back = ToColor(backColor);
    const int width = source.front().width();
    const int height = source.front().height();
    Bitmap picture(width, height, PixelFormat::Bits24);
    // Room for the shadow's shift and for the blur to spread beyond it.
    Bitmap work(width + 2, height + 2, PixelFormat::Bits24);
    list.reserve(source.size());
    for (const QImage& image : source) {
      TintBitmap(work, KeyColor, 100, WholeRect);
      DrawImage(work, image, 1, 1);
      MaskByColor(work, work, KeyColor, kKeyTolerance, true, WholeRect);
      BlurBitmap(work, WholeRect);
      TintBitmap(picture, back, 100, WholeRect);
      BlendThroughMask(work, WholeRect, picture, 0, 0, WholeRect, MakeColor(0, 0, 0), percent);
      DrawImage(picture, image, 0, 0);
      list << Masked(picture, back, source.front().devicePixelRatio());
    }
    return list;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

QList<QIcon> MakeToolBarIcons(QColor buttonFace) {
  QList<QIcon> icons(3);
  for (qreal devicePixelRatio : {1.0, 2.0}) {
    const ImageList plain = PlainImages(devicePixelRatio);
    const std::optional<ImageList> normal = MakeShadowImages(plain, buttonFace, kShadowPercent);
    const std::optional<ImageList> disabled = MakeDisabledImages(plain, buttonFace, kDisabledPercent);
    for (qsizetype i = 0; i < icons.size(); ++i) {
      icons[i].addPixmap(QPixmap::fromImage(normal ? normal->at(i) : plain.at(i)), QIcon::Normal);
      if (disabled) icons[i].addPixmap(QPixmap::fromImage(disabled->at(i)), QIcon::Disabled);
    }
  }
  return icons;
}

}  // namespace vantel
