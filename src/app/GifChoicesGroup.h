// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

#include "gif/GifChoices.h"

class QCheckBox;

namespace vantel {

class RadioGroup;

// The GIF's choices beyond the colour count, for the export dialog: the
// palette (设计 / 最佳), the dither (误差扩散 / 无 / 有序) and the
// optimisation (优化), in the order of the settings table and at its
// defaults, the designed file.
class GifChoicesGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit GifChoicesGroup(QWidget* parent = nullptr);

  RadioGroup* RGPalette;
  RadioGroup* RGDither;
  QCheckBox* CBOptimize;

  GifChoices Choices() const;
  // The first control, where the dialog's tab order enters the group.
  QWidget* FirstControl() const;

 signals:
  // A choice was changed, by the user or by the code.
  void Changed();
};

}  // namespace vantel
