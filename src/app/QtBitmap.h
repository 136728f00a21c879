// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

#include <optional>

#include "support/Bitmap.h"
#include "support/Color.h"

// The core's 24-bit bitmaps and Qt's images, at the program's edge. Qt's
// 32-bit pixels are 0xAARRGGBB; the bitmap's are blue, green, red bytes.
namespace vantel {

// Writes the pixels of area, which lies inside the 24-bit bitmap, into image
// from its top-left corner as opaque 32-bit pixels. image is RGB32 or ARGB32
// and at least as large as area.
void CopyToImage(const Bitmap& bitmap, const QRect& area, QImage& image);

// The whole 24-bit bitmap as an RGB32 image; with transparent, as an ARGB32
// image in which the pixels of exactly that colour are fully transparent and
// all others opaque. Throws std::bad_alloc when the image cannot be had.
QImage ToQImage(const Bitmap& bitmap, std::optional<Color> transparent = std::nullopt);

// Copies an opaque image, in any format, into the 24-bit bitmap, which has
// its size. Throws std::bad_alloc when the image cannot be converted.
void CopyFromImage(const QImage& image, Bitmap& bitmap);
// An opaque image as a new 24-bit bitmap of its size. Throws as Bitmap's
// constructor and CopyFromImage do.
Bitmap ToBitmap(const QImage& image);

}  // namespace vantel
