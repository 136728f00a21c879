// vantel-export: the batch tool. Reads a picture and writes its animated
// reflection as a BMP or JPEG sequence, an animated GIF or an AVI video.
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "cli/CliOptions.h"
#include "cli/ExportRun.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const vantel::cli::ParseResult parsed = vantel::cli::ParseCommandLine(arguments);
  if (!parsed.Ok) {
    std::fprintf(stderr, "vantel-export: %s\nTry 'vantel-export --help'.\n", parsed.Error.c_str());
    return vantel::cli::kExitUsage;
  }
  if (parsed.Options.ShowHelp) {
    std::fputs(vantel::cli::UsageText().c_str(), stdout);
    return 0;
  }
  if (parsed.Options.ShowVersion) {
    std::printf("vantel-export %s\n", vantel::cli::VersionText().c_str());
    return 0;
  }
  vantel::cli::InstallInterruptHandlers();
  const bool showProgress = !parsed.Options.Quiet && isatty(STDERR_FILENO) == 1;
  return vantel::cli::RunExport(parsed.Options, showProgress);
}
