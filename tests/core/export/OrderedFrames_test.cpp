// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/OrderedFrames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vantel {
namespace {

// One run with recording callbacks: what was started, emitted and worked,
// and whether the callers' rules held.
struct Recorder {
  explicit Recorder(int slots) : Slots(static_cast<std::size_t>(slots), 0) {}

  std::vector<int> Started;
  std::vector<int> Emitted;
  std::vector<int> Slots;  // the frame each slot's storage holds
  std::atomic<int> Worked{0};
  std::atomic<int> Running{0};
  bool CallerThreadOnly = true;
  std::atomic<bool> SlotsKept{true};
  int MostInFlight = 0;
  int StopAtStart = 0;
  // Frames emitted when start said no.
  int EmittedAtStop = -1;
  int StopAtEmit = 0;
  int ThrowAt = 0;
  std::thread::id Caller = std::this_thread::get_id();

  // threads -1: one thread beside the caller.
  OrderedFramesResult Run(int threads, int count) {
    const int slots = static_cast<int>(Slots.size());
    return RunFramesInOrder(
        std::abs(threads), slots, count,
        [&](int number) {
          CallerThreadOnly &= std::this_thread::get_id() == Caller;
          if (number == StopAtStart) {
            EmittedAtStop = static_cast<int>(Emitted.size());
            return false;
          }
          Started.push_back(number);
          const int emitted = Emitted.empty() ? 0 : Emitted.back();
          MostInFlight = std::max(MostInFlight, number - emitted);
          return true;
        },
        [&](int slot, int number) {
          ++Running;
          Slots[static_cast<std::size_t>(slot)] = number;
          // Later frames finish first now and then.
          std::this_thread::sleep_for(std::chrono::microseconds((count - number) % 3 * 300));
          if (Slots[static_cast<std::size_t>(slot)] != number) SlotsKept = false;
          ++Worked;
          --Running;
          if (number == ThrowAt) throw std::runtime_error("frame " + std::to_string(number));
        },
        [&](int slot, int number) {
          CallerThreadOnly &= std::this_thread::get_id() == Caller;
          if (Slots[static_cast<std::size_t>(slot)] != number) SlotsKept = false;
          Emitted.push_back(number);
          return number != StopAtEmit;
        },
        threads < 0 ? OneThread::BesideTheCaller : OneThread::OnTheCaller);
  }
};

std::vector<int> OneTo(int n) {
  std::vector<int> numbers;
  for (int i = 1; i <= n; ++i) numbers.push_back(i);
  return numbers;
}

class OrderedFramesTest : public testing::TestWithParam<int> {};

TEST_P(OrderedFramesTest, EmitsEveryFrameInOrderOnTheCallingThread) {
  Recorder recorder(4);
  const OrderedFramesResult result = recorder.Run(GetParam(), 23);
  EXPECT_EQ(result.Emitted, 23);
  EXPECT_FALSE(result.Stopped);
  EXPECT_EQ(recorder.Started, OneTo(23));
  EXPECT_EQ(recorder.Emitted, OneTo(23));
  EXPECT_EQ(recorder.Worked, 23);
  EXPECT_TRUE(recorder.CallerThreadOnly);
  EXPECT_TRUE(recorder.SlotsKept);
  EXPECT_LE(recorder.MostInFlight, 4);
}

// The frames in flight when start says no are dropped, not finished and
// emitted; on one thread every frame before it was emitted already (beside
// the caller, the thread may have made the frame that was refused).
TEST_P(OrderedFramesTest, StopAtStartDropsTheFramesInFlight) {
  Recorder recorder(4);
  recorder.StopAtStart = 6;
  const OrderedFramesResult result = recorder.Run(GetParam(), 20);
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(recorder.Started, OneTo(5));
  EXPECT_EQ(recorder.Emitted, OneTo(recorder.EmittedAtStop));
  EXPECT_EQ(result.Emitted, recorder.EmittedAtStop);
  if (std::abs(GetParam()) == 1) {
    EXPECT_EQ(result.Emitted, 5);
  }
  EXPECT_LE(recorder.Worked, GetParam() < 0 ? 6 : 5);
  EXPECT_EQ(recorder.Running, 0);
}

TEST_P(OrderedFramesTest, StopAtEmitEndsTheRunWithEveryFrameFinished) {
  Recorder recorder(3);
  recorder.StopAtEmit = 4;
  const OrderedFramesResult result = recorder.Run(GetParam(), 20);
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(result.Emitted, 4);
  EXPECT_EQ(recorder.Emitted, OneTo(4));
  // No more than the slots' worth of frames past the last one emitted.
  EXPECT_LE(recorder.Started.size(), 4u + 3u);
  EXPECT_EQ(recorder.Running, 0);
}

TEST_P(OrderedFramesTest, WorkErrorReachesTheCallerInItsFramesTurn) {
  Recorder recorder(4);
  recorder.ThrowAt = 7;
  EXPECT_THROW(
      {
        try {
          recorder.Run(GetParam(), 20);
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "frame 7");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(recorder.Emitted, OneTo(6));
  EXPECT_EQ(recorder.Running, 0);
}

INSTANTIATE_TEST_SUITE_P(Threads, OrderedFramesTest, testing::Values(1, -1, 2, 8),
                         [](const testing::TestParamInfo<int>& param) {
                           return param.param < 0 ? std::string("OneBesideTheCaller") : std::to_string(param.param);
                         });

// Beside the caller, start and emit alternate as on the calling thread, and
// the next frame is made on the worker while emit(n) still runs.
TEST(OrderedFramesBesideTheCaller, TheNextFrameIsMadeDuringEmit) {
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::string> calls;
  std::atomic<int> begun{0};
  std::atomic<bool> onWorker{true};
  int overlapped = 0;
  const OrderedFramesResult result = RunFramesInOrder(
      1, 3, 6,
      [&](int number) {
        calls.push_back("start " + std::to_string(number));
        return true;
      },
      [&](int, int number) {
        onWorker = onWorker && std::this_thread::get_id() != caller;
        begun = number;
      },
      [&](int, int number) {
        calls.push_back("emit " + std::to_string(number));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (number < 6 && begun < number + 1 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        overlapped += begun > number ? 1 : 0;
        return true;
      },
      OneThread::BesideTheCaller);
  EXPECT_EQ(result.Emitted, 6);
  std::vector<std::string> serial;
  for (int number = 1; number <= 6; ++number) {
    serial.push_back("start " + std::to_string(number));
    serial.push_back("emit " + std::to_string(number));
  }
  EXPECT_EQ(calls, serial);
  EXPECT_TRUE(onWorker);
  EXPECT_EQ(overlapped, 5);
}

TEST(ExportThreads, ZeroMeansEveryCore) {
  EXPECT_EQ(ExportThreads(3), 3);
  EXPECT_EQ(ExportThreads(1), 1);
  EXPECT_GE(ExportThreads(0), 1);
  EXPECT_EQ(ExportThreads(0), ExportThreads(-1));
}

}  // namespace
}  // namespace vantel
