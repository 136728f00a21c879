// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "ExportThread.h"
#include "Exporter.h"
#include "Main.h"
#include "MyMsgDlg.h"
#include "SaveDialog.h"
#include "SelDir.h"
#include "Spin2.h"
#include "export/ExportKind.h"

namespace vantel {

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The process's resident memory in MB, from /proc.
long ResidentMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong() / 1024;
  }
  return -1;
}

long long EpochMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The whole screen into the folder, when one is given.
void GrabScreen(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return;
  if (QScreen* screen = QGuiApplication::primaryScreen()) screen->grabWindow(0).save(QDir(folder).filePath(name));
}

// Answers the export dialog with the kind and the repeat count, a question
// (the test page, the replacing of numbered files) with VANTEL_PROBE_ANSWER
// ("yes"; No unless given) and the box of a failed file with 继续, from
// inside their own event loops; with VANTEL_PROBE_SHOTS, grabs the screen
// with each question and box first.
class DialogAnswers : public QObject {
 public:
  DialogAnswers(int item, int repeat) : Item(item), Repeat(repeat) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    if (auto* dialog = qobject_cast<TFrmExport*>(watched)) {
      QTimer::singleShot(0, dialog, [this, dialog] {
        dialog->CmbExport->setCurrentIndex(Item);
        dialog->SENO->SetValue(Repeat);
        dialog->BtnOk->click();
      });
    } else if (auto* question = qobject_cast<TMsgDlgForm*>(watched)) {
      QTimer::singleShot(50, question, [this, question] {
        GrabScreen(Shots, QStringLiteral("question-%1.png").arg(++Grabbed));
        (qEnvironmentVariable("VANTEL_PROBE_ANSWER") == "yes" ? question->BtnYes : question->BtnNo)->click();
      });
    } else if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      QTimer::singleShot(50, box, [this, box] {
        GrabScreen(Shots, QStringLiteral("box-%1.png").arg(++Grabbed));
        box->defaultButton()->click();
      });
    }
    return false;
  }

 private:
  int Item;
  int Repeat;
  const QString Shots = qEnvironmentVariable("VANTEL_PROBE_SHOTS");
  int Grabbed = 0;
};

// The longest time between two ticks of a 2 ms timer: how long the window
// went without handling its events. Also notes when the status bar first
// says that the export stopped.
class EventGaps : public QObject {
 public:
  explicit EventGaps(const QLabel& status) : Status(status) {
    Timer.setInterval(2);
    connect(&Timer, &QTimer::timeout, this, [this] { Tick(); });
  }
  void Start() {
    Last = Clock::now();
    Timer.start();
  }
  void Tick() {
    const Clock::time_point now = Clock::now();
    Longest = std::max(Longest, MsBetween(Last, now));
    Last = now;
    if (!Stopped && Status.text().startsWith(QStringLiteral("Export stopped"))) Stopped = now;
    if (!Halfway.isEmpty() && Status.text() == Halfway) {
      Halfway.clear();
      GrabScreen(qEnvironmentVariable("VANTEL_PROBE_SHOTS"), QStringLiteral("export-halfway.png"));
    }
  }

  // The status text at which the screen is grabbed, once.
  QString Halfway;

  double Longest = 0;
  std::optional<Clock::time_point> Stopped;

 private:
  const QLabel& Status;
  QTimer Timer;
  Clock::time_point Last;
};

}  // namespace

void RunExportProbe(TFrmVantel& window, const QString& kindWord) {
  const std::optional<ExportKind> kind = ExportKindOfWord(kindWord.toStdString());
  const QString target = qEnvironmentVariable("VANTEL_PROBE_TARGET");
  if (!kind || target.isEmpty()) {
    std::fprintf(stderr, "vantel-probe: VANTEL_PROBE_EXPORT needs a kind word and VANTEL_PROBE_TARGET\n");
    QApplication::exit(1);
    return;
  }
  const bool sequence = TraitsOf(*kind).IsSequence();
  if (!sequence) {
    QFile older(target);
    if (older.open(QIODevice::WriteOnly | QIODevice::Truncate)) older.write("older file");
  }
  ChooseSaveFile = [target](const SaveDialogSetup&) { return target; };
  ChooseFolder = [target](const FolderDialogSetup&) { return target; };
  const int repeat = std::max(1, qEnvironmentVariableIntValue("VANTEL_PROBE_REPEAT"));
  const bool escape = qEnvironmentVariableIsSet("VANTEL_PROBE_ESC_MS");
  const int escapeMs = qEnvironmentVariableIntValue("VANTEL_PROBE_ESC_MS");

  auto answers = std::make_unique<DialogAnswers>(static_cast<int>(*kind), repeat);
  qApp->installEventFilter(answers.get());
  EventGaps gaps(*window.MessagePanel);
  const int frames = window.FrameCount() * (TraitsOf(*kind).Repeats ? repeat : 1);
  gaps.Halfway = QStringLiteral("Exporting image %1").arg(frames / 2);
  std::optional<Clock::time_point> escapeAt;
  const Clock::time_point start = Clock::now();
  if (escape) {
    // The key as a user presses it at that moment: it reaches the window as
    // soon as the window handles its events again.
    QTimer::singleShot(escapeMs, Qt::PreciseTimer, &window, [&window, &escapeAt, start, escapeMs] {
      escapeAt = start + std::chrono::milliseconds(escapeMs);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(&window, &press);
    });
  }
  // Closing the window while the export runs, as Ctrl+Q does: the time of
  // the request is printed at once, and the window closes when it will.
  if (qEnvironmentVariableIsSet("VANTEL_PROBE_QUIT_MS")) {
    QTimer::singleShot(qEnvironmentVariableIntValue("VANTEL_PROBE_QUIT_MS"), Qt::PreciseTimer, &window, [&window] {
      std::printf("closing at %lld ms\n", EpochMs());
      std::fflush(stdout);
      window.close();
    });
  }
  gaps.Start();
  window.ExportAnimation();
  const Clock::time_point end = Clock::now();
  gaps.Tick();
  qApp->removeEventFilter(answers.get());

  QFile older(target);
  const bool olderKept = !sequence && older.open(QIODevice::ReadOnly) && older.readAll() == "older file";
  std::printf("%s %s: export %.0f ms", kindWord.toUtf8().constData(), window.SizePanel->text().toUtf8().constData(),
              MsBetween(start, end));
  if (escapeAt) {
    std::printf(", Esc at %d ms, stopped %.0f ms after Esc", escapeMs,
                gaps.Stopped ? MsBetween(*escapeAt, *gaps.Stopped) : -1.0);
  }
  std::printf(", longest time without events %.0f ms, older file %s, %ld MB resident after; status \"%s\"\n",
              gaps.Longest, sequence ? "-" : (olderKept ? "kept" : "replaced"), ResidentMb(),
              window.MessagePanel->text().toUtf8().constData());
  // A stopped export's thread ends its last step on its own; unless the
  // probe is to quit at once, it waits for that and says when it came.
  if (ExportThread::Running() > 0 && !qEnvironmentVariableIsSet("VANTEL_PROBE_QUIT_AT_ONCE") &&
      !qEnvironmentVariableIsSet("VANTEL_PROBE_QUIT_MS")) {
    while (ExportThread::Running() > 0) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
    }
    std::printf("  the stopped export's thread ended %.0f ms after Esc; %ld MB resident then\n",
                escapeAt ? MsBetween(*escapeAt, Clock::now()) : -1.0, ResidentMb());
  }
  // The time the window is asked to close, for a caller that times how long
  // the process takes to end after it.
  if (qEnvironmentVariableIsSet("VANTEL_PROBE_QUIT_MS")) return;
  std::printf("closing at %lld ms\n", EpochMs());
  std::fflush(stdout);
  window.close();
}

}  // namespace vantel
