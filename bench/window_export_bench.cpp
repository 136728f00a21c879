// SPDX-License-Identifier: GPL-3.0-or-later
// A GIF export of 30 frames of a 1280 x 720 picture three ways: from the
// main window (status bar and preview repainted at every frame, events
// processed between frames), through the core pipeline alone, and through
// the vantel-export tool as a user runs it (process start and picture load
// included). Run it under a real display to count the X11 painting:
//   xvfb-run -a -s "-screen 0 1600x1200x24" env QT_QPA_PLATFORM=xcb build/bench/window_export_bench
// Without a display it runs offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "BenchPictures.h"
#include "Exporter.h"
#include "Main.h"
#include "MyMsgDlg.h"
#include "OpenImage.h"
#include "SaveDialog.h"
#include "Spin2.h"
#include "export/ExportPipelines.h"
#include "imagefiles/BmpConvert.h"
#include "support/LibLang.h"
#include "support/Settings.h"

namespace vantel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 30;

// The picture and the folder the GIFs go to, made once.
struct Files {
  QTemporaryDir Dir;
  QString Picture = Dir.filePath(QStringLiteral("photo.bmp"));
  QString Gif = Dir.filePath(QStringLiteral("photo.gif"));
  Files() { (void)SaveAsBmp(Picture.toStdString(), bench::PhotoLike(kWidth, kHeight)); }
};

Files& TheFiles() {
  static Files files;
  return files;
}

// Notes when the HTML question shows, which is right after the GIF was
// saved, and answers it with No.
class QuestionWatch : public QObject {
 public:
  std::optional<Clock::time_point> Shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<TMsgDlgForm*>(watched);
    if (dialog == nullptr || event->type() != QEvent::Show) return false;
    Shown = Clock::now();
    QTimer::singleShot(0, dialog, [dialog] { dialog->BtnNo->click(); });
    return false;
  }
};

void GifFromWindow(benchmark::State& state) {
  TFrmVantel window;
  FrmExport = new TFrmExport(&window);
  window.show();
  QApplication::processEvents();
  const QString picture = TheFiles().Picture;
  ChooseOpenFile = [picture](const OpenDialogSetup&) { return picture; };
  window.OpenPicture();
  window.EditFrames->SetValue(kFrames);
  FrmExport->CmbExport->setCurrentIndex(kExportGif);
  const QString gif = TheFiles().Gif;
  ChooseSaveFile = [gif](const SaveDialogSetup&) { return gif; };
  QuestionWatch watch;
  qApp->installEventFilter(&watch);
  for (auto _ : state) {
    watch.Shown.reset();
    const Clock::time_point start = Clock::now();
    window.ExportGif();
    if (!watch.Shown) {
      state.SkipWithError("the GIF was not written");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(*watch.Shown - start).count());
  }
  qApp->removeEventFilter(&watch);
}

void GifThroughCore(benchmark::State& state) {
  Bitmap picture;
  if (!LoadGraphic(TheFiles().Picture.toStdString(), picture)) {
    state.SkipWithError("the picture cannot be read");
    return;
  }
  ReflectionAnimation animation;
  (void)animation.SetPicture(std::move(picture));
  animation.SetFrameCount(kFrames);
  animation.SizePreview(kHeightPercentSetting.Default);
  ExportRequest request;
  request.Kind = ExportKind::Gif;
  request.Target = TheFiles().Gif.toStdString();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const ExportResult result = ExportGifFile(animation, request);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!result.Completed) state.SkipWithError(result.Failure.Reason().c_str());
  }
}

void GifThroughTool(benchmark::State& state) {
  const QStringList arguments = {QStringLiteral("--quiet"), QStringLiteral("--frames"), QString::number(kFrames),
                                 TheFiles().Picture, TheFiles().Gif};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const int status = QProcess::execute(QStringLiteral(VANTEL_EXPORT_PATH), arguments);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (status != 0) state.SkipWithError("vantel-export failed");
  }
}

BENCHMARK(GifFromWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK(GifThroughCore)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK(GifThroughTool)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5);

}  // namespace
}  // namespace vantel

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  vantel::SetEnglishTexts();
  vantel::RegisterImageFormats();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
