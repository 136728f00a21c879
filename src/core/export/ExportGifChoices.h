// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "export/ExportPipelines.h"
#include "gif/GifChoices.h"

namespace vantel {

// Writes one animated GIF as ExportGifFile does, with the palette, the
// dither and the optimisation of choices; with the designed choices it is
// ExportGifFile. The frames are reduced on the export's threads and written in
// order, frames 2 to n holding the reflection rows only (with Optimize, the
// part of them that changes).
ExportResult ExportGifFile(ReflectionAnimation& animation, const ExportRequest& request, const GifChoices& choices,
                           const ExportCallbacks& callbacks = {});

}  // namespace vantel
