// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaterDialog.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "ErrorBox.h"
#include "QtColor.h"
#include "Spin2.h"
#include "imagefiles/BmpConvert.h"
#include "imagefiles/PngReader.h"
#include "render/WaterFrame.h"
#include "support/LibLang.h"

namespace vantel {

// Builds a form of sliders, number fields and buttons around one settings value, Water, and emits
// Changed when the user alters it. The slots of sliders and radio buttons write their field of
// Water and call Tell; the tint, overlay and default buttons change Water, then call ShowControls
// and Tell. ShowControls carries Water to the controls with Showing set, so that the slots it sets
// off neither write back nor tell. The two replaceable function objects keep the choosers apart
// from the dialog's own logic.
std::function<QColor(const QColor& initial, QWidget* parent)> ChooseTintColor = [](const QColor& initial,
                                                                                   QWidget* parent) {
  return QColorDialog::getColor(initial, parent, WaterDialog::tr("水面颜色"));
};

std::function<QString(QWidget* parent)> ChooseOverlayFile = [](QWidget* parent) {
  return QFileDialog::getOpenFileName(parent, WaterDialog::tr("打开前景图"), QString(),
                                      WaterDialog::tr("PNG 图像 (*.png)"));
};

namespace {

QSlider* MakeSlider(QWidget* parent, const NumberSetting& setting) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(setting.Min, setting.Max);
  slider->setSingleStep(setting.Step);
  // A tenth of a narrow range comes out as 0 in whole numbers, as for 1 to 1, so the single step
  // is the least a page step can be.
  slider->setPageStep(std::max(setting.Step, (setting.Max - setting.Min) / 10));
  slider->setMinimumWidth(180);
  return slider;
}

TSpinEdit2* MakeEdit(QWidget* parent, const NumberSetting& setting) {
  auto* edit = new TSpinEdit2(parent);
  edit->SetLimits(setting);
  edit->setFixedWidth(64);
  return edit;
}

QIcon Swatch(Color color) {
  QPixmap pixmap(28, 14);
  pixmap.fill(ToQColor(color));
  return QIcon(pixmap);
}

}  // namespace

// Lays out the controls row by row, connects them to Water, and ends with ShowControls, which
// fills them from the default settings without emitting Changed.
WaterDialog::WaterDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("水面设置"));
  setModal(false);
  auto* grid = new QGridLayout;
  int row = 0;
  // Puts the caption into column 0 of the current row without moving on. The row++ in the last
  // addWidget or addLayout of a row does that, so label has to be called before it.
  const auto label = [&](const QString& text, QWidget* buddy) {
    auto* caption = new QLabel(text, this);
    caption->setBuddy(buddy);
    grid->addWidget(caption, row, 0);
    return caption;
  };

  // The line's range follows the picture (ShowSettings).
  SliderLine = MakeSlider(this, {1, 1, 1, 1});
  EditLine = MakeEdit(this, {1, 1, 1, 1});
  label(tr("水位线 (行) :"), EditLine);
  grid->addWidget(SliderLine, row, 1);
  grid->addWidget(EditLine, row++, 2);

  RBMirror = new QRadioButton(tr("倒影"), this);
  RBExisting = new QRadioButton(tr("原有水面"), this);
  auto* kinds = new QButtonGroup(this);
  kinds->addButton(RBMirror);
  kinds->addButton(RBExisting);
  auto* kindRow = new QHBoxLayout;
  kindRow->addWidget(RBMirror);
  kindRow->addWidget(RBExisting);
  kindRow->addStretch();
  label(tr("水面 :"), RBMirror);
  grid->addLayout(kindRow, row++, 1, 1, 2);

  SliderStrength = MakeSlider(this, kStrengthSetting);
  EditStrength = MakeEdit(this, kStrengthSetting);
  label(tr("强度 (%) :"), EditStrength);
  grid->addWidget(SliderStrength, row, 1);
  grid->addWidget(EditStrength, row++, 2);

  SliderWavelength = MakeSlider(this, kWavelengthSetting);
  EditWavelength = MakeEdit(this, kWavelengthSetting);
  LabelWavelength = label(tr("波长 (行) :"), EditWavelength);
  grid->addWidget(SliderWavelength, row, 1);
  grid->addWidget(EditWavelength, row++, 2);

  SliderFade = MakeSlider(this, kFadeSetting);
  LabelFadeValue = new QLabel(this);
  label(tr("淡出 (%) :"), SliderFade);
  grid->addWidget(SliderFade, row, 1);
  grid->addWidget(LabelFadeValue, row++, 2);

  BtnTint = new QPushButton(this);
  label(tr("颜色 :"), BtnTint);
  grid->addWidget(BtnTint, row++, 1, 1, 1, Qt::AlignLeft);

  LabelOverlay = new QLabel(this);
  LabelOverlay->setTextInteractionFlags(Qt::TextSelectableByMouse);
  BtnOverlayOpen = new QPushButton(tr("打开..."), this);
  BtnOverlayClear = new QPushButton(tr("清除"), this);
  auto* overlayRow = new QHBoxLayout;
  overlayRow->addWidget(LabelOverlay, 1);
  overlayRow->addWidget(BtnOverlayOpen);
  overlayRow->addWidget(BtnOverlayClear);
  label(tr("前景图 :"), BtnOverlayOpen);
  grid->addLayout(overlayRow, row++, 1, 1, 2);

  BtnDesigned = new QPushButton(tr("恢复默认"), this);
  BtnClose = new QPushButton(tr("关闭"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BtnDesigned);
  buttons->addStretch();
  buttons->addWidget(BtnClose);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  // Ties the window to the layout's size hint: the user cannot resize it, and it adapts when a
  // text such as the overlay's name changes length.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Moving the line stores it as a row count, whatever unit Water.Line had before.
  Pair(SliderLine, EditLine, [this](int rows) { Water.Line = {WaterLineUnit::Rows, rows}; });
  Pair(SliderStrength, EditStrength, [this](int percent) { Water.StrengthPercent = percent; });
  Pair(SliderWavelength, EditWavelength, [this](int rows) { Water.WavelengthRows = rows; });
  connect(SliderFade, &QSlider::valueChanged, this, [this](int percent) {
    // Set before the test of Showing, so that the text follows the slider when ShowControls moves
    // it too.
    LabelFadeValue->setText(QStringLiteral("%1 %").arg(percent));
    if (Showing) return;
    Water.FadePercent = percent;
    Tell();
  });
  for (QRadioButton* button : {RBMirror, RBExisting}) {
    connect(button, &QRadioButton::toggled, this, [this, button](bool checked) {
      // Switching the kind toggles both buttons. Taking just the one that became checked makes it
      // a single change.
      if (Showing || !checked) return;
      Water.Kind = button == RBExisting ? WaterKind::Existing : WaterKind::Mirror;
      Tell();
    });
  }
  connect(BtnTint, &QPushButton::clicked, this, [this] { ChooseTint(); });
  connect(BtnOverlayOpen, &QPushButton::clicked, this, [this] { OpenOverlay(); });
  connect(BtnOverlayClear, &QPushButton::clicked, this, [this] { ClearOverlay(); });
  connect(BtnDesigned, &QPushButton::clicked, this, [this] {
    Water = WaterSettings{};
    // The name belongs to the overlay that was just replaced, so it goes with it.
    OverlayFile.clear();
    ShowControls();
    Tell();
  });
  connect(BtnClose, &QPushButton::clicked, this, &QDialog::close);
  ShowControls();
}

// The slider carries the value for both controls: typing moves the slider, and its valueChanged
// alone calls change and Tell, so an edit is told once. The two do not call each other endlessly,
// because a slider set to the value it already has emits nothing. The lambda copies change, since
// the function passed in is gone once the constructor's statement ends.
void WaterDialog::Pair(QSlider* slider, TSpinEdit2* edit, const std::function<void(int)>& change) {
  connect(slider, &QSlider::valueChanged, this, [this, edit, change](int value) {
    edit->SetValue(value);
    if (Showing) return;
    change(value);
    Tell();
  });
  // A typed number outside the range counts as its nearest end.
  connect(edit, &QLineEdit::textChanged, this, [slider, edit] { slider->setValue(edit->CheckValue(edit->Value())); });
}

void WaterDialog::ShowSettings(const WaterSettings& water, int pictureHeight) {
  // Compares the pointers, and so must come before Water is overwritten. Settings that come back
  // with the same overlay keep its file name; another overlay did not come from that file.
  if (water.Overlay != Water.Overlay) OverlayFile.clear();
  Water = water;
  // At least one row, so that the line's range from 1 to PictureHeight is never empty.
  PictureHeight = std::max(pictureHeight, 1);
  ShowControls();
}

void WaterDialog::SetWavelengthEnabled(bool enabled) {
  for (QWidget* control : std::initializer_list<QWidget*>{LabelWavelength, SliderWavelength, EditWavelength}) {
    control->setEnabled(enabled);
  }
}

void WaterDialog::ShowControls() {
  Showing = true;
  // A smaller range can move the slider and emit valueChanged at once. Showing is already set, so
  // this does not overwrite Water.Line, which is read just below.
  SliderLine->setRange(1, PictureHeight);
  EditLine->MaxValue = PictureHeight;
  // Converts the line to rows of this picture for display; Water.Line itself keeps its unit.
  SliderLine->setValue(WaterLineRows(Water.Line, PictureHeight));
  EditLine->SetValue(SliderLine->value());
  (Water.Kind == WaterKind::Existing ? RBExisting : RBMirror)->setChecked(true);
  SliderStrength->setValue(Water.StrengthPercent);
  // Set directly as well, because a slider that already stands at the value emits nothing and
  // would not update the edit. The same goes for the wavelength and the fade's label.
  EditStrength->SetValue(Water.StrengthPercent);
  SliderWavelength->setValue(Water.WavelengthRows);
  EditWavelength->SetValue(Water.WavelengthRows);
  SliderFade->setValue(Water.FadePercent);
  LabelFadeValue->setText(QStringLiteral("%1 %").arg(Water.FadePercent));
  BtnTint->setIcon(Swatch(Water.Tint));
  BtnTint->setText(ToQColor(Water.Tint).name(QColor::HexRgb).toUpper());
  LabelOverlay->setText(Water.Overlay ? QFileInfo(OverlayFile).fileName() : tr("(无)"));
  LabelOverlay->setToolTip(Water.Overlay ? OverlayFile : QString());
  BtnOverlayClear->setEnabled(Water.Overlay != nullptr);
  Showing = false;
}

void WaterDialog::Tell() { emit Changed(Water); }

void WaterDialog::ChooseTint() {
  const QColor chosen = ChooseTintColor(ToQColor(Water.Tint), this);
  // Cancelling gives an invalid colour: Water stays as it is and no change is told.
  if (!chosen.isValid()) return;
  Water.Tint = ToColor(chosen);
  ShowControls();
  Tell();
}

void WaterDialog::OpenOverlay() {
  const QString name = ChooseOverlayFile(this);
  if (name.isEmpty()) return;
  // Reads into a new picture, so that a failed read leaves the current overlay in place. Copies of
  // the settings that share the old picture do not see it change either.
  auto overlay = std::make_shared<OverlayPicture>();
  if (const FileResult read = ReadPngOverlay(name.toStdString(), *overlay); !read) {
    ShowErrorBox(QString::fromStdString(LangError),
                 QString::fromStdString(LoadErrorText(read.File()) + "\n") + CauseText(read.Cause()));
    return;
  }
  Water.Overlay = std::move(overlay);
  OverlayFile = name;
  ShowControls();
  Tell();
}

void WaterDialog::ClearOverlay() {
  // Gives up this dialog's share of the picture; copies of the settings that hold it keep theirs.
  Water.Overlay.reset();
  OverlayFile.clear();
  ShowControls();
  Tell();
}

void WaterDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  emit Shown(true);
}

void WaterDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  emit Shown(false);
}

}  // namespace vantel
