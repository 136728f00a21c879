// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

#include "gif/GifOptimize.h"

namespace vantel {

// Frames are cut down against the frame before them and packed on the
// export's threads and written in order as they are done; at most a given
// number wait. Each frame's palette bitmap is shared with the cut of the
// frame after it. A frame whose turn to be written comes before
// a thread took it up is packed by the writing thread itself, so the writer
// never waits for work that has not started. With one thread every frame is
// packed at once.
class PackedInOrder {
 public:
  // At most mostWaiting frames (1 or more) wait to be written.
  PackedInOrder(int threads, int mostWaiting)
      : Threads_(static_cast<std::size_t>(std::max(threads, 1))),
        MostWaiting_(static_cast<std::size_t>(std::max(mostWaiting, 1))) {}
  PackedInOrder(const PackedInOrder&) = delete;
  PackedInOrder& operator=(const PackedInOrder&) = delete;
  // Every frame handed over is let go of before the writer goes.
  ~PackedInOrder() { Group_.wait(); }

  // Hands the frame, to be placed at origin over shown, over to be cut down
  // and packed, then writes the frames at the front that are done, and the
  // oldest while too many wait. False when write returned false.
  template <class Write>
  bool Add(std::shared_ptr<const Bitmap> shown, std::shared_ptr<const Bitmap> frame, GifPoint origin,
           const Write& write) {
    auto job = std::make_shared<Job>();
    job->Shown = std::move(shown);
    job->Frame = std::move(frame);
    job->Origin = origin;
    Jobs_.push_back(job);
    if (Threads_ > 1) Group_.run([job] { job->TakeUp(); });
    while (!Jobs_.empty() && (Threads_ == 1 || Jobs_.size() > MostWaiting_ || Jobs_.front()->Done())) {
      if (!WriteFront(write)) return false;
    }
    return true;
  }

  // Writes every frame left.
  template <class Write>
  bool Finish(const Write& write) {
    while (!Jobs_.empty()) {
      if (!WriteFront(write)) return false;
    }
    return true;
  }

 private:
  class Job {
   public:
    std::shared_ptr<const Bitmap> Shown;
    std::shared_ptr<const Bitmap> Frame;
    GifPoint Origin;

    // Cuts down and packs the frame unless another thread has taken it up.
    void TakeUp() {
      {
        std::lock_guard lock(Mutex_);
        if (Taken_) return;
        Taken_ = true;
      }
      OptimizedGifFrame packed;
      std::exception_ptr error;
      try {
        packed = OptimizeGifFrame(*Shown, *Frame, Origin);
      } catch (...) {
        error = std::current_exception();
      }
      Shown.reset();
      Frame.reset();
      std::lock_guard lock(Mutex_);
      Packed_ = std::move(packed);
      Error_ = std::move(error);
      Done_ = true;
      Finished_.notify_all();
    }

    bool Done() {
      std::lock_guard lock(Mutex_);
      return Done_;
    }

    // The packed frame, once done; rethrows what packing it threw.
    OptimizedGifFrame Take() {
      TakeUp();
      std::unique_lock lock(Mutex_);
      Finished_.wait(lock, [&] { return Done_; });
      if (Error_) std::rethrow_exception(Error_);
      return std::move(Packed_);
    }

   private:
    std::mutex Mutex_;
    std::condition_variable Finished_;
    bool Taken_ = false;
    bool Done_ = false;
    OptimizedGifFrame Packed_;
    std::exception_ptr Error_;
  };

  template <class Write>
  bool WriteFront(const Write& write) {
    const std::shared_ptr<Job> job = Jobs_.front();
    Jobs_.pop_front();
    return write(job->Take());
  }

  std::size_t Threads_;
  std::size_t MostWaiting_;
  std::deque<std::shared_ptr<Job>> Jobs_;
  tbb::task_group Group_;
};

}  // namespace vantel
