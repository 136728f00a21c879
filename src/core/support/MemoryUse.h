// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vantel {

// Has the C library give every block of 128 KiB or more (frames, code
// streams) straight back to the system when it is freed. glibc otherwise
// raises that threshold to the largest block freed so far and keeps such
// blocks in the heap of the thread that made them, so that an export on
// many threads holds on to a frame's worth of freed memory in every
// thread's heap. For the programs' start, before any thread runs.
void ReturnLargeBlocksWhenFreed();

}  // namespace vantel
