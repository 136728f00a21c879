// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's water: the menu item and dialog that set it, the water
// line across the view that the mouse drags, and the window brought to each
// change at once.
#include "Main.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

#include "BmpImage.h"
#include "ErrorBox.h"
#include "ExportSession.h"
#include "Main_Layout.h"
#include "Spin2.h"
#include "WaterDialog.h"
#include "WaterLineMark.h"
#include "support/LibLang.h"

namespace vantel {

void TFrmVantel::CreateWater() {
  MenuWater = menuBar()->addMenu(tr("水面(&W)"));
  // No shortcut: Ctrl+W closes windows on these desktops.
  WaterSetup = MenuWater->addAction(tr("水面设置..."));
  WaterSetup->setEnabled(false);
  connect(WaterSetup, &QAction::triggered, this, [this] { WaterSetupClick(WaterSetup); });

  WaterMark = new WaterLineMark(ScrollContent);
  connect(WaterMark, &WaterLineMark::Dragged, this, [this](int y) { DragWaterLine(y); });
  // A fit view keeps its scale while the line is dragged, so that the line
  // stays under the mouse, and fits the new frame once it is let go.
  connect(WaterMark, &WaterLineMark::DragEnded, this, [this] { ShowAtScale(false); });
  connect(RBRegul, &QRadioButton::toggled, this, [this](bool regular) {
    if (WaterBox != nullptr) WaterBox->SetWavelengthEnabled(regular);
  });
}

void TFrmVantel::WaterSetupClick(QObject* /*sender*/) {
  if (WaterBox == nullptr) {
    WaterBox = new WaterDialog(this);
    connect(WaterBox, &WaterDialog::Changed, this, [this](const WaterSettings& water) { SetWater(water); });
    connect(WaterBox, &WaterDialog::Shown, this, [this] { PlaceWaterMark(); });
  }
  ShowWaterSettings();
  WaterBox->SetWavelengthEnabled(RBRegul->isChecked());
  WaterBox->show();
  WaterBox->raise();
  WaterBox->activateWindow();
}

void TFrmVantel::SetWater(const WaterSettings& water) {
  // An export takes its copy of the animation on its own thread once it has
  // started, and the window shows the export's frames in its own preview
  // until it ends: the water stays as the export has it meanwhile. A
  // stopped export's thread, left to end by itself, reads only its copy.
  if (ExportSession::Running()) {
    ShowWaterSettings();
    return;
  }
  if (!Animation.SetWater(water)) {
    ShowErrorBox(QString::fromStdString(LangError), tr("没有足够的内存用于淡出或前景图。"));
  }
  const bool mirror = Animation.Water().Kind == WaterKind::Mirror;
  Label2->setEnabled(mirror);
  EditPct->setEnabled(mirror);
  CheckRippleLength();
  ShowWaterSettings();
  if (!Animation.HasPicture()) return;
  SizePanel->setText(QString::fromStdString(Animation.SizeText()));
  ShowAtScale(false);
}

void TFrmVantel::ShowWaterSettings() {
  if (WaterBox != nullptr) WaterBox->ShowSettings(Animation.Water(), Animation.Picture().Height());
}

void TFrmVantel::DragWaterLine(int y) {
  if (!Animation.HasPicture()) return;
  const double rows = (y - kPictureTop) / ScaleFactor;
  const int line = std::clamp(static_cast<int>(std::lround(rows)), 1, Animation.Picture().Height());
  if (line == Animation.WaterLine()) return;
  WaterSettings water = Animation.Water();
  water.Line = {WaterLineUnit::Rows, line};
  SetWater(water);
}

void TFrmVantel::PlaceWaterMark() {
  const bool shown = WaterBox != nullptr && WaterBox->isVisible() && Animation.HasPicture();
  WaterMark->setVisible(shown);
  if (!shown) return;
  WaterMark->PlaceAt(Image1->x(), Image1->y() + Image1->height(), Image1->width());
  WaterMark->raise();
}

}  // namespace vantel
