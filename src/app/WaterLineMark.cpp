// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaterLineMark.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vantel {

WaterLineMark::WaterLineMark(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::SplitVCursor);
  setToolTip(tr("拖动水位线"));
  hide();
}

void WaterLineMark::PlaceAt(int left, int y, int width) { setGeometry(left, y - kReach, width, 2 * kReach + 1); }

void WaterLineMark::paintEvent(QPaintEvent* /*event*/) {
  // Light under dark dashes, so that the line shows on any picture; the
  // band around it stays transparent.
  QPainter painter(this);
  painter.setPen(QPen(Qt::white, 1));
  painter.drawLine(0, kReach, width() - 1, kReach);
  QPen dashes(Qt::black, 1, Qt::CustomDashLine);
  dashes.setDashPattern({4, 4});
  painter.setPen(dashes);
  painter.drawLine(0, kReach, width() - 1, kReach);
}

int WaterLineMark::ParentRow(const QMouseEvent* event) const {
  return static_cast<int>(std::lround(mapToParent(event->position()).y()));
}

void WaterLineMark::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  Dragging_ = true;
  event->accept();
}

void WaterLineMark::mouseMoveEvent(QMouseEvent* event) {
  if (!Dragging_) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  // The band moves under the mouse while it is dragged, so the row comes
  // from the parent's coordinates, which stay put.
  emit Dragged(ParentRow(event));
  event->accept();
}

void WaterLineMark::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !Dragging_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  emit Dragged(ParentRow(event));
  Dragging_ = false;
  emit DragEnded();
  event->accept();
}

}  // namespace vantel
