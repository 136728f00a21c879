// SPDX-License-Identifier: GPL-3.0-or-later
// vantel-probe: the program with its measuring and screenshot hooks (see
// Probes.h), for timing runs and screenshots; not shipped.
#include "Probes.h"
#include "StartUp.h"

int main(int argc, char** argv) { return vantel::RunProgram(argc, argv, vantel::InstallProbes); }
