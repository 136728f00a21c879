// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the program itself where no window can be shown.
#include <QProcess>
#include <QProcessEnvironment>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "GraphicalSession.h"

namespace vantel {
namespace {

bool Answers(int family, const void* address, std::size_t length) {
  const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  const bool answered =
      ::connect(socket, static_cast<const sockaddr*>(address), static_cast<socklen_t>(length)) == 0;
  ::close(socket);
  return answered;
}

// Whether an X server takes connections for display :number wherever
// libxcb may look: the abstract socket (which no file shows), the socket
// file, and TCP on the loopback addresses.
bool XDisplayServed(int number) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  for (const std::size_t start : {std::size_t{1}, std::size_t{0}}) {
    sockaddr_un local{};
    local.sun_family = AF_UNIX;
    std::memcpy(local.sun_path + start, path.data(), path.size());
    if (Answers(AF_UNIX, &local, offsetof(sockaddr_un, sun_path) + start + path.size())) return true;
  }
  const auto port = htons(static_cast<std::uint16_t>(6000 + number));
  sockaddr_in tcp{};
  tcp.sin_family = AF_INET;
  tcp.sin_port = port;
  tcp.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sockaddr_in6 tcp6{};
  tcp6.sin6_family = AF_INET6;
  tcp6.sin6_port = port;
  tcp6.sin6_addr = in6addr_loopback;
  return Answers(AF_INET, &tcp, sizeof tcp) || Answers(AF_INET6, &tcp6, sizeof tcp6);
}

// ":97", or the next display that nothing serves at this moment: another
// program's virtual X server may hold any of them.
QString UnservedXDisplay() {
  for (int number = 97; number < 160; ++number) {
    if (!XDisplayServed(number)) return QStringLiteral(":%1").arg(number);
  }
  return {};
}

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
      {"an X display nobody serves", UnservedXDisplay(), {}},
      {"a Wayland display nobody serves", {}, "vantel-test-none"},
  };
  ASSERT_FALSE(cases[1].Display.isEmpty()) << "every X display from :97 to :159 is served";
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
