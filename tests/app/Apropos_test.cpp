// SPDX-License-Identifier: GPL-3.0-or-later
#include "Apropos.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BmpImage.h"
#include "Language.h"
#include "Main.h"
#include "OpenImage.h"
#include "OpenUrl.h"
#include "ProductInfo.h"
#include "imagefiles/BmpConvert.h"
#include "support/LibLang.h"
#include "support/ProductVersion.h"

namespace vantel {
namespace {

// Drives the About box of a real main window through its links, its texts, its layout and its
// opening from the menu. The fixture gives each test a fresh window and box and points the OpenUrl
// hook at a list, so a click is judged by the address that arrives there instead of by a browser.
// The helper here strips the markup from a label, which lets the address a user reads be compared
// with the one that was opened. The layout test also changes the application's font and language
// and puts both back at its end.
QString ShownText(const QLabel* label) { return QTextDocumentFragment::fromHtml(label->text()).toPlainText(); }

// The main window and the About box as start-up makes them, with the desktop
// replaced: Opened collects what would have gone to the browser.
class AboutBoxTest : public ::testing::Test {
 protected:
  // The hook is saved before it is replaced, because it outlives the test and TearDown has to give
  // it back. Nothing here deletes About: the box is made with the window as its parent and goes
  // with it.
  void SetUp() override {
    RestoreDefaultTexts();
    RegisterImageFormats();
    SavedOpenUrl = OpenUrl;
    OpenUrl = [this](const QUrl& url) { Opened.push_back(url); };
    Window = std::make_unique<TFrmVantel>();
    About = new TAProposForm(Window.get());
    AProposForm = About;
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }
  // The order matters: AProposForm is cleared first, since the box dies with the window and the
  // pointer would dangle. The replaced hook captures this fixture, so it must not stay in place
  // once the fixture is gone.
  void TearDown() override {
    AProposForm = nullptr;
    Window.reset();
    OpenUrl = SavedOpenUrl;
  }

  void OpenAPicture() {
    ASSERT_TRUE(Dir.isValid());
    const QString path = Dir.filePath("picture.bmp");
    Bitmap picture(40, 30, PixelFormat::Bits24);
    // The last row gets 8 * 29 = 232, so the values rise down the picture without wrapping in a
    // byte.
    for (int y = 0; y < 30; ++y) picture.Row(y)[0] = static_cast<std::uint8_t>(8 * y);
    ASSERT_TRUE(SaveAsBmp(path.toStdString(), picture));
    Window->OpenPicture(path.toStdString());
    // The animation option being enabled is the sign that the window has taken the picture; the
    // Animating state relies on it.
    ASSERT_TRUE(Window->OptionAnimer->isEnabled());
  }

  QTemporaryDir Dir;
  std::unique_ptr<TFrmVantel> Window;
  TAProposForm* About = nullptr;
  std::vector<QUrl> Opened;
  std::function<void(const QUrl&)> SavedOpenUrl;
};

TEST_F(AboutBoxTest, EachLinkOpensTheAddressItShowsAndTheWebCommandTheHomePage) {
  About->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(About));
  for (QLabel* link : {About->URL, About->Label2}) {
    Opened.clear();
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    ASSERT_EQ(Opened.size(), 1u) << ShownText(link).toStdString();
    EXPECT_EQ(Opened[0], QUrl(ShownText(link)));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  }
  EXPECT_EQ(ShownText(About->URL), QString::fromUtf8(kHomePageUrl));
  EXPECT_EQ(ShownText(About->Label2), QString::fromUtf8(kSupportUrl));
  // The two checks before this one would also pass if both constants held the same address.
  EXPECT_NE(ShownText(About->URL), ShownText(About->Label2));
  About->hide();

  Opened.clear();
  Window->MenuWeb->trigger();
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0], QUrl(QString::fromUtf8(kHomePageUrl)));
}

TEST_F(AboutBoxTest, ShowsTheProductVersionAndTheIllustration) {
  EXPECT_EQ(About->windowTitle(), QString::fromUtf8("关于 Vantel"));
  EXPECT_EQ(About->size(), QSize(336, 292));
  EXPECT_EQ(About->Version->text(), QStringLiteral("Version %1").arg(QString::fromLatin1(kProductVersion)));
  // Asserted, not expected, because the next lines dereference the bitmap.
  ASSERT_NE(About->Image1->Bitmap(), nullptr);
  EXPECT_EQ(About->Image1->Bitmap()->Width(), 96);
  EXPECT_EQ(About->Image1->Bitmap()->Height(), 200);
  EXPECT_EQ(About->Image1->size(), QSize(96, 200));
}

TEST_F(AboutBoxTest, EveryTextIsWholeInEveryLanguageWithTheDesignedFontAndALargeOne) {
  const QFont designedFont = QApplication::font();
  for (TextLanguage language : {TextLanguage::Design, TextLanguage::Chinese, TextLanguage::English, TextLanguage::French}) {
    UseLanguage(language);
    // 0 stands for the designed font as it is, 15 for the same font at 15 points.
    for (int pointSize : {0, 15}) {
      QFont font = designedFont;
      if (pointSize > 0) font.setPointSize(pointSize);
      QApplication::setFont(font);
      // A new box is built for each of the eight combinations, after the language and the font are
      // set, so its layout is worked out from both.
      const TAProposForm about(Window.get());
      const std::string what = std::string(NameOf(language)) + " " + std::to_string(pointSize);
      // Inside the panel, the settings' texts included, and clear of each other.
      const QList<QLabel*> labels = about.Panel1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
      for (QLabel* label : labels) {
        EXPECT_TRUE(about.Panel1->contentsRect().contains(label->geometry())) << what << " " << label->text().toStdString();
        EXPECT_GE(label->width(), label->sizeHint().width()) << what;
        for (QLabel* other : labels) {
          if (other == label) continue;
          EXPECT_FALSE(label->geometry().intersects(other->geometry())) << what;
        }
      }
      EXPECT_TRUE(about.rect().contains(about.Panel1->geometry())) << what;
      EXPECT_TRUE(about.rect().contains(about.Button1->geometry())) << what;
      EXPECT_FALSE(about.Button1->geometry().intersects(about.Panel1->geometry())) << what;
      EXPECT_GE(about.Button1->width(), about.Button1->sizeHint().width()) << what;
    }
  }
  // Font and language belong to the whole application, so later tests would inherit the last
  // combination.
  QApplication::setFont(designedFont);
  UseLanguage(TextLanguage::Design);
}

TEST_F(AboutBoxTest, OpensCentredWhateverTheWindowShowsAndTheAnimationGoesOnBehindIt) {
  enum class State { NoPicture, Stopped, Animating };
  // The states build on each other: Stopped opens the picture that Animating then sets going, so
  // they can't be reordered.
  for (State state : {State::NoPicture, State::Stopped, State::Animating}) {
    if (state == State::Stopped) OpenAPicture();
    if (state == State::Animating) Window->OptionAnimerClick(Window->OptionAnimer);
    const bool running = Window->Timer->isActive();
    bool shown = false;
    int framesBehind = 0;
    // Queued before the command is triggered, because the trigger returns only once the modal box
    // is closed. The lambda therefore runs inside the box's own event loop.
    QTimer::singleShot(0, About, [&] {
      shown = About->isVisible() && About->isModal();
      // Halving odd sizes can shift a centre by a pixel in each direction, hence the allowance of
      // 2 in all.
      const QPoint offset = About->frameGeometry().center() - Window->frameGeometry().center();
      EXPECT_LE(offset.manhattanLength(), 2) << static_cast<int>(state);
      if (running) {
        const int first = Window->FrameIndex();
        // The wait keeps events running, so the window's timer can fire while the box is open; a
        // frame has two seconds to change.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Window->FrameIndex() != first; }, 2000));
        framesBehind = 1;
      }
      // Ends the modal loop; without it the trigger below would never return.
      About->Button1->click();
    });
    Window->MenuAPropos->trigger();
    EXPECT_TRUE(shown) << static_cast<int>(state);
    EXPECT_EQ(About->result(), QDialog::Accepted);
    EXPECT_EQ(framesBehind, running ? 1 : 0);
    EXPECT_EQ(Window->Timer->isActive(), running) << static_cast<int>(state);
  }
}

}  // namespace
}  // namespace vantel
