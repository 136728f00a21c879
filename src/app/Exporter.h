// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <optional>

#include "export/ExportPipelines.h"
#include "video/VideoKind.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vantel {

class RadioGroup;
class TSpinEdit2;

// The items of CmbExport, in their order.
inline constexpr int kExportBmp = 0;
inline constexpr int kExportJpg = 1;
inline constexpr int kExportGif = 2;
inline constexpr int kExportAvi = 3;
// The compressed kinds, after the four above.
inline constexpr int kExportMp4 = 4;
inline constexpr int kExportWebM = 5;
inline constexpr int kExportWebP = 6;
inline constexpr int kExportApng = 7;

// The compressed kind of an item of CmbExport, if it is one.
std::optional<VideoKind> VideoKindOfItem(int item);

// The export dialog: the kind of export, picture with reflection or the
// reflection alone, the GIF's colours and the repeat count of the AVI, MP4
// and WebM. Created
// once at start-up and kept for the whole run, so every choice stays as the
// user left it for the next export. Fixed size; the designed places are
// minimums that grow with the font.
class TFrmExport : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmExport(QWidget* parent = nullptr);
  ~TFrmExport() override;

  QComboBox* CmbExport;
  QLabel* Label1;
  QRadioButton* RBImage;
  QRadioButton* RBVantel;
  QFrame* Panel1;
  QLabel* Label2;
  // Items "16 ", "32 ", "64 ", "256".
  RadioGroup* RGCouleurs;
  // Holds the repeat count; shown in the colour group's place for the AVI.
  QWidget* PnlNO;
  QLabel* Label3;
  TSpinEdit2* SENO;
  QPushButton* BtnCancel;
  QPushButton* BtnOk;

  // GIF selected, the repeat panel hidden and moved to the colour group's
  // place.
  void FormCreate(QObject* sender);
  // The colour group is shown only for the GIF, the repeat count for the
  // AVI, MP4 and WebM.
  void CmbExportChange(QObject* sender);

  // The choices as the pipelines take them, with the animation's interval.
  ExportOptions Choices(int intervalMs) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void PlaceControls();

  bool ShownBefore = false;
};

// The program's export dialog, created once at start-up; null before.
extern TFrmExport* FrmExport;

}  // namespace vantel
