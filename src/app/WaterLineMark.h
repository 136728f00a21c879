// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace vantel {

// The water line across the view: a thin dashed line in the middle of a
// band a few pixels high, which the mouse drags up and down (the cursor
// says so over it). It tells where the mouse took the line, in its parent's
// coordinates; whoever placed it moves it there.
class WaterLineMark : public QWidget {
  Q_OBJECT

 public:
  explicit WaterLineMark(QWidget* parent);

  // The band's rows above and below the line.
  static constexpr int kReach = 3;
  // Places the band across [left, left + width) with the line at row y of
  // the parent.
  void PlaceAt(int left, int y, int width);
  bool Dragging() const { return Dragging_; }

 signals:
  // The line was dragged to row y of the parent.
  void Dragged(int y);
  void DragEnded();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int ParentRow(const QMouseEvent* event) const;

  bool Dragging_ = false;
};

}  // namespace vantel
