// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

#include <cstdint>
#include <string>

#include "ViewScale.h"
#include "render/ReflectionAnimation.h"
#include "render/ReflectionView.h"
#include "support/Color.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QRadioButton;
class QStatusBar;
class QTimer;
class QToolButton;

namespace vantel {

class PictureArea;
class TBmpImage;
class TSpinEdit2;

// The main window: the opened picture with its reflection preview under it,
// the animation settings, menus, tool bar, status bar and the animation
// timer. The picture state lives in Animation; the window drives it and
// shows it. Controls and handlers are public so that the exporters and tests
// reach them as the window's own code does.
class TFrmVantel : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFrmVantel(QWidget* parent = nullptr);
  ~TFrmVantel() override;

  // The tool panel: tool bar, the two settings and the ripple mode.
  QWidget* PnlOutils;
  QFrame* Bevel1;
  QWidget* ToolBar;
  QToolButton* BtnOpen;
  QToolButton* BtnAnimation;
  QToolButton* BtnSauve;
  QFrame* Bevel2;
  QFrame* Bevel3;
  QFrame* Bevel4;
  QLabel* Label1;
  TSpinEdit2* EditFrames;
  QLabel* Label2;
  TSpinEdit2* EditPct;
  QRadioButton* RBPerspective;
  QRadioButton* RBRegul;

  // The picture area: Image1 at (8, 8), Preview under it and the spacer
  // PnlImg at the preview's bottom-right corner, on ScrollContent.
  PictureArea* ScrollBox;
  QWidget* ScrollContent;
  TBmpImage* Image1;
  TBmpImage* Preview;
  QWidget* PnlImg;

  // The two panels: the size text, centred, then the file name or the
  // progress of an export.
  QStatusBar* StatusBar;
  QLabel* SizePanel;
  QLabel* MessagePanel;

  // Stopped at start-up, 120 ms.
  QTimer* Timer;

  QMenu* MenuFichier;
  QAction* FichierOuvrir;
  QAction* FichierExporter;
  QAction* FichierQuitter;
  QMenu* MenuOption;
  QAction* OptionAnimer;
  QMenu* OptionVitesse;
  QAction* VitesseLente;
  QAction* VitesseMoyenne;
  QAction* VitesseRapide;
  QMenu* OptionVague;
  QAction* OndeCourte;
  QAction* OndeMoyenne;
  QAction* OndeLongue;
  // The view scale: 100 %, 50 %, 25 %, fit, zoom in and out.
  QMenu* MenuView;
  QAction* View100;
  QAction* View50;
  QAction* View25;
  QAction* ViewFit;
  QAction* ViewZoomIn;
  QAction* ViewZoomOut;
  QMenu* MenuAide;
  QAction* MenuWeb;
  QAction* MenuAPropos;

  // The opened picture (the picture of Image1), MirrorBmp, the preview's
  // bitmap, FrameCount, FrameIndex and WaveLength.
  ReflectionAnimation Animation;
  // What the picture area shows of Animation at the view scale.
  ReflectionView View;
  ViewScale Scale = ViewScale::Full;
  // The factor the picture is shown at (that of Fit follows the window).
  double ScaleFactor = 1.0;
  // Full path of the opened picture as OpenImage returned it.
  std::string FileName;

  const Bitmap& MirrorBmp() const { return Animation.MirrorBmp(); }
  int FrameCount() const { return Animation.FrameCount(); }
  int FrameIndex() const { return Animation.FrameIndex(); }
  int WaveLength() const { return Animation.WaveLength(); }

  void FormCreate(QObject* sender);
  // Shift makes the arrows of EditPct step by 1; releasing any key gives 5.
  // key is a Qt::Key.
  void FormKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift);
  void FormKeyUp(QObject* sender, int& key, Qt::KeyboardModifiers shift);
  void InitTexts();

  // Stops the animation and lets the user choose a picture, or takes the
  // named one (a file given on the command line or dropped on the window);
  // only a picture that was read replaces the one shown.
  void OpenPicture(const std::string& fileName = {});
  // Sizes the preview to the height setting, shows the unrippled mirror,
  // resets FrameIndex and updates panel 0.
  void SizePreview();
  // The colour of the picture's top-left pixel.
  Color BackgroundColor() const;
  // Renders the next frame with the current mode and paints it before
  // returning, so that exports show every frame.
  void NextFrame();
  void ShowFileName();
  // Panel 1 := "Exporting image <frame>", painted at once.
  void ShowProgress(int frame);
  // Panel 1 := "Stopping the export…", painted at once, while the frames in
  // flight are finished and the unfinished file is dropped.
  void ShowStopping();
  // The export command: stops the animation, asks FrmExport for the kind
  // and the choices, and runs one export from frame 0.
  void ExportAnimation();
  // The exports of the design's kinds, each reading its choices from
  // FrmExport after it closed; ext is "bmp" or "jpg". Every kind asks where
  // to write (cancelling there writes nothing and leaves the status bar as
  // it was) and, once a file that a browser can play is complete, whether
  // to write its test page, which then opens in the user's browser.
  void ExportSequence(const std::string& ext);
  void ExportGif();
  void ExportAvi();

  void TimerTimer(QObject* sender);
  void FichierOuvrirClick(QObject* sender);
  void BtnOpenClick(QObject* sender);
  void FichierExporterClick(QObject* sender);
  void BtnSauveClick(QObject* sender);
  void FichierQuitterClick(QObject* sender);
  void OptionAnimerClick(QObject* sender);
  void BtnAnimationClick(QObject* sender);
  void MenuOptionClick(QObject* sender);
  void VitesseClick(QObject* sender);
  void OndeClick(QObject* sender);
  void EditFramesChange(QObject* sender);
  void EditPctChange(QObject* sender);
  // Shows the picture and its reflection at the scale; exports and the
  // sizes in the status bar stay those of the picture itself.
  void SetViewScale(ViewScale scale);
  // Zooms in (steps > 0) or out through the fixed scales.
  void ZoomBy(int steps);
  // Shows the About box modally; it may open while the animation runs.
  void MenuAProposClick(QObject* sender);
  // Opens the project's home page in the browser.
  void MenuWebClick(QObject* sender);

 protected:
  void changeEvent(QEvent* event) override;
  // Sees the keys of every widget of this window before the widget does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateToolPanel();
  void CreatePictureArea();
  void CreateStatusBar();
  void CreateMenus();
  // Moves the settings right where the font makes a label wider than the
  // room it was designed with.
  void PlaceToolPanel();
  // Caption, tab and shortcut text, with the keys bound to the action.
  void SetShortCut(QAction* action, std::uint16_t shortCut);
  // The shortcuts of the menu items, named with the text table as it is.
  void SetShortCuts();
  void FitScrollContent();
  void CreateViewMenu();
  void CheckViewScale();
  // Places Image1, Preview and PnlImg at the view scale; keepCentre keeps
  // the middle of the view on the same spot of the picture.
  void ShowAtScale(bool keepCentre);

  QTimer* FitTimer;
  // The picture has changed since View last scaled it.
  bool ViewPictureChanged = true;
};

// The program's main window, created once at start-up.
extern TFrmVantel* FrmVantel;

}  // namespace vantel
