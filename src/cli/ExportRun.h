// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "cli/CliOptions.h"

namespace vantel::cli {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// A run stopped by a signal ends with 128 + its number, as the shell reports
// a process killed by it: 130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP.
constexpr int kExitSignalBase = 128;

// Ctrl-C (SIGINT), SIGTERM and SIGHUP stop the export between two frames,
// during the GIF's compression or before the finished file takes its name,
// so that whatever was being written is removed before the tool ends. A
// second signal ends the tool at once.
void InstallInterruptHandlers();

// Loads the picture, runs the export and reports on stderr. Returns the
// tool's exit status.
int RunExport(const CliOptions& options, bool showProgress);

}  // namespace vantel::cli
