// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's exports: each asks where to write, gathers the export
// request from the window's settings and the export dialog's choices, has
// the core run it as the batch tool does (so that both write the same
// bytes) and shows what came of it. The window shows every frame as it is
// written.
#include "Main.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BmpImage.h"
#include "ErrorBox.h"
#include "ExportSession.h"
#include "ExportThread.h"
#include "Exporter.h"
#include "MyMsgDlg.h"
#include "OpenUrl.h"
#include "SaveDialog.h"
#include "SelDir.h"
#include "Spin2.h"
#include "export/ExportPipelines.h"
#include "export/ExportRequest.h"
#include "imagefiles/BmpConvert.h"
#include "support/FilePaths.h"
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
  return ShowMsgDialog(TFrmVantel::tr("Do you want to create HTML page for test ?"), kMsgConfirm,
                       kMsgBtnYes | kMsgBtnNo, QString()) == kMrYes;
}

void ShowStopped(TFrmVantel& window, const QString& notice) {
  window.MessagePanel->setText(notice);
  QTimer::singleShot(kStoppedNoticeMs, &window, [&window, notice] {
    if (window.MessagePanel->text() == notice) window.ShowFileName();
  });
}

// Where the kind goes: a folder for numbered files, otherwise a file the
// save dialog proposes with the picture's name; empty when cancelled. Both
// dialogs start where the last export went, or in the picture's folder.
QString ChooseTarget(TFrmVantel& window, const ExportKindTraits& kind) {
  const QString folder = QFileInfo(window.ExportFolder).isDir() ? window.ExportFolder : QDir::currentPath();
  QString target;
  if (kind.IsSequence()) {
    target = SelectFolder(TFrmVantel::tr("Saving folder :"), folder);
    if (!target.isEmpty()) window.ExportFolder = target;
  } else {
    SaveDialogSetup setup =
        ExportSaveSetup(RegisteredNameFilter(kind.Extension, kind.Name), QString::fromUtf8(kind.Extension), window.FileName);
    setup.ProposedFile = QDir(folder).absoluteFilePath(QFileInfo(setup.ProposedFile).fileName());
    target = ChooseSaveFile(setup);
    if (!target.isEmpty()) window.ExportFolder = QFileInfo(target).absolutePath();
  }
  return target;
}

AnimationSettings AnimationSettingsOf(const TFrmVantel& window) {
  AnimationSettings settings;
  settings.FrameCount = window.EditFrames->Value();
  settings.HeightPercent = window.EditPct->Value();
  settings.Mode = window.RBPerspective->isChecked() ? RippleMode::Perspective : RippleMode::Regular;
  settings.IntervalMs = window.Timer->interval();
  settings.Water = window.Animation.Water();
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

// Before a sequence writes over files of its names: one question; false
// when the user answers No (nothing is then written).
bool MayReplaceSequenceFiles(const ExportRequest& request) {
  const std::vector<std::filesystem::path> existing = ExistingSequenceFiles(request);
  if (existing.empty()) return true;
  const QString first = Utf8(existing.front().filename().string());
  const QString folder = Utf8(AbsolutePath(request.Target).string());
  const auto count = static_cast<int>(existing.size());
  const QString text =
      count == 1 ? TFrmVantel::tr("%1 already exists in %2. Replace it?").arg(first, folder)
                 : TFrmVantel::tr("%1 files such as %2 already exist in %3. Replace them?")
                       .arg(QString::number(count), first, folder);
  return ShowMsgDialog(text, kMsgConfirm, kMsgBtnYes | kMsgBtnNo, QString()) == kMrYes;
}

// The steps of the progress bar: every frame, and the encoder's last step
// for the kinds whose encoders still work once the frames are handed over.
int ProgressSteps(const ExportRequest& request) {
  return ExportFrameTotal(request) + (TraitsOf(request.Kind).Writer == ExportWriter::Video ? 1 : 0);
}

// Runs the request on a thread of its own as an export session of the
// window: each frame is shown in the preview as it is written and counted
// in the status bar, a file of a sequence that fails is reported in a box
// that offers to go on, to skip the later messages or to stop, and Esc
// stops the export at once. The status bar shows the picture's name again
// in every case.
ExportOutcome Run(TFrmVantel& window, const ExportRequest& request) {
  const bool sequence = TraitsOf(request.Kind).IsSequence();
  ExportThread* thread = nullptr;
  bool skipMessages = false;
  int written = 0;
  int failed = 0;
  ExportWindowSide side;
  side.ShowFrame = [&window](int frameIndex, const Bitmap& reflection) {
    window.Animation.ShowFrame(frameIndex, reflection);
    window.Preview->repaint();
  };
  side.FramesWritten = [&](int framesWritten) {
    written = framesWritten;
    window.ShowProgress(written);
    window.ShowExportProgress(written + failed);
  };
  side.FileFailed = [&](const FileResult& failure) {
    // The frame is done with once its failure has been seen to.
    struct Counted {
      TFrmVantel& Window;
      int& Failed;
      const int& Written;
      ~Counted() { Window.ShowExportProgress(Written + ++Failed); }
    } counted{window, failed, written};
    if (skipMessages) return;
    const QString text = Utf8(SaveErrorText(failure.File()) + "\n") + CauseText(failure.Cause());
    if (failure.IsOutOfSpace()) {
      // The export ends with this file: every later one would fail too.
      WithArrowCursor([&] {
        ShowErrorBox(Utf8(LangError), text);
        return true;
      });
      return;
    }
    switch (WithArrowCursor([&] { return AskAboutFailedFile(Utf8(LangError), text); })) {
      case FailedFileAnswer::GoOn: break;
      case FailedFileAnswer::SkipMessages: skipMessages = true; break;
      case FailedFileAnswer::Stop: thread->RequestStop(); break;
    }
  };
  side.TestPageWanted = [&window] {
    window.ShowFileName();
    window.ShowExportProgress(window.ExportProgress->maximum());
    return WithArrowCursor(TestPageWanted);
  };
  ExportOutcome outcome;
  {
    ExportSession session(&window);
    ExportThread running(window.Animation, request, std::move(side));
    thread = &running;
    session.SetOnStop([&window, &running] {
      window.ShowStopping();
      running.RequestStop();
    });
    window.BeginExportProgress(ProgressSteps(request));
    window.ShowProgress(0);
    outcome = running.Run();
  }
  window.EndExportProgress();
  window.ShowFileName();
  if (sequence && !outcome.Result) outcome.FilesWritten = written;
  return outcome;
}

QString SequenceStoppedText(const ExportRequest& request, int filesWritten) {
  return TFrmVantel::tr("Export stopped: %1 of %2 images written").arg(filesWritten).arg(request.Animation.FrameCount);
}

QString NothingWrittenText() { return TFrmVantel::tr("Export stopped: no file was written"); }

void Present(TFrmVantel& window, const ExportRequest& request, const ExportOutcome& outcome) {
  const ExportKindTraits& kind = TraitsOf(request.Kind);
  if (!outcome.Result) {
    // Stopped before any file of it took its name after the stop.
    ShowStopped(window, kind.IsSequence() ? SequenceStoppedText(request, outcome.FilesWritten) : NothingWrittenText());
    return;
  }
  const ExportResult& result = *outcome.Result;
  if (result.Refusal == ExportRefusal::TargetIsPicture || result.Refusal == ExportRefusal::TargetIsOverlay) {
    // The save dialog proposes the picture's own name when it already has
    // the kind's extension; a sequence's frame file may be a link to it.
    const QString failure = FailureText(result.Failure);
    ShowErrorBox(Utf8(LangError), kind.IsSequence() ? TFrmVantel::tr("%1; choose another folder").arg(failure)
                                                    : TFrmVantel::tr("%1; choose another name to export to").arg(failure));
  } else if (!result.Failure) {
    const QString text = FailureText(result.Failure);
    if (kind.RaisesErrors) {
      ReportError(text);
    } else {
      ShowErrorBox(Utf8(LangError), text);
    }
  } else if (result.Stopped) {
    if (kind.IsSequence()) {
      ShowStopped(window, SequenceStoppedText(request, result.FilesWritten));
    } else if (result.Completed) {
      // The stop came while the complete file took its name.
      ShowStopped(window, TFrmVantel::tr("Export stopped once %1 was complete; it stays")
                              .arg(Utf8(request.Target.filename().string())));
    } else {
      ShowStopped(window, NothingWrittenText());
    }
  } else if (!result.TestPageFailure) {
    ReportError(FailureText(result.TestPageFailure));
  } else if (!result.TestPage.empty()) {
    OpenUrl(QUrl::fromLocalFile(Utf8(result.TestPage.string())));
  }
}

void ExportAs(TFrmVantel& window, ExportKind kind) {
  const QString target = ChooseTarget(window, TraitsOf(kind));
  if (target.isEmpty()) return;
  window.repaint();
  const ExportRequest request = GatherRequest(window, kind, target);
  if (TraitsOf(kind).IsSequence()) {
    // A refused sequence (a frame file that leads to the picture, a frame
    // too large) is said before any question about the files it would
    // replace.
    const PictureSize picture{window.Animation.Picture().Width(), window.Animation.Picture().Height()};
    if (ExportResult checked = CheckExportRequest(request, picture); checked.Refused()) {
      Present(window, request, ExportOutcome{std::move(checked), 0});
      return;
    }
    if (!MayReplaceSequenceFiles(request)) return;
  }
  Present(window, request, Run(window, request));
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
