// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtBitmap.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace vantel {

// Converts pixels between 24-bit bitmaps and 32-bit Qt images, fetching each row by its own
// accessor so that row padding does not matter. ToQImage and ToBitmap create the target, then fill
// it through CopyToImage and CopyFromImage. Those two check no sizes, so the caller must pass
// matching ones.
void CopyToImage(const Bitmap& bitmap, const QRect& area, QImage& image) {
  for (int y = 0; y < area.height(); ++y) {
    const std::uint8_t* in = bitmap.Row(area.top() + y) + 3 * static_cast<std::size_t>(area.left());
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Bytes 1, 2, 3 become 0xFF030201, as qRgb sets alpha to 255.
    for (int x = 0; x < area.width(); ++x, in += 3) out[x] = qRgb(in[2], in[1], in[0]);
  }
}

QImage ToQImage(const Bitmap& bitmap, std::optional<Color> transparent) {
  QImage image(bitmap.Width(), bitmap.Height(), transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // A bitmap of zero width or height also gives a null image, and so throws too.
  if (image.isNull()) throw std::bad_alloc();
  CopyToImage(bitmap, QRect(0, 0, bitmap.Width(), bitmap.Height()), image);
  if (transparent) {
    // Has alpha 255 like the copied pixels, so whole values can be compared.
    const QRgb clear = qRgb(ColorRed(*transparent), ColorGreen(*transparent), ColorBlue(*transparent));
    for (int y = 0; y < image.height(); ++y) {
      auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        if (pixels[x] == clear) pixels[x] = qRgba(0, 0, 0, 0);
      }
    }
  }
  return image;
}

void CopyFromImage(const QImage& image, Bitmap& bitmap) {
  const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  // A null source does not throw; only a failed conversion does.
  if (rgb.isNull() && !image.isNull()) throw std::bad_alloc();
  for (int y = 0; y < bitmap.Height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    std::uint8_t* out = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x, out += 3) {
      out[0] = static_cast<std::uint8_t>(qBlue(in[x]));
      out[1] = static_cast<std::uint8_t>(qGreen(in[x]));
      out[2] = static_cast<std::uint8_t>(qRed(in[x]));
    }
  }
}

Bitmap ToBitmap(const QImage& image) {
  Bitmap bitmap(image.width(), image.height(), PixelFormat::Bits24);
  CopyFromImage(image, bitmap);
  return bitmap;
}

}  // namespace vantel
