// SPDX-License-Identifier: GPL-3.0-or-later
// vantel-export: the batch tool. Reads a picture and writes its animated
// reflection as one of the export kinds (export/ExportKind).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/CliOptions.h"
#include "cli/ExportRun.h"
#include "support/MemoryUse.h"

namespace {

// The help or version text; a write that fails (a full disk, a closed pipe)
// is an error like any other.
int PrintText(const std::string& text) {
  errno = 0;
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  if (written) return 0;
  std::fprintf(stderr, "vantel-export: cannot write to the standard output: %s\n",
               std::strerror(errno != 0 ? errno : EIO));
  return vantel::cli::kExitFailure;
}

int Run(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const vantel::cli::ParseResult parsed = vantel::cli::ParseCommandLine(arguments);
  switch (parsed.What) {
    case vantel::cli::ParseResult::Outcome::UsageError:
      std::fprintf(stderr, "vantel-export: %s\nTry 'vantel-export --help'.\n", parsed.Text.c_str());
      return vantel::cli::kExitUsage;
    case vantel::cli::ParseResult::Outcome::ShowText: return PrintText(parsed.Text);
    case vantel::cli::ParseResult::Outcome::Run: break;
  }
  vantel::cli::InstallInterruptHandlers();
  const bool showProgress = !parsed.Options.Quiet && isatty(STDERR_FILENO) == 1;
  return vantel::cli::RunExport(parsed.Options, showProgress);
}

}  // namespace

// No exception leaves the tool: what the layers below did not turn into a
// reason still ends in one line on stderr and status 1.
int main(int argc, char** argv) {
  vantel::ReturnLargeBlocksWhenFreed();
  try {
    return Run(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vantel-export: %s\n", failure.what());
  } catch (...) {
    std::fprintf(stderr, "vantel-export: an unknown failure\n");
  }
  return vantel::cli::kExitFailure;
}
