// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QMimeData;

// Opening a picture dropped from the file manager onto the main window.
namespace vantel {

class TFrmVantel;

// The first URL of the drag that names an existing local file (not a
// folder), as a full path; empty when there is none, and the drop is refused.
QString DroppedPictureFile(const QMimeData& data);

// Makes the window accept drops of picture files: dropping one opens it
// through OpenPicture, as the open command does, once the drop has finished.
// A drag without a file is refused (the drag cursor says so) and a drop of
// it does nothing.
void AcceptPictureDrops(TFrmVantel& window);

}  // namespace vantel
