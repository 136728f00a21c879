// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace vantel::cli {

// Looks at the arguments the way the parser will take them, before it does,
// for the faults whose parser message would blame another argument: an
// option that does not exist (with the options it is close to: "unknown
// option '--Frames' (did you mean --frames?)"), "--name=" with nothing after
// it, a value given to a flag, and an argument after PICTURE and OUTPUT.
// Returns the message for the first such argument, or an empty text.
std::string ArgumentAtFault(const CLI::App& app, const std::vector<std::string>& arguments);

}  // namespace vantel::cli
