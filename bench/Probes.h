// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vantel {

class TFrmVantel;

// Measuring and screenshot runs of vantel-probe, switched on only by
// environment variables (unset in normal use):
//   VANTEL_PROBE_FIRST_PAINT=1  print the wall-clock time of the window's
//                               first paint (ms since the epoch) and quit;
//   VANTEL_PROBE_OPEN=<file>    open that picture at start-up, no dialog;
//   VANTEL_PROBE_GRAB=<folder>  save window grabs: before and after the
//                               open, after three frames, with the File
//                               menu open, and the About box, then quit;
//   VANTEL_PROBE_ANIMATE=<s>    animate at 50 ms a frame for s seconds in
//                               a window as large as the screen, scrolled to
//                               the reflection; print the frames and the
//                               CPU time used, quit;
//   VANTEL_PROBE_SCALE=50|25|fit  grab or animate at that view scale;
//   VANTEL_PROBE_FRAMES=<n>     animate n frames a loop (2 to 30);
//   VANTEL_PROBE_EXPORT=<kind>  export the opened picture and time its stop
//                               (see ExportProbe.h), quit;
//   VANTEL_PROBE_EXPORT_DIALOG=<folder>  with a picture open, show the
//                               export dialog, time each change of its
//                               choices until the expected size is shown,
//                               print the times, save grabs of the dialog,
//                               quit.
void InstallProbes(TFrmVantel& window);

}  // namespace vantel
