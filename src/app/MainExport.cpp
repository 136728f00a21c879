// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's exporters: each asks where to write, then hands the
// animation to the core pipeline that the batch tool calls as well, so that
// both write the same bytes. The window shows every frame as it is written.
#include "Main.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "BmpImage.h"
#include "ErrorBox.h"
#include "ExportSession.h"
#include "Exporter.h"
#include "MyMsgDlg.h"
#include "OpenUrl.h"
#include "SaveDialog.h"
#include "SelDir.h"
#include "export/ExportPipelines.h"
#include "export/WriteTestPage.h"
#include "imagefiles/BmpConvert.h"
#include "support/LibLang.h"

namespace vantel {

namespace {

// How long the notice of a stopped export stays before the picture's name
// comes back.
constexpr int kStoppedNoticeMs = 8000;

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

std::filesystem::path LocalPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

// The question after a saved animation that a browser can play.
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

// The end of an export a browser can play (a GIF, a video, an animated
// picture) that did not fail: a stop is shown, a complete file brings the
// question for its test page.
void EndPlayableExport(TFrmVantel& window, const QString& path, const ExportResult& result, bool withPicture,
                       TestPageMedia media) {
  if (result.Stopped) {
    ShowStopped(window, QStringLiteral("Export stopped: no file was written"));
    return;
  }
  if (result.Completed && TestPageWanted()) {
    window.WriteTestPage(path.toStdString(), result.Width, result.Height, withPicture, media);
  }
}

// Runs one pipeline as an export session of the window: each frame is shown
// in the status bar and the preview as it is made, and Esc stops it. The
// pipelines report their failures in the result; anything that still
// escapes (memory running out) is reported as the application reports any,
// after the wait cursor is gone, and the result is empty then. The status bar shows the
// picture's name again in every case.
std::optional<ExportResult> RunPipeline(TFrmVantel& window, ExportCallbacks callbacks,
                                        const std::function<ExportResult(const ExportCallbacks&)>& pipeline) {
  window.Animation.SetMode(window.RBPerspective->isChecked() ? RippleMode::Perspective : RippleMode::Regular);
  std::optional<ExportResult> result;
  QString failure;
  {
    ExportSession session(&window, [&window] { window.ShowStopping(); });
    callbacks.Progress = [&window, &session](int frame) {
      window.ShowProgress(frame);
      return session.Poll();
    };
    callbacks.FrameRendered = [&window] { window.Preview->repaint(); };
    try {
      result = pipeline(callbacks);
    } catch (const std::exception& error) {
      failure = QString::fromUtf8(error.what());
    }
  }
  window.ShowFileName();
  if (!failure.isEmpty()) ReportError(failure);
  return result;
}

// The save dialog proposes the picture's own name with the kind's
// extension, which is the picture itself when it already has that
// extension: replacing it would lose the picture.
bool RefusedAsThePicture(const QString& path, const std::string& picture) {
  std::error_code error;
  if (!std::filesystem::equivalent(LocalPath(path), std::filesystem::path(picture), error) || error) return false;
  ShowErrorBox(Utf8(LangError), path + QStringLiteral(": this is the picture itself; choose another name to export to"));
  return true;
}

}  // namespace

void TFrmVantel::ExportAnimation() {
  Timer->stop();
  if (ExportSession::Running() || !Animation.HasPicture()) return;
  if (FrmExport == nullptr) FrmExport = new TFrmExport(this);
  if (FrmExport->exec() != QDialog::Accepted) return;
  Animation.SetFrameIndex(-1);
  switch (FrmExport->CmbExport->currentIndex()) {
    case kExportBmp: ExportSequence("bmp"); break;
    case kExportJpg: ExportSequence("jpg"); break;
    case kExportGif: ExportGif(); break;
    case kExportAvi: ExportAvi(); break;
    default:
      if (const std::optional<VideoKind> kind = VideoKindOfItem(FrmExport->CmbExport->currentIndex())) ExportVideo(*kind);
      break;
  }
}

void TFrmVantel::ExportSequence(const std::string& ext) {
  const QString folder = SelectFolder(QStringLiteral("Saving folder :"), QDir::currentPath());
  if (folder.isEmpty()) return;
  repaint();
  ExportOptions options = FrmExport->Choices(Timer->interval());
  options.SequenceExtension = ext;
  ExportCallbacks callbacks;
  callbacks.FileFailed = [](const FileResult& failure) {
    // The box is the user's to answer: no wait cursor over it.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    ShowErrorBox(Utf8(LangError), Utf8(SaveErrorText(failure.File()) + "\n" + failure.Cause()));
    QApplication::restoreOverrideCursor();
  };
  const std::string baseName = PictureBaseName(FileName);
  const auto result = RunPipeline(*this, callbacks, [&](const ExportCallbacks& frameCallbacks) {
    return vantel::ExportSequence(Animation, LocalPath(folder), baseName, options, frameCallbacks);
  });
  if (!result) return;
  if (!result->Failure) {
    // Not one frame could be made.
    ShowErrorBox(Utf8(LangError), Utf8(result->Failure.Reason()));
  } else if (result->Stopped) {
    ShowStopped(*this, QStringLiteral("Export stopped: %1 of %2 images written")
                           .arg(result->FilesWritten)
                           .arg(Animation.FrameCount()));
  }
}

void TFrmVantel::ExportGif() {
  const QString path =
      ChooseSaveFile(ExportSaveSetup(RegisteredNameFilter("gif", "GIF"), QStringLiteral("gif"), FileName));
  if (path.isEmpty() || RefusedAsThePicture(path, FileName)) return;
  repaint();
  const ExportOptions options = FrmExport->Choices(Timer->interval());
  const auto result = RunPipeline(*this, {}, [&](const ExportCallbacks& callbacks) {
    return vantel::ExportGif(Animation, LocalPath(path), options, callbacks);
  });
  if (!result) return;
  if (!result->Failure) {
    // The reduction's and the writer's own messages come after the file.
    ReportError(Utf8(result->Failure.Reason()));
    return;
  }
  EndPlayableExport(*this, path, *result, options.WithPicture, TestPageMedia::Image);
}

void TFrmVantel::ExportAvi() {
  const QString path = ChooseSaveFile(ExportSaveSetup(QStringLiteral("AVI (*.avi)"), QStringLiteral("avi"), FileName));
  if (path.isEmpty() || RefusedAsThePicture(path, FileName)) return;
  repaint();
  const ExportOptions options = FrmExport->Choices(Timer->interval());
  const auto result = RunPipeline(*this, {}, [&](const ExportCallbacks& callbacks) {
    return vantel::ExportAvi(Animation, LocalPath(path), options, callbacks);
  });
  if (!result) return;
  if (!result->Failure) {
    ShowErrorBox(Utf8(LangError), Utf8(result->Failure.Reason()));
  } else if (result->Stopped) {
    ShowStopped(*this, QStringLiteral("Export stopped: no file was written"));
  }
}

void TFrmVantel::ExportVideo(VideoKind kind) {
  const VideoKindTraits& traits = TraitsOf(kind);
  const QString suffix = QString::fromUtf8(traits.Extension);
  const QString filter = QStringLiteral("%1 (*.%2)").arg(QString::fromUtf8(traits.Name), suffix);
  const QString path = ChooseSaveFile(ExportSaveSetup(filter, suffix, FileName));
  if (path.isEmpty() || RefusedAsThePicture(path, FileName)) return;
  repaint();
  const ExportOptions options = FrmExport->Choices(Timer->interval());
  const auto result = RunPipeline(*this, {}, [&](const ExportCallbacks& callbacks) {
    return vantel::ExportVideo(Animation, LocalPath(path), kind, options, callbacks);
  });
  if (!result) return;
  if (!result->Failure) {
    ShowErrorBox(Utf8(LangError), Utf8(result->Failure.Reason()));
    return;
  }
  EndPlayableExport(*this, path, *result, options.WithPicture,
                    traits.LoopsForever ? TestPageMedia::Image : TestPageMedia::Video);
}

void TFrmVantel::WriteTestPage(const std::string& path, int width, int height, bool withPicture, TestPageMedia media) {
  // The picture's own size, whatever the window shows it at.
  const TestPagePicture picture{std::filesystem::absolute(FileName), Animation.Picture().Width(),
                                Animation.Picture().Height()};
  const std::filesystem::path gif = std::filesystem::absolute(path);
  if (const FileResult page = vantel::WriteTestPage(gif, width, height, withPicture, picture, media); !page) {
    ReportError(Utf8(page.Reason()));
    return;
  }
  OpenUrl(QUrl::fromLocalFile(Utf8(TestPagePath(gif).string())));
}

}  // namespace vantel
