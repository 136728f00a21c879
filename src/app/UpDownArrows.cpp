// SPDX-License-Identifier: GPL-3.0-or-later
#include "UpDownArrows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace vantel {

// Turns left presses on either half of the widget into Clicked signals, one at once and more from
// a timer, and paints both halves to match. The mouse handlers, the timer and the painting share
// Held, HeldButton and PointerOnHeld: a press sets all three, a move updates PointerOnHeld, and
// Release clears Held and stops the timer. HeldButton keeps its last value after that, so it
// counts just while Held is true.
UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  connect(&RepeatTimer, &QTimer::timeout, this, &UpDownArrows::Repeat);
}

QRect UpDownArrows::ButtonRect(UpDownButton button) const {
  // An odd height gives the extra row to the lower button.
  const int upHeight = height() / 2;
  // At a height of 21 this covers rows 0 to 9, and the lower button gets rows 10 to 20.
  if (button == UpDownButton::Up) return QRect(0, 0, width(), upHeight);
  return QRect(0, upHeight, width(), height() - upHeight);
}

void UpDownArrows::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (const UpDownButton button : {UpDownButton::Up, UpDownButton::Down}) {
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = ButtonRect(button);
    const bool sunken = Held && HeldButton == button && PointerOnHeld;
    option.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    // The arrow keeps a small inset so that it never touches the bevel.
    option.rect = option.rect.adjusted(2, 1, -2, -1);
    if (sunken) option.rect.translate(1, 1);
    style()->drawPrimitive(button == UpDownButton::Up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                           &option, &painter, this);
  }
}

void UpDownArrows::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || Held) {
    event->ignore();
    return;
  }
  Held = true;
  HeldButton = ButtonRect(UpDownButton::Up).contains(event->position().toPoint()) ? UpDownButton::Up
                                                                                   : UpDownButton::Down;
  PointerOnHeld = true;
  update();
  RepeatTimer.start(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, this));
  // The signal comes last: a slot that disables or hides this widget leads to Release, which must
  // find the timer already started in order to stop it.
  emit Clicked(HeldButton);
}

void UpDownArrows::mouseMoveEvent(QMouseEvent* event) {
  if (!Held) return;
  const bool onHeld = ButtonRect(HeldButton).contains(event->position().toPoint());
  if (onHeld != PointerOnHeld) {
    PointerOnHeld = onHeld;
    update();
  }
}

void UpDownArrows::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Release();
}

void UpDownArrows::changeEvent(QEvent* event) {
  // A button held while the control is disabled or hidden would otherwise
  // go on repeating with no release ever arriving.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) Release();
  QWidget::changeEvent(event);
}

void UpDownArrows::hideEvent(QHideEvent* event) {
  Release();
  QWidget::hideEvent(event);
}

void UpDownArrows::Repeat() {
  // The timer goes on while the pointer is off the button, so clicks resume without a new press
  // once it returns.
  RepeatTimer.start(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, this));
  if (PointerOnHeld) emit Clicked(HeldButton);
}

void UpDownArrows::Release() {
  RepeatTimer.stop();
  if (Held) {
    Held = false;
    update();
  }
}

}  // namespace vantel
