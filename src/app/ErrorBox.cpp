// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QStringList>

#include <exception>

#include "Platform.h"

namespace vantel {

namespace {

// Qt places a message box over its parent before the box has sized itself
// to its text, so a box of several lines stands off the middle; this one
// moves there once its size is known, before it is on the screen.
class CentredMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const QWidget* owner = parentWidget();
    if (owner == nullptr || event->spontaneous()) return;
    const QRect place = owner->window()->geometry();
    move(place.center() - QPoint(width() / 2, height() / 2));
  }
};

// The piece's translation; a piece without one that ends in a remark in
// brackets ("... (AVI writer code 3)") has the part before the remark
// translated.
QString PieceText(const QString& piece) {
  const QString whole = QCoreApplication::translate("Failures", piece.toUtf8().constData());
  const qsizetype remark = piece.endsWith(u')') ? piece.lastIndexOf(QStringLiteral(" (")) : -1;
  if (whole != piece || remark <= 0) return whole;
  return QCoreApplication::translate("Failures", piece.left(remark).toUtf8().constData()) + piece.mid(remark);
}

}  // namespace

std::function<void(const QString& title, const QString& text)> ErrorBoxHook;

QString CauseText(const std::string& cause) {
  const QString whole = QString::fromStdString(cause);
  const QString separator = QStringLiteral(": ");
  if (const QString translated = PieceText(whole); translated != whole) return translated;
  QStringList pieces = whole.split(separator);
  for (QString& piece : pieces) piece = PieceText(piece);
  return pieces.join(separator);
}

QString FailureText(const FileResult& failure) {
  return QString::fromStdString(failure.File().string()) + QStringLiteral(": ") + CauseText(failure.Cause());
}

void ShowErrorBox(const QString& title, const QString& text) {
  if (ErrorBoxHook) {
    ErrorBoxHook(title, text);
    return;
  }
  CentredMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, FindMainWindow());
  box.exec();
}

FailedFileAnswer AskAboutFailedFile(const QString& title, const QString& text) {
  CentredMessageBox box(QMessageBox::Critical, title, text, QMessageBox::NoButton, FindMainWindow());
  QPushButton* goOn = box.addButton(QCoreApplication::translate("ErrorBox", "继续"), QMessageBox::AcceptRole);
  QPushButton* skip = box.addButton(QCoreApplication::translate("ErrorBox", "全部跳过"), QMessageBox::AcceptRole);
  QPushButton* stop = box.addButton(QCoreApplication::translate("ErrorBox", "停止"), QMessageBox::RejectRole);
  box.setDefaultButton(goOn);
  box.setEscapeButton(stop);
  box.exec();
  if (box.clickedButton() == goOn) return FailedFileAnswer::GoOn;
  if (box.clickedButton() == skip) return FailedFileAnswer::SkipMessages;
  return FailedFileAnswer::Stop;
}

void ReportError(const QString& text) { ShowErrorBox(QCoreApplication::applicationName(), text); }

bool DeliverReportingErrors(const std::function<bool()>& deliver) {
  try {
    return deliver();
  } catch (const std::exception& error) {
    ReportError(QString::fromUtf8(error.what()));
  } catch (...) {
    ReportError(QCoreApplication::translate("ErrorBox", "Unknown error"));
  }
  return false;
}

}  // namespace vantel
