// SPDX-License-Identifier: GPL-3.0-or-later
#include "Probes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "Apropos.h"
#include "BmpImage.h"
#include "ExportProbe.h"
#include "Exporter.h"
#include "GifChoicesGroup.h"
#include "Main.h"
#include "OpenImage.h"
#include "PictureArea.h"
#include "RadioGroup.h"
#include "Spin2.h"

namespace vantel {

namespace {

// Runs measuring and screenshot jobs on the live window, chosen by environment variables, and
// prints figures to standard output. InstallProbes reads the settings and posts one job to the
// event loop; that job opens the picture first, takes the grabs, then runs at most one of the
// longer probes. The probes drive the window's own controls and handlers, so they depend on its
// current state and on the order of the steps. CPU figures are the process's user plus system
// time, over all its threads.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class FirstPaintProbe : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returns false for every event, so the window still paints as usual.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint && !Seen) {
      Seen = true;
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      std::printf("first paint at %lld ms\n",
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
      std::fflush(stdout);
      // Posted rather than called here, so that the paint event being filtered is delivered before
      // the program quits.
      QTimer::singleShot(0, qApp, &QApplication::quit);
    }
    return false;
  }

 private:
  // Later paint events can arrive before the quit is handled; this keeps the line to one.
  bool Seen = false;
};

void Grab(TFrmVantel& window, const QString& folder, const char* name) {
  // The scroll area shows or hides its scroll bars once the events that the
  // last change posted have run.
  QApplication::processEvents();
  window.grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

// The window with its File menu open over it and the first item selected.
void GrabFileMenu(TFrmVantel& window, const QString& folder, const char* name) {
  // The open menu is a window of its own and is missing from the main window's grab, so it is
  // grabbed separately and painted in at its place on the screen, mapped to window coordinates.
  window.menuBar()->setActiveAction(window.MenuFichier->menuAction());
  window.MenuFichier->setActiveAction(window.FichierOuvrir);
  QApplication::processEvents();
  QPixmap shot = window.grab();
  QPainter painter(&shot);
  painter.drawPixmap(window.mapFromGlobal(window.MenuFichier->pos()), window.MenuFichier->grab());
  // The painter must let go of the pixmap before it is saved.
  painter.end();
  window.MenuFichier->close();
  shot.save(QDir(folder).filePath(QString::fromLatin1(name)));
}

// The view scale that VANTEL_PROBE_SCALE names, if any.
void SetProbeScale(TFrmVantel& window) {
  // Unset or any other word leaves the scale as it is.
  const QString scale = qEnvironmentVariable("VANTEL_PROBE_SCALE");
  if (scale == "50") window.SetViewScale(ViewScale::Half);
  if (scale == "25") window.SetViewScale(ViewScale::Quarter);
  if (scale == "fit") window.SetViewScale(ViewScale::Fit);
}

// Sets up the window, starts the animation and returns at once; the figures are printed from a
// timer that fires after the given seconds and then quits the program.
void Animate(TFrmVantel& window, int seconds) {
  // As much of the reflection on the screen as the screen allows, so that
  // the measure includes painting it.
  if (const QScreen* screen = window.screen()) window.resize(screen->availableSize());
  QApplication::processEvents();
  SetProbeScale(window);
  if (qEnvironmentVariableIsSet("VANTEL_PROBE_FRAMES")) {
    window.EditFrames->SetValue(qEnvironmentVariableIntValue("VANTEL_PROBE_FRAMES"));
    window.EditFramesChange(window.EditFrames);
  }
  // Scrolls the top of the reflection to the top of the view, or as near as the scroll bar's range
  // allows.
  window.ScrollBox->verticalScrollBar()->setValue(window.Preview->y());
  window.VitesseClick(window.VitesseRapide);
  // Shared by the two lambdas below, which run after this function has returned.
  auto frames = std::make_shared<int>(0);
  // Counts ticks of the animation timer, not paints, so ticks whose repaints were merged still
  // count as frames.
  QObject::connect(window.Timer, &QTimer::timeout, &window, [frames] { ++*frames; });
  // Both clocks are read after the set-up, so that opening, resizing and scaling calls stay out of
  // the figures.
  const double cpuStart = CpuSeconds();
  const auto wallStart = std::chrono::steady_clock::now();
  window.OptionAnimerClick(window.OptionAnimer);
  QTimer::singleShot(seconds * 1000, &window, [&window, frames, cpuStart, wallStart] {
    const double cpu = CpuSeconds() - cpuStart;
    // The elapsed time is measured, not taken from seconds, because the timer can fire late on a
    // busy event loop.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // With 100 frames, 5 s of wall time and 0.5 s of CPU it prints 10.0 % of one core and 5.00 ms
    // a frame. Several busy threads can take the share above 100 %. With no frame counted, the
    // last figure is 0 instead of a division by zero.
    std::printf("picture %s at %.1f %%, %d frames a loop, shown %dx%d: %d frames in %.2f s, CPU %.2f s (%.1f %% of one core, %.2f ms a frame)\n",
                window.SizePanel->text().toUtf8().constData(), 100.0 * window.ScaleFactor, window.FrameCount(),
                window.Preview->width(), window.Preview->height(), *frames, wall, cpu, 100.0 * cpu / wall,
                *frames > 0 ? 1000.0 * cpu / *frames : 0.0);
    std::fflush(stdout);
    QApplication::quit();
  });
}

// Makes the change and waits until the dialog shows a size again: the
// milliseconds from the change to the size on the screen.
double TimeEstimate(TFrmExport& dialog, const std::function<void()>& change) {
  // Emptied first, so that the size left from the previous choice is not taken for the new one.
  dialog.LblEstimate->clear();
  QElapsedTimer timer;
  timer.start();
  change();
  // Compared with the label word for word, so it must stay the same as the dialog's own busy text,
  // translation included.
  const QString busy = TFrmExport::tr("预计大小：正在计算…");
  while (dialog.LblEstimate->text().isEmpty() || dialog.LblEstimate->text() == busy) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // Gives up after a minute; the caller then gets a time of just over 60000 ms and whatever the
    // label holds.
    if (timer.elapsed() > 60'000) break;
  }
  // Lets the repaint of the new text run before the clock is read.
  QApplication::processEvents();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Walks one dialog through a fixed series of choices. Each step keeps what the earlier ones set,
// so moving a line changes what the later figures measure.
void ProbeExportDialog(TFrmVantel& window, const QString& folder) {
  // Reuses the dialog if the program has already made it; otherwise the new one belongs to the
  // window.
  if (FrmExport == nullptr) FrmExport = new TFrmExport(&window);
  TFrmExport& dialog = *FrmExport;
  // Takes the window's present settings, and comes before the dialog is shown because the first
  // measurement already waits for a size.
  dialog.SetEstimateSource(
      window.Animation,
      {.FrameCount = window.EditFrames->Value(),
       .HeightPercent = window.EditPct->Value(),
       .Mode = window.RBPerspective->isChecked() ? RippleMode::Perspective : RippleMode::Regular,
       .IntervalMs = window.Timer->interval(),
       .Water = window.Animation.Water()});
  // The time is an argument, so the change and the wait are over before the body reads the label:
  // the size printed belongs to that change.
  const auto report = [&](const char* what, double ms) {
    std::printf("%-40s %7.1f ms  %s\n", what, ms, dialog.LblEstimate->text().toUtf8().constData());
    std::fflush(stdout);
  };
  report("dialog shown, GIF", TimeEstimate(dialog, [&] { dialog.show(); }));
  dialog.grab().save(QDir(folder).filePath(QStringLiteral("6-export-gif.png")));
  report("colours 64", TimeEstimate(dialog, [&] { dialog.RGCouleurs->SetItemIndex(2); }));
  report("colours 256", TimeEstimate(dialog, [&] { dialog.RGCouleurs->SetItemIndex(3); }));
  report("dither none", TimeEstimate(dialog, [&] { dialog.GifGroup->RGDither->SetItemIndex(1); }));
  report("dither ordered", TimeEstimate(dialog, [&] { dialog.GifGroup->RGDither->SetItemIndex(2); }));
  report("optimise", TimeEstimate(dialog, [&] { dialog.GifGroup->CBOptimize->setChecked(true); }));
  report("palette best", TimeEstimate(dialog, [&] { dialog.GifGroup->RGPalette->SetItemIndex(1); }));
  // Goes back to the first dither choice with the best palette and optimising still on from the
  // two steps above.
  report("dither fs (best, optimised)", TimeEstimate(dialog, [&] { dialog.GifGroup->RGDither->SetItemIndex(0); }));
  dialog.grab().save(QDir(folder).filePath(QStringLiteral("7-export-gif-best.png")));
  report("reflection only", TimeEstimate(dialog, [&] { dialog.RBVantel->setChecked(true); }));
  report("picture and reflection", TimeEstimate(dialog, [&] { dialog.RBImage->setChecked(true); }));
  for (const int item : {kExportBmp, kExportJpg, kExportAvi, kExportMp4, kExportWebM, kExportWebP, kExportApng}) {
    const QByteArray what = "kind " + dialog.CmbExport->itemText(item).toUtf8();
    report(what.constData(), TimeEstimate(dialog, [&] { dialog.CmbExport->setCurrentIndex(item); }));
    if (item == kExportMp4) dialog.grab().save(QDir(folder).filePath(QStringLiteral("8-export-mp4.png")));
  }
  // The loop above ended on APNG, so the repeat count is changed with that kind chosen; it stays
  // at 5 for the AVI step below.
  report("repeat 5 (APNG: none)", TimeEstimate(dialog, [&] { dialog.SENO->SetValue(5); }));
  dialog.CmbExport->setCurrentIndex(kExportAvi);
  report("kind AVI, repeat 5", TimeEstimate(dialog, [] {}));
  dialog.hide();
}

}  // namespace

void InstallProbes(TFrmVantel& window) {
  // Independent of the settings below, so it works without a picture or a grab folder. The window
  // owns the filter.
  if (qEnvironmentVariableIsSet("VANTEL_PROBE_FIRST_PAINT")) window.installEventFilter(new FirstPaintProbe(&window));
  const QString picture = qEnvironmentVariable("VANTEL_PROBE_OPEN");
  const QString grabFolder = qEnvironmentVariable("VANTEL_PROBE_GRAB");
  // Unset or not a number gives 0, which leaves the animation out.
  const int animateSeconds = qEnvironmentVariableIntValue("VANTEL_PROBE_ANIMATE");
  const QString exportKind = qEnvironmentVariable("VANTEL_PROBE_EXPORT");
  const QString exportDialogFolder = qEnvironmentVariable("VANTEL_PROBE_EXPORT_DIALOG");
  // The animation and export settings do nothing on their own: a picture or a grab folder must be
  // named too.
  if (picture.isEmpty() && grabFolder.isEmpty()) return;
  // Waits for the event loop to run. The settings are captured by value because the locals are
  // gone by then.
  QTimer::singleShot(0, &window, [&window, picture, grabFolder, animateSeconds, exportKind, exportDialogFolder] {
    if (!grabFolder.isEmpty()) Grab(window, grabFolder, "1-no-picture.png");
    if (!picture.isEmpty()) {
      // The file chooser is swapped for one that answers with the given path, for this one call,
      // then put back so that later opens ask as before.
      const auto dialog = ChooseOpenFile;
      ChooseOpenFile = [picture](const OpenDialogSetup&) { return picture; };
      window.OpenPicture();
      ChooseOpenFile = dialog;
      SetProbeScale(window);
    }
    if (!grabFolder.isEmpty()) {
      Grab(window, grabFolder, "2-picture-open.png");
      for (int frame = 0; frame < 3; ++frame) window.NextFrame();
      Grab(window, grabFolder, "3-animation-frame.png");
      if (AProposForm != nullptr) {
        AProposForm->show();
        AProposForm->grab().save(QDir(grabFolder).filePath(QStringLiteral("5-about.png")));
        AProposForm->hide();
      }
      GrabFileMenu(window, grabFolder, "4-file-menu.png");
    }
    // The first match wins: with both an export kind and 5 seconds of animation set, only the
    // export runs. With a picture alone no branch is taken and the program stays open.
    if (!exportDialogFolder.isEmpty()) {
      ProbeExportDialog(window, exportDialogFolder);
      QApplication::quit();
    } else if (!exportKind.isEmpty()) {
      RunExportProbe(window, exportKind);
    } else if (animateSeconds > 0) {
      Animate(window, animateSeconds);
    } else if (!grabFolder.isEmpty()) {
      QApplication::quit();
    }
  });
}

}  // namespace vantel
