// SPDX-License-Identifier: GPL-3.0-or-later
#include "Language.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Apropos.h"
#include "ErrorBox.h"
#include "Exporter.h"
#include "Main.h"
#include "MyMsgDlg.h"
#include "OpenImage.h"
#include "ProductInfo.h"
#include "TextScripts.h"
#include "avi/UAvi.h"
#include "imagefiles/BmpConvert.h"
#include "support/AtomicFile.h"
#include "support/Bitmap.h"
#include "support/LibLang.h"

namespace vantel {
namespace {

// The language the program chooses when started with these locale
// variables (all others unset) and arguments.
QString LanguageChosenWith(const QStringList& variables, const QStringList& arguments) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QString& name : environment.keys()) {
    if (name == "LANGUAGE" || name == "LANG" || name.startsWith("LC_")) environment.remove(name);
  }
  for (const QString& variable : variables) environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(VANTEL_PRINT_LANGUAGE_PATH), arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return QStringLiteral("(failed)");
  return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

TEST(Language, TheLocaleChoosesAndTheCommandLineOverridesIt) {
  const struct {
    QStringList Variables;
    QStringList Arguments;
    const char* Language;
  } cases[] = {
      {{"LANG=zh_CN.UTF-8"}, {}, "zh"},
      {{"LANG=zh_TW.UTF-8"}, {}, "zh"},
      {{"LANG=fr_FR.UTF-8"}, {}, "fr"},
      {{"LANG=fr_CA.UTF-8"}, {}, "fr"},
      {{"LANG=en_GB.UTF-8"}, {}, "en"},
      {{"LANG=de_DE.UTF-8"}, {}, "en"},
      {{"LANG=C"}, {}, "design"},
      {{"LANG=C.UTF-8"}, {}, "design"},
      {{"LANG=POSIX"}, {}, "design"},
      {{}, {}, "design"},
      // LANGUAGE lists the languages in the user's order of preference.
      {{"LANGUAGE=fr:en", "LANG=en_US.UTF-8"}, {}, "fr"},
      {{"LANGUAGE=de:zh", "LANG=de_DE.UTF-8"}, {}, "zh"},
      {{"LC_ALL=zh_CN.UTF-8", "LANG=fr_FR.UTF-8"}, {}, "zh"},
      {{"LC_MESSAGES=fr_FR.UTF-8", "LANG=en_US.UTF-8"}, {}, "fr"},
      // In the C locale LANGUAGE is not read, as gettext does.
      {{"LC_ALL=C", "LANG=fr_FR.UTF-8"}, {}, "design"},
      {{"LANGUAGE=fr", "LANG=C.UTF-8"}, {}, "design"},
      {{"LANGUAGE=fr", "LANG=fr_FR.UTF-8"}, {"--lang", "zh"}, "zh"},
      {{"LANG=zh_CN.UTF-8"}, {"--lang=design"}, "design"},
      {{"LANG=C"}, {"--lang", "en"}, "en"},
      {{"LANG=C"}, {"--lang", "fr"}, "fr"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageChosenWith(c.Variables, c.Arguments), c.Language)
        << c.Variables.join(' ').toStdString() << " " << c.Arguments.join(' ').toStdString();
  }
}

// Every text that a window and its children show: window titles, hints,
// accessible names, the captions of labels, buttons and groups, the items of
// lists and menus, hidden ones included (they show in other states).
void AddShownTexts(const QWidget* window, QStringList& texts) {
  QList<const QWidget*> widgets{window};
  for (const QWidget* child : window->findChildren<QWidget*>()) widgets << child;
  for (const QWidget* widget : widgets) {
    if (widget->isWindow()) texts << widget->windowTitle();
    texts << widget->toolTip() << widget->accessibleName();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      texts << (label->textFormat() == Qt::RichText ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                    : label->text());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) texts << group->title();
    if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
      for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    }
    for (const QAction* action : widget->actions()) texts << action->text();
  }
  texts.removeAll(QString());
}

// The texts of the program in the language put in place: the main window
// (with the status texts of an export), the About box, the message dialog
// in each of its kinds, the export dialog, the open dialog's filters and
// the load failure. The texts of an export itself are MainExport_test's.
QStringList ProgramTexts(TextLanguage language) {
  UseLanguage(language);
  QStringList texts;
  {
    TFrmVantel window;
    window.ShowProgress(3);
    texts << window.MessagePanel->text();
    window.ShowStopping();
    AddShownTexts(&window, texts);
    TAProposForm about(&window);
    AddShownTexts(&about, texts);
    TFrmExport exportDialog(&window);
    AddShownTexts(&exportDialog, texts);
  }
  for (std::uint8_t kind : {kMsgWarning, kMsgError, kMsgInformation, kMsgConfirm}) {
    TMsgDlgForm dialog;
    dialog.SetMessage(QStringLiteral("?"), kind, kMsgBtnYes | kMsgBtnNo | kMsgBtnOk | kMsgBtnCancel, {});
    AddShownTexts(&dialog, texts);
  }
  texts << OpenDialogNameFilters();
  texts << QString::fromStdString(LangError) << QString::fromStdString(LoadErrorText("/pictures/lake.png"));
  texts.removeAll(QStringLiteral("?"));
  return texts;
}

class LanguageWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterImageFormats();
    // The message dialog's window title, as in the program.
    QCoreApplication::setApplicationName(QStringLiteral("vantel"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("vantel"));
  }
  void TearDown() override {
    UseLanguage(TextLanguage::Design);
    QCoreApplication::setApplicationName(SavedName);
    QGuiApplication::setApplicationDisplayName(SavedDisplayName);
  }
  QString SavedName = QCoreApplication::applicationName();
  QString SavedDisplayName = QGuiApplication::applicationDisplayName();
};

TEST_F(LanguageWindowTest, TheDesignedLanguageShowsTheDesignedTextsExactly) {
  QStringList shown = ProgramTexts(TextLanguage::Design);
  // The product's settings are the packager's; the families of the open
  // dialog's filters are the format registry's.
  for (const char* setting : {kRightsLine, kRightsHolder, kHomePageUrl, kSupportUrl}) {
    EXPECT_EQ(shown.removeAll(QString::fromUtf8(setting)), 1) << setting;
  }
  const QStringList filters = OpenDialogNameFilters();
  for (qsizetype i = 2; i < filters.size(); ++i) EXPECT_EQ(shown.removeAll(filters[i]), 1) << filters[i].toStdString();
  QStringList designed = {
      // The main window
      "Reflection generator", "Exporting image 3", "Stopping the export…", "工具栏", "打开按钮", "打开", "动画按钮",
      "动画", "保存按钮", "输出", "图像 :", "Number of images\nmaking up animation", "高度 (%) :",
      "Height of the reflection in proportion to\nthe height of the original image", "透视图", "倒影图",
      "文件(&F)", "选项(&O)", "视图(&V)", "关于(&A)", "打开...\tCtrl+O", "输出...\tCtrl+S", "退出\tCtrl+Q",
      "动画\tEnter", "速度", "波纹类型", "慢速", "中等", "快速", "短波", "中波", "长波", "800%", "400%", "200%", "100%\tCtrl+0", "50%",
      "25%", "适合窗口", "放大\tCtrl++", "缩小\tCtrl+-", "官方网站", "关于 Vantel", "Esc 停止",
      // The water menu and the hint of the water line across the view
      "水面(&W)", "水面设置...", "拖动水位线",
      // The About box
      "关于 Vantel", "Vantel", "Version 2.6", "确定",
      // The export dialog
      "输出动画", "BMP 连续", "JPG 连续", "GIF 动画", "AVI 剪辑", "MP4 视频", "WebM 视频", "WebP 动画", "APNG 动画",
      "输出格式 :", "图像和倒影", "只留有倒影", "如果你只用于网页\n那就输出GIF格式\n使用16，32，64 色", " 颜色数 ",
      "16 ", "32 ", "64 ", "256", "指引 :", " 质量 ", "取消", "确定",
      // The GIF's group below the designed controls
      " GIF ", " 调色板 ", "设计", "最佳", " 抖动 ", "误差扩散", "无", "有序", "优化",
      // The open dialog's own filters and the failure to load
      "Common images (*.png *.jpg *.jpeg *.tif *.tiff *.tga *.bmp *.gif)", "All images (*)", "Erreur",
      "Unable to load image in file \"/pictures/lake.png\" !"};
  for (const char* title : {"Avertissement", "Erreur", "Information", "Confirm"}) {
    designed << "vantel" << title << "&Yes" << "&No" << "Ok" << "Annuler";
  }
  // What one list has more of than the other.
  const auto missingFrom = [](QStringList texts, const QStringList& others) {
    for (const QString& text : others) texts.removeOne(text);
    return texts.join(u'|').toStdString();
  };
  EXPECT_EQ(missingFrom(shown, designed), "") << "shown but not designed";
  EXPECT_EQ(missingFrom(designed, shown), "") << "designed but not shown";
}

TEST_F(LanguageWindowTest, EachLanguageShowsOnlyItsOwnScript) {
  // What is not the language's own: the product's settings and the picture
  // families' format names.
  const QStringList settings = {QString::fromUtf8(kRightsLine), QString::fromUtf8(kRightsHolder),
                                QString::fromUtf8(kHomePageUrl), QString::fromUtf8(kSupportUrl)};
  const struct {
    TextLanguage Language;
    bool (*ScriptIsRight)(const QString&);
  } cases[] = {
      {TextLanguage::Chinese, [](const QString& text) { return test::ForeignWordsInChinese(text).isEmpty(); }},
      {TextLanguage::English, [](const QString& text) { return test::IsEnglishScript(text); }},
      {TextLanguage::French, [](const QString& text) { return !test::HasCjk(text); }},
  };
  const QStringList designed = ProgramTexts(TextLanguage::Design);
  for (const auto& c : cases) {
    const QStringList shown = ProgramTexts(c.Language);
    EXPECT_EQ(shown.size(), designed.size()) << NameOf(c.Language);
    for (QString text : shown) {
      if (settings.contains(text)) continue;
      text.remove(QStringLiteral("/pictures/lake.png"));
      EXPECT_TRUE(c.ScriptIsRight(text)) << NameOf(c.Language) << ": " << text.toStdString();
    }
  }
}

TEST_F(LanguageWindowTest, MnemonicsAndShortcutsWorkInEachLanguage) {
  for (TextLanguage language : {TextLanguage::Design, TextLanguage::Chinese, TextLanguage::English, TextLanguage::French}) {
    UseLanguage(language);
    TFrmVantel window;
    // The menu bar's mnemonics are distinct letters.
    QList<QKeySequence> mnemonics;
    for (QAction* menu : window.menuBar()->actions()) {
      const QKeySequence mnemonic = QKeySequence::mnemonic(menu->text());
      EXPECT_FALSE(mnemonic.isEmpty()) << NameOf(language) << " " << menu->text().toStdString();
      EXPECT_FALSE(mnemonics.contains(mnemonic)) << NameOf(language) << " " << menu->text().toStdString();
      mnemonics << mnemonic;
    }
    // The keys stay bound whatever the texts, and the shortcut texts name
    // them with the language's key names.
    EXPECT_EQ(window.FichierOuvrir->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_O)});
    EXPECT_EQ(window.OptionAnimer->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}));
    EXPECT_TRUE(window.FichierOuvrir->text().endsWith(QStringLiteral("\tCtrl+O"))) << NameOf(language);
    EXPECT_TRUE(window.OptionAnimer->text().endsWith(u'\t' + QString::fromStdString(LangEnter))) << NameOf(language);
  }
  UseLanguage(TextLanguage::French);
  EXPECT_EQ(LangEnter, "Entrée");
  UseLanguage(TextLanguage::Chinese);
  EXPECT_EQ(LangEnter, "回车");
}

// The cause under the first line of the error box is in the window's
// language too: a reader's own cause, and the fixed part of a cause that
// ends in the system's reason, which stays as the system gives it.
TEST_F(LanguageWindowTest, TheCauseOfAFailureIsInTheWindowsLanguage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    const char* Name;
    std::string Bytes;
    const char* DesignedCause;
  } pictures[] = {
      {"bad.png", "not a picture\n", "not a PNG file"},
      {"cut.bmp", "BM" + std::string(12, '\0') + std::string("\x28\0\0\0", 4), "the file is cut short in its header"}};
  const auto savedChooser = ChooseOpenFile;
  std::vector<QString> shown;
  ErrorBoxHook = [&shown](const QString&, const QString& text) { shown.push_back(text); };
  const auto causeOfOpening = [&](const QString& path, TextLanguage language) {
    UseLanguage(language);
    TFrmVantel window;
    window.show();
    shown.clear();
    ChooseOpenFile = [path](const OpenDialogSetup&) { return path; };
    window.OpenPicture();
    return shown.size() == 1 ? shown[0].section(u'\n', 1) : QStringLiteral("(%1 boxes)").arg(shown.size());
  };
  // Causes with a fixed part and a part kept as it is: the system's reason,
  // and the AVI writer's code.
  AtomicFile missing(dir.filePath("gone/lake.gif").toStdString());
  ASSERT_FALSE(missing.Open());
  TCreateAvi avi(dir.filePath("clip.avi").toStdString());
  ASSERT_NE(avi.AddFrame(Bitmap()), AviResult::Ok);
  const struct {
    std::string Cause;
    const char* FixedPart;
  } keptParts[] = {{missing.Failure().Cause(), "cannot create the file"},
                   {avi.Failure().Cause(), "frames must be non-empty 24-bit pictures"}};

  for (const auto& picture : pictures) {
    const QString path = dir.filePath(QString::fromLatin1(picture.Name));
    std::ofstream(path.toStdString(), std::ios::binary) << picture.Bytes;
    const QString designed = causeOfOpening(path, TextLanguage::Design);
    ASSERT_EQ(designed, picture.DesignedCause);
    for (TextLanguage language : {TextLanguage::Chinese, TextLanguage::French}) {
      const QString cause = causeOfOpening(path, language);
      EXPECT_NE(cause, designed) << NameOf(language) << " " << picture.Name;
      const bool scriptIsRight =
          language == TextLanguage::Chinese ? test::ForeignWordsInChinese(cause).isEmpty() : !test::HasCjk(cause);
      EXPECT_TRUE(scriptIsRight) << NameOf(language) << ": " << cause.toStdString();
    }
  }
  for (const auto& c : keptParts) {
    ASSERT_TRUE(c.Cause.starts_with(c.FixedPart)) << c.Cause;
    const QString keptPart = QString::fromStdString(c.Cause.substr(std::string_view(c.FixedPart).size()));
    ASSERT_FALSE(keptPart.isEmpty());
    for (TextLanguage language : {TextLanguage::Chinese, TextLanguage::French}) {
      UseLanguage(language);
      const QString cause = CauseText(c.Cause);
      ASSERT_TRUE(cause.endsWith(keptPart)) << cause.toStdString();
      const QString fixedPart = cause.chopped(keptPart.size());
      EXPECT_NE(fixedPart, c.FixedPart) << NameOf(language);
      EXPECT_FALSE(fixedPart.isEmpty());
      const bool scriptIsRight = language == TextLanguage::Chinese ? test::ForeignWordsInChinese(fixedPart).isEmpty()
                                                                   : !test::HasCjk(fixedPart);
      EXPECT_TRUE(scriptIsRight) << NameOf(language) << ": " << fixedPart.toStdString();
    }
  }
  ErrorBoxHook = nullptr;
  ChooseOpenFile = savedChooser;
}

}  // namespace
}  // namespace vantel
