// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

namespace vantel {

enum class UpDownButton { Up, Down };

// A pair of stacked arrow buttons, up above down, drawn with the current
// style. Pressing one reports a click at once and, while the button stays
// held and the pointer stays on it, again at the style's spin-box repeat
// rate after its repeat threshold. Takes no keyboard focus.
class UpDownArrows : public QWidget {
  Q_OBJECT

 public:
  explicit UpDownArrows(QWidget* parent = nullptr);

  // The area of one button in this widget's coordinates.
  QRect ButtonRect(UpDownButton button) const;

 signals:
  void Clicked(vantel::UpDownButton button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Repeat();
  void Release();

  bool Held = false;
  UpDownButton HeldButton = UpDownButton::Up;
  bool PointerOnHeld = false;
  QTimer RepeatTimer;
};

}  // namespace vantel
