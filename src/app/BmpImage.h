#pragma once

#include <QImage>
#include <QWidget>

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
  const vantel::Bitmap* Bitmap() const { return Bitmap_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const vantel::Bitmap* Bitmap_ = nullptr;
  // The part of the bitmap being painted, in the screen's pixel format.
  QImage Screen_;
};

}  // namespace vantel
