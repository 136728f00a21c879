// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureArea.h"

#include <QPainter>
#include <QWheelEvent>

namespace vantel {

namespace {
// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;
}

PictureArea::PictureArea(QWidget* parent) : QScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Two pixels of frame, so that the focus mark drawn over it is plain to see.
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(2);
  setForegroundRole(QPalette::Dark);
}

bool PictureArea::event(QEvent* event) {
  const bool handled = QScrollArea::event(event);
  if (event->type() == QEvent::Paint && hasFocus()) {
    // The frame lies outside the viewport, so this paints only the frame.
    QPainter painter(this);
    const int width = frameWidth();
    painter.setPen(QPen(palette().color(QPalette::Highlight), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = width / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
  }
  return handled;
}

void PictureArea::wheelEvent(QWheelEvent* event) {
  if (!event->modifiers().testFlag(Qt::ControlModifier)) {
    PendingWheel = 0;
    QScrollArea::wheelEvent(event);
    return;
  }
  PendingWheel += event->angleDelta().y();
  const int steps = PendingWheel / kWheelNotch;
  PendingWheel -= steps * kWheelNotch;
  if (steps != 0) emit ZoomStep(steps);
  event->accept();
}

void PictureArea::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  emit ViewportResized();
}

void PictureArea::focusInEvent(QFocusEvent* event) {
  QScrollArea::focusInEvent(event);
  update();
}

void PictureArea::focusOutEvent(QFocusEvent* event) {
  QScrollArea::focusOutEvent(event);
  update();
}

}  // namespace vantel
