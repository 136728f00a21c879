// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

#include <cstdint>
#include <optional>
#include <string_view>

#include "UpDownArrows.h"
#include "support/Settings.h"

namespace vantel {

// Strict text-to-integer conversion: leading blanks (spaces, tabs), at most
// one sign, then decimal digits, or hexadecimal digits after a "$", "x" or
// "0x" prefix (either case), and nothing after them. Empty when the text does
// not convert or its value lies outside the 32-bit signed range.
std::optional<std::int32_t> ParseStrictInt(std::string_view text);

// The numeric entry field: a single-line edit with up and down arrows inside
// its right edge. The value lives in the text and is parsed back on every
// read; typing is filtered character by character.
class TSpinEdit2 : public QLineEdit {
  Q_OBJECT

 public:
  explicit TSpinEdit2(QWidget* parent = nullptr);

  // Limits of the value; when they are equal there are no limits at all.
  std::int32_t MinValue = 0;
  std::int32_t MaxValue = 0;
  // Step of one arrow click or Up/Down key press.
  std::int32_t Increment = 1;
  // The limits and the step of a setting of the settings' table.
  void SetLimits(const NumberSetting& setting);
  // The arrows, a child of the edit, owned by it.
  UpDownArrows* UpDown;
  // Whether typing, cutting, pasting and deleting are allowed.
  bool EditorEnabled = true;
  // Whether the focus arriving by keyboard or by the arrows selects the text.
  bool AutoSelect = true;

  // The parsed text, or MinValue when it does not convert. Not clamped: a
  // typed number outside the limits reads as typed until the focus leaves.
  std::int32_t Value() const;
  // Writes CheckValue(value) as decimal text; no change signal when the text
  // already reads so.
  void SetValue(std::int32_t value);
  // The value clamped to the limits, or unchanged when the limits are equal.
  std::int32_t CheckValue(std::int32_t value) const;

  bool ShowUpDown() const;
  void SetShowUpDown(bool show);

  // The smallest height that fits the font: its height plus 8 one-pixel
  // borders with a frame, 6 without. A height set below it snaps back.
  int MinEditHeight() const;
  // The area inside the frame, in widget coordinates; the arrows and the
  // text share it.
  QRect ClientRect() const;
  // Layouts keep the control at least MinEditHeight high.
  QSize minimumSizeHint() const override;

  // Whether a typed character goes on to the edit: digits, a sign while the
  // caret (or selection) starts at 0, and control characters except carriage
  // return; with typing off only those control characters, less Backspace.
  virtual bool AcceptsChar(char32_t key) const;
  // Takes the focus, then steps.
  virtual void UpDownClicked(UpDownButton button);
  // Beep when read-only, else Value := Value ± Increment.
  virtual void StepUp();
  virtual void StepDown();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool CanChangeText() const;
  void Step(std::int64_t delta);
  void PlaceUpDown();
  void SetEditRect();
  void FitHeight();

  // Set while the focus has arrived with a mouse press that the edit itself
  // has not received yet; the press may be on the arrows.
  bool MouseFocusPending = false;
};

}  // namespace vantel
