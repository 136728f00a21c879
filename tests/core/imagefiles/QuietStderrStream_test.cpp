// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagefiles/QuietStderrStream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace vantel {
namespace {

TEST(QuietStderrStream, DropsStreamOutputButNotWhatGoesStraightToTheDescriptor) {
  testing::internal::CaptureStderr();
  std::fputs("before ", stderr);
  {
    QuietStderrStream outer;
    std::fputs("hidden ", stderr);
    {
      QuietStderrStream inner;
      std::fputs("hidden too ", stderr);
    }
    std::fputs("still hidden ", stderr);
    // A sanitizer report or an abort message is written like this.
    ASSERT_EQ(::write(STDERR_FILENO, "crash report ", 13), 13);
  }
  std::fputs("after", stderr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "before crash report after");
}

}  // namespace
}  // namespace vantel
