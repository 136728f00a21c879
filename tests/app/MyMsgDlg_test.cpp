// SPDX-License-Identifier: GPL-3.0-or-later
#include "MyMsgDlg.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/LibLang.h"

namespace vantel {
namespace {

// The texts as the running program has them: French defaults with the
// start-up's English replacements.
class MsgDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RestoreDefaultTexts();
    SetEnglishTexts();
  }
  void TearDown() override { RestoreDefaultTexts(); }
};

std::vector<int> VisibleButtonLefts(const TMsgDlgForm& dialog) {
  std::vector<int> lefts;
  for (const QPushButton* button : {dialog.BtnYes, dialog.BtnNo, dialog.BtnOk, dialog.BtnCancel}) {
    if (!button->isHidden()) lefts.push_back(button->x());
  }
  return lefts;
}

TEST_F(MsgDlgTest, LayoutFollowsTheMessageAndTheButtons) {
  struct Case {
    const char* text;
    std::uint16_t buttons;
    int width;
    std::vector<int> lefts;
  };
  // With the dialog's 13-pixel lines one or two lines leave the row at 100.
  const std::vector<Case> cases = {
      {"Short", 3, 300, {133, 214}},
      {"Short", 4, 300, {214}},
      {"One\nTwo", 4, 300, {214}},
      {"Short", 14, 300, {52, 133, 214}},
      {"Short", 0, 300, {}},
      {"Short", 0x13, 300, {133, 214}},  // bits above the four are ignored
      // Four buttons need more than 300 pixels to stay inside the margins.
      {"Short", 15, 341, {12, 93, 174, 255}},
  };
  for (const Case& c : cases) {
    TMsgDlgForm dialog;
    dialog.SetMessage(c.text, kMsgConfirm, c.buttons, QString());
    EXPECT_EQ(dialog.width(), c.width) << c.text << " / " << c.buttons;
    EXPECT_EQ(dialog.height(), 137) << c.text << " / " << c.buttons;
    EXPECT_EQ(VisibleButtonLefts(dialog), c.lefts) << c.text << " / " << c.buttons;
    for (const QPushButton* button : {dialog.BtnYes, dialog.BtnNo, dialog.BtnOk, dialog.BtnCancel}) {
      if (!button->isHidden()) {
        EXPECT_EQ(button->geometry(), QRect(button->x(), 100, 75, 25));
      }
    }
    EXPECT_EQ(dialog.PnlSep->geometry(), QRect(12, 28, c.width - 24, 2));
  }
}

TEST_F(MsgDlgTest, TallAndWideMessagesGrowTheDialog) {
  TMsgDlgForm dialog;
  // Every form of line break starts a new line.
  for (const char* text : {"One\nTwo\nThree", "One\r\nTwo\rThree"}) {
    dialog.SetMessage(text, kMsgWarning, 4, QString());
    const int textBottom = dialog.LblMsg->y() + dialog.LblMsg->height();
    EXPECT_GE(dialog.LblMsg->height(), 3 * QFontMetrics(dialog.font()).height()) << text;
    EXPECT_EQ(dialog.BtnOk->y(), textBottom + 24) << text;
    EXPECT_EQ(dialog.height(), textBottom + 24 + 37) << text;
  }

  const QString wide(80, QLatin1Char('W'));
  dialog.SetMessage(wide, kMsgWarning, 3, QString());
  EXPECT_EQ(dialog.width(), 56 + dialog.LblMsg->width() + 12);
  EXPECT_GT(dialog.width(), 300);
  EXPECT_EQ(dialog.BtnNo->geometry().right() + 1, dialog.width() - 11);

  // A long title does not widen it.
  TMsgDlgForm titled;
  titled.SetMessage("Short", kMsgWarning, 3, wide);
  EXPECT_EQ(titled.width(), 300);
}

TEST_F(MsgDlgTest, TitleAndIconFollowTheKind) {
  QGuiApplication::setApplicationDisplayName("Vantel under test");
  const QString programFile = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  QStyle* style = QApplication::style();
  struct Case {
    std::uint8_t kind;
    QString title;
    QString caption;
    std::optional<QStyle::StandardPixmap> icon;  // empty: none, or not a stock one
    bool hasIcon;
  };
  const std::vector<Case> cases = {
      {kMsgWarning, "", "Avertissement", QStyle::SP_MessageBoxWarning, true},
      {kMsgError, "", "Erreur", QStyle::SP_MessageBoxCritical, true},
      {kMsgInformation, "", "Information", QStyle::SP_MessageBoxInformation, true},
      {kMsgConfirm, "", "Confirm", QStyle::SP_MessageBoxQuestion, true},
      {kMsgConfirm, "Mine", "Mine", QStyle::SP_MessageBoxQuestion, true},
      {kMsgCustom, "", programFile, std::nullopt, true},
      {5, "", "Caption", std::nullopt, false},
      {200, "Given", "Given", std::nullopt, false},
  };
  for (const Case& c : cases) {
    TMsgDlgForm dialog;
    dialog.SetMessage("Text", c.kind, 4, c.title);
    EXPECT_EQ(dialog.LblCaption->text(), c.caption) << int{c.kind};
    EXPECT_TRUE(dialog.LblCaption->font().bold());
    EXPECT_EQ(dialog.LblCaption->size(), dialog.LblCaption->sizeHint()) << "title cut short, kind " << int{c.kind};
    EXPECT_EQ(dialog.windowTitle(), "Vantel under test") << int{c.kind};
    const QPixmap shown = dialog.ResIcon->pixmap();
    EXPECT_EQ(!shown.isNull(), c.hasIcon) << int{c.kind};
    if (c.icon) {
      EXPECT_EQ(shown.toImage(), style->standardIcon(*c.icon).pixmap(32, 32).toImage()) << int{c.kind};
    }
  }
}

TEST_F(MsgDlgTest, CaptionsAreReadFromTheTextTableAtEveryCreation) {
  TMsgDlgForm before;
  EXPECT_EQ(before.BtnYes->text(), "&Yes");
  EXPECT_EQ(before.BtnNo->text(), "&No");
  EXPECT_EQ(before.BtnOk->text(), "Ok");
  EXPECT_EQ(before.BtnCancel->text(), "Annuler");

  LangCancel = "取消";
  TMsgDlgForm after;
  EXPECT_EQ(after.BtnCancel->text(), QString::fromUtf8("取消"));
  EXPECT_EQ(before.BtnCancel->text(), "Annuler");
}

// Runs ShowMsgDialog and, once the dialog is up, `act` on it. A dialog that
// `act` leaves open is then closed through its close box.
struct DialogRun {
  int result = -1;
  bool leftOpen = false;
  QPointer<TMsgDlgForm> dialog;
  QWidget* focus = nullptr;
};

DialogRun RunDialog(std::uint16_t buttons, const std::function<void(TMsgDlgForm&)>& act) {
  DialogRun run;
  QTimer::singleShot(0, [&run, &act] {
    run.dialog = qobject_cast<TMsgDlgForm*>(QApplication::activeModalWidget());
    if (run.dialog == nullptr) return;
    run.focus = run.dialog->focusWidget();
    act(*run.dialog);
    if (run.dialog != nullptr && run.dialog->isVisible()) {
      run.leftOpen = true;
      run.dialog->close();
    }
  });
  run.result = ShowMsgDialog("Do you want to create HTML page for test ?", kMsgConfirm, buttons, QString());
  return run;
}

void PressKey(TMsgDlgForm& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
  QTest::keyClick(target, key, modifiers);
}

TEST_F(MsgDlgTest, KeysCloseThroughTheirButtonsRoles) {
  constexpr int kStaysOpen = 0;
  struct Case {
    std::uint16_t buttons;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int result;
  };
  const std::vector<Case> cases = {
      {4, Qt::Key_Return, {}, kMrOk},   {4, Qt::Key_Escape, {}, kStaysOpen},
      {4, Qt::Key_Y, {}, kStaysOpen},   {4, Qt::Key_N, {}, kStaysOpen},
      {3, Qt::Key_Y, {}, kMrYes},       {3, Qt::Key_N, {}, kMrNo},
      {3, Qt::Key_Y, Qt::ShiftModifier, kMrYes}, {3, Qt::Key_N, Qt::ControlModifier, kMrNo},
      {3, Qt::Key_Return, {}, kMrYes},  {3, Qt::Key_Escape, {}, kMrNo},
      {0, Qt::Key_Return, {}, kStaysOpen}, {0, Qt::Key_Escape, {}, kStaysOpen},
      {0, Qt::Key_Y, {}, kStaysOpen},   {0, Qt::Key_N, {}, kStaysOpen},
      {12, Qt::Key_Escape, {}, kMrCancel}, {12, Qt::Key_Return, {}, kMrOk},
      {12, Qt::Key_Y, {}, kStaysOpen},  {2, Qt::Key_Y, {}, kStaysOpen},
  };
  for (const Case& c : cases) {
    const DialogRun run = RunDialog(c.buttons, [&c](TMsgDlgForm& dialog) { PressKey(dialog, c.key, c.modifiers); });
    const auto where = testing::Message() << "buttons " << c.buttons << " key " << c.key;
    EXPECT_EQ(run.leftOpen, c.result == kStaysOpen) << where;
    // The close box gives Cancel's result.
    EXPECT_EQ(run.result, c.result == kStaysOpen ? kMrCancel : c.result) << where;
    EXPECT_EQ(run.dialog, nullptr) << where << ": the dialog outlived the call";
  }
}

TEST_F(MsgDlgTest, FocusStartsOnTheFirstVisibleButton) {
  struct Case {
    std::uint16_t buttons;
    QPushButton* TMsgDlgForm::*first;
  };
  for (const Case c : {Case{3, &TMsgDlgForm::BtnYes}, Case{6, &TMsgDlgForm::BtnNo},
                       Case{12, &TMsgDlgForm::BtnOk}, Case{8, &TMsgDlgForm::BtnCancel}}) {
    QWidget* expected = nullptr;
    const DialogRun run = RunDialog(c.buttons, [&](TMsgDlgForm& dialog) { expected = dialog.*c.first; });
    EXPECT_NE(expected, nullptr);
    EXPECT_EQ(run.focus, expected) << "buttons " << c.buttons;
  }
}

TEST_F(MsgDlgTest, ClickedButtonGivesItsResult) {
  const DialogRun run = RunDialog(15, [](TMsgDlgForm& dialog) { QTest::mouseClick(dialog.BtnNo, Qt::LeftButton); });
  EXPECT_EQ(run.result, kMrNo);
  EXPECT_FALSE(run.leftOpen);
}

TEST_F(MsgDlgTest, DialogStandsOverTheMainWindow) {
  QMainWindow mainWindow;
  mainWindow.setGeometry(100, 100, 640, 480);
  mainWindow.show();
  QWidget* parent = nullptr;
  QPoint centre;
  RunDialog(3, [&](TMsgDlgForm& dialog) {
    parent = dialog.parentWidget();
    centre = dialog.frameGeometry().center();
  });
  EXPECT_EQ(parent, &mainWindow);
  EXPECT_LE((centre - mainWindow.frameGeometry().center()).manhattanLength(), 2);
}

}  // namespace
}  // namespace vantel
