// SPDX-License-Identifier: GPL-3.0-or-later
#include "Main.h"

#include <QAction>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "Apropos.h"
#include "ErrorBox.h"
#include "OpenImage.h"
#include "OpenUrl.h"
#include "imagefiles/BmpConvert.h"
#include "support/LibLang.h"

// Keys as the X server sends them: the offscreen platform of the other
// window tests maps keys its own way, so these run under a virtual X server
// and press the keys through xdotool.
namespace vantel {
namespace {

bool PressKey(const QWidget& window, const char* key) {
  const QString id = QString::number(window.winId());
  return QProcess::execute("xdotool", {"windowfocus", "--sync", id}) == 0 &&
         QProcess::execute("xdotool", {"key", "--window", id, QString::fromLatin1(key)}) == 0;
}

// A window manager for the run of one test: openbox, which places new
// windows itself, as a desktop's does.
class WindowManager {
 public:
  WindowManager() {
    Process.start(QStringLiteral(VANTEL_OPENBOX_PATH), {QStringLiteral("--sm-disable")});
    Running = Process.waitForStarted() && QTest::qWaitFor([] {
      QProcess check;
      check.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
      return check.waitForFinished() && check.readAllStandardOutput().contains("window id");
    }, 5000);
  }
  ~WindowManager() {
    Process.terminate();
    Process.waitForFinished();
  }
  bool Running = false;

 private:
  QProcess Process;
};

// The geometry of the first window named exactly name, as the X server has
// it (placed by the window manager); empty when there is none within 10 s.
QRect XWindowGeometry(const QString& name) {
  QProcess search;
  search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                           u'^' + name + u'$', QStringLiteral("getwindowgeometry"), QStringLiteral("--shell")});
  if (!search.waitForFinished(10000)) return {};
  QMap<QString, int> values;
  for (const QString& line : QString::fromLatin1(search.readAllStandardOutput()).split(u'\n')) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals > 0) values[line.left(equals)] = line.mid(equals + 1).toInt();
  }
  return {values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT")};
}

// `vantel missing.png` shows its error box in the middle of the window,
// where the window manager put the window, not where the window was before.
TEST(MainWindowOnX11, TheStartPicturesErrorBoxIsCentredOnTheWindow) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs the X11 platform";
  WindowManager manager;
  ASSERT_TRUE(manager.Running) << "openbox did not start";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  program.setProcessEnvironment(environment);
  program.setWorkingDirectory(dir.path());
  program.start(QStringLiteral(VANTEL_PROGRAM_PATH), {QStringLiteral("missing.png")});
  ASSERT_TRUE(program.waitForStarted());
  const QRect box = XWindowGeometry(QStringLiteral("Erreur"));
  const QRect window = XWindowGeometry(QStringLiteral("Reflection generator"));
  program.kill();
  program.waitForFinished();
  ASSERT_FALSE(box.isEmpty());
  ASSERT_FALSE(window.isEmpty());
  // The two title bars may differ by a few pixels.
  EXPECT_LE((box.center() - window.center()).manhattanLength(), 12)
      << "box at " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << ", window at "
      << window.x() << "," << window.y() << " " << window.width() << "x" << window.height();
}

bool ClickAt(const QWidget& widget, QPoint point) {
  const QString id = QString::number(widget.window()->winId());
  const QPoint inWindow = widget.mapTo(widget.window(), point);
  return QProcess::execute("xdotool", {"windowfocus", "--sync", id}) == 0 &&
         QProcess::execute("xdotool", {"mousemove", "--window", id, "--sync", QString::number(inWindow.x()),
                                       QString::number(inWindow.y()), "click", "1"}) == 0;
}

// Runs a command while this process goes on answering the X server (a drop
// is a conversation between two clients); false when it fails or takes
// more than 20 s.
bool RunServing(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted()) return false;
  if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000)) return false;
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A picture dragged from another X client and dropped on the window opens,
// and the drag ends as a copy, never the move that a file manager offers.
TEST(MainWindowOnX11, APictureDroppedFromAnotherClientOpens) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs the X11 platform";
  RestoreDefaultTexts();
  RegisterImageFormats();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString picture = dir.filePath("dropped picture.bmp");
  ASSERT_TRUE(SaveAsBmp(picture.toStdString(), Bitmap(20, 10, PixelFormat::Bits24)));
  std::vector<QString> errors;
  ErrorBoxHook = [&errors](const QString&, const QString& text) { errors.push_back(text); };
  TFrmVantel window;
  window.setGeometry(20, 40, 600, 450);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  QProcess source;
  source.start(QStringLiteral(VANTEL_DRAG_SOURCE_PATH), {picture});
  ASSERT_TRUE(source.waitForStarted());
  ASSERT_TRUE(RunServing("xdotool", {"search", "--sync", "--name", "^vantel drag source$"}));
  const QPoint target = window.geometry().center();
  // Pressed on the source, moved in steps onto the window, let go there.
  const QStringList steps = {
      "mousemove", "--sync", "800", "175", "sleep", "0.3", "mousedown", "1", "sleep", "0.3",
      "mousemove", "--sync", "700", "200", "sleep", "0.2",
      "mousemove", "--sync", QString::number(target.x() + 40), QString::number(target.y()), "sleep", "0.2",
      "mousemove", "--sync", QString::number(target.x()), QString::number(target.y()), "sleep", "0.5",
      "mouseup", "1"};
  ASSERT_TRUE(RunServing("xdotool", steps)) << "xdotool failed";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.FileName.empty(); }, 5000));
  EXPECT_EQ(QString::fromStdString(window.FileName), picture);
  EXPECT_TRUE(window.FichierExporter->isEnabled());
  EXPECT_TRUE(QTest::qWaitFor([&] { return source.canReadLine(); }, 5000));
  EXPECT_EQ(QString::fromLatin1(source.readLine()).trimmed(), "copy");
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? std::string() : errors.front().toStdString());
  ErrorBoxHook = nullptr;
  source.kill();
  source.waitForFinished();
}

// After a click on a link of the About box, Enter is the default button's
// again: it closes the box instead of opening the link a second time.
TEST(MainWindowOnX11, AfterALinkIsClickedEnterClosesTheAboutBox) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs the X11 platform";
  RestoreDefaultTexts();
  const auto savedOpenUrl = OpenUrl;
  int opened = 0;
  OpenUrl = [&opened](const QUrl&) { ++opened; };
  TFrmVantel window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  TAProposForm about(&window);
  bool closedByEnter = false;
  QTimer::singleShot(0, &about, [&] {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_TRUE(ClickAt(*about.URL, about.URL->rect().center())) << "xdotool failed";
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened == 1; }, 3000));
    EXPECT_TRUE(PressKey(about, "Return")) << "xdotool failed";
    closedByEnter = QTest::qWaitFor([&] { return !about.isVisible(); }, 3000);
    if (!closedByEnter) about.reject();
  });
  about.exec();
  EXPECT_TRUE(closedByEnter);
  EXPECT_EQ(about.result(), QDialog::Accepted);
  EXPECT_EQ(opened, 1);
  OpenUrl = savedOpenUrl;
}

TEST(MainWindowOnX11, BothEnterKeysStartAndStopTheAnimation) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs the X11 platform";
  RestoreDefaultTexts();
  RegisterImageFormats();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString picture = dir.filePath("picture.bmp");
  ASSERT_TRUE(SaveAsBmp(picture.toStdString(), Bitmap(20, 10, PixelFormat::Bits24)));
  const auto savedChooser = ChooseOpenFile;
  ChooseOpenFile = [picture](const OpenDialogSetup&) { return picture; };

  TFrmVantel window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.OpenPicture();
  ASSERT_TRUE(window.OptionAnimer->isEnabled());

  for (const char* key : {"KP_Enter", "KP_Enter", "Return", "Return"}) {
    const bool wasRunning = window.Timer->isActive();
    ASSERT_TRUE(PressKey(window, key)) << "xdotool failed";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.Timer->isActive() != wasRunning; }, 3000)) << key;
  }
  ChooseOpenFile = savedChooser;
}

}  // namespace
}  // namespace vantel
