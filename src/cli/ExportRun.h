#pragma once

#include <string>

#include "cli/CliOptions.h"

namespace vantel::cli {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

// Ctrl-C and termination requests stop the export between two frames, so
// that whatever was being written is removed before the tool ends.
void InstallInterruptHandlers();

// Loads the picture, runs the export and reports on stderr. Returns the
// tool's exit status.
int RunExport(const CliOptions& options, bool showProgress);

}  // namespace vantel::cli
