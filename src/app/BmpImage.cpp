// SPDX-License-Identifier: GPL-3.0-or-later
#include "BmpImage.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "QtBitmap.h"

namespace vantel {

TBmpImage::TBmpImage(QWidget* parent) : QWidget(parent) {
  // Every pixel is painted each time, so Qt need not clear the area first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBmpImage::SetBitmap(const vantel::Bitmap* bitmap) {
  ShownBitmap = bitmap;
  update();
}

void TBmpImage::SetPixelSource(PixelSource source) {
  Source = std::move(source);
  update();
}

void TBmpImage::SetMagnification(int magnification) {
  Magnification_ = std::max(1, magnification);
  update();
}

void TBmpImage::FitScreen(const QSize& area) {
  if (Screen.width() < area.width() || Screen.height() < area.height()) {
    Screen = QImage(std::max(Screen.width(), area.width()), std::max(Screen.height(), area.height()),
                    QImage::Format_RGB32);
  }
}

void TBmpImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (Source) {
    // The source's pixels that cover the area being painted.
    const int m = Magnification_;
    const QRect painted = event->rect().intersected(rect());
    const QRect area = QRect(QPoint(painted.left() / m, painted.top() / m), QPoint(painted.right() / m, painted.bottom() / m))
                           .intersected(QRect(0, 0, width() / m, height() / m));
    if (area.isEmpty()) return;
    FitScreen(area.size());
    Source(area, reinterpret_cast<std::uint32_t*>(Screen.bits()), Screen.bytesPerLine() / 4);
    // Without smooth transformation Qt scales by copying the nearest pixel.
    painter.drawImage(QRect(area.x() * m, area.y() * m, area.width() * m, area.height() * m), Screen,
                      QRect(0, 0, area.width(), area.height()));
    return;
  }
  if (ShownBitmap == nullptr || ShownBitmap->Empty() || ShownBitmap->Format() != PixelFormat::Bits24) {
    const QWidget* under = parentWidget() != nullptr ? parentWidget() : this;
    painter.fillRect(rect(), under->palette().brush(under->backgroundRole()));
    return;
  }
  const QRect area = event->rect().intersected(QRect(0, 0, ShownBitmap->Width(), ShownBitmap->Height()));
  if (area.isEmpty()) return;
  // Qt draws 24-bit blue-green-red pixels through a slow generic path, so
  // the rows in view are widened here to 32-bit pixels, the screen's own
  // format. The buffer is kept from frame to frame.
  FitScreen(area.size());
  CopyToImage(*ShownBitmap, area, Screen);
  painter.drawImage(area.topLeft(), Screen, QRect(0, 0, area.width(), area.height()));
}

}  // namespace vantel
