// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace vantel::cli {

// The closing part of vantel-export --help, from which its manual page is
// made too: what the tool writes and under which names, the picture
// formats it reads, what a stop leaves, the exit statuses and examples.
// Lines of at most 90 characters; the same on every machine.
std::string HelpFooter();

}  // namespace vantel::cli
