// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/WriteTestPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "support/LibLang.h"

namespace vantel {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

// The page's lines; every line must end with CR LF.
std::vector<std::string> PageLines(const std::filesystem::path& page) {
  // Lines come back without their CR LF, and an empty page gives an empty list.
  const std::string text = ReadText(page);
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = text.find("\r\n", begin);
    // An unterminated rest is reported and left out of the result, and the loop ends because there
    // is no later pair to look for.
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line without CR LF: " << text.substr(begin);
      break;
    }
    lines.push_back(text.substr(begin, end - begin));
    // The search looks for the CR LF pair, so a lone line feed does not split the text. It stays
    // inside the line and is caught here.
    EXPECT_EQ(lines.back().find('\n'), std::string::npos) << "bare line feed in " << lines.back();
    // Steps over both characters. "a\r\nb\r\n" moves begin through 0, 3 and 6, and at 6 the loop
    // ends without adding an empty last line.
    begin = end + 2;
  }
  return lines;
}

void ExpectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
  // A different count leaves this helper before the loop can index past the shorter list; the
  // calling test itself goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
}

class WriteTestPageTest : public ::testing::Test {
 protected:
  // The expected pages hold literal texts such as "Test de" and "octets", so each test starts from
  // the default ones.
  void SetUp() override { RestoreDefaultTexts(); }
  TempFolder Folder;
  // Kept outside the assertions so that a test can assign a result inside the condition and still
  // print its reason in the failure message.
  FileResult Error;
};

TEST_F(WriteTestPageTest, AGifWithThePictureGetsTheFifteenLinePage) {
  // Saved under another extension; an older page of that name is replaced.
  const auto gif = Folder / "anim.png";
  // 1536 bytes are 1.5 times 1024, which the caption must show as "1.50 Ko".
  WriteText(gif, std::string(1536, 'g'));
  WriteText(Folder / "anim.htm", "older page");
  ASSERT_TRUE((Error = WriteTestPageFile(gif, 320, 240, true, {}))) << Error.Reason();
  EXPECT_EQ(TestPagePath(gif), Folder / "anim.htm");

  // The folder's path goes unescaped into the expected lines, so these comparisons need a
  // temporary path without markup or URL delimiters.
  const std::string f = Folder.Path().string();
  ExpectLines(PageLines(Folder / "anim.htm"), {
                                                  "<html>",
                                                  "<head>",
                                                  "<title>Test de anim.png</title>",
                                                  "</head>",
                                                  "<body>",
                                                  "<table border=\"0\">",
                                                  "<tr><td align=\"center\">",
                                                  "<img src=\"file://" + f + "/anim.png\" width=\"320\" height=\"240\">",
                                                  "</td></tr>",
                                                  "<tr><td align=\"center\">",
                                                  f + "/anim.png (320 x 240 pixels / 1.50 Ko)",
                                                  "</td></tr>",
                                                  "</table>",
                                                  "</body>",
                                                  "</html>",
                                              });
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"anim.htm", "anim.png"}));
}

TEST_F(WriteTestPageTest, AReflectionOnlyGifGetsTheSixteenLinePageWithThePictureAbove) {
  const auto gif = Folder / "lake.gif";
  WriteText(gif, "12345");
  // The picture has gone since it was opened: its size cannot be measured.
  const TestPagePicture picture{Folder / "lake.jpg", 400, 300};
  // 400 x 120 is the size of the GIF; the picture brings its own 400 x 300, so its img element
  // does not depend on the missing file.
  ASSERT_TRUE((Error = WriteTestPageFile(gif, 400, 120, false, picture))) << Error.Reason();

  const std::string f = Folder.Path().string();
  // The one line more than in the fifteen-line page is the picture's img with its <br>. Both
  // captions share a single line, and the size that could not be measured appears as "-1 octet".
  ExpectLines(PageLines(Folder / "lake.htm"),
              {
                  "<html>",
                  "<head>",
                  "<title>Test de lake.gif</title>",
                  "</head>",
                  "<body>",
                  "<table border=\"0\">",
                  "<tr><td align=\"center\">",
                  "<img src=\"file://" + f + "/lake.jpg\" width=\"400\" height=\"300\"><br>",
                  "<img src=\"file://" + f + "/lake.gif\" width=\"400\" height=\"120\">",
                  "</td></tr>",
                  "<tr><td align=\"center\">",
                  f + "/lake.jpg (400 x 300 pixels / -1 octet)<br>" + f + "/lake.gif (400 x 120 pixels / 5 octets)",
                  "</td></tr>",
                  "</table>",
                  "</body>",
                  "</html>",
              });
}

// A video takes the image's place in the same lines, playing by itself in a
// loop, muted (browsers start only muted videos by themselves).
TEST_F(WriteTestPageTest, AVideoPageHasTheSameLinesWithAVideoElement) {
  const auto video = Folder / "lake&sea.webm";
  // Five bytes, so the caption counts them in octets and not in Ko.
  WriteText(video, "12345");
  const TestPagePicture picture{Folder / "lake.jpg", 400, 300};
  ASSERT_TRUE((Error = WriteTestPageFile(video, 400, 120, false, picture, TestPageMedia::Video))) << Error.Reason();

  const std::string f = Folder.Path().string();
  const std::vector<std::string> lines = PageLines(Folder / "lake&sea.htm");
  // Stops the test before the indexes below, the highest being 11, could run past a shorter page.
  ASSERT_EQ(lines.size(), 16u);
  // The ampersand in the name is written in two ways: as &amp; in the title and caption, and as
  // %26 inside the src address.
  EXPECT_EQ(lines[2], "<title>Test de lake&amp;sea.webm</title>");
  EXPECT_EQ(lines[7], "<img src=\"file://" + f + "/lake.jpg\" width=\"400\" height=\"300\"><br>");
  EXPECT_EQ(lines[8], "<video src=\"file://" + f + "/lake%26sea.webm\" width=\"400\" height=\"120\" autoplay loop muted "
                      "playsinline></video>");
  EXPECT_EQ(lines[11], f + "/lake.jpg (400 x 300 pixels / -1 octet)<br>" + f +
                           "/lake&amp;sea.webm (400 x 120 pixels / 5 octets)");
}

TEST_F(WriteTestPageTest, NamesAreEscapedAndSourcesArePercentEncodedFileUrls) {
  // Markup characters, URL delimiters, a backslash, UTF-8 and a byte that is
  // not UTF-8 at all, given as a path relative to the working folder.
  const std::string folderName = "\xC3\xA9t\xC3\xA9 #1%?\xFF";  // "été #1%?" and 0xFF
  const std::string gifName = "a&b<\"c'>\\d.gif";
  std::filesystem::create_directories(Folder / folderName);
  WriteText(Folder / folderName / gifName, "123");
  // The working folder belongs to the whole process. It is put back before the result is asserted,
  // because a failing ASSERT returns at once and would leave later tests in the temporary folder.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(Folder.Path());
  const bool written = (Error = WriteTestPageFile(std::filesystem::path(folderName) / gifName, 1, 2, true, {})).Ok();
  std::filesystem::current_path(previous);
  ASSERT_TRUE(written) << Error.Reason();

  const std::string page = ReadText(Folder / folderName / "a&b<\"c'>\\d.htm");
  for (const char c : page) {
    const auto byte = static_cast<unsigned char>(c);
    // Only printable ASCII and line ends may appear, so accented letters and the stray byte must
    // all have been turned into escapes.
    ASSERT_TRUE((byte >= 0x20 && byte < 0x7F) || c == '\r' || c == '\n') << "byte " << int{byte} << " in the page";
  }
  const std::vector<std::string> lines = PageLines(Folder / folderName / "a&b<\"c'>\\d.htm");
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[2], "<title>Test de a&amp;b&lt;&quot;c&#39;&gt;\\d.gif</title>");
  // The source is an absolute address although the path given was relative. Bytes are encoded one
  // by one, so the stray 0xFF becomes %FF, and the backslash turns into a slash.
  EXPECT_EQ(lines[7], "<img src=\"file://" + Folder.Path().string() +
                          "/%C3%A9t%C3%A9%20%231%25%3F%FF/a%26b%3C%22c%27%3E/d.gif\" width=\"1\" height=\"2\">");
  // The caption keeps the relative path as given, backslash included. The two bytes of é become
  // one reference, &#233;, and 0xFF becomes the replacement character, &#65533;.
  EXPECT_EQ(lines[10], "&#233;t&#233; #1%?&#65533;/a&amp;b&lt;&quot;c&#39;&gt;\\d.gif (1 x 2 pixels / 3 octets)");
}

TEST_F(WriteTestPageTest, AFailedPageIsReportedAndLeavesTheOlderOne) {
  EXPECT_FALSE((Error = WriteTestPageFile(Folder / "missing" / "anim.gif", 1, 1, true, {})));
  // The reason must name the page that could not be written, not the GIF it was made for.
  EXPECT_NE(Error.Reason().find("anim.htm"), std::string::npos) << Error.Reason();

  WriteText(Folder / "anim.gif", "gif");
  WriteText(Folder / "anim.htm", "older page");
  Error = {};
  {
    // Both files are written before the limit starts, and the limit ends with this block, so it
    // affects the page alone. The page's markup is longer than 64 bytes, so writing must fail
    // partway.
    test::FileSizeLimit full(64);  // the disk fills up after 64 bytes
    EXPECT_FALSE((Error = WriteTestPageFile(Folder / "anim.gif", 1, 1, true, {})));
  }
  EXPECT_NE(Error.Reason().find("anim.htm"), std::string::npos) << Error.Reason();
  EXPECT_EQ(ReadText(Folder / "anim.htm"), "older page");
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"anim.gif", "anim.htm"})) << "no temporary file left";
}

}  // namespace
}  // namespace vantel
