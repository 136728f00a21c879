// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's exports: each asks where to write, gathers the export
// request from the window's settings and the export dialog's choices, has
// the core run it as the batch tool does (so that both write the same
// bytes) and shows what came of it. The window shows every frame as it is
// written.
#include "Main.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "BmpImage.h"
#include "ErrorBox.h"
#include "ExportSession.h"
#include "Exporter.h"
#include "MyMsgDlg.h"
#include "OpenUrl.h"
#include "SaveDialog.h"
#include "SelDir.h"
#include "Spin2.h"
#include "export/ExportRequest.h"
#include "imagefiles/BmpConvert.h"
#include "support/LibLang.h"

namespace vantel {

namespace {

// How long the notice of a stopped export stays before the picture's name
// comes back.
constexpr int kStoppedNoticeMs = 8000;

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// The box is the user's to answer: no wait cursor over it.
template <class Show>
auto WithArrowCursor(const Show& show) {
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  const auto answer = show();
  QApplication::restoreOverrideCursor();
  return answer;
}

// The question once a file that a browser can play is complete.
bool TestPageWanted() {
  return ShowMsgDialog(QStringLiteral("Do you want to create HTML page for test ?"), kMsgConfirm, kMsgBtnYes | kMsgBtnNo,
                       QString()) == kMrYes;
}

void ShowStopped(TFrmVantel& window, const QString& notice) {
  window.MessagePanel->setText(notice);
  QTimer::singleShot(kStoppedNoticeMs, &window, [&window, notice] {
    if (window.MessagePanel->text() == notice) window.ShowFileName();
  });
}

// Where the kind goes: a folder for numbered files, otherwise a file the
// save dialog proposes with the picture's name; empty when cancelled.
QString ChooseTarget(const TFrmVantel& window, const ExportKindTraits& kind) {
  if (kind.IsSequence()) return SelectFolder(QStringLiteral("Saving folder :"), QDir::currentPath());
  const QString suffix = QString::fromUtf8(kind.Extension);
  return ChooseSaveFile(ExportSaveSetup(RegisteredNameFilter(kind.Extension, kind.Name), suffix, window.FileName));
}

AnimationSettings AnimationSettingsOf(const TFrmVantel& window) {
  AnimationSettings settings;
  settings.FrameCount = window.EditFrames->Value();
  settings.HeightPercent = window.EditPct->Value();
  settings.Mode = window.RBPerspective->isChecked() ? RippleMode::Perspective : RippleMode::Regular;
  settings.WaveLength = window.WaveLength();
  settings.IntervalMs = window.Timer->interval();
  return settings;
}

ExportRequest GatherRequest(const TFrmVantel& window, ExportKind kind, const QString& target) {
  ExportRequest request;
  request.Animation = AnimationSettingsOf(window);
  request.Options = FrmExport->Choices();
  request.Kind = kind;
  request.Picture = window.FileName;
  request.Target = std::filesystem::path(target.toStdString());
  request.TestPage = TestPageWish::Ask;
  return request;
}

// Runs the request as an export session of the window: each frame is shown
// in the status bar and the preview as it is made, and Esc stops it. The
// core reports every failure in the result; the catch is a last guard for
// memory that runs out while a failure is reported, which is then shown as
// the application shows any error, after the wait cursor is gone, and the
// result is empty. The status bar shows the picture's name again in every
// case.
std::optional<ExportResult> Run(TFrmVantel& window, const ExportRequest& request) {
  ExportCallbacks callbacks;
  callbacks.FileFailed = [](const FileResult& failure) {
    WithArrowCursor([&] {
      ShowErrorBox(Utf8(LangError), Utf8(SaveErrorText(failure.File()) + "\n" + failure.Cause()));
      return true;
    });
  };
  callbacks.TestPageWanted = [&window] {
    window.ShowFileName();
    return WithArrowCursor(TestPageWanted);
  };
  callbacks.FrameRendered = [&window] { window.Preview->repaint(); };
  std::optional<ExportResult> result;
  QString failure;
  {
    ExportSession session(&window, [&window] { window.ShowStopping(); });
    callbacks.Progress = [&window, &session](int frame) {
      window.ShowProgress(frame);
      return session.Poll();
    };
    try {
      result = RunExportRequest(window.Animation, request, callbacks);
    } catch (const std::exception& error) {
      failure = QString::fromUtf8(error.what());
    }
  }
  window.ShowFileName();
  if (!failure.isEmpty()) ReportError(failure);
  return result;
}

void Present(TFrmVantel& window, const ExportRequest& request, const ExportResult& result) {
  const ExportKindTraits& kind = TraitsOf(request.Kind);
  if (result.Refusal == ExportRefusal::TargetIsPicture) {
    // The save dialog proposes the picture's own name when it already has
    // the kind's extension.
    ShowErrorBox(Utf8(LangError), Utf8(result.Failure.Reason() + "; choose another name to export to"));
  } else if (!result.Failure) {
    const QString text = Utf8(result.Failure.Reason());
    if (kind.RaisesErrors) {
      ReportError(text);
    } else {
      ShowErrorBox(Utf8(LangError), text);
    }
  } else if (result.Stopped) {
    ShowStopped(window, kind.IsSequence() ? QStringLiteral("Export stopped: %1 of %2 images written")
                                                .arg(result.FilesWritten)
                                                .arg(request.Animation.FrameCount)
                                          : QStringLiteral("Export stopped: no file was written"));
  } else if (!result.TestPageFailure) {
    ReportError(Utf8(result.TestPageFailure.Reason()));
  } else if (!result.TestPage.empty()) {
    OpenUrl(QUrl::fromLocalFile(Utf8(result.TestPage.string())));
  }
}

void ExportAs(TFrmVantel& window, ExportKind kind) {
  const QString target = ChooseTarget(window, TraitsOf(kind));
  if (target.isEmpty()) return;
  window.repaint();
  const ExportRequest request = GatherRequest(window, kind, target);
  if (const std::optional<ExportResult> result = Run(window, request)) Present(window, request, *result);
}

}  // namespace

void TFrmVantel::ExportAnimation() {
  Timer->stop();
  if (ExportSession::Running() || !Animation.HasPicture()) return;
  if (FrmExport == nullptr) FrmExport = new TFrmExport(this);
  FrmExport->SetEstimateSource(Animation, AnimationSettingsOf(*this));
  if (FrmExport->exec() != QDialog::Accepted) return;
  Animation.SetFrameIndex(-1);
  const std::optional<ExportKind> kind = FrmExport->Kind();
  if (!kind) return;
  switch (*kind) {
    case ExportKind::Bmp: ExportSequence("bmp"); break;
    case ExportKind::Jpg: ExportSequence("jpg"); break;
    case ExportKind::Gif: ExportGif(); break;
    case ExportKind::Avi: ExportAvi(); break;
    // The kinds that came after the design's four have no method of their own.
    default: ExportAs(*this, *kind); break;
  }
}

void TFrmVantel::ExportSequence(const std::string& ext) {
  if (const std::optional<ExportKind> kind = ExportKindFor(ext, true)) ExportAs(*this, *kind);
}

void TFrmVantel::ExportGif() { ExportAs(*this, ExportKind::Gif); }

void TFrmVantel::ExportAvi() { ExportAs(*this, ExportKind::Avi); }

}  // namespace vantel
