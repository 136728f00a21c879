// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "export/ExportRequest.h"
#include "support/LibLang.h"

namespace vantel::cli {

// What one run of vantel-export is asked to do: the export, whose defaults
// are those of the settings table, whether to show its progress, and
// whether only to tell its size.
struct CliOptions {
  ExportRequest Request;
  bool Quiet = false;
  // The test page's words and number format (--lang); the tool's own
  // messages stay English in every language.
  TextLanguage PageLanguage = TextLanguage::Design;
  // Every file written is on the disk under its name when the tool ends.
  bool Durable = false;
  // Print the expected size of the output instead of writing it.
  bool Estimate = false;
  // The overlay's file, read with the picture into the request's water;
  // empty for none.
  std::filesystem::path OverlayFile;
};

struct ParseResult {
  enum class Outcome { Run, ShowText, UsageError };
  Outcome What = Outcome::UsageError;
  CliOptions Options;
  // The help or version text to print when What is ShowText; why the command
  // line was refused, in one line naming the option, when it is UsageError.
  std::string Text;
};

// Parses the arguments after the program name. "--name value" and
// "--name=value" are both accepted; an option that takes a value may be
// given once.
ParseResult ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace vantel::cli
