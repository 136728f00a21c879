// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace vantel {

// The threads an export works on: jobs itself when it is 1 or more, every
// core the process may use for 0 or less.
int ExportThreads(int jobs);

struct OrderedFramesResult {
  // Frames handed to emit, 1 to this number, in order.
  int Emitted = 0;
  // start or emit returned false.
  bool Stopped = false;
};

// Runs frames 1 to count of an export whose frames depend only on their
// number. For each frame, in order and on the calling thread, start(number)
// is asked first. work(slot, number) then runs on one of threads threads,
// several frames at a time, with slot (0 to slots - 1) naming storage that
// no other frame in flight uses; at most slots frames are started and not
// yet emitted. emit(slot, number) hands the finished frames back on the
// calling thread strictly in order. A false from start or emit stops the
// run at once: the frames in flight are dropped, never emitted, and those
// whose work has not begun skip it.
//
// With one thread every frame is started, worked and emitted in turn on the
// calling thread, in slot 0. With oneThread BesideTheCaller the one thread
// is a worker of its own instead: start and emit come in the same order,
// but the worker makes frame n + 1 while the calling thread is in emit(n)
// (waiting for the disk, say), before start(n + 1) is asked; a stop at
// start(n + 1) drops that frame. An exception from work reaches the caller
// when its frame's turn to be emitted comes, one from start or emit at
// once; either way every frame started has finished its work before this
// returns or throws.
enum class OneThread { OnTheCaller, BesideTheCaller };
OrderedFramesResult RunFramesInOrder(int threads, int slots, int count, const std::function<bool(int number)>& start,
                                     const std::function<void(int slot, int number)>& work,
                                     const std::function<bool(int slot, int number)>& emit,
                                     OneThread oneThread = OneThread::OnTheCaller);

}  // namespace vantel
