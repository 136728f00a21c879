// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportThread.h"

#include <malloc.h>

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace vantel {

namespace {

// The export threads of the run: how many still work, and every one started,
// to be joined once it has ended.
struct Threads {
  std::mutex Mutex;
  std::condition_variable Ended;
  int Running = 0;
  std::vector<std::thread> Started;
};

Threads& AllThreads() {
  static Threads* threads = new Threads;  // never destroyed: a left-behind thread may end after exit began
  return *threads;
}

}  // namespace

// What the two threads share, kept alive by whichever of them ends last.
// The fields above Mutex are set before the thread starts; those after it
// are read and written under it.
struct ExportThread::State {
  ExportRequest Request;
  ExportWindowSide Window;
  ExportThread::Work Export;
  QObject* Receiver = nullptr;
  // The window's animation, read by the export thread alone while it makes
  // its copy; the window does not change it meanwhile, and Run does not
  // return before the copy is made (CopyMade).
  const ReflectionAnimation* Shown = nullptr;

  std::mutex Mutex;
  bool CopyMade = false;
  QEventLoop* Loop = nullptr;
  std::condition_variable Changed;
  // A stop was granted: no file takes its name any more.
  bool Granted = false;
  // Asked for while a file took its name; granted at the next callback.
  bool Pending = false;
  // Between StopBeforeNaming's "go on" and the next callback.
  bool Naming = false;
  // The file being named when the stop was asked for got its name.
  bool NamedBeforeStop = false;
  // The window no longer waits: nothing reaches it any more.
  bool Abandoned = false;
  bool Ended = false;
  int FramesWritten = 0;
  std::optional<ExportResult> Result;
  // The hand-over waiting for the window's thread, by number.
  std::function<void()> HandOver;
  std::uint64_t HandOverNumber = 0;
  std::uint64_t HandOverDone = 0;
  bool HandOverRunning = false;

  bool Stopping() const { return Granted || Abandoned; }

  // Runs f on the window's thread once its event loop gets to it, unless the
  // window let go. Under the lock: the receiver lives until Abandoned is set.
  template <class F>
  void Post(F f) {
    if (!Abandoned) QMetaObject::invokeMethod(Receiver, std::move(f), Qt::QueuedConnection);
  }

  // Where every callback starts: the naming that a pending stop waited for
  // is over.
  void Settle(const std::shared_ptr<State>& self) {
    Naming = false;
    if (!Pending) return;
    Pending = false;
    Granted = true;
    NamedBeforeStop = true;
    Changed.notify_all();
    Post([self] { self->WindowSeesGrant(); });
  }

  // On the window's thread, once a pending stop was granted: a sequence is
  // done with (its count is exact), one file waits for the thread's end,
  // which the test page no longer delays.
  void WindowSeesGrant() {
    std::lock_guard lock(Mutex);
    if (!TraitsOf(Request.Kind).IsSequence() || Loop == nullptr) return;
    Loop->quit();
  }

  // Has the window's thread run work while this one waits; false when a
  // stop came first and it never will.
  bool HandOverToWindow(const std::shared_ptr<State>& self, std::function<void()> work) {
    std::unique_lock lock(Mutex);
    Settle(self);
    if (Stopping()) return false;
    const std::uint64_t number = ++HandOverNumber;
    HandOver = std::move(work);
    Post([self, number] { self->RunHandOver(number); });
    Changed.wait(lock, [&] { return HandOverDone == number || (Stopping() && !HandOverRunning); });
    HandOver = nullptr;
    return HandOverDone == number;
  }

  void RunHandOver(std::uint64_t number) {
    std::unique_lock lock(Mutex);
    if (number != HandOverNumber || !HandOver || Stopping()) return;
    std::function<void()> work = std::move(HandOver);
    HandOverRunning = true;
    lock.unlock();
    work();
    lock.lock();
    HandOverRunning = false;
    HandOverDone = number;
    Changed.notify_all();
  }

  ExportCallbacks Callbacks(const std::shared_ptr<State>& self) {
    ExportCallbacks callbacks;
    const auto stopping = [self] {
      std::lock_guard lock(self->Mutex);
      self->Settle(self);
      return self->Stopping();
    };
    callbacks.Progress = [stopping](int) { return !stopping(); };
    callbacks.StopRequested = stopping;
    callbacks.StopBeforeNaming = [self] {
      std::lock_guard lock(self->Mutex);
      self->Settle(self);
      if (self->Stopping()) return true;
      self->Naming = true;
      return false;
    };
    callbacks.FrameRendered = [self](int frameIndex, const Bitmap& reflection) {
      self->HandOverToWindow(self, [self, frameIndex, &reflection] { self->Window.ShowFrame(frameIndex, reflection); });
    };
    callbacks.FrameWritten = [self](int framesWritten) {
      std::lock_guard lock(self->Mutex);
      self->FramesWritten = framesWritten;
      self->Settle(self);
      if (!self->Stopping()) self->Post([self, framesWritten] { self->Window.FramesWritten(framesWritten); });
    };
    callbacks.FileFailed = [self](const FileResult& failure) {
      self->HandOverToWindow(self, [self, &failure] { self->Window.FileFailed(failure); });
    };
    callbacks.TestPageWanted = [self] {
      bool wanted = false;
      self->HandOverToWindow(self, [self, &wanted] { wanted = self->Window.TestPageWanted(); });
      return wanted;
    };
    return callbacks;
  }

  // A copy of the window's picture and water: the window goes on showing
  // its own, and may take another picture while a stopped export ends here.
  void CopyShown(ReflectionAnimation& copy) {
    // However the copy ends, the window's animation is no longer read.
    struct Done {
      State& Self;
      ~Done() {
        std::lock_guard lock(Self.Mutex);
        Self.CopyMade = true;
        if (Self.Granted && Self.Loop != nullptr) {
          QMetaObject::invokeMethod(Self.Loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
      }
    } done{*this};
    if (!copy.SetPicture(Shown->Picture().Clone()) || !copy.SetWater(Shown->Water())) throw std::bad_alloc();
  }

  // The export thread's whole work.
  static void Run(const std::shared_ptr<State>& self) {
    ExportResult result;
    try {
      ReflectionAnimation animation;
      self->CopyShown(animation);
      result = self->Export(animation, self->Request, self->Callbacks(self));
    } catch (const std::bad_alloc&) {
      result.Failure = FileResult::Failed(self->Request.Target, "not enough memory for the frames");
    } catch (const std::exception& error) {
      result.Failure = FileResult::Failed(self->Request.Target, error.what());
    }
    // The frames, the copy and the encoders are gone; what the allocator
    // still keeps of them goes back to the system too, so that the program
    // does not carry it until it quits.
    malloc_trim(0);
    std::lock_guard lock(self->Mutex);
    self->Settle(self);
    // The stop came once the file being named had its name.
    if (self->NamedBeforeStop) result.Stopped = true;
    self->Result = std::move(result);
    self->Ended = true;
    self->Post([self] {
      std::lock_guard guard(self->Mutex);
      if (self->Loop != nullptr) self->Loop->quit();
    });
  }
};

ExportThread::ExportThread(const ReflectionAnimation& shown, ExportRequest request, ExportWindowSide window, Work work)
    : State_(std::make_shared<State>()) {
  State_->Request = std::move(request);
  State_->Window = std::move(window);
  State_->Export = std::move(work);
  State_->Shown = &shown;
  State_->Receiver = &Receiver_;
}

ExportThread::~ExportThread() {
  std::lock_guard lock(State_->Mutex);
  State_->Abandoned = true;
  State_->Loop = nullptr;
  State_->Changed.notify_all();
}

int ExportThread::Running() {
  Threads& threads = AllThreads();
  std::lock_guard lock(threads.Mutex);
  return threads.Running;
}

void ExportThread::WaitForAll() {
  Threads& threads = AllThreads();
  std::unique_lock lock(threads.Mutex);
  threads.Ended.wait(lock, [&] { return threads.Running == 0; });
  for (std::thread& thread : threads.Started) thread.join();
  threads.Started.clear();
}

bool ExportThread::JoinEnded() {
  Threads& threads = AllThreads();
  std::lock_guard lock(threads.Mutex);
  if (threads.Running > 0) return false;
  for (std::thread& thread : threads.Started) thread.join();
  threads.Started.clear();
  return true;
}

ExportOutcome ExportThread::Run() {
  {
    std::lock_guard lock(State_->Mutex);
    State_->Loop = &Loop_;
  }
  {
    Threads& threads = AllThreads();
    std::lock_guard lock(threads.Mutex);
    ++threads.Running;
    threads.Started.emplace_back([state = State_]() mutable {
      State::Run(state);
      state.reset();
      Threads& all = AllThreads();
      std::lock_guard guard(all.Mutex);
      --all.Running;
      all.Ended.notify_all();
    });
  }
  Loop_.exec();
  std::lock_guard lock(State_->Mutex);
  State_->Loop = nullptr;
  ExportOutcome outcome;
  if (State_->Ended) {
    outcome.Result = State_->Result;
  } else {
    outcome.FilesWritten = State_->FramesWritten;
  }
  return outcome;
}

void ExportThread::RequestStop() {
  std::lock_guard lock(State_->Mutex);
  if (State_->Granted || State_->Pending || State_->Ended) return;
  if (State_->Naming) {
    State_->Pending = true;
    return;
  }
  State_->Granted = true;
  State_->Changed.notify_all();
  if (State_->CopyMade && State_->Loop != nullptr) State_->Loop->quit();
}

}  // namespace vantel
