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
  Bitmap_ = bitmap;
  update();
}

void TBmpImage::SetPixelSource(PixelSource source) {
  Source_ = std::move(source);
  update();
}

void TBmpImage::FitScreen(const QSize& area) {
  if (Screen_.width() < area.width() || Screen_.height() < area.height()) {
    Screen_ = QImage(std::max(Screen_.width(), area.width()), std::max(Screen_.height(), area.height()),
                     QImage::Format_RGB32);
  }
}

void TBmpImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (Source_) {
    const QRect area = event->rect().intersected(rect());
    if (area.isEmpty()) return;
    FitScreen(area.size());
    Source_(area, reinterpret_cast<std::uint32_t*>(Screen_.bits()), Screen_.bytesPerLine() / 4);
    painter.drawImage(area.topLeft(), Screen_, QRect(0, 0, area.width(), area.height()));
    return;
  }
  if (Bitmap_ == nullptr || Bitmap_->Empty() || Bitmap_->Format() != PixelFormat::Bits24) {
    const QWidget* under = parentWidget() != nullptr ? parentWidget() : this;
    painter.fillRect(rect(), under->palette().brush(under->backgroundRole()));
    return;
  }
  const QRect area = event->rect().intersected(QRect(0, 0, Bitmap_->Width(), Bitmap_->Height()));
  if (area.isEmpty()) return;
  // Qt draws 24-bit blue-green-red pixels through a slow generic path, so
  // the rows in view are widened here to 32-bit pixels, the screen's own
  // format. The buffer is kept from frame to frame.
  FitScreen(area.size());
  CopyToImage(*Bitmap_, area, Screen_);
  painter.drawImage(area.topLeft(), Screen_, QRect(0, 0, area.width(), area.height()));
}

}  // namespace vantel
