// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEventLoop>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

#include "export/ExportRequest.h"
#include "render/ReflectionAnimation.h"

namespace vantel {

// What the window's thread does for an export that runs on a thread of its
// own. The export thread waits while ShowFrame, FileFailed and
// TestPageWanted run; it goes on while FramesWritten does.
struct ExportWindowSide {
  // Shows the frame about to be written; the reflection is valid during the
  // call only.
  std::function<void(int frameIndex, const Bitmap& reflection)> ShowFrame;
  // Frames (for a sequence: files) written so far.
  std::function<void(int framesWritten)> FramesWritten;
  // A file of a sequence that could not be written.
  std::function<void(const FileResult& failure)> FileFailed;
  // Whether to write the test page of the complete file.
  std::function<bool()> TestPageWanted;
};

// How an export on its own thread came out.
struct ExportOutcome {
  // The export's result once its thread ended; none when a stop was granted
  // first (nothing of the export takes its name after that).
  std::optional<ExportResult> Result;
  // With a stop granted: the files of a sequence written before it.
  int FilesWritten = 0;
};

// One export run on a thread of its own while the window's thread goes on
// painting and handling its events, so that Esc is seen at once whatever
// the encoders are doing. The thread works on its own copy of the window's
// animation (picture, mirror and water, brought to the request's settings)
// and hands every frame it writes, every failed file and the test-page
// question over to the window's thread, waiting for it.
//
// A stop is granted at once, unless a file is taking its name at that
// moment; then as soon as it has it (a sequence keeps that file; one file
// is then complete and stays). Once a stop is granted no file of the
// export takes its name, and Run returns: the thread, left behind, ends its
// current step by itself (an APNG frame, an x264 frame), drops what it
// wrote, frees its copy and ends. Neither it nor its callbacks touch the
// window again.
class ExportThread {
 public:
  // The export the thread runs: RunExportRequest, or a test's own.
  using Work = std::function<ExportResult(ReflectionAnimation& animation, const ExportRequest& request,
                                          const ExportCallbacks& callbacks)>;

  ExportThread(const ReflectionAnimation& shown, ExportRequest request, ExportWindowSide window,
               Work work = RunExportRequest);
  // Leaves a thread that still runs to end by itself.
  ~ExportThread();
  ExportThread(const ExportThread&) = delete;
  ExportThread& operator=(const ExportThread&) = delete;

  // Starts the export and handles the window's events until it ends or a
  // stop is granted. Call once.
  ExportOutcome Run();
  // From the window's thread while Run runs (Esc, closing the window, a
  // failed file's box): asks the export to stop.
  void RequestStop();

  // Exports whose threads still run, those left behind included.
  static int Running();
  // Waits until every export thread has ended (for tests, which check what
  // a stopped export leaves once it is gone).
  static void WaitForAll();
  // Joins the export threads if all have ended and says so; false when one
  // still runs, which a program that quits does not wait for.
  static bool JoinEnded();

 private:
  struct State;

  std::shared_ptr<State> State_;
  // The window thread's end of the hand-overs; queued calls to it are
  // dropped once it is gone.
  QObject Receiver_;
  QEventLoop Loop_;
};

}  // namespace vantel
