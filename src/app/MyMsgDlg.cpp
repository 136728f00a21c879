// SPDX-License-Identifier: GPL-3.0-or-later
#include "MyMsgDlg.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "Platform.h"
#include "support/LibLang.h"

namespace vantel {

namespace {

// Fixed by the layout, whatever the buttons' captions need.
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 6;
constexpr int kIconSize = 32;
constexpr int kMinClientWidth = 300;
// The dialog's font is 11 pixels high, as its layout was drawn for.
constexpr int kFontPixelSize = 11;

QPushButton* MakeButton(QDialog* dialog, int left, int result) {
  auto* button = new QPushButton(dialog);
  button->setGeometry(left, 120, kButtonWidth, kButtonHeight);
  QObject::connect(button, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
  return button;
}

// Default title (a text-table entry, read when used) and icon of the kinds
// below kMsgCustom, in kind order.
struct StockKind {
  const std::string* Title;
  QStyle::StandardPixmap Icon;
};
const std::array<StockKind, 4> kStockKinds = {{
    {&LangWarning, QStyle::SP_MessageBoxWarning},
    {&LangError, QStyle::SP_MessageBoxCritical},
    {&LangInformation, QStyle::SP_MessageBoxInformation},
    {&LangConfirm, QStyle::SP_MessageBoxQuestion},
}};

// The key of the letter after the caption's "&" ("&&" is a plain ampersand),
// or 0 when there is none.
int AcceleratorKey(const QString& caption) {
  const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
  return mnemonic.isEmpty() ? 0 : mnemonic[0].key();
}

}  // namespace

TMsgDlgForm::TMsgDlgForm(QWidget* parent)
    : QDialog(parent),
      BtnYes(MakeButton(this, 24, kMrYes)),
      BtnNo(MakeButton(this, 104, kMrNo)),
      BtnOk(MakeButton(this, 184, kMrOk)),
      ResIcon(new QLabel(this)),
      LblMsg(new QLabel(QStringLiteral("LblMsg"), this)),
      BtnCancel(MakeButton(this, 264, kMrCancel)),
      EdiInput(new QLineEdit(this)),
      LblCaption(new QLabel(QStringLiteral("Caption"), this)),
      PnlSep(new QFrame(this)),
      Buttons{BtnYes, BtnNo, BtnOk, BtnCancel} {
  QFont dialogFont = font();
  dialogFont.setPixelSize(kFontPixelSize);
  setFont(dialogFont);
  setWindowTitle(QGuiApplication::applicationDisplayName());

  BtnYes->setText(QString::fromStdString(LangYes));
  BtnNo->setText(QString::fromStdString(LangNo));
  BtnOk->setText(QString::fromStdString(LangOk));
  BtnCancel->setText(QString::fromStdString(LangCancel));

  ResIcon->setGeometry(12, 44, kIconSize, kIconSize);
  // Messages and titles are shown as they stand: no markup, no mnemonics.
  for (QLabel* label : {LblMsg, LblCaption}) label->setTextFormat(Qt::PlainText);
  LblMsg->move(56, 44);
  LblMsg->adjustSize();
  LblCaption->move(12, 12);
  LblCaption->adjustSize();
  EdiInput->setGeometry(56, 62, 233, 21);
  PnlSep->setGeometry(12, 28, 185, 2);
  PnlSep->setFrameShape(QFrame::NoFrame);
  PnlSep->setAutoFillBackground(true);
  QPalette rule = PnlSep->palette();
  rule.setColor(QPalette::Window, Qt::black);
  PnlSep->setPalette(rule);

  QWidget::setTabOrder(BtnYes, BtnNo);
  QWidget::setTabOrder(BtnNo, BtnOk);
  QWidget::setTabOrder(BtnOk, BtnCancel);
  QWidget::setTabOrder(BtnCancel, EdiInput);
  for (QWidget* child : std::initializer_list<QWidget*>{BtnYes, BtnNo, BtnOk, BtnCancel, EdiInput}) {
    child->installEventFilter(this);
  }
  resize(354, 156);
}

void TMsgDlgForm::SetMessage(const QString& text, std::uint8_t kind, std::uint16_t buttons, const QString& title) {
  EdiInput->hide();
  EdiInput->clear();

  QFont bold = LblCaption->font();
  bold.setBold(true);
  LblCaption->setFont(bold);

  // Every line break starts a new line, whether written CR LF, LF or CR.
  QString lines = text;
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  LblMsg->setText(lines);
  LblMsg->adjustSize();

  const int iconLeft = ResIcon->x();
  const int captionTop = LblCaption->y();
  int visibleCount = 0;
  for (std::size_t i = 0; i < Buttons.size(); ++i) {
    const bool visible = (buttons & (1u << i)) != 0;
    Buttons[i]->setVisible(visible);
    if (visible) ++visibleCount;
  }
  const int rowWidth = kButtonWidth * visibleCount + kButtonGap * (visibleCount - 1);

  // The title's width does not widen the dialog. The width is also kept wide
  // enough for the whole button row to stand inside the margins, which the
  // 300-pixel minimum alone does not give for four buttons.
  const int clientWidth =
      std::max({kMinClientWidth, LblMsg->x() + LblMsg->width() + iconLeft, rowWidth + 2 * iconLeft - 1});
  PnlSep->resize(clientWidth - 2 * PnlSep->x(), PnlSep->height());
  ButtonsTop = std::max(LblMsg->y() + LblMsg->height() + 2 * captionTop,
                        2 * captionTop + ResIcon->y() + ResIcon->height());
  setFixedSize(clientWidth, BtnYes->height() + ButtonsTop + captionTop);

  QString caption = title;
  QIcon icon;
  if (kind < kStockKinds.size()) {
    const StockKind& stock = kStockKinds[kind];
    if (caption.isEmpty()) caption = QString::fromStdString(*stock.Title);
    icon = style()->standardIcon(stock.Icon, nullptr, this);
  } else if (kind == kMsgCustom) {
    if (caption.isEmpty()) caption = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    icon = QApplication::windowIcon();
    // Without an icon of its own the program shows the style's generic
    // window icon, as the desktop does for such programs.
    if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_TitleBarMenuButton, nullptr, this);
  }
  if (!caption.isEmpty()) LblCaption->setText(caption);
  // Also when the design's "Caption" stays: the bold face made it wider.
  LblCaption->adjustSize();
  ResIcon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(kIconSize, kIconSize));

  ButtonsLeft = clientWidth - rowWidth - iconLeft + 1;
  int k = 0;
  for (QPushButton* button : Buttons) {
    if (button->isHidden()) continue;
    button->move(ButtonsLeft + k * (kButtonWidth + kButtonGap), ButtonsTop);
    ++k;
  }
  (BtnOk->isHidden() ? BtnYes : BtnOk)->setDefault(true);
}

bool TMsgDlgForm::FormKeyDown(const QKeyEvent& event) {
  const auto isAccelerator = [&event](const QPushButton* button) {
    const int accelerator = AcceleratorKey(button->text());
    return !button->isHidden() && accelerator != 0 && event.key() == accelerator;
  };
  if (isAccelerator(BtnYes)) {
    done(kMrYes);
    return true;
  }
  if (isAccelerator(BtnNo)) {
    done(kMrNo);
    return true;
  }
  return false;
}

void TMsgDlgForm::reject() { done(kMrCancel); }

bool TMsgDlgForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && FormKeyDown(*static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

void TMsgDlgForm::keyPressEvent(QKeyEvent* event) {
  if (FormKeyDown(*event)) return;
  if (event->key() == Qt::Key_Escape) {
    // The cancel role: Cancel when shown, else No; nothing when that button
    // is hidden too.
    QPushButton* cancel = BtnCancel->isHidden() ? BtnNo : BtnCancel;
    if (!cancel->isHidden()) cancel->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TMsgDlgForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const auto first = std::find_if(Buttons.begin(), Buttons.end(), [](QPushButton* b) { return !b->isHidden(); });
  if (first != Buttons.end()) (*first)->setFocus(Qt::TabFocusReason);
}

int ShowMsgDialog(const QString& text, std::uint8_t kind, std::uint16_t buttons, const QString& title) {
  // The main window may be closed while the dialog runs, taking its child
  // with it; the guarded pointer then reads null.
  QPointer<TMsgDlgForm> dialog = new TMsgDlgForm(FindMainWindow());
  const auto freeDialog = qScopeGuard([&dialog] { delete dialog.data(); });
  dialog->SetMessage(text, kind, buttons, title);
  return dialog->exec();
}

}  // namespace vantel
