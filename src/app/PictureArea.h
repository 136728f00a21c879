// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>

namespace vantel {

// The scroll area that shows the picture and its reflection. It marks the
// keyboard focus with a frame in the highlight colour, since nothing inside
// it can show one, and turns Ctrl + mouse wheel into zoom steps.
class PictureArea : public QScrollArea {
  Q_OBJECT

 public:
  explicit PictureArea(QWidget* parent = nullptr);

 signals:
  // +1 per notch of Ctrl + wheel away from the user (zoom in), -1 towards.
  void ZoomStep(int steps);
  // The room that the content may take has changed.
  void ViewportResized();

 protected:
  bool event(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Wheel movement with Ctrl held that has not yet made a whole notch
  // (touchpads send small steps).
  int PendingWheel = 0;
};

}  // namespace vantel
