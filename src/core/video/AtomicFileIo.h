// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/AtomicFile.h"

struct AVIOContext;

namespace vantel {

// An FFmpeg I/O context over an open AtomicFile, each with its own position:
// for writing (writes past the end append, earlier bytes are overwritten in
// place) or for reading back what was written (MP4's +faststart moves the
// index to the front that way). The file's own error names the cause of a
// failed write. Returns nullptr when out of memory.
AVIOContext* OpenAtomicFileIo(AtomicFile& file, bool forWriting);

// Flushes a writing context and frees the context, its buffer and its
// position. Does nothing for nullptr.
void CloseAtomicFileIo(AVIOContext* context);

}  // namespace vantel
