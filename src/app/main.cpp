// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartUp.h"
#include "support/MemoryUse.h"

// The text table holds its built-in texts before main runs.
int main(int argc, char** argv) {
  vantel::ReturnLargeBlocksWhenFreed();
  return vantel::RunProgram(argc, argv);
}
