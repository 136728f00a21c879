// SPDX-License-Identifier: GPL-3.0-or-later
// The export thread with export work of the tests' own, which calls the
// callbacks as the pipelines do and waits where a pipeline would be busy.
#include "ExportThread.h"

#include <QApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace vantel {
namespace {

// A flag one thread waits for and another raises.
class Latch {
 public:
  void Open() {
    std::lock_guard lock(Mutex);
    Opened = true;
    Changed.notify_all();
  }
  void Wait() {
    std::unique_lock lock(Mutex);
    Changed.wait(lock, [this] { return Opened; });
  }

 private:
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Opened = false;
};

class ExportThreadTest : public testing::Test {
 protected:
  void SetUp() override {
    Bitmap picture(8, 6, PixelFormat::Bits24);
    ASSERT_TRUE(Shown.SetPicture(std::move(picture)));
    Shown.SizePreview(90);
    Request.Kind = ExportKind::Avi;
  }
  void TearDown() override { ExportThread::WaitForAll(); }

  // Runs on the window's thread once its event loop gets to it.
  static void OnWindowThread(std::function<void()> act) {
    QMetaObject::invokeMethod(qApp, std::move(act), Qt::QueuedConnection);
  }

  ReflectionAnimation Shown;
  ExportRequest Request;
  Bitmap Reflection{8, 5, PixelFormat::Bits24};
};

// The window hands each frame, count, failure and question over on its
// own thread; the export waits for what it needs an answer to.
TEST_F(ExportThreadTest, HandOversRunOnTheWindowsThreadInOrder) {
  Reflection.Row(2)[0] = 77;
  std::vector<std::string> seen;
  bool onWindowThread = true;
  const auto note = [&](const std::string& what) {
    onWindowThread &= QThread::currentThread() == qApp->thread();
    seen.push_back(what);
  };
  ExportWindowSide side;
  side.ShowFrame = [&](int frameIndex, const Bitmap& reflection) {
    note("frame " + std::to_string(frameIndex) + " " + std::to_string(reflection.Row(2)[0]));
  };
  side.FramesWritten = [&](int written) { note("written " + std::to_string(written)); };
  side.FileFailed = [&](const FileResult& failure) { note("failed " + failure.File().string()); };
  side.TestPageWanted = [&] {
    note("page?");
    return true;
  };
  bool pageWanted = false;
  ExportThread thread(Shown, Request, side, [&](ReflectionAnimation& copy, const ExportRequest&, const ExportCallbacks& callbacks) {
    // The copy holds the window's picture.
    EXPECT_EQ(copy.Picture().Width(), 8);
    EXPECT_NE(&copy, &Shown);
    for (int frame = 0; frame < 2; ++frame) {
      EXPECT_TRUE(callbacks.Progress(frame + 1));
      callbacks.FrameRendered(frame, Reflection);
      callbacks.FrameWritten(frame + 1);
    }
    callbacks.FileFailed(FileResult::Failed("x.bmp", "cannot"));
    EXPECT_FALSE(callbacks.StopBeforeNaming());
    pageWanted = callbacks.TestPageWanted();
    ExportResult result;
    result.Completed = true;
    return result;
  });
  const ExportOutcome outcome = thread.Run();
  ASSERT_TRUE(outcome.Result);
  EXPECT_TRUE(outcome.Result->Completed);
  EXPECT_FALSE(outcome.Result->Stopped);
  EXPECT_TRUE(pageWanted);
  EXPECT_TRUE(onWindowThread);
  EXPECT_EQ(seen, (std::vector<std::string>{"frame 0 77", "written 1", "frame 1 77", "written 2", "failed x.bmp", "page?"}));
}

// A stop is granted at once while the export is busy in a step that cannot
// be cut short: Run returns, and the thread, left to end that step, names
// no file and reaches the window no more.
TEST_F(ExportThreadTest, AStopIsGrantedAtOnceWhileTheExportIsBusy) {
  Latch stepMayEnd;
  bool stoppedAtNaming = false;
  bool progressAfterStop = true;
  std::vector<int> shown;
  ExportThread* running = nullptr;
  ExportWindowSide side;
  side.ShowFrame = [&](int frameIndex, const Bitmap&) {
    shown.push_back(frameIndex);
    running->RequestStop();
  };
  side.FramesWritten = [&](int) { ADD_FAILURE() << "a count after the stop"; };
  ExportThread thread(Shown, Request, side, [&](ReflectionAnimation&, const ExportRequest&, const ExportCallbacks& callbacks) {
    callbacks.FrameRendered(0, Reflection);
    // An encoder's long step, which asks nothing meanwhile.
    stepMayEnd.Wait();
    callbacks.FrameWritten(1);
    callbacks.FrameRendered(1, Reflection);
    progressAfterStop = callbacks.Progress(2);
    stoppedAtNaming = callbacks.StopBeforeNaming();
    return ExportResult();
  });
  running = &thread;
  const ExportOutcome outcome = thread.Run();
  EXPECT_FALSE(outcome.Result);
  EXPECT_EQ(ExportThread::Running(), 1) << "Run came back while the step went on";
  stepMayEnd.Open();
  ExportThread::WaitForAll();
  QApplication::processEvents();
  EXPECT_EQ(shown, std::vector<int>{0});
  EXPECT_FALSE(progressAfterStop);
  EXPECT_TRUE(stoppedAtNaming);
}

// A stop asked for while a file takes its name waits for that: a sequence
// counts the file, and one file is then complete and stays.
TEST_F(ExportThreadTest, AStopWhileAFileTakesItsNameComesOnceItHasIt) {
  for (const ExportKind kind : {ExportKind::Bmp, ExportKind::Gif}) {
    SCOPED_TRACE(TraitsOf(kind).Name);
    Request.Kind = kind;
    Latch stopAsked;
    bool heededAfterNaming = false;
    ExportThread* running = nullptr;
    ExportThread thread(Shown, Request, {}, [&](ReflectionAnimation&, const ExportRequest&, const ExportCallbacks& callbacks) {
      ExportResult result;
      EXPECT_FALSE(callbacks.StopBeforeNaming());
      // The user asks to stop while the file is renamed.
      OnWindowThread([&] {
        running->RequestStop();
        stopAsked.Open();
      });
      stopAsked.Wait();
      if (kind == ExportKind::Bmp) {
        result.FilesWritten = 1;
        callbacks.FrameWritten(1);
        heededAfterNaming = !callbacks.Progress(2);
      } else {
        result.Completed = true;
        heededAfterNaming = callbacks.StopRequested();
      }
      return result;
    });
    running = &thread;
    const ExportOutcome outcome = thread.Run();
    if (kind == ExportKind::Bmp) {
      // Run comes back with the count at the grant, or with the result
      // should the thread have ended first.
      EXPECT_EQ(outcome.Result ? outcome.Result->FilesWritten : outcome.FilesWritten, 1);
      EXPECT_TRUE(!outcome.Result || outcome.Result->Stopped);
    } else {
      ASSERT_TRUE(outcome.Result);
      EXPECT_TRUE(outcome.Result->Completed);
      EXPECT_TRUE(outcome.Result->Stopped);
    }
    // Run may come back at the grant, before the thread has seen it.
    ExportThread::WaitForAll();
    EXPECT_TRUE(heededAfterNaming);
  }
}

}  // namespace
}  // namespace vantel
