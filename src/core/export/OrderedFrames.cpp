// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/OrderedFrames.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace vantel {

int ExportThreads(int jobs) { return jobs >= 1 ? jobs : std::max(1, tbb::info::default_concurrency()); }

namespace {

OrderedFramesResult RunOnCallingThread(int count, const std::function<bool(int)>& start,
                                       const std::function<void(int, int)>& work,
                                       const std::function<bool(int, int)>& emit) {
  OrderedFramesResult result;
  for (int number = 1; number <= count; ++number) {
    if (!start(number)) {
      result.Stopped = true;
      return result;
    }
    work(0, number);
    result.Emitted = number;
    if (!emit(0, number)) {
      result.Stopped = true;
      return result;
    }
  }
  return result;
}

// The frames in flight of one run. Every hand-over goes through the mutex:
// a worker claims its frame under it before the work (so it sees all that
// the calling thread did before starting the frame, even to tools that
// cannot look into the scheduler), and marks it done under it, notifying
// while still holding it, so the calling thread cannot see the frame done,
// return and destroy this state while a worker still uses it.
class FramesInFlight {
 public:
  explicit FramesInFlight(int slots) : Slots_(static_cast<std::size_t>(slots)) {}
  FramesInFlight(const FramesInFlight&) = delete;
  FramesInFlight& operator=(const FramesInFlight&) = delete;

  void Begin(int slot) {
    std::lock_guard lock(Mutex_);
    Slots_[static_cast<std::size_t>(slot)] = {};
  }

  // False once the run is over: the frame is then skipped.
  bool Claim() {
    std::lock_guard lock(Mutex_);
    return !Cancelled_;
  }

  void Cancel() {
    std::lock_guard lock(Mutex_);
    Cancelled_ = true;
  }

  void Finish(int slot, std::exception_ptr error) {
    std::lock_guard lock(Mutex_);
    Slot& state = Slots_[static_cast<std::size_t>(slot)];
    state.Done = true;
    state.Error = std::move(error);
    Finished_.notify_all();
  }

  // Waits until the slot's frame has finished and returns its error, if any.
  std::exception_ptr Wait(int slot) {
    std::unique_lock lock(Mutex_);
    Slot& state = Slots_[static_cast<std::size_t>(slot)];
    Finished_.wait(lock, [&] { return state.Done; });
    return state.Error;
  }

 private:
  struct Slot {
    bool Done = false;
    std::exception_ptr Error;
  };
  std::mutex Mutex_;
  std::condition_variable Finished_;
  std::vector<Slot> Slots_;
  bool Cancelled_ = false;
};

// However a run ends, every frame handed to the workers must be finished
// before the run's state goes away; frames not begun by then skip their
// work.
struct Drain {
  FramesInFlight& Frames;
  const int& Started;
  const std::function<int(int)> SlotOf;
  int Emitted = 0;
  ~Drain() {
    Frames.Cancel();
    for (int number = Emitted + 1; number <= Started; ++number) Frames.Wait(SlotOf(number));
  }
};

void Enqueue(tbb::task_arena& arena, FramesInFlight& frames, const std::function<void(int, int)>& work, int slot,
             int number) {
  frames.Begin(slot);
  arena.enqueue([&work, &frames, slot, number] {
    std::exception_ptr error;
    try {
      if (frames.Claim()) work(slot, number);
    } catch (...) {
      error = std::current_exception();
    }
    frames.Finish(slot, std::move(error));
  });
}

// One worker beside the calling thread, which asks and emits in the order
// of RunOnCallingThread: start(n), emit(n), start(n + 1), ... The worker
// begins frame n + 1 as soon as frame n is done, so that its work overlaps
// emit(n); should start(n + 1) then stop the run, that frame is dropped.
OrderedFramesResult RunOneAhead(int slots, int count, const std::function<bool(int)>& start,
                                const std::function<void(int, int)>& work, const std::function<bool(int, int)>& emit) {
  slots = std::max(slots, 2);
  tbb::global_control parallelism(tbb::global_control::max_allowed_parallelism, 2);
  tbb::task_arena arena(1, 0);
  FramesInFlight frames(slots);
  const auto slotOf = [slots](int number) { return (number - 1) % slots; };
  OrderedFramesResult result;
  int handedOver = 0;
  Drain drain{frames, handedOver, slotOf};
  for (int number = 1; number <= count; ++number) {
    if (!start(number)) {
      result.Stopped = true;
      return result;
    }
    if (handedOver < number) Enqueue(arena, frames, work, slotOf(handedOver = number), number);
    if (std::exception_ptr error = frames.Wait(slotOf(number))) std::rethrow_exception(error);
    if (number < count) Enqueue(arena, frames, work, slotOf(handedOver = number + 1), number + 1);
    result.Emitted = drain.Emitted = number;
    if (!emit(slotOf(number), number)) {
      result.Stopped = true;
      break;
    }
  }
  return result;
}

}  // namespace

OrderedFramesResult RunFramesInOrder(int threads, int slots, int count, const std::function<bool(int number)>& start,
                                     const std::function<void(int slot, int number)>& work,
                                     const std::function<bool(int slot, int number)>& emit, OneThread oneThread) {
  if (count <= 1 || (threads <= 1 && oneThread == OneThread::OnTheCaller)) {
    return RunOnCallingThread(count, start, work, emit);
  }
  if (threads <= 1) return RunOneAhead(slots, count, start, work, emit);
  slots = std::max(slots, 1);
  // No more workers than frames can be in flight at once: a short job on a
  // machine of many cores would otherwise start threads (each with its own
  // heap) that never get a frame.
  threads = std::max(1, std::min({threads, slots, count}));

  // The calling thread only starts and emits; the arena's workers, as many
  // as threads and none reserved for the caller, do the frames' work. The
  // scheduler keeps one core for callers unless told otherwise.
  tbb::global_control parallelism(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads) + 1);
  tbb::task_arena arena(threads, 0);
  FramesInFlight frames(slots);
  const auto slotOf = [slots](int number) { return (number - 1) % slots; };

  OrderedFramesResult result;
  int started = 0;
  // However the run ends, every frame started must be finished before the
  // state above goes away.
  Drain drain{frames, started, slotOf};

  for (int next = 1; next <= count; ++next) {
    while (started < count && started - result.Emitted < slots) {
      if (!start(started + 1)) {
        result.Stopped = true;
        return result;
      }
      const int number = ++started;
      Enqueue(arena, frames, work, slotOf(number), number);
    }
    if (std::exception_ptr error = frames.Wait(slotOf(next))) std::rethrow_exception(error);
    result.Emitted = drain.Emitted = next;
    if (!emit(slotOf(next), next)) {
      result.Stopped = true;
      break;
    }
  }
  return result;
}

}  // namespace vantel
