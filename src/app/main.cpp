// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartUp.h"

// The text table holds its built-in texts before main runs.
int main(int argc, char** argv) { return vantel::RunProgram(argc, argv); }
