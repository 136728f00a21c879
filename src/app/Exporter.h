// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <optional>

#include "export/ExportKind.h"
#include "export/ExportRequest.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vantel {

class RadioGroup;
class TSpinEdit2;

// The items of CmbExport: the kinds, in their order.
inline constexpr int kExportBmp = static_cast<int>(ExportKind::Bmp);
inline constexpr int kExportJpg = static_cast<int>(ExportKind::Jpg);
inline constexpr int kExportGif = static_cast<int>(ExportKind::Gif);
inline constexpr int kExportAvi = static_cast<int>(ExportKind::Avi);
inline constexpr int kExportMp4 = static_cast<int>(ExportKind::Mp4);
inline constexpr int kExportWebM = static_cast<int>(ExportKind::WebM);
inline constexpr int kExportWebP = static_cast<int>(ExportKind::WebP);
inline constexpr int kExportApng = static_cast<int>(ExportKind::Apng);

// The export dialog: the kind of export (one item for each of the kinds'
// table), picture with reflection or the reflection alone, the GIF's
// colours and the repeat count of the kinds that repeat. Created once at
// start-up and kept for the whole run, so every choice stays as the user
// left it for the next export. Fixed size; the designed places are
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
  // Holds the repeat count; shown in the colour group's place for the kinds
  // that repeat.
  QWidget* PnlNO;
  QLabel* Label3;
  TSpinEdit2* SENO;
  QPushButton* BtnCancel;
  QPushButton* BtnOk;

  // GIF selected, the repeat panel hidden and moved to the colour group's
  // place.
  void FormCreate(QObject* sender);
  // The colour group is shown for the kinds that take a colour count, the
  // repeat count for the kinds that repeat.
  void CmbExportChange(QObject* sender);

  // The kind of the chosen item; none when no item is chosen.
  std::optional<ExportKind> Kind() const;
  // The choices as the export request takes them.
  ExportOptions Choices() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void PlaceControls();

  bool ShownBefore = false;
};

// The program's export dialog, created once at start-up; null before.
extern TFrmExport* FrmExport;

}  // namespace vantel
