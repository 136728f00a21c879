// SPDX-License-Identifier: GPL-3.0-or-later
#include "Main.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <string>
#include <utility>

#include "Apropos.h"
#include "Artwork.h"
#include "BmpImage.h"
#include "ErrorBox.h"
#include "Main_Layout.h"
#include "MyMenu.h"
#include "OpenImage.h"
#include "OpenUrl.h"
#include "PictureArea.h"
#include "PictureDrop.h"
#include "Platform.h"
#include "ProductInfo.h"
#include "Spin2.h"
#include "ToolBarImages.h"
#include "imagefiles/BmpConvert.h"
#include "support/FoncUtils.h"
#include "support/LibLang.h"
#include "support/Settings.h"

namespace vantel {

TFrmVantel* FrmVantel = nullptr;

namespace {

// A fit view waits this long after the last change of the window's size
// before it scales the picture anew.
constexpr int kFitDelayMs = 80;

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// A hint as the tool-tip shows it: the hints' line breaks are single
// carriage returns, which Qt's labels do not break at.
void SetHint(QWidget* widget, const std::string& hint) {
  widget->setToolTip(Utf8(hint).replace(u'\r', u'\n'));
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

  CreateToolPanel();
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
  SetShortCuts();
  if (XPThemed) OwnerDrawMainMenu(menuBar(), true);
  qApp->installEventFilter(this);
  ScrollBox->setFocus();
}

void TFrmVantel::InitTexts() {
  SetHint(EditFrames, "Number of images\rmaking up animation");
  SetHint(EditPct, "Height of the reflection in proportion to\rthe height of the original image");
  SetHint(BtnOpen, CaptionToHint(ItemCaption(FichierOuvrir->text()).toStdString()));
  SetHint(BtnAnimation, ItemCaption(OptionAnimer->text()).toStdString());
  SetHint(BtnSauve, CaptionToHint(ItemCaption(FichierExporter->text()).toStdString()));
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
  SizePanel->setText(Utf8(Animation.SizeText()));
  ShowAtScale(false);
}

Color TFrmVantel::BackgroundColor() const { return Animation.BackgroundColor(); }

void TFrmVantel::NextFrame() {
  Animation.SetMode(RBPerspective->isChecked() ? RippleMode::Perspective : RippleMode::Regular);
  Animation.NextFrame();
  Preview->repaint();
}

void TFrmVantel::ShowFileName() { MessagePanel->setText(Utf8(FileName)); }

void TFrmVantel::ShowProgress(int frame) {
  MessagePanel->setText(QStringLiteral("Exporting image %1").arg(frame));
  StatusBar->repaint();
}

void TFrmVantel::ShowStopping() {
  MessagePanel->setText(QStringLiteral("Stopping the export…"));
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

void TFrmVantel::EditFramesChange(QObject* /*sender*/) { Animation.SetFrameCount(EditFrames->Value()); }

void TFrmVantel::EditPctChange(QObject* /*sender*/) {
  if (Animation.HasPicture()) SizePreview();
}

void TFrmVantel::MenuAProposClick(QObject* /*sender*/) {
  if (AProposForm != nullptr) AProposForm->exec();
}

void TFrmVantel::MenuWebClick(QObject* /*sender*/) { OpenUrl(QUrl(QString::fromUtf8(kHomePageUrl))); }

}  // namespace vantel
