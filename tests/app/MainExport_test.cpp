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

#include "ErrorBox.h"
#include "Exporter.h"
#include "GifChoicesGroup.h"
#include "MyMsgDlg.h"
#include "OpenImage.h"
#include "OpenUrl.h"
#include "RadioGroup.h"
#include "SaveDialog.h"
#include "SelDir.h"
#include "Spin2.h"
#include "TestFiles.h"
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
    Window.reset();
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
  // while the export runs (from the event processing between frames).
  void DuringExport(std::function<void(int frame)> act) {
    auto timer = std::make_shared<QTimer>();
    timer->setInterval(0);
    QObject::connect(timer.get(), &QTimer::timeout, [this, act] {
      const QString text = Window->MessagePanel->text();
      if (!text.startsWith(QStringLiteral("Exporting image "))) return;
      const int frame = text.mid(16).toInt();
      if (frame == LastSeenFrame) return;
      LastSeenFrame = frame;
      act(frame);
    });
    timer->start();
    DuringTimers.push_back(timer);
  }

  std::string ReadAll(const fs::path& path) const { return ReadText(path); }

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
  std::vector<std::shared_ptr<QTimer>> DuringTimers;
  int LastSeenFrame = 0;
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
  struct Case {
    Choice Chosen;
    std::vector<std::string> ToolOptions;
    std::string Output;  // a file, or a folder for the sequences
    std::vector<std::string> Files;  // in the folder; none: Output is the file
  };
  const Case cases[] = {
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
  };
  for (const Case& c : cases) {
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

TEST_F(MainExportTest, EveryFrameFileThatCannotBeWrittenIsReportedAndTheOthersAreWritten) {
  OpenPicture("sunset.png");
  // Folders in the way of frames 1 and 3.
  fs::create_directories(Folder / "out" / "sunset01.bmp");
  fs::create_directories(Folder / "out" / "sunset03.bmp");
  FolderAnswer = QString::fromStdString((Folder / "out").string());
  Export({.Kind = kExportBmp});

  ASSERT_EQ(Errors.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string file = (Folder / "out" / (i == 0 ? "sunset01.bmp" : "sunset03.bmp")).string();
    EXPECT_EQ(Errors[i].Title, "Erreur");
    EXPECT_TRUE(Errors[i].Text.startsWith(QString::fromStdString("Unable to save image in file \"" + file + "\" !\n")))
        << Errors[i].Text.toStdString();
  }
  for (const char* name : {"sunset00.bmp", "sunset02.bmp", "sunset04.bmp"}) {
    EXPECT_TRUE(fs::is_regular_file(Folder / "out" / name)) << name;
  }
  EXPECT_EQ(Window->MessagePanel->text(), QString::fromStdString(Window->FileName));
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
    LastSeenFrame = 0;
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
    DuringTimers.clear();

    EXPECT_EQ(opens, 0);
    EXPECT_FALSE(Window->Timer->isActive()) << "Enter did not start the animation";
    EXPECT_EQ(waitCursor, std::vector<bool>(4, true));
    EXPECT_EQ(statusAfterEsc, QStringLiteral("Stopping the export…"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Window->MessagePanel->text().startsWith("Export stopped")) << Window->MessagePanel->text().toStdString();
    if (c.Kind == kExportBmp) {
      std::vector<std::string> written;
      for (const auto& entry : fs::directory_iterator(target)) written.push_back(entry.path().filename().string());
      std::sort(written.begin(), written.end());
      EXPECT_EQ(written, (std::vector<std::string>{"sunset00.bmp", "sunset01.bmp", "sunset02.bmp"}));
    } else {
      EXPECT_EQ(ReadAll(target), "older file");
    }
  }
  EXPECT_TRUE(Errors.empty());
  EXPECT_TRUE(Questions.empty());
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
