// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <optional>

#include "export/ExportKind.h"
#include "export/ExportRequest.h"

class QComboBox;
class QTimer;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vantel {

class GifChoicesGroup;
class RadioGroup;
class SizeEstimator;
class TSpinEdit2;
struct SizeEstimate;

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
// colours and the repeat count of the kinds that repeat; below them the
// groups of choices that only some kinds take, and the expected size of
// what the export writes. Created once at start-up and kept for the whole
// run, so every choice stays as the user left it for the next export.
// Fixed size; the designed places are minimums that grow with the font.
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
  // Below the designed controls: the groups of the kinds that take them,
  // stacked, each shown for its kinds only; then the expected size.
  QWidget* KindOptions;
  GifChoicesGroup* GifGroup;
  QLabel* LblEstimate;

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

  // What the expected size is worked out for while the dialog is shown: a
  // copy of the animation's picture and water, and the window's settings.
  // Without it the dialog shows no size.
  void SetEstimateSource(const ReflectionAnimation& animation, const AnimationSettings& settings);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void PlaceControls();
  void PlaceKindOptions();
  // Asks for the size of the export as the dialog now stands.
  void EstimateChoices();
  void ShowEstimate(const SizeEstimate& estimate);

  bool ShownBefore = false;
  // The room the designed controls take.
  int DesignedWidth = 0;
  int DesignedHeight = 0;
  SizeEstimator* Estimator;
  AnimationSettings EstimatedAnimation;
  // Shows that a size is being worked out when it takes a while.
  QTimer* EstimateBusy;
};

// The program's export dialog, created once at start-up; null before.
extern TFrmExport* FrmExport;

}  // namespace vantel
