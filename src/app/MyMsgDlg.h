// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vantel {

// Kinds of message: they pick the default title and the icon. Any other
// value keeps the title "Caption" and shows no icon.
inline constexpr std::uint8_t kMsgWarning = 0;
inline constexpr std::uint8_t kMsgError = 1;
inline constexpr std::uint8_t kMsgInformation = 2;
inline constexpr std::uint8_t kMsgConfirm = 3;
inline constexpr std::uint8_t kMsgCustom = 4;  // titled with the program file's name

// Button flags; the other bits are ignored.
inline constexpr std::uint16_t kMsgBtnYes = 1;
inline constexpr std::uint16_t kMsgBtnNo = 2;
inline constexpr std::uint16_t kMsgBtnOk = 4;
inline constexpr std::uint16_t kMsgBtnCancel = 8;

// Modal results; closing the window also gives kMrCancel.
inline constexpr int kMrOk = 1;
inline constexpr int kMrCancel = 2;
inline constexpr int kMrYes = 6;
inline constexpr int kMrNo = 7;

// The program's message dialog: a bold title with a black rule under it, an
// icon, the message, and a right-aligned row of up to four buttons. Sized to
// the message; captions and titles come from the text table.
class TMsgDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TMsgDlgForm(QWidget* parent = nullptr);

  QPushButton* BtnYes;
  QPushButton* BtnNo;
  QPushButton* BtnOk;
  QLabel* ResIcon;
  QLabel* LblMsg;
  QPushButton* BtnCancel;
  QLineEdit* EdiInput;  // always hidden and empty
  QLabel* LblCaption;
  QFrame* PnlSep;

  // Fills and lays out the dialog for one message: the title replaces the
  // kind's default title when it is not empty.
  void SetMessage(const QString& text, std::uint8_t kind, std::uint16_t buttons, const QString& title);

  // Sees every key pressed in the dialog before the focused button does:
  // the accelerator letter of a visible Yes or No button closes the dialog
  // with that button's result, whatever the modifiers. True when it closed.
  bool FormKeyDown(const QKeyEvent& event);

  // Closing the window gives kMrCancel.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::array<QPushButton*, 4> Buttons;  // in the order Yes, No, OK, Cancel
  int ButtonsLeft = 0;
  int ButtonsTop = 0;
};

// Shows a fresh message dialog modally, centred on the main window, and
// returns the modal result of the button that closed it (kMrOk, kMrCancel,
// kMrYes, kMrNo; kMrCancel for the close box). The dialog is freed before
// returning.
int ShowMsgDialog(const QString& text, std::uint8_t kind, std::uint16_t buttons, const QString& title);

}  // namespace vantel
