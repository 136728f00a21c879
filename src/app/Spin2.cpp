// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spin2.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <limits>
#include <memory>

#include "Platform.h"

namespace vantel {

namespace {

// A caption of QLineEdit's own menu as Qt's translations give it. The
// context is passed in, so that lupdate leaves these texts to Qt's own
// translations.
QString TranslatedIn(const char* context, const char* text) { return QCoreApplication::translate(context, text); }
QString LineEditText(const char* text) { return TranslatedIn("QLineEdit", text); }

// Focus changes that only open a menu (with the mouse or the keyboard) or
// switch windows: the edit keeps being the window's focused control.
bool IsFocusReturning(Qt::FocusReason reason) {
  return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason ||
         reason == Qt::ActiveWindowFocusReason;
}

constexpr int kUpDownWidth = 13;
constexpr int kBorder = 1;
constexpr int kInitialWidth = 65;
constexpr char32_t kBackspace = 8;
constexpr char32_t kCarriageReturn = 13;
constexpr char32_t kDelete = 127;

int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The character a key press types, in the terms the filter works in: Ctrl
// with a letter gives the matching control character, Ctrl+Backspace gives
// DEL, and keys such as Delete, the arrows or Ctrl+digit type nothing. Qt's
// own text is not used for these because platforms differ in what they put
// there (X11 gives "\x7f" for Delete, the test driver gives "c" for Ctrl+C).
std::optional<char32_t> TypedChar(const QKeyEvent& event) {
  const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
  const bool alt = event.modifiers().testFlag(Qt::AltModifier);
  switch (event.key()) {
    case Qt::Key_Backspace:
      return ctrl ? kDelete : kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return ctrl ? U'\n' : kCarriageReturn;
    case Qt::Key_Escape:
      return U'\x1b';
    case Qt::Key_Tab:
      return U'\t';
    case Qt::Key_Delete:
      return std::nullopt;
    default:
      break;
  }
  if (ctrl && !alt) {
    if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
      return static_cast<char32_t>(event.key() - Qt::Key_A + 1);
    }
    return std::nullopt;
  }
  const QList<uint> text = event.text().toUcs4();
  if (text.isEmpty() || text.front() == kDelete) return std::nullopt;
  return static_cast<char32_t>(text.front());
}

bool RemovesText(const QKeyEvent& event) {
  return event.matches(QKeySequence::Delete) || event.matches(QKeySequence::DeleteStartOfWord) ||
         event.matches(QKeySequence::DeleteEndOfWord) || event.matches(QKeySequence::DeleteEndOfLine) ||
         event.matches(QKeySequence::DeleteCompleteLine);
}

// Whether Enter in this widget belongs to its dialog: a dialog with a visible
// default button clicks it for an Enter that no child used.
bool DialogTakesEnter(const QWidget& widget) {
  const auto* dialog = qobject_cast<const QDialog*>(widget.window());
  if (dialog == nullptr) return false;
  const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
  return std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* button) {
    return button->isDefault() && button->isVisible() && button->isEnabled();
  });
}

}  // namespace

std::optional<std::int32_t> ParseStrictInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return std::nullopt;

  // The magnitude may reach 2^31 for the most negative value; anything above
  // fails at once, so the sum never overflows.
  constexpr std::int64_t kMaxMagnitude = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * base + digit;
    if (magnitude > kMaxMagnitude) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

TSpinEdit2::TSpinEdit2(QWidget* parent) : QLineEdit(parent), UpDown(new UpDownArrows(this)) {
  connect(UpDown, &UpDownArrows::Clicked, this, &TSpinEdit2::UpDownClicked);
  // A dropped text would bypass the character filter.
  setAcceptDrops(false);
  setText(QStringLiteral("0"));
  resize(kInitialWidth, MinEditHeight());
  PlaceUpDown();
  SetEditRect();
}

std::int32_t TSpinEdit2::Value() const { return ParseStrictInt(text().toStdString()).value_or(MinValue); }

void TSpinEdit2::SetValue(std::int32_t value) {
  const QString newText = QString::number(CheckValue(value));
  if (newText != text()) setText(newText);
}

void TSpinEdit2::SetLimits(const NumberSetting& setting) {
  MinValue = setting.Min;
  MaxValue = setting.Max;
  Increment = setting.Step;
}

std::int32_t TSpinEdit2::CheckValue(std::int32_t value) const {
  if (MinValue == MaxValue) return value;
  if (value < MinValue) return MinValue;
  if (value > MaxValue) return MaxValue;
  return value;
}

bool TSpinEdit2::ShowUpDown() const { return UpDown->isVisibleTo(this); }

void TSpinEdit2::SetShowUpDown(bool show) {
  if (show == ShowUpDown()) return;
  UpDown->setVisible(show);
  if (show) PlaceUpDown();
  SetEditRect();
}

int TSpinEdit2::MinEditHeight() const {
  return QFontMetrics(font()).height() + (hasFrame() ? 8 : 6) * kBorder;
}

QRect TSpinEdit2::ClientRect() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

bool TSpinEdit2::AcceptsChar(char32_t key) const {
  const bool sign = key == U'+' || key == U'-';
  bool accepted = sign || (key >= U'0' && key <= U'9') || (key < 32 && key != kCarriageReturn);
  if (accepted && sign) {
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    accepted = caret == 0;
  }
  if (accepted && !EditorEnabled) accepted = key < 32 && key != kBackspace;
  return accepted;
}

void TSpinEdit2::UpDownClicked(UpDownButton button) {
  // A press on the arrows first hands the focus to the edit as a mouse focus
  // (Qt gives it to the nearest focusable parent); only a press on the edit
  // itself should keep the selection as it is.
  const bool focusByThisPress = MouseFocusPending;
  MouseFocusPending = false;
  if (!hasFocus()) {
    setFocus(Qt::OtherFocusReason);
  } else if (focusByThisPress && AutoSelect) {
    selectAll();
  }
  if (button == UpDownButton::Up) {
    StepUp();
  } else {
    StepDown();
  }
}

void TSpinEdit2::StepUp() { Step(Increment); }

void TSpinEdit2::StepDown() { Step(-std::int64_t{Increment}); }

void TSpinEdit2::Step(std::int64_t delta) {
  if (isReadOnly()) {
    MessageBeep();
    return;
  }
  SetValue(Saturate(Value() + delta));
}

bool TSpinEdit2::CanChangeText() const { return EditorEnabled && !isReadOnly(); }

void TSpinEdit2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    if (event->key() == Qt::Key_Up) {
      StepUp();
    } else {
      StepDown();
    }
    QLineEdit::keyPressEvent(event);
    // The edit has used the key; it does not travel on to the parent.
    event->accept();
    return;
  }
  // The dialog's default button takes Enter before it could reach the edit
  // as a carriage return, which the edit would refuse with a beep.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && DialogTakesEnter(*this)) {
    event->ignore();
    return;
  }
  if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)) {
    if (CanChangeText()) {
      QLineEdit::keyPressEvent(event);
    } else {
      event->accept();
    }
    return;
  }
  // With typing off, Delete and its word and line forms are refused like
  // Backspace, so the field can never be emptied or cut short.
  if (!EditorEnabled && RemovesText(*event)) {
    MessageBeep();
    event->accept();
    return;
  }
  if (const std::optional<char32_t> typed = TypedChar(*event); typed && !AcceptsChar(*typed)) {
    MessageBeep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TSpinEdit2::inputMethodEvent(QInputMethodEvent* event) {
  // Text composed through an input method never arrives as key presses, so
  // it passes the same character filter here.
  const QList<uint> committed = event->commitString().toUcs4();
  const bool refused = std::any_of(committed.begin(), committed.end(),
                                   [this](uint c) { return !AcceptsChar(static_cast<char32_t>(c)); });
  if (refused) {
    MessageBeep();
    QInputMethodEvent cleared;
    QLineEdit::inputMethodEvent(&cleared);
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

void TSpinEdit2::mousePressEvent(QMouseEvent* event) {
  MouseFocusPending = false;
  QLineEdit::mousePressEvent(event);
}

void TSpinEdit2::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the X11 selection.
  if (event->button() == Qt::MiddleButton && !CanChangeText()) {
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TSpinEdit2::contextMenuEvent(QContextMenuEvent* event) {
  const std::unique_ptr<QMenu> menu(createStandardContextMenu());
  if (!EditorEnabled) {
    // The standard entries carry no names; they are found by their captions
    // as QLineEdit translates them, ahead of the shortcut text after a tab.
    const QString cut = LineEditText("Cu&t");
    const QString paste = LineEditText("&Paste");
    const QString remove = LineEditText("Delete");
    for (QAction* action : menu->actions()) {
      const QString caption = action->text().section(QLatin1Char('\t'), 0, 0);
      if (caption == cut || caption == paste || caption == remove) action->setEnabled(false);
    }
  }
  menu->exec(event->globalPos());
}

void TSpinEdit2::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // A closing menu or the window becoming active again gives the focus back
  // to the edit it never left: the selection stays as it was.
  if (IsFocusReturning(event->reason())) return;
  if (event->reason() == Qt::MouseFocusReason) {
    MouseFocusPending = true;
  } else if (AutoSelect) {
    selectAll();
  }
}

void TSpinEdit2::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (IsFocusReturning(event->reason())) return;
  MouseFocusPending = false;
  const std::int32_t value = Value();
  if (CheckValue(value) != value) SetValue(value);
}

QSize TSpinEdit2::minimumSizeHint() const {
  const QSize hint = QLineEdit::minimumSizeHint();
  return {hint.width(), std::max(hint.height(), MinEditHeight())};
}

void TSpinEdit2::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  FitHeight();
}

void TSpinEdit2::FitHeight() {
  const int minHeight = MinEditHeight();
  // On a visible control growing runs this again at once; on one that is
  // still hidden (or being shown) the new size comes with no second pass, so
  // the arrows are placed here in either case.
  if (height() < minHeight) resize(width(), minHeight);
  PlaceUpDown();
  SetEditRect();
}

void TSpinEdit2::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  switch (event->type()) {
    case QEvent::EnabledChange:
      UpDown->setEnabled(isEnabled());
      break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
      FitHeight();
      break;
    default:
      break;
  }
}

void TSpinEdit2::PlaceUpDown() {
  QRect bounds = ClientRect();
  bounds.setLeft(bounds.left() + bounds.width() - kUpDownWidth);
  // In the themed look the arrows cover the border.
  if (XPThemed) bounds.adjust(-1, -1, 1, 1);
  UpDown->setGeometry(bounds);
}

void TSpinEdit2::SetEditRect() {
  // The text stops where the arrows begin: the client width minus their width.
  setTextMargins(0, 0, ShowUpDown() ? UpDown->width() : 0, 0);
}

}  // namespace vantel
