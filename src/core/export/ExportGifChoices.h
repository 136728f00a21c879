// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "export/ExportPipelines.h"
#include "gif/GifChoices.h"

namespace vantel {

// Writes one animated GIF as ExportGif does, with the palette, the dither
// and the optimisation of choices; with the designed choices it is
// ExportGif. The frames are reduced on the export's threads and written in
// order, frames 2 to n holding the reflection rows only (with Optimize, the
// part of them that changes).
ExportResult ExportGif(ReflectionAnimation& animation, const std::filesystem::path& file,
                       const ExportOptions& options, const GifChoices& choices,
                       const ExportCallbacks& callbacks = {});

}  // namespace vantel
