// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout: the tool panel, the picture area and the status
// bar, and the tool panel's places as the font changes.
#include "Main.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Artwork.h"
#include "BmpImage.h"
#include "ElidingLabel.h"
#include "Main_Layout.h"
#include "PictureArea.h"
#include "RadioGroup.h"
#include "Spin2.h"
#include "support/Settings.h"

namespace vantel {

namespace {

constexpr int kToolPanelHeight = 49;
constexpr int kToolButtonWidth = 50;
constexpr int kToolButtonHeight = 42;
constexpr int kBevelHeight = 35;
constexpr int kSpinWidth = 57;
constexpr int kSpinHeight = 21;
constexpr int kRadioWidth = 97;
constexpr int kRadioHeight = 17;
// The smallest room kept between a label and its edit, or before a separator.
constexpr int kMinGap = 6;

QFrame* MakeBevel(QWidget* parent, QFrame::Shape shape) {
  auto* bevel = new QFrame(parent);
  bevel->setFrameShape(shape);
  bevel->setFrameShadow(QFrame::Sunken);
  return bevel;
}

QToolButton* MakeToolButton(QWidget* parent, ToolImage image, int index) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  button->setIcon(QIcon(PaintToolImage(image)));
  button->setIconSize(QSize(kToolImageWidth, kToolImageHeight));
  button->setGeometry(index * kToolButtonWidth, 0, kToolButtonWidth, kToolButtonHeight);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// A spin edit for one of the settings: arrows only, no typing.
TSpinEdit2* MakeSetting(QWidget* parent, const NumberSetting& setting) {
  auto* edit = new TSpinEdit2(parent);
  edit->SetLimits(setting);
  edit->EditorEnabled = false;
  edit->SetValue(setting.Default);
  return edit;
}

}  // namespace

void TFrmVantel::CreateToolPanel() {
  PnlOutils = new QWidget(this);
  PnlOutils->setFixedHeight(kToolPanelHeight);
  // The line across the top follows the panel's width; the rest keeps its
  // own places (PlaceToolPanel).
  Bevel1 = MakeBevel(PnlOutils, QFrame::HLine);
  auto* topLine = new QVBoxLayout(PnlOutils);
  topLine->setContentsMargins(0, 0, 0, 0);
  topLine->addWidget(Bevel1);
  topLine->addStretch();

  ToolBar = new QWidget(PnlOutils);
  BtnOpen = MakeToolButton(ToolBar, ToolImage::Open, 0);
  BtnAnimation = MakeToolButton(ToolBar, ToolImage::Animation, 1);
  BtnSauve = MakeToolButton(ToolBar, ToolImage::Export, 2);
  // Their captions are not shown (the tool bar shows images only), but they
  // name the buttons for accessibility tools.
  ToolBar->setAccessibleName(tr("工具栏"));
  BtnOpen->setAccessibleName(tr("打开按钮"));
  BtnAnimation->setAccessibleName(tr("动画按钮"));
  BtnSauve->setAccessibleName(tr("保存按钮"));
  BtnAnimation->setEnabled(false);
  BtnSauve->setEnabled(false);
  connect(BtnOpen, &QToolButton::clicked, this, [this] { BtnOpenClick(BtnOpen); });
  connect(BtnAnimation, &QToolButton::clicked, this, [this] { BtnAnimationClick(BtnAnimation); });
  connect(BtnSauve, &QToolButton::clicked, this, [this] { BtnSauveClick(BtnSauve); });

  Bevel2 = MakeBevel(PnlOutils, QFrame::VLine);
  Bevel3 = MakeBevel(PnlOutils, QFrame::VLine);
  Bevel4 = MakeBevel(PnlOutils, QFrame::VLine);

  Label1 = new QLabel(tr("图像 :"), PnlOutils);
  EditFrames = MakeSetting(PnlOutils, kFrameCountSetting);
  Label1->setBuddy(EditFrames);

  Label2 = new QLabel(tr("高度 (%) :"), PnlOutils);
  EditPct = MakeSetting(PnlOutils, kHeightPercentSetting);
  Label2->setBuddy(EditPct);

  RBPerspective = new QRadioButton(tr("透视图"), PnlOutils);
  RBRegul = new QRadioButton(tr("倒影图"), PnlOutils);
  RBPerspective->setChecked(true);
  TabToCheckedButton({RBPerspective, RBRegul});

  connect(EditFrames, &QLineEdit::textChanged, this, [this] { EditFramesChange(EditFrames); });
  connect(EditPct, &QLineEdit::textChanged, this, [this] { EditPctChange(EditPct); });
  PlaceToolPanel();
}

void TFrmVantel::PlaceToolPanel() {
  ToolBar->setGeometry(2, 4, 3 * kToolButtonWidth, kToolButtonHeight);
  int right = ToolBar->geometry().right() + 1;
  // Each piece sits at its designed place or, when what comes before it has
  // grown with the font, just after that.
  const auto place = [&right](int designedX) { return std::max(designedX, right + kMinGap); };
  const auto placeBevel = [&](QFrame* bevel, int designedX) {
    bevel->setGeometry(place(designedX), (kToolPanelHeight - kBevelHeight) / 2, 2, kBevelHeight);
    right = bevel->geometry().right() + 1;
  };
  const auto placeSetting = [&](QLabel* label, int labelX, TSpinEdit2* edit, int editX) {
    const int labelLeft = place(labelX);
    const QSize labelSize = label->sizeHint();
    right = labelLeft + labelSize.width();
    edit->setGeometry(place(editX), 16, kSpinWidth, kSpinHeight);
    label->setGeometry(labelLeft, edit->y() + (edit->height() - labelSize.height()) / 2, labelSize.width(),
                       labelSize.height());
    right = edit->geometry().right() + 1;
  };
  placeBevel(Bevel2, 156);
  placeSetting(Label1, 170, EditFrames, 216);
  placeBevel(Bevel3, 286);
  placeSetting(Label2, 300, EditPct, 366);
  placeBevel(Bevel4, 436);
  const int radioLeft = place(448);
  const int radioWidth = std::max({kRadioWidth, RBPerspective->sizeHint().width(), RBRegul->sizeHint().width()});
  const int radioHeight = std::max({kRadioHeight, RBPerspective->sizeHint().height(), RBRegul->sizeHint().height()});
  RBPerspective->setGeometry(radioLeft, 9 - (radioHeight - kRadioHeight) / 2, radioWidth, radioHeight);
  RBRegul->setGeometry(radioLeft, 27 - (radioHeight - kRadioHeight) / 2, radioWidth, radioHeight);
  // The window never gets so narrow that a control of the panel is cut off.
  setMinimumWidth(std::max(kMinWidth, RBRegul->geometry().right() + 1 + kMinGap));
}

void TFrmVantel::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) PlaceToolPanel();
}

void TFrmVantel::CreatePictureArea() {
  ScrollBox = new PictureArea(this);
  ScrollBox->setBackgroundRole(QPalette::Dark);
  ScrollContent = new QWidget;
  ScrollContent->setBackgroundRole(QPalette::Dark);
  Image1 = new TBmpImage(ScrollContent);
  Image1->setGeometry(kPictureLeft, kPictureTop, 0, 0);
  Preview = new TBmpImage(ScrollContent);
  Preview->setGeometry(kPictureLeft, kPictureTop, 0, 0);
  // Both show what View makes of the animation at the view scale, only for
  // the part being painted.
  Image1->SetPixelSource([this](const QRect& area, std::uint32_t* pixels, std::ptrdiff_t stride) {
    View.PictureRows(area.top(), area.bottom() + 1, area.left(), area.right() + 1, pixels, stride);
  });
  Preview->SetPixelSource([this](const QRect& area, std::uint32_t* pixels, std::ptrdiff_t stride) {
    View.ReflectionRows(area.top(), area.bottom() + 1, area.left(), area.right() + 1, pixels, stride);
  });
  connect(ScrollBox, &PictureArea::ZoomStep, this, [this](int steps) { ZoomBy(steps); });
  connect(ScrollBox, &PictureArea::ViewportResized, this, [this] {
    if (Scale == ViewScale::Fit && Animation.HasPicture()) FitTimer->start();
  });
  // Without a fill of its own the spacer has its parent's colour.
  PnlImg = new QWidget(ScrollContent);
  PnlImg->setGeometry(kPictureLeft, kPictureTop, kSpacerWidth, kSpacerHeight);
  ScrollBox->setWidget(ScrollContent);
  FitScrollContent();
}

void TFrmVantel::CreateStatusBar() {
  StatusBar = statusBar();
  SizePanel = new QLabel(StatusBar);
  SizePanel->setFixedWidth(100);
  SizePanel->setAlignment(Qt::AlignCenter);
  MessagePanel = new ElidingLabel(StatusBar);
  MessagePanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StatusBar->addWidget(SizePanel);
  StatusBar->addWidget(MessagePanel, 1);
  ExportProgress = new QProgressBar(StatusBar);
  ExportProgress->setToolTip(tr("Esc 停止"));
  ExportProgress->setTextVisible(false);
  ExportProgress->setFixedWidth(160);
  ExportProgress->hide();
  StatusBar->addPermanentWidget(ExportProgress);
}

}  // namespace vantel
