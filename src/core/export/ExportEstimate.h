// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "export/ExportRequest.h"
#include "render/ReflectionAnimation.h"
#include "support/FileResult.h"

// The size of an export before it is written, for the window's export
// dialog and the tool's --estimate.
namespace vantel {

struct SizeEstimate {
  // The bytes of the file, or of all the files of a sequence.
  std::uint64_t Bytes = 0;
  // Worked out from the file's layout (BMP, AVI): the bytes written,
  // exactly. Otherwise frames were encoded and their sizes scaled to the
  // frame count.
  bool Exact = false;
  // stopRequested said yes; Bytes is then 0.
  bool Stopped = false;
  // Why no size can be given: the export of the request would fail as well
  // (a reflection without rows, an encoder that is missing). Names the
  // request's target.
  FileResult Failure;
};

// The size the request's export would write, worked out without writing
// anything: the first frame and a later frame of the animation are
// rendered and encoded as the export encodes them (the videos a few frames
// from the start, as their encoders need) and their sizes scaled to the
// frames the file holds; a BMP sequence and an AVI are exact from their
// layouts. Brings the animation to the request's settings as
// RunExportRequest does and leaves its frame counter alone otherwise.
// stopRequested, when given, is asked between the steps; true ends the work
// early with Stopped. Works on the request's threads.
SizeEstimate EstimateExportSize(ReflectionAnimation& animation, const ExportRequest& request,
                                const std::function<bool()>& stopRequested = {});

// Estimates of one picture one after the other, as a dialog asks for them
// while its choices change: the GIF's last palettes are kept with their
// nearest-colour answers, so that another dither or the optimisation does
// not make the palette again. For one picture and water: a change of them
// needs another estimator. One estimate at a time.
class ExportEstimator {
 public:
  ExportEstimator();
  ~ExportEstimator();
  ExportEstimator(const ExportEstimator&) = delete;
  ExportEstimator& operator=(const ExportEstimator&) = delete;

  // As EstimateExportSize.
  SizeEstimate Estimate(ReflectionAnimation& animation, const ExportRequest& request,
                        const std::function<bool()>& stopRequested = {});

  struct Palettes;

 private:
  std::unique_ptr<Palettes> Palettes_;
};

// A size for people: "812 B", "14.2 kB", "14.2 MB", "1.3 GB", in units of
// 1000 bytes with one decimal.
std::string ShortSizeText(std::uint64_t bytes);

}  // namespace vantel
