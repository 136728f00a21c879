// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the program itself where no window can be shown.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "GraphicalSession.h"

namespace vantel {
namespace {

struct ProgramRun {
  int Status = -1;
  QString Out, Err;
};

// The program with the environment's display variables replaced by
// `display` (unset where empty) and QT_QPA_PLATFORM unset.
ProgramRun RunProgram(const QStringList& arguments, const QString& display = {}, const QString& waylandDisplay = {}) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VANTEL_THEMED"}) {
    environment.remove(QString::fromLatin1(name));
  }
  if (!display.isEmpty()) environment.insert("DISPLAY", display);
  if (!waylandDisplay.isEmpty()) environment.insert("WAYLAND_DISPLAY", waylandDisplay);
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(VANTEL_PROGRAM_PATH), arguments);
  EXPECT_TRUE(process.waitForFinished(30000));
  ProgramRun run;
  run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.Err = QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}

TEST(Program, WithoutAGraphicalSessionSaysSoInOneLineAndExitsWithStatusOne) {
  const struct {
    const char* Name;
    QString Display, WaylandDisplay;
  } cases[] = {
      {"no display named", {}, {}},
      {"an X display nobody serves", ":97", {}},
      {"a Wayland display nobody serves", {}, "vantel-test-none"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram({"picture.jpg"}, c.Display, c.WaylandDisplay);
    EXPECT_EQ(run.Status, kExitNoDisplay) << c.Name;
    EXPECT_EQ(run.Err, NoDisplayText() + "\n") << c.Name;
    EXPECT_TRUE(run.Out.isEmpty()) << c.Name;
  }
  EXPECT_TRUE(NoDisplayText().contains("vantel-export"));
}

TEST(Program, AnswersHelpAndVersionWithoutADisplay) {
  const ProgramRun version = RunProgram({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_TRUE(version.Out.startsWith("vantel ") && version.Out.endsWith('\n')) << version.Out.toStdString();
  EXPECT_TRUE(version.Err.isEmpty());

  const ProgramRun help = RunProgram({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_TRUE(help.Out.contains("--themed"));
  EXPECT_TRUE(help.Err.isEmpty());
}

}  // namespace
}  // namespace vantel
