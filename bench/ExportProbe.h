// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vantel {

class TFrmVantel;

// One export from the window as a user runs it, through the export dialog
// (answered by the probe), with the save or folder dialog answered with
// VANTEL_PROBE_TARGET (an older file of that name is made first):
//   VANTEL_PROBE_EXPORT=<kind>   the tool's --format word (gif, avi, mp4, ...)
//   VANTEL_PROBE_REPEAT=<n>      the repeat count (1 unless given)
//   VANTEL_PROBE_ESC_MS=<ms>     Esc that long after the export began (none
//                                unless given)
//   VANTEL_PROBE_ANSWER=yes      answer the questions with Yes (No unless
//                                given); a failed file's box gets 继续
//   VANTEL_PROBE_SHOTS=<folder>  grab the screen half-way through the
//                                export and with every question and box
//   VANTEL_PROBE_QUIT_MS=<ms>    close the window (as Ctrl+Q does) that
//                                long after the export began
//   VANTEL_PROBE_QUIT_AT_ONCE=1  close the window at once after a stop,
//                                without waiting for the stopped export's
//                                thread to end
// Prints one line: the export's time, the time from Esc to "Export stopped",
// the longest time the window handled no event, whether the older file is
// still there and the memory the process holds; then, after a stop, when
// the export's thread ended; and the time it asks the window to close.
void RunExportProbe(TFrmVantel& window, const QString& kindWord);

}  // namespace vantel
