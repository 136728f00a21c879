// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>

#include "support/Settings.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace vantel {

class TSpinEdit2;

// The non-modal dialog "水面设置": the water line, mirrored or existing
// water, the ripple's strength and wavelength, the fade and its tint, and
// the overlay, each control with its range from the settings table, and a
// button that puts every setting back to the designed look. It holds the
// settings it shows and tells each change at once (Changed); whoever shows
// it brings it the settings that change elsewhere (ShowSettings). Controls
// are public so that tests reach them as the dialog's own code does.
class WaterDialog : public QDialog {
  Q_OBJECT

 public:
  explicit WaterDialog(QWidget* parent = nullptr);

  // Shows the settings for a picture pictureHeight rows high (the water
  // line's range) without telling them as a change.
  void ShowSettings(const WaterSettings& water, int pictureHeight);
  const WaterSettings& Settings() const { return Water; }
  // The wavelength applies to the regular mode only.
  void SetWavelengthEnabled(bool enabled);

  QSlider* SliderLine;
  TSpinEdit2* EditLine;
  QRadioButton* RBMirror;
  QRadioButton* RBExisting;
  QSlider* SliderStrength;
  TSpinEdit2* EditStrength;
  QLabel* LabelWavelength;
  QSlider* SliderWavelength;
  TSpinEdit2* EditWavelength;
  QSlider* SliderFade;
  QLabel* LabelFadeValue;
  QPushButton* BtnTint;
  QLabel* LabelOverlay;
  QPushButton* BtnOverlayOpen;
  QPushButton* BtnOverlayClear;
  QPushButton* BtnDesigned;
  QPushButton* BtnClose;

 signals:
  void Changed(const vantel::WaterSettings& water);
  // The dialog was shown (true) or hidden (false).
  void Shown(bool shown);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // A slider and a spin edit that follow each other; change gets the value
  // whichever of them moved.
  void Pair(QSlider* slider, TSpinEdit2* edit, const std::function<void(int)>& change);
  void Tell();
  void ShowControls();
  void ChooseTint();
  void OpenOverlay();
  void ClearOverlay();

  WaterSettings Water;
  int PictureHeight = 1;
  // The file name the overlay was read from, empty for none.
  QString OverlayFile;
  // Set while the controls are brought to the settings, so that they tell
  // no change.
  bool Showing = false;
};

// The colour dialog of the tint and the open dialog of the overlay (an
// invalid colour or an empty name when cancelled). Tests replace them.
extern std::function<QColor(const QColor& initial, QWidget* parent)> ChooseTintColor;
extern std::function<QString(QWidget* parent)> ChooseOverlayFile;

}  // namespace vantel
