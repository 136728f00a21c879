// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MemoryUse.h"

#include <malloc.h>

namespace vantel {

namespace {

constexpr int kLargeBlockBytes = 128 * 1024;

}  // namespace

void ReturnLargeBlocksWhenFreed() {
  // Setting the threshold fixes it: glibc no longer moves it.
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

}  // namespace vantel
