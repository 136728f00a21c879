// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "support/Bitmap.h"

namespace vantel {

// Shows a 24-bit bitmap one to one from the widget's top-left corner. The
// bitmap belongs to someone else (the reflection preview of the animation
// state) and must outlive its use here; the widget only reads it when it
// paints. Whoever changes the bitmap's size also resizes the widget.
class TBmpImage : public QWidget {
  Q_OBJECT

 public:
  explicit TBmpImage(QWidget* parent = nullptr);

  // Null shows nothing.
  void SetBitmap(const vantel::Bitmap* bitmap);
  const vantel::Bitmap* Bitmap() const { return ShownBitmap; }

  // Writes the pixels of an area of the widget as 32-bit pixels (blue,
  // green, red, 255 from the low byte up), stride pixels a row. Asked only
  // for the area being painted.
  using PixelSource = std::function<void(const QRect& area, std::uint32_t* pixels, std::ptrdiff_t stride)>;
  // Shows what the source writes, over the widget's whole size, in place of
  // the bitmap; an empty source goes back to the bitmap.
  void SetPixelSource(PixelSource source);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Makes Screen at least as large as the area.
  void FitScreen(const QSize& area);

  const vantel::Bitmap* ShownBitmap = nullptr;
  PixelSource Source;
  // The part of the bitmap being painted, in the screen's pixel format.
  QImage Screen;
};

}  // namespace vantel
