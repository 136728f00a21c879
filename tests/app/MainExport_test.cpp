// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting from the main window, with its dialogs answered by the tests:
// the folder and save dialogs through their seams, the export dialog and
// the question through the real modal dialogs.
#include "Main.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>

#include "BmpImage.h"
#include "ErrorBox.h"
#include "ExportThread.h"
#include "Exporter.h"
#include "GifChoicesGroup.h"
#include "Language.h"
#include "MyMsgDlg.h"
#include "OpenImage.h"
#include "OpenUrl.h"
#include "RadioGroup.h"
#include "SaveDialog.h"
#include "SelDir.h"
#include "Spin2.h"
#include "SmallFileSystem.h"
#include "TestFiles.h"
#include "TextScripts.h"
#include "WaterDialog.h"
#include "imagefiles/BmpConvert.h"
#include "support/LibLang.h"

namespace vantel {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::TempFolder;

// Answers modal dialogs from inside their event loops, one queued answer
// for each showing of a modal window, in order.
class ModalAnswers : public QObject {
 public:
  ModalAnswers() { qApp->installEventFilter(this); }
  ~ModalAnswers() override { qApp->removeEventFilter(this); }
  void Then(std::function<void(QWidget* dialog)> answer) { Pending.push_back(std::move(answer)); }
  // Answers the next dialog before the ones queued already.
  void First(std::function<void(QWidget* dialog)> answer) { Pending.push_front(std::move(answer)); }
  bool AllUsed() const { return Pending.empty(); }
  // How many dialogs were answered.
  int Answered = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Show || widget == nullptr || !widget->isWindow() || !widget->isModal()) return false;
    if (Pending.empty()) return false;
    auto answer = std::move(Pending.front());
    Pending.pop_front();
    // Once the dialog's own event loop runs.
    QTimer::singleShot(0, widget, [this, widget, answer] {
      ++Answered;
      answer(widget);
    });
    return false;
  }

 private:
  std::deque<std::function<void(QWidget*)>> Pending;
};

// Choices made in the export dialog before OK.
struct Choice {
  int Kind = kExportGif;
  bool WithPicture = true;
  int ColorItem = 3;
  int Repeat = 1;
  GifChoices Gif = {};
};

void Choose(TFrmExport& dialog, const Choice& choice) {
  dialog.CmbExport->setCurrentIndex(choice.Kind);
  (choice.WithPicture ? dialog.RBImage : dialog.RBVantel)->setChecked(true);
  dialog.RGCouleurs->SetItemIndex(choice.ColorItem);
  dialog.SENO->SetValue(choice.Repeat);
  // The group's items are the settings table's values, in its order.
  dialog.GifGroup->RGPalette->SetItemIndex(static_cast<int>(choice.Gif.Palette));
  dialog.GifGroup->RGDither->SetItemIndex(static_cast<int>(choice.Gif.Dither));
  dialog.GifGroup->CBOptimize->setChecked(choice.Gif.Optimize);
}

// One export from the window and the tool's run for it: the kind and
// choices, the tool's options for them, the output and, for a sequence, the
// files to compare in the folder (none: Output is the file).
struct ParityCase {
  Choice Chosen;
  std::vector<std::string> ToolOptions;
  std::string Output;
  std::vector<std::string> Files;
};

class MainExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RestoreDefaultTexts();
    SetEnglishTexts();
    RegisterImageFormats();
    Saved = {ChooseOpenFile, ChooseFolder, ChooseSaveFile, OpenUrl};
    ErrorBoxHook = [this](const QString& title, const QString& text) { Errors.push_back({title, text}); };
    OpenUrl = [this](const QUrl& url) { OpenedUrls.push_back(url); };
    ChooseFolder = [this](const FolderDialogSetup& setup) {
      FolderSetups.push_back(setup);
      return FolderAnswer;
    };
    ChooseSaveFile = [this](const SaveDialogSetup& setup) {
      SaveSetups.push_back(setup);
      return SaveAnswer;
    };
    Window = std::make_unique<TFrmVantel>();
    FrmExport = new TFrmExport(Window.get());
    Window->show();
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  }

  void TearDown() override {
    Watches.clear();
    Window.reset();
    // A stopped export ends its last step on its own thread.
    ExportThread::WaitForAll();
    std::tie(ChooseOpenFile, ChooseFolder, ChooseSaveFile, OpenUrl) = Saved;
    ErrorBoxHook = nullptr;
    QDir::setCurrent(SavedCurrent);
    RestoreDefaultTexts();
  }

  // Writes a 24 × 16 PNG whose rows and columns all differ, and opens it.
  fs::path OpenPicture(const std::string& name, int width = 24, int height = 16) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) image.setPixelColor(x, y, QColor(10 * x % 256, 15 * y % 256, (x * y) % 256));
    }
    const fs::path path = Folder / name;
    EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
    ChooseOpenFile = [path](const OpenDialogSetup&) { return QString::fromStdString(path.string()); };
    Window->OpenPicture();
    EXPECT_TRUE(Errors.empty());
    return path;
  }

  // Runs the export command with the dialog answered by choice and OK.
  void Export(const Choice& choice) {
    Answers.First([choice](QWidget* dialog) {
      auto* exportDialog = qobject_cast<TFrmExport*>(dialog);
      ASSERT_NE(exportDialog, nullptr);
      Choose(*exportDialog, choice);
      exportDialog->BtnOk->click();
    });
    Window->ExportAnimation();
  }

  // Answers the HTML question with Yes or No; the text is kept.
  void AnswerQuestion(bool yes) {
    Answers.Then([this, yes](QWidget* dialog) {
      auto* message = qobject_cast<TMsgDlgForm*>(dialog);
      ASSERT_NE(message, nullptr);
      Questions.push_back(message->LblMsg->text());
      (yes ? message->BtnYes : message->BtnNo)->click();
    });
  }

  // Calls act at each frame of the next export, with its 1-based number,
  // as the window shows it: the export waits for the window then, so that
  // what act does comes before that frame is written.
  void DuringExport(std::function<void(int frame)> act) {
    auto watch = std::make_shared<FrameWatch>(*Window, std::move(act));
    Window->Preview->installEventFilter(watch.get());
    Watches.push_back(watch);
  }

  // Answers the box of a numbered file that failed with one of its buttons;
  // its text is kept.
  void AnswerFailedFile(const QString& button) {
    Answers.Then([this, button](QWidget* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      ASSERT_NE(box, nullptr);
      FailedFileBoxes.push_back(box->text());
      FailedFileButtons.clear();
      for (QAbstractButton* choice : box->buttons()) FailedFileButtons.push_back(choice->text());
      for (QAbstractButton* choice : box->buttons()) {
        if (choice->text() == button) return choice->click();
      }
      FAIL() << "no button " << button.toStdString();
    });
  }

  std::string ReadAll(const fs::path& path) const { return ReadText(path); }

  // Exports each case from the window and runs the tool on the picture with
  // the common options and the case's own, then compares the files.
  void ExpectTheToolsBytes(const fs::path& picture, const std::vector<std::string>& common,
                           const std::vector<ParityCase>& cases);

  TempFolder Folder;
  QString SavedCurrent = QDir::currentPath();
  std::tuple<decltype(ChooseOpenFile), decltype(ChooseFolder), decltype(ChooseSaveFile), decltype(OpenUrl)> Saved;
  struct ShownError {
    QString Title, Text;
  };
  std::vector<ShownError> Errors;
  std::vector<QUrl> OpenedUrls;
  std::vector<FolderDialogSetup> FolderSetups;
  std::vector<SaveDialogSetup> SaveSetups;
  std::vector<QString> Questions;
  QString FolderAnswer;
  QString SaveAnswer;
  ModalAnswers Answers;
  // Sees the preview paint as the export shows a frame, and tells the
  // frame's number once.
  class FrameWatch : public QObject {
   public:
    FrameWatch(TFrmVantel& window, std::function<void(int)> act) : Window(window), Act(std::move(act)) {}

   protected:
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() != QEvent::Paint) return false;
      // The frames written so far, as the status bar counts them.
      const QString text = Window.MessagePanel->text();
      if (!text.startsWith(QStringLiteral("Exporting image "))) return false;
      const int frame = text.mid(16).toInt() + 1;
      if (frame == LastSeen) return false;
      LastSeen = frame;
      Act(frame);
      return false;
    }

   private:
    TFrmVantel& Window;
    std::function<void(int)> Act;
    int LastSeen = 0;
  };
  std::vector<std::shared_ptr<FrameWatch>> Watches;
  std::vector<QString> FailedFileBoxes;
  std::vector<QString> FailedFileButtons;
  std::unique_ptr<TFrmVantel> Window;
};

TEST_F(MainExportTest, TheMenuTheToolButtonAndCtrlSOpenTheDialogAndCancelKeepsTheAnimationStopped) {
  OpenPicture("sunset.png");
  Window->NextFrame();
  Window->NextFrame();
  const int shownFrame = Window->FrameIndex();
  // Ctrl+S first: the offscreen platform does not give the window its
  // activation back after a modal dialog.
  const std::function<void()> commands[] = {
      [this] {
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier);
      },
      [this] { Window->FichierExporter->trigger(); },
      [this] { Window->BtnSauve->click(); },
  };
  for (const auto& command : commands) {
    Window->Timer->start();
    Answers.Then([](QWidget* dialog) {
      ASSERT_NE(qobject_cast<TFrmExport*>(dialog), nullptr);
      static_cast<TFrmExport*>(dialog)->BtnCancel->click();
    });
    command();
    EXPECT_TRUE(Answers.AllUsed());
    EXPECT_FALSE(Window->Timer->isActive());
    EXPECT_EQ(Window->FrameIndex(), shownFrame);
  }
  EXPECT_EQ(Answers.Answered, 3);
  EXPECT_TRUE(FolderSetups.empty());
  EXPECT_TRUE(SaveSetups.empty());
  QApplication::processEvents();
  EXPECT_FALSE(Window->Timer->isActive());
}

// The folder and save dialogs start where the last export went; the open
// dialog where the last picture came from.
TEST_F(MainExportTest, TheDialogsStartInTheLastFolders) {
  OpenPicture("sunset.png");
  const fs::path frames = Folder / "frames";
  const fs::path clips = Folder / "clips";
  fs::create_directories(frames);
  fs::create_directories(clips);
  FolderAnswer = QString::fromStdString(frames.string());
  Export({.Kind = kExportBmp});
  SaveAnswer = QString::fromStdString((clips / "clip.avi").string());
  Export({.Kind = kExportAvi});
  FolderAnswer.clear();
  Export({.Kind = kExportJpg});
  SaveAnswer.clear();
  Export({.Kind = kExportGif});

  ASSERT_EQ(FolderSetups.size(), 2u);
  EXPECT_EQ(FolderSetups[0].StartFolder, QDir::currentPath());
  EXPECT_EQ(FolderSetups[1].StartFolder, QString::fromStdString(clips.string()));
  ASSERT_EQ(SaveSetups.size(), 2u);
  EXPECT_EQ(SaveSetups[0].ProposedFile, QString::fromStdString((frames / "sunset.avi").string()));
  EXPECT_EQ(SaveSetups[1].ProposedFile, QString::fromStdString((clips / "sunset.gif").string()));
  EXPECT_EQ(Window->ExportFolder, QString::fromStdString(clips.string()));

  std::vector<OpenDialogSetup> opens;
  ChooseOpenFile = [&opens](const OpenDialogSetup& setup) {
    opens.push_back(setup);
    return QString();
  };
  Window->OpenPicture();
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(QDir(opens[0].InitialFolder).canonicalPath(), QDir(QString::fromStdString(Folder.Path().string())).canonicalPath());
}

TEST_F(MainExportTest, CancelAtTheFileOrFolderDialogWritesNothingAndKeepsTheStatusBar) {
  OpenPicture("sunset.png");
  const QString status = Window->MessagePanel->text();
  for (int kind : {kExportBmp, kExportJpg, kExportGif, kExportAvi}) Export({.Kind = kind});

  ASSERT_EQ(FolderSetups.size(), 2u);
  for (const FolderDialogSetup& setup : FolderSetups) {
    EXPECT_EQ(setup.Title, "Saving folder :");
    EXPECT_EQ(setup.StartFolder, QDir::currentPath());
  }
  ASSERT_EQ(SaveSetups.size(), 2u);
  const QString here = QDir::current().absolutePath();
  EXPECT_EQ(SaveSetups[0].NameFilter, "GIF (*.gif)");
  EXPECT_EQ(SaveSetups[0].DefaultSuffix, "gif");
  EXPECT_EQ(SaveSetups[0].ProposedFile, here + "/sunset.gif");
  EXPECT_EQ(SaveSetups[1].NameFilter, "AVI (*.avi)");
  EXPECT_EQ(SaveSetups[1].DefaultSuffix, "avi");
  EXPECT_EQ(SaveSetups[1].ProposedFile, here + "/sunset.avi");

  EXPECT_EQ(Folder.Names(), std::vector<std::string>{"sunset.png"});
  EXPECT_EQ(Window->MessagePanel->text(), status);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(MainExportTest, ChoicesCarryOverToTheNextExport) {
  OpenPicture("sunset.png");
  Export({.Kind = kExportAvi,
          .WithPicture = false,
          .ColorItem = 0,
          .Repeat = 7,
          .Gif = {GifPaletteKind::Best, DitherKind::Ordered, true}});
  Answers.Then([](QWidget* dialog) {
    auto* shown = static_cast<TFrmExport*>(dialog);
    EXPECT_EQ(shown->Choices().Gif, (GifChoices{GifPaletteKind::Best, DitherKind::Ordered, true}));
    EXPECT_EQ(shown->CmbExport->currentIndex(), kExportAvi);
    EXPECT_TRUE(shown->RBVantel->isChecked());
    EXPECT_EQ(shown->RGCouleurs->ItemIndex(), 0);
    EXPECT_EQ(shown->SENO->Value(), 7);
    EXPECT_FALSE(shown->RGCouleurs->isVisible());
    EXPECT_TRUE(shown->PnlNO->isVisible());
    shown->BtnCancel->click();
  });
  Window->ExportAnimation();
  EXPECT_TRUE(Answers.AllUsed());
}


void MainExportTest::ExpectTheToolsBytes(const fs::path& picture, const std::vector<std::string>& common,
                                         const std::vector<ParityCase>& cases) {
  for (const ParityCase& c : cases) {
    SCOPED_TRACE(c.Output);
    const fs::path fromWindow = Folder / "window" / c.Output;
    const fs::path fromTool = Folder / "tool" / c.Output;
    fs::create_directories(c.Files.empty() ? fromWindow.parent_path() : fromWindow);
    FolderAnswer = SaveAnswer = QString::fromStdString(fromWindow.string());
    if (c.Chosen.Kind == kExportGif || c.Chosen.Kind >= kExportMp4) AnswerQuestion(false);
    Export(c.Chosen);
    ASSERT_TRUE(Errors.empty()) << Errors.front().Text.toStdString();

    QStringList arguments;
    for (const auto& list : {common, c.ToolOptions}) {
      for (const std::string& option : list) arguments << QString::fromStdString(option);
    }
    arguments << QString::fromStdString(picture.string()) << QString::fromStdString(fromTool.string());
    ASSERT_EQ(QProcess::execute(QStringLiteral(VANTEL_EXPORT_PATH), arguments), 0);
    std::vector<std::pair<fs::path, fs::path>> pairs;
    for (const std::string& name : c.Files) pairs.emplace_back(fromWindow / name, fromTool / name);
    if (c.Files.empty()) pairs.emplace_back(fromWindow, fromTool);
    for (const auto& [window, tool] : pairs) {
      const std::string toolBytes = ReadAll(tool);
      ASSERT_FALSE(toolBytes.empty()) << tool;
      EXPECT_TRUE(ReadAll(window) == toolBytes) << window;
    }
  }
  EXPECT_TRUE(Answers.AllUsed());
}

// What an export shows, in each language: the folder dialog's title, the
// progress, the question for the test page, the notice of a stop and the
// refusal of the picture as target; the designed texts with design. The
// window's page is the one the tool writes with --lang.
TEST_F(MainExportTest, AnExportSpeaksTheWindowsLanguageAndWritesItsPage) {
  const fs::path picture = OpenPicture("sunset.png");
  const QString pictureName = QString::fromStdString(picture.string());
  for (TextLanguage language : kTextLanguages) {
    const std::string name(NameOf(language));
    SCOPED_TRACE(name);
    Window.reset();
    UseLanguage(language);
    Window = std::make_unique<TFrmVantel>();
    FrmExport = new TFrmExport(Window.get());
    Window->show();
    Window->OpenPicture(picture.string());
    const fs::path folder = Folder / name;
    fs::create_directories(folder / "frames");

    // The status bar's texts while an export runs; stop presses Esc at the
    // first frame.
    QStringList status;
    QString last;
    bool stop = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      const QString text = Window->MessagePanel->text();
      if (text == last) return;
      last = text;
      if (text != pictureName && !status.contains(text)) status << text;
      if (stop && text != pictureName) {
        QTest::keyClick(Window.get(), Qt::Key_Escape);
        status << Window->MessagePanel->text();
      }
    });
    watch.start();
    FolderAnswer = QString::fromStdString((folder / "frames").string());
    Export({.Kind = kExportBmp});
    SaveAnswer = QString::fromStdString((folder / "sunset.gif").string());
    AnswerQuestion(true);
    Export({.Kind = kExportGif});
    stop = true;
    SaveAnswer = QString::fromStdString((folder / "stopped.avi").string());
    Export({.Kind = kExportAvi});
    stop = false;
    status << Window->MessagePanel->text();
    watch.stop();
    SaveAnswer = pictureName;
    Export({.Kind = kExportGif});
    ASSERT_EQ(Errors.size(), 1u);

    QStringList shown = status;
    shown << FolderSetups.back().Title << Questions.back() << Errors.back().Title
          << Errors.back().Text.remove(pictureName);
    Errors.clear();
    if (language == TextLanguage::Design) {
      for (const char* text : {"Exporting image 1", "Exporting image 5", "Stopping the export…",
                               "Export stopped: no file was written", "Saving folder :",
                               "Do you want to create HTML page for test ?", "Erreur",
                               ": this is the picture itself; choose another name to export to"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << " in " << shown.join(u'|').toStdString();
      }
    }
    for (QString text : shown) {
      text.remove(pictureName);
      const bool right = language == TextLanguage::Chinese   ? test::ForeignWordsInChinese(text).isEmpty()
                         : language == TextLanguage::English ? test::IsEnglishScript(text)
                         : language == TextLanguage::French  ? !test::HasCjk(text)
                                                             : true;
      EXPECT_TRUE(right) << text.toStdString();
    }

    // The page the tool writes over the same GIF with the window's language.
    const std::string page = ReadAll(folder / "sunset.htm");
    ASSERT_FALSE(page.empty());
    fs::remove(folder / "sunset.htm");
    QStringList arguments = {"--quiet", "--html", pictureName, QString::fromStdString((folder / "sunset.gif").string())};
    if (language != TextLanguage::Design) arguments << "--lang" << QString::fromStdString(name);
    ASSERT_EQ(QProcess::execute(QStringLiteral(VANTEL_EXPORT_PATH), arguments), 0);
    EXPECT_EQ(ReadAll(folder / "sunset.htm"), page);
  }
  UseLanguage(TextLanguage::Design);
  EXPECT_TRUE(Answers.AllUsed());
}

// The window and the batch tool write the same bytes for the same picture
// and choices; the window starts at frame 0 whatever its preview showed.
TEST_F(MainExportTest, TheWindowWritesWhatTheToolWrites) {
  const fs::path picture = OpenPicture("sunset.png");
  Window->EditFrames->SetValue(7);
  Window->EditPct->SetValue(60);
  Window->RBRegul->setChecked(true);
  Window->OndeClick(Window->OndeCourte);
  Window->VitesseClick(Window->VitesseRapide);
  for (int i = 0; i < 3; ++i) Window->NextFrame();
  const std::vector<std::string> common = {"--quiet", "--frames", "7", "--height", "60", "--mode", "regular",
                                           "--ripple", "short", "--speed", "fast"};
  ExpectTheToolsBytes(picture, common,
                      {
                          {{.Kind = kExportBmp}, {"--format", "bmp"}, "bmp", {"sunset00.bmp", "sunset03.bmp", "sunset06.bmp"}},
                          {{.Kind = kExportJpg, .WithPicture = false}, {"--format", "jpg", "--reflection-only"}, "jpg",
                           {"sunset00.jpg", "sunset06.jpg"}},
                          {{.Kind = kExportGif, .WithPicture = false, .ColorItem = 2}, {"--colors", "64", "--reflection-only"},
                           "sunset.gif", {}},
                          {{.Kind = kExportGif, .Gif = {GifPaletteKind::Best, DitherKind::Ordered, true}},
                           {"--palette", "best", "--dither", "ordered", "--optimize"}, "best.gif", {}},
                          {{.Kind = kExportGif, .ColorItem = 0, .Gif = {GifPaletteKind::Design, DitherKind::None, false}},
                           {"--colors", "16", "--dither", "none"}, "none.gif", {}},
                          {{.Kind = kExportAvi, .Repeat = 3}, {"--repeat", "3"}, "sunset.avi", {}},
                          {{.Kind = kExportMp4, .Repeat = 2}, {"--repeat", "2"}, "sunset.mp4", {}},
                          {{.Kind = kExportWebM, .WithPicture = false}, {"--reflection-only"}, "sunset.webm", {}},
                          {{.Kind = kExportWebP}, {}, "sunset.webp", {}},
                          {{.Kind = kExportApng, .WithPicture = false}, {"--reflection-only"}, "sunset.apng", {}},
                      });
}

// The same with the water set in the water dialog, its overlay included.
TEST_F(MainExportTest, TheWindowWritesWhatTheToolWritesWithTheWaterSettings) {
  const fs::path picture = OpenPicture("shore.png", 24, 30);
  QImage boat(24, 30, QImage::Format_ARGB32);
  boat.fill(Qt::transparent);
  for (int y = 8; y < 26; ++y) {
    for (int x = 3; x < 12; ++x) boat.setPixelColor(x, y, QColor(120, 60, 20, x < 8 ? 255 : 140));
  }
  const fs::path overlay = Folder / "boat.png";
  ASSERT_TRUE(boat.save(QString::fromStdString(overlay.string())));
  const auto saved = std::make_tuple(ChooseOverlayFile, ChooseTintColor);
  ChooseOverlayFile = [&overlay](QWidget*) { return QString::fromStdString(overlay.string()); };
  ChooseTintColor = [](const QColor&, QWidget*) { return QColor(0x20, 0x40, 0xA0); };
  Window->EditFrames->SetValue(6);
  Window->RBRegul->setChecked(true);
  Window->WaterSetup->trigger();
  WaterDialog& water = *Window->WaterBox;
  water.EditLine->SetValue(12);
  water.RBExisting->click();
  water.EditStrength->SetValue(250);
  water.EditWavelength->SetValue(9);
  water.SliderFade->setValue(45);
  water.BtnTint->click();
  water.BtnOverlayOpen->click();
  for (int i = 0; i < 2; ++i) Window->NextFrame();
  const std::vector<std::string> existing = {"--quiet",  "--frames",  "6",  "--mode",    "regular",  "--water-line",
                                             "12",       "--water",   "existing", "--strength", "250", "--wavelength",
                                             "9",        "--fade",    "45", "--tint",    "#2040A0", "--overlay",
                                             overlay.string()};
  const std::vector<ParityCase> kinds = {
      {{.Kind = kExportBmp}, {"--format", "bmp"}, "bmp", {"shore00.bmp", "shore03.bmp", "shore05.bmp"}},
      {{.Kind = kExportJpg, .WithPicture = false}, {"--format", "jpg", "--reflection-only"}, "jpg",
       {"shore00.jpg", "shore05.jpg"}},
      {{.Kind = kExportGif}, {}, "shore.gif", {}},
      {{.Kind = kExportGif, .WithPicture = false, .ColorItem = 1}, {"--colors", "32", "--reflection-only"},
       "shore-water.gif", {}},
      {{.Kind = kExportGif, .Gif = {GifPaletteKind::Best, DitherKind::FloydSteinberg, true}},
       {"--palette", "best", "--optimize"}, "shore-best.gif", {}},
      {{.Kind = kExportAvi, .Repeat = 2}, {"--repeat", "2"}, "shore.avi", {}},
      {{.Kind = kExportMp4, .WithPicture = false}, {"--reflection-only"}, "shore.mp4", {}},
  };
  ExpectTheToolsBytes(picture, existing, kinds);

  // Plain mirrored water under a line at row 16, in the perspective mode:
  // the tool writes the sequence straight from the rows the frames show.
  Window->RBPerspective->setChecked(true);
  Window->EditPct->SetValue(70);
  water.RBMirror->click();
  water.EditLine->SetValue(16);
  water.EditStrength->SetValue(60);
  water.SliderFade->setValue(0);
  water.BtnOverlayClear->click();
  ASSERT_TRUE(Window->Animation.PlainWater());
  const std::vector<std::string> mirror = {"--quiet", "--frames", "6", "--height", "70", "--water-line", "16",
                                           "--strength", "60"};
  ExpectTheToolsBytes(picture, mirror,
                      {{{.Kind = kExportBmp}, {"--format", "bmp"}, "mirror-bmp", {"shore00.bmp", "shore04.bmp"}},
                       {{.Kind = kExportGif, .ColorItem = 2}, {"--colors", "64"}, "mirror.gif", {}}});
  std::tie(ChooseOverlayFile, ChooseTintColor) = saved;
}

// While an export runs, the water dialog changes nothing: the window shows
// the export's frames, made with the water the export took, in its own
// preview. The dialog shows that water again, the file is what the tool
// writes, and once the export is over the dialog changes the water.
TEST_F(MainExportTest, TheWaterStaysAsTheExportTookItUntilTheExportEnds) {
  const fs::path picture = OpenPicture("shore.png", 24, 30);
  Window->WaterSetup->trigger();
  WaterDialog& water = *Window->WaterBox;
  const WaterSettings before = Window->Animation.Water();
  bool changed = false;
  DuringExport([&](int frame) {
    if (frame != 2) return;
    water.EditLine->SetValue(12);
    water.SliderFade->setValue(45);
    changed = true;
  });
  const fs::path fromWindow = Folder / "window.avi";
  SaveAnswer = QString::fromStdString(fromWindow.string());
  Export({.Kind = kExportAvi});
  ASSERT_TRUE(changed);
  ASSERT_TRUE(Errors.empty()) << Errors.front().Text.toStdString();
  EXPECT_TRUE(Window->Animation.Water() == before);
  EXPECT_EQ(water.SliderFade->value(), before.FadePercent);

  const fs::path fromTool = Folder / "tool.avi";
  ASSERT_EQ(QProcess::execute(QStringLiteral(VANTEL_EXPORT_PATH),
                              {QStringLiteral("--quiet"), QString::fromStdString(picture.string()),
                               QString::fromStdString(fromTool.string())}),
            0);
  const std::string toolBytes = ReadAll(fromTool);
  ASSERT_FALSE(toolBytes.empty());
  EXPECT_TRUE(ReadAll(fromWindow) == toolBytes);

  water.SliderFade->setValue(45);
  EXPECT_EQ(Window->Animation.Water().FadePercent, 45);
  EXPECT_TRUE(Answers.AllUsed());
}

// The quality chosen in the dialog is the tool's --quality: the same bytes.
TEST_F(MainExportTest, TheQualityChosenInTheDialogIsTheTools) {
  const fs::path picture = OpenPicture("sunset.png");
  struct Case {
    int Kind;
    int Quality;
    const char* Output;
  };
  for (const Case& c : {Case{kExportMp4, 40, "q.mp4"}, Case{kExportWebM, 50, "q.webm"}, Case{kExportWebP, 100, "q.webp"}}) {
    SCOPED_TRACE(c.Output);
    const fs::path fromWindow = Folder / "window" / c.Output;
    const fs::path fromTool = Folder / "tool" / c.Output;
    fs::create_directories(fromWindow.parent_path());
    fs::create_directories(fromTool.parent_path());
    SaveAnswer = QString::fromStdString(fromWindow.string());
    Answers.First([c](QWidget* dialog) {
      auto* exportDialog = qobject_cast<TFrmExport*>(dialog);
      ASSERT_NE(exportDialog, nullptr);
      exportDialog->CmbExport->setCurrentIndex(c.Kind);
      exportDialog->SEQuality->SetValue(c.Quality);
      exportDialog->BtnOk->click();
    });
    AnswerQuestion(false);
    Window->ExportAnimation();
    ASSERT_TRUE(Errors.empty()) << Errors.front().Text.toStdString();
    ASSERT_EQ(QProcess::execute(QStringLiteral(VANTEL_EXPORT_PATH),
                                {QStringLiteral("--quiet"), QStringLiteral("--quality"), QString::number(c.Quality),
                                 QString::fromStdString(picture.string()), QString::fromStdString(fromTool.string())}),
              0);
    const std::string toolBytes = ReadAll(fromTool);
    ASSERT_FALSE(toolBytes.empty());
    EXPECT_TRUE(ReadAll(fromWindow) == toolBytes);
  }
  EXPECT_TRUE(Answers.AllUsed());
}

TEST_F(MainExportTest, TheTestPageIsWrittenAndOpenedOnlyWhenAskedFor) {
  OpenPicture("sunset.png");
  SaveAnswer = QString::fromStdString((Folder / "no.gif").string());
  AnswerQuestion(false);
  Export({.Kind = kExportGif});
  EXPECT_TRUE(fs::exists(Folder / "no.gif"));
  EXPECT_FALSE(fs::exists(Folder / "no.htm"));
  EXPECT_TRUE(OpenedUrls.empty());

  SaveAnswer = QString::fromStdString((Folder / "yes.gif").string());
  AnswerQuestion(true);
  Export({.Kind = kExportGif, .WithPicture = false});
  ASSERT_EQ(Questions.size(), 2u);
  EXPECT_EQ(Questions[1], "Do you want to create HTML page for test ?");
  const std::string page = ReadAll(Folder / "yes.htm");
  EXPECT_NE(page.find("<title>Test de yes.gif</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("sunset.png"), std::string::npos) << "the picture above the reflection: " << page;
  ASSERT_EQ(OpenedUrls.size(), 1u);
  EXPECT_EQ(OpenedUrls[0], QUrl::fromLocalFile(QString::fromStdString((Folder / "yes.htm").string())));
  EXPECT_TRUE(Errors.empty());

  // A page that cannot be written is reported; the GIF stays, nothing opens.
  fs::create_directory(Folder / "blocked.htm");
  SaveAnswer = QString::fromStdString((Folder / "blocked.gif").string());
  AnswerQuestion(true);
  Export({.Kind = kExportGif});
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Title, QCoreApplication::applicationName());
  EXPECT_TRUE(Errors[0].Text.contains("blocked.htm")) << Errors[0].Text.toStdString();
  EXPECT_TRUE(fs::exists(Folder / "blocked.gif"));
  EXPECT_EQ(OpenedUrls.size(), 1u);
  EXPECT_TRUE(Answers.AllUsed());
}

// The compressed kinds: the save dialog offers the kind's one filter and
// proposes the picture's name with its extension; the page shows a video
// in a <video> element, the looping kinds in an <img>.
TEST_F(MainExportTest, TheCompressedKindsAskForTheirFileAndOfferTheirPage) {
  OpenPicture("sunset.png");
  struct Case {
    int Kind;
    const char* Filter;
    const char* Element;
  };
  for (const Case& c : {Case{kExportMp4, "MP4 (*.mp4)", "<video "}, Case{kExportWebM, "WebM (*.webm)", "<video "},
                        Case{kExportWebP, "WebP (*.webp)", "<img "}, Case{kExportApng, "APNG (*.apng)", "<img "}}) {
    SCOPED_TRACE(c.Filter);
    SaveSetups.clear();
    const QString suffix = QString::fromUtf8(c.Filter).section(QStringLiteral("."), 1).chopped(1);
    const fs::path file = Folder / ("page." + suffix.toStdString());
    SaveAnswer = QString::fromStdString(file.string());
    AnswerQuestion(true);
    Export({.Kind = c.Kind});
    ASSERT_EQ(SaveSetups.size(), 1u);
    EXPECT_EQ(SaveSetups[0].NameFilter, c.Filter);
    EXPECT_EQ(SaveSetups[0].DefaultSuffix, suffix);
    EXPECT_EQ(QFileInfo(SaveSetups[0].ProposedFile).fileName(), "sunset." + suffix);
    EXPECT_TRUE(fs::exists(file));
    const std::string page = ReadAll(Folder / "page.htm");
    EXPECT_NE(page.find(std::string(c.Element) + "src=\"file://" + file.string() + "\""), std::string::npos) << page;
    ASSERT_FALSE(OpenedUrls.empty());
    EXPECT_EQ(OpenedUrls.back(), QUrl::fromLocalFile(QString::fromStdString((Folder / "page.htm").string())));
  }
  EXPECT_TRUE(Errors.empty());
  EXPECT_TRUE(Answers.AllUsed());
}

// Naming the open picture as the file to write (as the proposed name is for
// a picture that has the kind's extension) keeps the picture as it was.
TEST_F(MainExportTest, ThePictureItselfIsRefusedAsTheFileToWrite) {
  const fs::path picture = OpenPicture("sunset.png");
  const std::string before = ReadAll(picture);
  SaveAnswer = QString::fromStdString(picture.string());
  Export({.Kind = kExportAvi});
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_TRUE(Errors[0].Text.startsWith(SaveAnswer + ": this is the picture itself")) << Errors[0].Text.toStdString();
  EXPECT_EQ(ReadAll(picture), before);
  EXPECT_EQ(Window->MessagePanel->text(), QString::fromStdString(Window->FileName));
}

// A frame file that is a link to the picture refuses the whole sequence,
// before its first file, as the picture named as the file to write does.
TEST_F(MainExportTest, AFrameFileThatIsThePictureRefusesTheSequence) {
  const fs::path picture = OpenPicture("sunset.png");
  const std::string before = ReadAll(picture);
  fs::create_directory(Folder / "seq");
  fs::create_symlink("../sunset.png", Folder / "seq" / "sunset02.bmp");
  FolderAnswer = QString::fromStdString((Folder / "seq").string());
  Export({.Kind = kExportBmp});
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_TRUE(Errors[0].Text.startsWith(QString::fromStdString((Folder / "seq" / "sunset02.bmp").string()) +
                                        ": this is the picture itself; choose another folder"))
      << Errors[0].Text.toStdString();
  EXPECT_EQ(ReadAll(picture), before);
  EXPECT_FALSE(fs::exists(Folder / "seq" / "sunset00.bmp"));
}

// A frame larger than the kind holds is refused before any work, in the
// words the tool uses.
TEST_F(MainExportTest, AFrameTooLargeForTheKindIsRefusedBeforeAnyWork) {
  OpenPicture("tall.png", 64, 40000);
  SaveAnswer = QString::fromStdString((Folder / "tall.gif").string());
  Export({.Kind = kExportGif});
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Text.toStdString(), SaveAnswer.toStdString() +
                                               ": a GIF frame is at most 65535 pixels high; this one is 76000 (40000 "
                                               "of picture and 36000 of reflection)");
  EXPECT_TRUE(Questions.empty());
  EXPECT_FALSE(fs::exists(Folder / "tall.gif"));
  EXPECT_EQ(Window->MessagePanel->text(), QString::fromStdString(Window->FileName));
}

// A numbered file that cannot be written is reported in a box that offers
// to go on, to go on without the later messages, or to stop.
TEST_F(MainExportTest, AFailedFileAsksWhetherToGoOnSkipTheMessagesOrStop) {
  OpenPicture("sunset.png");
  const fs::path out = Folder / "out";
  // Folders in the way of some frames' files.
  const auto blocked = [&](std::initializer_list<int> frames) {
    fs::remove_all(out);
    for (int frame : frames) fs::create_directories(out / ("sunset0" + std::to_string(frame) + ".bmp"));
  };
  FolderAnswer = QString::fromStdString(out.string());

  blocked({1, 3});
  AnswerFailedFile(QStringLiteral("继续"));
  AnswerFailedFile(QStringLiteral("继续"));
  Export({.Kind = kExportBmp});
  ASSERT_EQ(FailedFileBoxes.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string file = (out / (i == 0 ? "sunset01.bmp" : "sunset03.bmp")).string();
    EXPECT_TRUE(FailedFileBoxes[i].startsWith(QString::fromStdString("Unable to save image in file \"" + file + "\" !\n")))
        << FailedFileBoxes[i].toStdString();
  }
  EXPECT_EQ(FailedFileButtons, (std::vector<QString>{"继续", "全部跳过", "停止"}));
  for (const char* name : {"sunset00.bmp", "sunset02.bmp", "sunset04.bmp"}) {
    EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
  }
  EXPECT_EQ(Window->MessagePanel->text(), QString::fromStdString(Window->FileName));

  // A folder that refuses every file: one box, then the export goes on
  // without more.
  FailedFileBoxes.clear();
  blocked({0, 1, 2, 3, 4});
  AnswerFailedFile(QStringLiteral("全部跳过"));
  Export({.Kind = kExportBmp});
  EXPECT_EQ(FailedFileBoxes.size(), 1u);
  EXPECT_TRUE(Answers.AllUsed());

  // Or stops there.
  FailedFileBoxes.clear();
  AnswerFailedFile(QStringLiteral("停止"));
  Export({.Kind = kExportBmp});
  EXPECT_EQ(FailedFileBoxes.size(), 1u);
  EXPECT_EQ(Window->MessagePanel->text(), QStringLiteral("Export stopped: 0 of 5 images written"));
  EXPECT_TRUE(Errors.empty());
  EXPECT_TRUE(Answers.AllUsed());
}

// A full disk fails every later file too: one box, and the export ends.
TEST_F(MainExportTest, AFullDiskEndsASequenceWithOneBox) {
  test::SmallFileSystem disk(Folder / "disk", 48 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "needs a mount namespace of its own (tests/in-own-mount-namespace)";
  OpenPicture("sunset.png", 64, 48);
  Window->EditFrames->SetValue(20);
  FolderAnswer = QString::fromStdString(disk.Folder().string());
  Export({.Kind = kExportBmp});
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Title, "Erreur");
  EXPECT_TRUE(Errors[0].Text.contains("No space left on device")) << Errors[0].Text.toStdString();
  EXPECT_TRUE(FailedFileBoxes.empty());
  EXPECT_LT(test::NamesIn(disk.Folder()).size(), 20u);
  EXPECT_TRUE(Answers.AllUsed());
}

// Before a sequence writes over files of its names, one question; No
// writes nothing.
TEST_F(MainExportTest, ASequenceAsksOnceBeforeItReplacesFiles) {
  OpenPicture("sunset.png");
  const fs::path out = Folder / "out";
  fs::create_directories(out);
  for (const char* name : {"sunset01.bmp", "sunset03.bmp", "sunset04.bmp"}) test::WriteText(out / name, "older");
  test::WriteText(out / "other.bmp", "not one of its names");
  FolderAnswer = QString::fromStdString(out.string());

  AnswerQuestion(false);
  Export({.Kind = kExportBmp});
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Questions[0], QString::fromStdString("3 files such as sunset01.bmp already exist in " + out.string() +
                                                 ". Replace them?"));
  EXPECT_EQ(test::NamesIn(out), (std::vector<std::string>{"other.bmp", "sunset01.bmp", "sunset03.bmp", "sunset04.bmp"}));
  EXPECT_EQ(test::ReadText(out / "sunset03.bmp"), "older");

  AnswerQuestion(true);
  Export({.Kind = kExportBmp});
  EXPECT_EQ(Questions.size(), 2u);
  EXPECT_EQ(test::NamesIn(out).size(), 6u);
  EXPECT_NE(test::ReadText(out / "sunset03.bmp"), "older");

  // One file alone, and a JPEG sequence beside the BMP files: the question
  // names only files of the kind's names.
  fs::remove(out / "sunset00.bmp");
  test::WriteText(out / "sunset02.jpg", "older");
  AnswerQuestion(false);
  Export({.Kind = kExportJpg});
  ASSERT_EQ(Questions.size(), 3u);
  EXPECT_EQ(Questions[2], QString::fromStdString("sunset02.jpg already exists in " + out.string() + ". Replace it?"));
  EXPECT_TRUE(Answers.AllUsed());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(MainExportTest, AnAviIntoAFolderThatDisappearedIsReportedOnceAndLeavesNothing) {
  OpenPicture("sunset.png");
  const fs::path gone = Folder / "gone";
  fs::create_directory(gone);
  ChooseSaveFile = [&gone](const SaveDialogSetup&) {
    fs::remove(gone);
    return QString::fromStdString((gone / "clip.avi").string());
  };
  Export({.Kind = kExportAvi, .Repeat = 4});
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Title, "Erreur");
  EXPECT_TRUE(Errors[0].Text.contains(QString::fromStdString((gone / "clip.avi").string()))) << Errors[0].Text.toStdString();
  EXPECT_EQ(Folder.Names(), std::vector<std::string>{"sunset.png"});
}

// While an export runs the window shows each frame and ignores every command;
// Esc stops it. A stopped GIF or AVI leaves the older file as it was.
TEST_F(MainExportTest, EscStopsAnExportAndNothingElseReachesTheWindow) {
  OpenPicture("sunset.png");
  Window->EditFrames->SetValue(10);
  int opens = 0;
  ChooseOpenFile = [&opens](const OpenDialogSetup&) {
    ++opens;
    return QString();
  };
  struct Case {
    int Kind;
    const char* Target;
  };
  for (const Case c : {Case{kExportGif, "old.gif"}, Case{kExportAvi, "old.avi"}, Case{kExportBmp, "frames"}}) {
    SCOPED_TRACE(c.Target);
    const fs::path target = Folder / c.Target;
    if (c.Kind == kExportBmp) {
      fs::create_directory(target);
    } else {
      test::WriteText(target, "older file");
    }
    FolderAnswer = SaveAnswer = QString::fromStdString(target.string());
    std::vector<bool> waitCursor;
    QString statusAfterEsc;
    DuringExport([&](int frame) {
      waitCursor.push_back(QApplication::overrideCursor() != nullptr &&
                           QApplication::overrideCursor()->shape() == Qt::WaitCursor);
      if (frame == 2) {
        QTest::keyClick(Window.get(), Qt::Key_O, Qt::ControlModifier);
        QTest::mouseClick(Window->BtnOpen, Qt::LeftButton);
        QTest::keyClick(Window.get(), Qt::Key_Return);
      }
      if (frame == 4) {
        QTest::keyClick(Window.get(), Qt::Key_Escape);
        statusAfterEsc = Window->MessagePanel->text();
      }
    });
    Export({.Kind = c.Kind});
    Watches.clear();

    EXPECT_EQ(opens, 0);
    EXPECT_FALSE(Window->Timer->isActive()) << "Enter did not start the animation";
    EXPECT_EQ(waitCursor, std::vector<bool>(4, true));
    EXPECT_EQ(statusAfterEsc, QStringLiteral("Stopping the export…"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Window->MessagePanel->text().startsWith("Export stopped")) << Window->MessagePanel->text().toStdString();
    if (c.Kind == kExportBmp) {
      // The files of the frames before the stop, and none of those in flight.
      EXPECT_EQ(test::NamesIn(target), (std::vector<std::string>{"sunset00.bmp", "sunset01.bmp", "sunset02.bmp"}));
      EXPECT_EQ(Window->MessagePanel->text(), QStringLiteral("Export stopped: 3 of 10 images written"));
    } else {
      EXPECT_EQ(ReadAll(target), "older file");
    }
  }
  EXPECT_TRUE(Errors.empty());
  EXPECT_TRUE(Questions.empty());
}

// Esc is heeded up to the moment before the file takes its name, for every
// kind: pressed as the last frame is shown, it keeps the older file (a
// sequence keeps the files before it).
TEST_F(MainExportTest, EscAtTheLastFrameStillKeepsTheOlderFile) {
  OpenPicture("sunset.png");
  for (const ExportKindTraits& kind : ExportKinds()) {
    SCOPED_TRACE(kind.Name);
    const fs::path target = Folder / (kind.IsSequence() ? std::string("frames-") + kind.Extension
                                                        : std::string("old.") + kind.Extension);
    if (kind.IsSequence()) {
      fs::create_directory(target);
    } else {
      test::WriteText(target, "older file");
    }
    FolderAnswer = SaveAnswer = QString::fromStdString(target.string());
    DuringExport([&](int frame) {
      if (frame == 5) QTest::keyClick(Window.get(), Qt::Key_Escape);
    });
    Export({.Kind = static_cast<int>(kind.Kind)});
    Watches.clear();
    if (kind.IsSequence()) {
      EXPECT_EQ(test::NamesIn(target).size(), 4u);
      EXPECT_EQ(Window->MessagePanel->text(), QStringLiteral("Export stopped: 4 of 5 images written"));
    } else {
      EXPECT_EQ(ReadAll(target), "older file");
      EXPECT_EQ(Window->MessagePanel->text(), QStringLiteral("Export stopped: no file was written"));
    }
  }
  EXPECT_TRUE(Questions.empty());
  EXPECT_TRUE(Errors.empty());
}

// The status bar counts the frames written, never ahead of the work, and
// the progress bar beside it counts the whole export: every frame of every
// repeat, and the encoder's last step for the compressed kinds.
TEST_F(MainExportTest, TheStatusCountsTheFramesWrittenAndTheBarTheWholeExport) {
  OpenPicture("sunset.png");
  QProgressBar* bar = Window->ExportProgress;
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(bar->toolTip(), QStringLiteral("Esc 停止"));
  struct Case {
    int Kind;
    int Steps;
  };
  for (const Case c : {Case{kExportAvi, 15}, Case{kExportMp4, 16}, Case{kExportGif, 5}, Case{kExportBmp, 5}}) {
    SCOPED_TRACE(c.Kind);
    fs::create_directories(Folder / "seq");
    FolderAnswer = QString::fromStdString((Folder / "seq").string());
    SaveAnswer = QString::fromStdString((Folder / ("counted." + std::to_string(c.Kind))).string());
    std::vector<int> bars;
    std::vector<QString> statuses;
    DuringExport([&](int frame) {
      EXPECT_TRUE(bar->isVisible());
      EXPECT_EQ(bar->maximum(), c.Steps);
      bars.push_back(bar->value());
      statuses.push_back(Window->MessagePanel->text());
      EXPECT_EQ(frame, bar->value() + 1);
    });
    int barAtQuestion = -1;
    if (c.Kind == kExportMp4 || c.Kind == kExportGif) {
      Answers.Then([&](QWidget* dialog) {
        barAtQuestion = bar->value();
        static_cast<TMsgDlgForm*>(dialog)->BtnNo->click();
      });
    }
    Export({.Kind = c.Kind, .Repeat = 3});
    Watches.clear();
    const int frames = c.Kind == kExportAvi || c.Kind == kExportMp4 ? 15 : 5;
    std::vector<int> expectedBars;
    std::vector<QString> expectedStatuses;
    for (int i = 0; i < frames; ++i) {
      expectedBars.push_back(i);
      expectedStatuses.push_back(QStringLiteral("Exporting image %1").arg(i));
    }
    EXPECT_EQ(bars, expectedBars);
    EXPECT_EQ(statuses, expectedStatuses);
    if (barAtQuestion >= 0) {
      EXPECT_EQ(barAtQuestion, c.Steps);
    }
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(Window->MessagePanel->text(), QString::fromStdString(Window->FileName));
  }
  // A frame file that fails is reported before the count goes past it.
  fs::remove_all(Folder / "seq");
  fs::create_directories(Folder / "seq" / "sunset00.bmp");
  QString statusAtBox;
  Answers.Then([&](QWidget* dialog) {
    statusAtBox = Window->MessagePanel->text();
    static_cast<QMessageBox*>(dialog)->escapeButton()->click();
  });
  Export({.Kind = kExportBmp});
  EXPECT_EQ(statusAtBox, QStringLiteral("Exporting image 0"));
  EXPECT_TRUE(Answers.AllUsed());
  EXPECT_TRUE(Errors.empty());
}

TEST_F(MainExportTest, ClosingTheWindowStopsTheExportFirst) {
  OpenPicture("sunset.png");
  SaveAnswer = QString::fromStdString((Folder / "clip.avi").string());
  bool visibleAfterClose = false;
  DuringExport([&](int frame) {
    if (frame != 2) return;
    Window->close();
    visibleAfterClose = Window->isVisible();
  });
  Export({.Kind = kExportAvi, .Repeat = 20});
  EXPECT_TRUE(visibleAfterClose);
  EXPECT_FALSE(fs::exists(Folder / "clip.avi"));
  EXPECT_TRUE(QTest::qWaitFor([this] { return !Window->isVisible(); }));
}

TEST_F(MainExportTest, AGifErrorIsReportedAndTheCursorComesBack) {
  // One row at 30 %: the reflection has no rows and the GIF no data.
  OpenPicture("flat.png", 8, 1);
  Window->EditPct->SetValue(30);
  SaveAnswer = QString::fromStdString((Folder / "flat.gif").string());
  Export({.Kind = kExportGif});
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Title, QCoreApplication::applicationName());
  EXPECT_EQ(Errors[0].Text, QString::fromStdString((Folder / "flat.gif").string() + ": No GIF Data to write"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(Questions.empty());
  EXPECT_FALSE(fs::exists(Folder / "flat.gif"));
  EXPECT_EQ(Window->MessagePanel->text(), QString::fromStdString(Window->FileName));
}

}  // namespace
}  // namespace vantel
