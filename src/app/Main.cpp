// SPDX-License-Identifier: GPL-3.0-or-later
#include "Main.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "Apropos.h"
#include "Artwork.h"
#include "BmpImage.h"
#include "ErrorBox.h"
#include "MyMenu.h"
#include "OpenImage.h"
#include "OpenUrl.h"
#include "PictureArea.h"
#include "PictureDrop.h"
#include "Platform.h"
#include "ProductInfo.h"
#include "Spin2.h"
#include "ToolBarImages.h"
#include "ViewScale.h"
#include "imagefiles/BmpConvert.h"
#include "support/FoncUtils.h"
#include "support/LibLang.h"
#include "support/Settings.h"

namespace vantel {

TFrmVantel* FrmVantel = nullptr;

namespace {

constexpr std::uint16_t kShortCutOpen = kShortCutCtrl | 'O';
constexpr std::uint16_t kShortCutExport = kShortCutCtrl | 'S';
constexpr std::uint16_t kShortCutQuit = kShortCutCtrl | 'Q';
constexpr std::uint16_t kShortCutAnimate = kKeyEnter;

constexpr int kPnlOutilsHeight = 49;
constexpr int kToolButtonWidth = 50;
constexpr int kToolButtonHeight = 42;
constexpr int kBevelHeight = 35;
constexpr int kSpinWidth = 57;
constexpr int kSpinHeight = 21;
constexpr int kRadioWidth = 97;
constexpr int kRadioHeight = 17;
// The smallest room kept between a label and its edit, or before a separator.
constexpr int kMinGap = 6;
// Image1's place in the scroll area, and the spacer PnlImg after the preview:
// the margins that every view scale keeps.
constexpr int kPictureLeft = 8;
constexpr int kPictureTop = 8;
constexpr int kSpacerWidth = 9;
constexpr int kSpacerHeight = 8;
// A fit view waits this long after the last change of the window's size
// before it scales the picture anew.
constexpr int kFitDelayMs = 80;
constexpr int kMinWidth = 400;
constexpr int kMinHeight = 300;

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// An action's caption without the shortcut text after its tab.
QString Caption(const QAction* action) { return action->text().section(u'\t', 0, 0); }

// A hint as the tool-tip shows it: the hints' line breaks are single
// carriage returns, which Qt's labels do not break at.
void SetHint(QWidget* widget, const std::string& hint) {
  widget->setToolTip(Utf8(hint).replace(u'\r', u'\n'));
}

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
  edit->MinValue = setting.Min;
  edit->MaxValue = setting.Max;
  edit->Increment = setting.Step;
  edit->EditorEnabled = false;
  edit->SetValue(setting.Default);
  return edit;
}

// The menu items of a choice list its values in the order of the settings
// table: the value an item stands for, and the one item checked for a value.
int ChoiceOf(const ChoiceSetting& setting, std::initializer_list<const QAction*> items, const QObject* sender) {
  std::size_t index = 0;
  for (const QAction* item : items) {
    if (item == sender) return setting.Values[index].Value;
    ++index;
  }
  return setting.Default;
}

void CheckChoice(const ChoiceSetting& setting, std::initializer_list<QAction*> items, int value) {
  std::size_t index = 0;
  for (QAction* item : items) item->setChecked(setting.Values[index++].Value == value);
}

QAction* AddCheckItem(QMenu* menu, const char* caption) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setCheckable(true);
  return action;
}

}  // namespace

TFrmVantel::TFrmVantel(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Reflection generator"));
  setWindowIcon(ProgramIcon());
  resize(590, 452);
  setMinimumSize(kMinWidth, kMinHeight);
  AcceptPictureDrops(*this);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setCentralWidget(central);

  CreateOutils();
  CreatePictureArea();
  layout->addWidget(PnlOutils);
  layout->addWidget(ScrollBox, 1);
  CreateStatusBar();
  CreateMenus();

  Timer = new QTimer(this);
  Timer->setInterval(kSpeedSetting.Default);
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(Timer); });
  FitTimer = new QTimer(this);
  FitTimer->setSingleShot(true);
  FitTimer->setInterval(kFitDelayMs);
  connect(FitTimer, &QTimer::timeout, this, [this] { ShowAtScale(false); });

  FormCreate(this);
}

TFrmVantel::~TFrmVantel() {
  if (FrmVantel == this) FrmVantel = nullptr;
}

void TFrmVantel::CreateOutils() {
  PnlOutils = new QWidget(this);
  PnlOutils->setFixedHeight(kPnlOutilsHeight);
  // The line across the top follows the panel's width; the rest keeps its
  // own places (PlaceOutils).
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
  ToolBar->setAccessibleName(QString::fromUtf8("工具栏"));
  BtnOpen->setAccessibleName(QString::fromUtf8("打开按钮"));
  BtnAnimation->setAccessibleName(QString::fromUtf8("动画按钮"));
  BtnSauve->setAccessibleName(QString::fromUtf8("保存按钮"));
  BtnAnimation->setEnabled(false);
  BtnSauve->setEnabled(false);
  connect(BtnOpen, &QToolButton::clicked, this, [this] { BtnOpenClick(BtnOpen); });
  connect(BtnAnimation, &QToolButton::clicked, this, [this] { BtnAnimationClick(BtnAnimation); });
  connect(BtnSauve, &QToolButton::clicked, this, [this] { BtnSauveClick(BtnSauve); });

  Bevel2 = MakeBevel(PnlOutils, QFrame::VLine);
  Bevel3 = MakeBevel(PnlOutils, QFrame::VLine);
  Bevel4 = MakeBevel(PnlOutils, QFrame::VLine);

  Label1 = new QLabel(QString::fromUtf8("图像 :"), PnlOutils);
  EditFrames = MakeSetting(PnlOutils, kFrameCountSetting);
  Label1->setBuddy(EditFrames);

  Label2 = new QLabel(QString::fromUtf8("高度 (%) :"), PnlOutils);
  EditPct = MakeSetting(PnlOutils, kHeightPercentSetting);
  Label2->setBuddy(EditPct);

  RBPerspective = new QRadioButton(QString::fromUtf8("透视图"), PnlOutils);
  RBRegul = new QRadioButton(QString::fromUtf8("倒影图"), PnlOutils);
  RBPerspective->setChecked(true);

  connect(EditFrames, &QLineEdit::textChanged, this, [this] { EditFramesChange(EditFrames); });
  connect(EditPct, &QLineEdit::textChanged, this, [this] { EditPctChange(EditPct); });
  PlaceOutils();
}

void TFrmVantel::PlaceOutils() {
  ToolBar->setGeometry(2, 4, 3 * kToolButtonWidth, kToolButtonHeight);
  int right = ToolBar->geometry().right() + 1;
  // Each piece sits at its designed place or, when what comes before it has
  // grown with the font, just after that.
  const auto place = [&right](int designedX) { return std::max(designedX, right + kMinGap); };
  const auto placeBevel = [&](QFrame* bevel, int designedX) {
    bevel->setGeometry(place(designedX), (kPnlOutilsHeight - kBevelHeight) / 2, 2, kBevelHeight);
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
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) PlaceOutils();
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
  StatusPanel0 = new QLabel(StatusBar);
  StatusPanel0->setFixedWidth(100);
  StatusPanel0->setAlignment(Qt::AlignCenter);
  StatusPanel1 = new QLabel(StatusBar);
  StatusPanel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StatusBar->addWidget(StatusPanel0);
  StatusBar->addWidget(StatusPanel1, 1);
}

void TFrmVantel::CreateMenus() {
  MenuFichier = menuBar()->addMenu(QString::fromUtf8("文件(&F)"));
  FichierOuvrir = MenuFichier->addAction(QString::fromUtf8("打开..."));
  MenuFichier->addSeparator();
  FichierExporter = MenuFichier->addAction(QString::fromUtf8("输出..."));
  FichierExporter->setEnabled(false);
  MenuFichier->addSeparator();
  FichierQuitter = MenuFichier->addAction(QString::fromUtf8("退出"));

  MenuOption = menuBar()->addMenu(QString::fromUtf8("选项(&O)"));
  OptionAnimer = AddCheckItem(MenuOption, "动画");
  OptionAnimer->setEnabled(false);
  MenuOption->addSeparator();
  OptionVitesse = MenuOption->addMenu(QString::fromUtf8("速度"));
  VitesseLente = AddCheckItem(OptionVitesse, "慢速");
  VitesseMoyenne = AddCheckItem(OptionVitesse, "中等");
  VitesseRapide = AddCheckItem(OptionVitesse, "快速");
  CheckChoice(kSpeedSetting, {VitesseLente, VitesseMoyenne, VitesseRapide}, kSpeedSetting.Default);
  OptionVague = MenuOption->addMenu(QString::fromUtf8("波纹类型"));
  OndeCourte = AddCheckItem(OptionVague, "短波");
  OndeMoyenne = AddCheckItem(OptionVague, "中波");
  OndeLongue = AddCheckItem(OptionVague, "长波");
  CheckChoice(kRippleLengthSetting, {OndeCourte, OndeMoyenne, OndeLongue}, kRippleLengthSetting.Default);

  CreateViewMenu();

  MenuAide = menuBar()->addMenu(QString::fromUtf8("关于(&A)"));
  MenuWeb = MenuAide->addAction(QString::fromUtf8("官方网站"));
  MenuAide->addSeparator();
  MenuAPropos = MenuAide->addAction(QString::fromUtf8("关于 Vantel"));

  // F10 opens the first menu, as on other desktops.
  auto* menuKey = new QAction(this);
  menuKey->setShortcut(Qt::Key_F10);
  addAction(menuKey);
  connect(menuKey, &QAction::triggered, this, [this] { menuBar()->setActiveAction(MenuFichier->menuAction()); });

  connect(MenuWeb, &QAction::triggered, this, [this] { MenuWebClick(MenuWeb); });
  connect(MenuAPropos, &QAction::triggered, this, [this] { MenuAProposClick(MenuAPropos); });
  connect(FichierOuvrir, &QAction::triggered, this, [this] { FichierOuvrirClick(FichierOuvrir); });
  connect(FichierExporter, &QAction::triggered, this, [this] { FichierExporterClick(FichierExporter); });
  connect(FichierQuitter, &QAction::triggered, this, [this] { FichierQuitterClick(FichierQuitter); });
  connect(OptionAnimer, &QAction::triggered, this, [this] { OptionAnimerClick(OptionAnimer); });
  connect(MenuOption, &QMenu::aboutToShow, this, [this] { MenuOptionClick(MenuOption); });
  for (QAction* item : {VitesseLente, VitesseMoyenne, VitesseRapide}) {
    connect(item, &QAction::triggered, this, [this, item] { VitesseClick(item); });
  }
  for (QAction* item : {OndeCourte, OndeMoyenne, OndeLongue}) {
    connect(item, &QAction::triggered, this, [this, item] { OndeClick(item); });
  }
}

void TFrmVantel::CreateViewMenu() {
  MenuView = menuBar()->addMenu(QString::fromUtf8("视图(&V)"));
  View100 = AddCheckItem(MenuView, "100%");
  View50 = AddCheckItem(MenuView, "50%");
  View25 = AddCheckItem(MenuView, "25%");
  ViewFit = AddCheckItem(MenuView, "适合窗口");
  MenuView->addSeparator();
  ViewZoomIn = MenuView->addAction(QString::fromUtf8("放大"));
  ViewZoomOut = MenuView->addAction(QString::fromUtf8("缩小"));
  const std::pair<QAction*, ViewScale> items[] = {
      {View100, ViewScale::Full}, {View50, ViewScale::Half}, {View25, ViewScale::Quarter}, {ViewFit, ViewScale::Fit}};
  for (const auto& [item, scale] : items) {
    connect(item, &QAction::triggered, this, [this, scale = scale] { SetViewScale(scale); });
  }
  connect(ViewZoomIn, &QAction::triggered, this, [this] { ZoomBy(1); });
  connect(ViewZoomOut, &QAction::triggered, this, [this] { ZoomBy(-1); });
  CheckViewScale();
}

void TFrmVantel::SetShortCut(QAction* action, std::uint16_t shortCut) {
  action->setText(Caption(action) + u'\t' + Utf8(KeyShortCutToText(shortCut)));
  // The tab in the text keeps Qt from adding its own shortcut text.
  action->setShortcuts(KeySequencesOf(shortCut));
}

void TFrmVantel::FormCreate(QObject* /*sender*/) {
  // There is no visual style to ask about: the themed look is the program's
  // own, on request. The spin edits place their arrows for it when the
  // window is first shown.
  XPThemed = ThemedLookRequested();
  Animation.SetFrameCount(EditFrames->Value());
  Animation.SetFrameIndex(0);
  Animation.SetWaveLength(kRippleLengthSetting.Default);
  // Shadowed pictures for enabled buttons, grey ones for disabled buttons.
  const QList<QIcon> icons = MakeToolBarIcons(palette().color(QPalette::Button));
  BtnOpen->setIcon(icons.at(static_cast<qsizetype>(ToolImage::Open)));
  BtnSauve->setIcon(icons.at(static_cast<qsizetype>(ToolImage::Export)));
  BtnAnimation->setIcon(icons.at(static_cast<qsizetype>(ToolImage::Animation)));
  InitTexts();
  // The shortcut texts name their keys with the texts just put in place.
  SetShortCut(FichierOuvrir, kShortCutOpen);
  SetShortCut(FichierExporter, kShortCutExport);
  SetShortCut(FichierQuitter, kShortCutQuit);
  SetShortCut(OptionAnimer, kShortCutAnimate);
  SetShortCut(View100, kShortCutCtrl | '0');
  // Plus is typed with Shift on most layouts, so Ctrl with the key under it
  // zooms in as well.
  ViewZoomIn->setText(Caption(ViewZoomIn) + u'\t' + Utf8(LangCtrl) + u'+');
  ViewZoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  ViewZoomOut->setText(Caption(ViewZoomOut) + u'\t' + Utf8(LangCtrl) + u'-');
  ViewZoomOut->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  if (XPThemed) OwnerDrawMainMenu(menuBar(), true);
  qApp->installEventFilter(this);
  ScrollBox->setFocus();
}

void TFrmVantel::InitTexts() {
  SetHint(EditFrames, "Number of images\rmaking up animation");
  SetHint(EditPct, "Height of the reflection in proportion to\rthe height of the original image");
  SetHint(BtnOpen, CaptionToHint(Caption(FichierOuvrir).toStdString()));
  SetHint(BtnAnimation, Caption(OptionAnimer).toStdString());
  SetHint(BtnSauve, CaptionToHint(Caption(FichierExporter).toStdString()));
  SetEnglishTexts();
}

bool TFrmVantel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  // The event reaches the filter again for each parent it is passed on to;
  // both handlers give the same result however often they run.
  const auto* keyEvent = static_cast<QKeyEvent*>(event);
  // Qt sends a release before every repeated press of a held key; the key
  // has not been let go, so the step must not fall back to 5.
  if (event->type() == QEvent::KeyRelease && keyEvent->isAutoRepeat()) return false;
  int key = keyEvent->key();
  if (event->type() == QEvent::KeyPress) {
    FormKeyDown(this, key, keyEvent->modifiers());
  } else {
    FormKeyUp(this, key, keyEvent->modifiers());
  }
  return false;
}

void TFrmVantel::FormKeyDown(QObject* /*sender*/, int& key, Qt::KeyboardModifiers /*shift*/) {
  if (key == Qt::Key_Shift) EditPct->Increment = 1;
}

void TFrmVantel::FormKeyUp(QObject* /*sender*/, int& /*key*/, Qt::KeyboardModifiers /*shift*/) {
  EditPct->Increment = kHeightPercentSetting.Step;
}

void TFrmVantel::OpenPicture(const std::string& fileName) {
  Timer->stop();
  std::string chosen = fileName;
  Bitmap picture;
  if (!OpenImage(chosen, picture, {})) return;
  if (!Animation.SetPicture(std::move(picture))) {
    // The mirror did not fit in memory: the old picture stays.
    ShowErrorBox(Utf8(LangError), Utf8(LoadErrorText(chosen)));
    return;
  }
  FileName = chosen;
  ShowFileName();
  ViewPictureChanged = true;
  SizePreview();
  FichierExporter->setEnabled(true);
  OptionAnimer->setEnabled(true);
  BtnAnimation->setEnabled(true);
  BtnSauve->setEnabled(true);
}

void TFrmVantel::SizePreview() {
  Animation.SizePreview(EditPct->Value());
  StatusPanel0->setText(Utf8(Animation.SizeText()));
  ShowAtScale(false);
}

void TFrmVantel::SetViewScale(ViewScale scale) {
  Scale = scale;
  CheckViewScale();
  ShowAtScale(true);
}

void TFrmVantel::ZoomBy(int steps) { SetViewScale(ZoomedScale(Scale, ScaleFactor, steps)); }

void TFrmVantel::CheckViewScale() {
  View100->setChecked(Scale == ViewScale::Full);
  View50->setChecked(Scale == ViewScale::Half);
  View25->setChecked(Scale == ViewScale::Quarter);
  ViewFit->setChecked(Scale == ViewScale::Fit);
}

void TFrmVantel::ShowAtScale(bool keepCentre) {
  if (!Animation.HasPicture()) return;
  const int width = Animation.Picture().Width();
  const int pictureHeight = Animation.Picture().Height();
  const int previewHeight = static_cast<int>(Animation.ShownRows().size());
  const bool fit = Scale == ViewScale::Fit;
  ScaleFactor = fit ? FitFactor({width, pictureHeight + previewHeight},
                                {kPictureLeft + kSpacerWidth, kPictureTop + kSpacerHeight},
                                ScrollBox->maximumViewportSize())
                    : FixedFactor(Scale);
  // The content shown: the picture and its reflection under it.
  const auto shown = [this] {
    return QRect(kPictureLeft, kPictureTop, Image1->width(), Image1->height() + Preview->height());
  };
  const ViewCentre centre =
      CentreOfView(shown(), {ScrollBox->horizontalScrollBar()->value(), ScrollBox->verticalScrollBar()->value()},
                   ScrollBox->viewport()->size());

  const int shownWidth = ShownLength(width, ScaleFactor, fit);
  if (ViewPictureChanged || View.Width() != shownWidth) View.SetPicture(Animation, shownWidth);
  ViewPictureChanged = false;
  View.SetHeights(ShownLength(pictureHeight, ScaleFactor, fit), ShownLength(previewHeight, ScaleFactor, fit));

  Image1->setGeometry(kPictureLeft, kPictureTop, View.Width(), View.PictureHeight());
  Preview->setGeometry(Image1->x(), Image1->y() + Image1->height(), View.Width(), View.PreviewHeight());
  PnlImg->move(Preview->x() + Preview->width(), Preview->y() + Preview->height());
  FitScrollContent();
  Image1->update();
  Preview->update();
  if (keepCentre) {
    // Read anew: the content's new size may have shown or hidden a scroll bar.
    const QPoint scroll = ScrollToCentre(centre, shown(), ScrollBox->viewport()->size());
    ScrollBox->horizontalScrollBar()->setValue(scroll.x());
    ScrollBox->verticalScrollBar()->setValue(scroll.y());
  }
}

void TFrmVantel::FitScrollContent() {
  ScrollContent->resize(PnlImg->x() + PnlImg->width(), PnlImg->y() + PnlImg->height());
}

Color TFrmVantel::BackgroundColor() const { return Animation.BackgroundColor(); }

void TFrmVantel::NextFrame() {
  Animation.SetMode(RBPerspective->isChecked() ? RippleMode::Perspective : RippleMode::Regular);
  Animation.NextFrame();
  Preview->repaint();
}

void TFrmVantel::ShowFileName() { StatusPanel1->setText(Utf8(FileName)); }

void TFrmVantel::ShowProgress(int frame) {
  StatusPanel1->setText(QStringLiteral("Exporting image %1").arg(frame));
  StatusBar->repaint();
}

void TFrmVantel::ShowStopping() {
  StatusPanel1->setText(QStringLiteral("Stopping the export…"));
  StatusBar->repaint();
}

void TFrmVantel::TimerTimer(QObject* /*sender*/) {
  // The view draws the frame from the mirror, so the timer only works out
  // which rows it shows; the preview's pixels are written when read.
  Animation.SetMode(RBPerspective->isChecked() ? RippleMode::Perspective : RippleMode::Regular);
  Animation.AdvanceFrame();
  Preview->repaint();
}
void TFrmVantel::FichierOuvrirClick(QObject* /*sender*/) { OpenPicture(); }
void TFrmVantel::BtnOpenClick(QObject* /*sender*/) { OpenPicture(); }
void TFrmVantel::FichierExporterClick(QObject* /*sender*/) { ExportAnimation(); }
void TFrmVantel::BtnSauveClick(QObject* /*sender*/) { ExportAnimation(); }
void TFrmVantel::FichierQuitterClick(QObject* /*sender*/) { close(); }

void TFrmVantel::OptionAnimerClick(QObject* /*sender*/) {
  if (Timer->isActive()) {
    Timer->stop();
  } else {
    Timer->start();
  }
}

void TFrmVantel::BtnAnimationClick(QObject* sender) { OptionAnimerClick(sender); }

void TFrmVantel::MenuOptionClick(QObject* /*sender*/) { OptionAnimer->setChecked(Timer->isActive()); }

void TFrmVantel::VitesseClick(QObject* sender) {
  // A running timer restarts with the new interval at once.
  Timer->setInterval(ChoiceOf(kSpeedSetting, {VitesseLente, VitesseMoyenne, VitesseRapide}, sender));
  CheckChoice(kSpeedSetting, {VitesseLente, VitesseMoyenne, VitesseRapide}, Timer->interval());
}

void TFrmVantel::OndeClick(QObject* sender) {
  Animation.SetWaveLength(ChoiceOf(kRippleLengthSetting, {OndeCourte, OndeMoyenne, OndeLongue}, sender));
  CheckChoice(kRippleLengthSetting, {OndeCourte, OndeMoyenne, OndeLongue}, WaveLength());
}

void TFrmVantel::EditFramesChange(QObject* /*sender*/) { Animation.SetFrameCount(EditFrames->Value()); }

void TFrmVantel::EditPctChange(QObject* /*sender*/) {
  if (Animation.HasPicture()) SizePreview();
}

void TFrmVantel::MenuAProposClick(QObject* /*sender*/) {
  if (AProposForm != nullptr) AProposForm->exec();
}

void TFrmVantel::MenuWebClick(QObject* /*sender*/) { OpenUrl(QUrl(QString::fromUtf8(kHomePageUrl))); }

}  // namespace vantel
