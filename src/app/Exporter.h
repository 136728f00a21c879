// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "export/ExportKind.h"
#include "export/ExportRequest.h"

class QComboBox;
class QTimer;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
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
// colours and the repeat count of the kinds that repeat; below them, the
// groups of choices that only some kinds take (the GIF's palette, dither
// and optimisation; the quality of MP4, WebM and WebP), and under those the
// expected size of what the export writes. Created once at start-up and
// kept for the whole run, so every choice stays as the user left it for the
// next export. Fixed size; the designed places are minimums that grow with
// the font, and the dialog grows downwards by the kinds' groups that are
// shown.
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
  // Below the designed controls, across the dialog: the kinds' groups, one
  // under the other, each shown only for the kinds it applies to.
  QWidget* KindOptions;
  // The GIF's palette, dither and optimisation.
  GifChoicesGroup* GifGroup;
  // MP4, WebM and WebP: the quality in the kind's range, from its default;
  // each kind keeps its own value for the run. LblQuality says what the
  // range means.
  QGroupBox* GrpQuality;
  TSpinEdit2* SEQuality;
  QLabel* LblQuality;
  // Under the kinds' groups, for every kind: the expected size of what the
  // export writes ("预计大小：约 3.1 MB").
  QLabel* LblEstimate;

  // Puts group under those below the designed controls, shown for the
  // kinds appliesTo takes; it comes after them in the tab order. The group
  // keeps its own choices (they carry over as the dialog lives).
  void AddKindGroup(QWidget* group, std::function<bool(ExportKind kind)> appliesTo);

  // GIF selected, the repeat panel hidden and moved to the colour group's
  // place.
  void FormCreate(QObject* sender);
  // The colour group is shown for the kinds that take a colour count, the
  // repeat count for the kinds that repeat; the kinds' groups below follow.
  void CmbExportChange(QObject* sender);

  // The kind of the chosen item; none when no item is chosen.
  std::optional<ExportKind> Kind() const;
  // The choices as the export request takes them.
  ExportOptions Choices() const;
  // The quality of a kind that takes one: as chosen for it so far, or the
  // kind's default.
  int QualityOf(VideoKind kind) const;
  // Gives such a kind that quality, clamped to its range, as if chosen.
  void SetQualityOf(VideoKind kind, int quality);

  // What the expected size is worked out for while the dialog is shown: a
  // copy of the animation's picture and water, and the window's settings.
  // Without it the dialog shows no size.
  void SetEstimateSource(const ReflectionAnimation& animation, const AnimationSettings& settings);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void PlaceControls();
  void CreateQualityGroup();
  // Shows the quality of the chosen kind, keeping the last kind's value.
  void ShowQualityOf(std::optional<ExportKind> kind);
  // Shows the groups of the chosen kind and sizes the dialog to them and
  // the expected size under them.
  void ShowKindGroups();
  // Asks for the size of the export as the dialog now stands.
  void EstimateChoices();
  void ShowEstimate(const SizeEstimate& estimate);

  struct KindGroup {
    QWidget* Group;
    std::function<bool(ExportKind)> AppliesTo;
  };
  std::vector<KindGroup> KindGroups;
  QVBoxLayout* KindOptionsLayout;
  // The dialog's size with the designed controls alone.
  QSize DesignedSize;
  // The last widget in the tab order.
  QWidget* LastInTabOrder;
  // The quality chosen for each kind so far, and the kind SEQuality shows.
  std::map<VideoKind, int> Qualities;
  std::optional<VideoKind> QualityShown;

  bool ShownBefore = false;
  SizeEstimator* Estimator;
  AnimationSettings EstimatedAnimation;
  // Shows that a size is being worked out when it takes a while.
  QTimer* EstimateBusy;
};

// The program's export dialog, created once at start-up; null before.
extern TFrmExport* FrmExport;

}  // namespace vantel
