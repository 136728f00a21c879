#include "BmpImage.h"

#include <QImage>
#include <QPainter>

namespace vantel {

TBmpImage::TBmpImage(QWidget* parent) : QWidget(parent) {
  // Every pixel is painted each time, so Qt need not clear the area first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBmpImage::SetBitmap(const vantel::Bitmap* bitmap) {
  Bitmap_ = bitmap;
  update();
}

void TBmpImage::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (Bitmap_ == nullptr || Bitmap_->Empty() || Bitmap_->Format() != PixelFormat::Bits24) {
    const QWidget* under = parentWidget() != nullptr ? parentWidget() : this;
    painter.fillRect(rect(), under->palette().brush(under->backgroundRole()));
    return;
  }
  // The rows are wrapped where they are, without a copy: the bitmap's bytes
  // are blue, green, red, and its stride is a multiple of 4 as QImage wants.
  const QImage image(Bitmap_->Row(0), Bitmap_->Width(), Bitmap_->Height(), static_cast<qsizetype>(Bitmap_->Stride()),
                     QImage::Format_BGR888);
  painter.drawImage(0, 0, image);
}

}  // namespace vantel
