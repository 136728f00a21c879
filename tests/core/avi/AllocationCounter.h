// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vantel::test {

// How many times operator new has run in this program so far. Linking
// AllocationCounter.cpp replaces the global operator new to count.
long AllocationCount();

}  // namespace vantel::test
