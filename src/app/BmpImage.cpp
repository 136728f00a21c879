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

void TBmpImage::FitScreen(const QSize& area) {
  if (Screen.width() < area.width() || Screen.height() < area.height()) {
    Screen = QImage(std::max(Screen.width(), area.width()), std::max(Screen.height(), area.height()),
                    QImage::Format_RGB32);
  }
}

void TBmpImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (Source) {
    const QRect area = event->rect().intersected(rect());
    if (area.isEmpty()) return;
    FitScreen(area.size());
    Source(area, reinterpret_cast<std::uint32_t*>(Screen.bits()), Screen.bytesPerLine() / 4);
    painter.drawImage(area.topLeft(), Screen, QRect(0, 0, area.width(), area.height()));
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
