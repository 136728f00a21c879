// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the vantel-export tool as a user would and reads what it wrote.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/gif/GifTestSupport.h"
#include "TestFiles.h"
#include "core/avi/RiffReader.h"
#include "core/imagefiles/ImageFixtures.h"
#include "core/video/MediaTools.h"
#include "imagefiles/BmpConvert.h"

namespace vantel {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::TempFolder;

// What one run of the tool left behind. Status is the exit code, or -1 when std::system reports
// anything but a normal exit, so a crash or a failed launch can't pass for one of the tool's own
// codes 0, 1 or 2.
struct ToolRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Makes one shell word out of any text. Nothing is special to the shell inside single quotes
// except the quote itself, which is written as close, escaped quote, reopen: it's becomes
// 'it'\''s'. An empty text becomes '', so an empty argument still reaches the tool as an argument,
// which the tests for empty names and values depend on.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// GoogleTest builds a new fixture object for each test, so a test starts with a folder of its own
// holding just the picture. Tests that compare the folder's whole listing depend on that.
class VantelExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterImageFormats();
    Picture = Folder.Path() / "sunset.bmp";
    // The size decides many numbers below. A 24-bit row of 16 pixels takes 48 bytes, already a
    // multiple of four, and the default reflection of 10 rows has 9, which makes frames 19 rows
    // high.
    Bitmap bitmap(16, 10, PixelFormat::Bits24);
    for (int y = 0; y < 10; ++y) {
      for (std::size_t i = 0; i < bitmap.RowBytes(); ++i) {
        // A pattern that differs from byte to byte and from row to row, so the picture is no flat
        // colour. The sum wraps at 256: the last byte of the last row is 47 * 11 + 9 * 23 = 724,
        // stored as 212.
        bitmap.Row(y)[i] = static_cast<std::uint8_t>(i * 11 + static_cast<std::size_t>(y) * 23);
      }
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs the tool on a
    // picture that was never written.
    ASSERT_TRUE(SaveAsBmp(Picture, bitmap));
  }

  // environment: variable assignments to run the tool with ("LANG=fr_FR.UTF-8").
  ToolRun Tool(const std::vector<std::string>& arguments, const std::string& environment = {}) {
    // The environment goes in unquoted, since the shell takes NAME=value before a command as an
    // assignment only when it is not quoted. The path and the arguments are quoted, so spaces, '#'
    // or '%' in them reach the tool unchanged.
    std::string command = environment + " " + Quote(VANTEL_EXPORT_PATH);
    for (const std::string& argument : arguments) command += " " + Quote(argument);
    // Both streams are caught in files inside the test's folder. A second run in the same test
    // uses the same two names, so runs through this helper must follow one another.
    const fs::path out = Folder.Path() / ".out";
    const fs::path err = Folder.Path() / ".err";
    // Standard input is /dev/null so that the tool can't wait for a terminal. Standard error is a
    // file, which is also why the tests can expect no progress line.
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
    ToolRun run;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code: exit code 2 arrives as 512 on Linux and
    // has to be unpacked. Its own failure value -1 doesn't count as a normal exit and so gives -1
    // here too.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = ReadText(out);
    run.Err = ReadText(err);
    // Removed once read, so that the tests that list the folder see what the tool left and not the
    // captured streams.
    fs::remove(out);
    fs::remove(err);
    return run;
  }

  // Names a path in the test's folder without creating anything there. It is absolute or not as
  // the folder's own path is, and the tests search messages for exactly this spelling.
  std::string Out(const std::string& name) const { return (Folder.Path() / name).string(); }

  TempFolder Folder;
  // The stem of this name is also the stem of the frame files in a sequence: sunset.bmp gives
  // sunset00.bmp, sunset01.bmp and so on.
  fs::path Picture;
};

// The arguments name pictures such as "a" that are not created here. A picture that can't be
// loaded ends with status 1, so status 2 shows that the arguments were refused before the picture
// was opened.
TEST_F(VantelExportTest, UsageErrorsExitWithTwoAndSayWhatIsValid) {
  struct Case {
    std::vector<std::string> Arguments;
    const char* Says;
  };
  // Numbers are mostly taken from just outside the range, such as 31 for 2 to 30 or 52 for 0 to
  // 51. An option given twice is refused even with the same value, and "--frames 3" and
  // "--frames=4" count as the same option. Where Says is just the option's name, the wording of
  // the rest is left free.
  const Case cases[] = {
      {{"--bogus", "a", "b.gif"}, "--bogus"},
      {{"--frames", "31", "a", "b.gif"}, "from 2 to 30"},
      {{"--height", "29", "a", "b.gif"}, "from 30 to 100"},
      {{"--repeat", "0", "a", "b.avi"}, "from 1 to 100"},
      {{"--jobs", "0", "a", "b.gif"}, "from 1 to 256"},
      {{"--colors", "20", "a", "b.gif"}, "16|32|64|256"},
      {{"--speed", "warp", "a", "b.gif"}, "slow|medium|fast"},
      {{"--frames"}, "--frames: 1 required N (2-30) missing"},
      {{"--frames", "3", "--frames=4", "a", "b.gif"}, "--frames"},
      {{"only-one-argument"}, "OUTPUT is required"},
      {{"a", "folder"}, "--format"},
      {{"--quiet=yes", "a", "b.gif"}, "--quiet takes no value"},
      {{"--quiet", "", "out.gif"}, "PICTURE is an empty name"},
      {{"--format", "bmp", "a.png", ""}, "OUTPUT is an empty name"},
      {{"--format", "gif", "--format", "avi", "a", "b.gif"}, "--format"},
      {{"--html", "--html", "a", "b.gif"}, "--html"},
      {{"--format", "avi", "a", "b.gif"}, "--format avi contradicts OUTPUT's extension .gif"},
      {{"--format", "bmp", "a", "frames.avi"}, "--format bmp contradicts"},
      {{"--html", "a", "b.avi"}, "--html: there is no test page for --format avi"},
      {{"--html", "--format", "jpg", "a", "frames"}, "--html: there is no test page for --format jpg"},
      {{"--quality", "52", "a", "b.mp4"}, "--quality: takes a whole number from 0 to 51 for mp4, not 52"},
      {{"--quality", "64", "--format", "webm", "a", "b"}, "from 0 to 63 for webm"},
      {{"--quality", "90", "a", "b.gif"}, "--quality applies to mp4, webm and webp, not gif"},
      {{"--quality", "9", "a", "b.apng"}, "not apng"},
      {{"--lang", "de", "a", "b.gif"}, "design|zh|en|fr"},
      {{"--lang", "fr", "--lang", "en", "a", "b.gif"}, "--lang"},
      {{"--water-line", "0", "a", "b.gif"}, "--water-line: takes ROWS (a whole number from 1) or N% (N from 1 to 100)"},
      {{"--water-line", "101%", "a", "b.gif"}, "--water-line: takes ROWS"},
      {{"--water-line", "40px", "a", "b.gif"}, "--water-line: takes ROWS"},
      {{"--water-line", "010", "a", "b.gif"}, "--water-line: takes ROWS"},
      {{"--water-line", "5", "--water-line", "6", "a", "b.gif"}, "--water-line"},
      {{"--water", "lake", "a", "b.gif"}, "--water: takes mirror|existing, not \"lake\""},
      {{"--strength", "401", "a", "b.gif"}, "--strength: takes a whole number from 0 to 400"},
      {{"--wavelength", "3", "--mode", "regular", "a", "b.gif"}, "--wavelength: takes a whole number from 4 to 400"},
      {{"--wavelength", "20", "a", "b.gif"}, "--wavelength applies to --mode regular only"},
      {{"--mode", "regular", "--ripple", "long", "--wavelength", "20", "a", "b.gif"},
       "--wavelength and --ripple both set the ripple's period"},
      {{"--fade", "101", "a", "b.gif"}, "--fade: takes a whole number from 0 to 100"},
      {{"--tint", "1E3246", "a", "b.gif"}, "--tint: takes a colour #RRGGBB, not \"1E3246\""},
      {{"--tint", "#1E32", "a", "b.gif"}, "--tint: takes a colour #RRGGBB"},
      {{"--overlay", "", "a", "b.gif"}, "--overlay is an empty name"},
      {{"--palette", "octree", "a", "b.gif"}, "--palette: takes design|best, not \"octree\""},
      {{"--dither", "floyd", "a", "b.gif"}, "--dither: takes fs|none|ordered, not \"floyd\""},
      {{"--palette", "best", "--palette", "best", "a", "b.gif"}, "--palette"},
      {{"--optimize=yes", "a", "b.gif"}, "--optimize takes no value"},
      {{"--estimate", "--estimate", "a", "b.gif"}, "--estimate"},
      {{"--palette", "best", "a", "b.avi"}, "--palette applies to gif, not avi"},
      {{"--dither", "none", "--format", "jpg", "a", "frames"}, "--dither applies to gif, not jpg"},
      {{"--optimize", "a", "b.webp"}, "--optimize applies to gif, not webp"},
  };
  // The loop uses EXPECT and not ASSERT, so one wrong message doesn't hide the results of the
  // cases after it.
  for (const Case& c : cases) {
    const ToolRun run = Tool(c.Arguments);
    EXPECT_EQ(run.Status, 2) << c.Says;
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
  }
}

// A usage message names the argument at fault: an unknown option (with the
// one it is close to), an option given "=" and no value, a file name taken
// for an option.
TEST_F(VantelExportTest, UsageErrorsNameTheArgumentAtFault) {
  struct Case {
    std::vector<std::string> Arguments;
    const char* Says;
  };
  // Suggestions cover extra or too few dashes, wrong case, a cut-off name and a missing letter.
  // "-f" fits three options and has to name them together. The text is matched as a fragment, so
  // the entry for '-o.gif' accepts whatever follows the closing quote.
  const Case cases[] = {
      {{"---frames", "5", "photo.png", "a.gif"}, "unknown option '---frames' (did you mean --frames?)"},
      {{"--Frames", "5", "photo.png", "a.gif"}, "unknown option '--Frames' (did you mean --frames?)"},
      {{"-frames", "5", "photo.png", "a.gif"}, "unknown option '-frames' (did you mean --frames?)"},
      {{"--frame", "5", "photo.png", "a.gif"}, "unknown option '--frame' (did you mean --frames?)"},
      {{"--qualty", "5", "photo.png", "a.mp4"}, "unknown option '--qualty' (did you mean --quality?)"},
      {{"-f", "gif", "photo.png", "a.gif"}, "unknown option '-f' (did you mean --format, --frames or --fade?)"},
      {{"photo.png", "-o.gif"}, "unknown option '-o.gif'"},
      {{"--frames=", "photo.png", "a.gif"}, "--frames= needs a value"},
      {{"--mode=", "photo.png", "a.gif"}, "--mode= needs a value"},
      {{"--quality=", "photo.png", "a.webp"}, "--quality= needs a value"},
      {{"--html=", "photo.png", "a.gif"}, "--html takes no value"},
      {{"photo.png", "a.gif", "extra.gif"}, "unexpected argument 'extra.gif'"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool(c.Arguments);
    EXPECT_EQ(run.Status, 2) << c.Says;
    // The tool's name is part of the searched text, so the wording must come directly after
    // "vantel-export: " and can't merely turn up somewhere in a longer usage text.
    EXPECT_NE(run.Err.find("vantel-export: " + std::string(c.Says)), std::string::npos) << c.Says << "\n" << run.Err;
  }
  // After "--" a name that begins with '-' is a file.
  const std::string dashed = "cd " + Quote(Folder.Path().string()) + " && " + Quote(VANTEL_EXPORT_PATH) + " -- " +
                             Quote(Picture.filename().string()) + " -o.gif 2>/dev/null";
  // This command is put together by hand because the output must be the bare name "-o.gif",
  // relative to the folder entered with cd. A path made by Out() starts with the folder and so
  // would never look like an option.
  EXPECT_EQ(std::system(dashed.c_str()), 0);
  EXPECT_TRUE(fs::is_regular_file(Folder.Path() / "-o.gif"));
}

// Every number option takes plain decimal digits: no sign, no prefix, no
// leading zero (which would read 010 as eight), nothing empty.
TEST_F(VantelExportTest, NumberOptionsTakePlainDecimalDigitsOnly) {
  struct Case {
    const char* Option;
    const char* Value;
    const char* Output;
  };
  // The values are ones that common number parsers let through: strtol skips a leading blank,
  // accepts a plus sign and, with base 0, reads 0x10 as 16 and 010 as 8.
  const Case cases[] = {
      {"--quality", "", "a.webp"},    {"--quality", "0x10", "a.webp"}, {"--quality", "+9", "a.webp"},
      {"--quality", "010", "a.webp"}, {"--quality", " 9", "a.webp"},   {"--frames", "010", "a.gif"},
      {"--frames", "+5", "a.gif"},    {"--frames", "", "a.gif"},       {"--height", "090", "a.gif"},
      {"--repeat", "0x2", "a.avi"},   {"--jobs", "01", "a.gif"},
  };
  for (const Case& c : cases) {
    // The picture exists and the output name is valid, so the number is the one thing left to
    // refuse.
    const ToolRun run = Tool({c.Option, c.Value, Picture.string(), Out(c.Output)});
    EXPECT_EQ(run.Status, 2) << c.Option << " \"" << c.Value << "\"";
    EXPECT_NE(run.Err.find(std::string("vantel-export: ") + c.Option + ": "), std::string::npos) << run.Err;
    // The message quotes the value as it was typed. For the empty value the searched text is not
    // "", with the two quote marks side by side.
    EXPECT_NE(run.Err.find("not \"" + std::string(c.Value) + "\""), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(Out(c.Output))) << c.Option << " " << c.Value;
  }
  // The counterpart to the refusals: a zero inside a number and a lone 0 are plain decimal, so 10
  // frames at quality 0 must work and the file must really hold ten.
  const ToolRun ten = Tool({"--frames", "10", "--quality", "0", Picture.string(), Out("ten.webp")});
  ASSERT_EQ(ten.Status, 0) << ten.Err;
  EXPECT_EQ(test::DecodeWebPAnimation(Out("ten.webp")).Frames.size(), 10u);
}

// The searched texts are option names, value lists and defaults, not whole lines, so the help can
// be laid out anew without touching this test. A new option has to be added to the list by hand.
TEST_F(VantelExportTest, HelpListsEveryOption) {
  const ToolRun run = Tool({"--help"});
  EXPECT_EQ(run.Status, 0);
  for (const char* option : {"--format", "--frames", "--height", "--mode", "--ripple", "--speed", "--colors",
                             "--reflection-only", "--repeat", "--quality", "--html", "--lang", "--quiet", "--jobs", "--version",
                             "--palette", "design|best", "--dither", "fs|none|ordered", "--optimize", "--estimate",
                             "mp4|webm|webp|apng", "default 23", "default 31", "default 75", "padded",
                             "--water-line ROWS|N%", "--water mirror|existing", "--strength N (0-400)",
                             "--wavelength N (4-400)", "--fade N (0-100)", "--tint #RRGGBB", "default #1E3246",
                             "--overlay FILE", "cut off"}) {
    EXPECT_NE(run.Out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(Tool({"--version"}).Status, 0);
}

// The help is all a user has without other documents: the names of the
// files written, every picture family read, what a stop leaves, each exit
// status and examples. Its manual page is made from it, so it must not
// depend on the machine that runs it: on one core it is the same.
TEST_F(VantelExportTest, HelpStandsAloneAndIsTheSameOnOneCore) {
  const ToolRun run = Tool({"--help"});
  ASSERT_EQ(run.Status, 0);
  // The newline and two blanks before a status number tie it to the start of a line in the list of
  // exit statuses; a bare 0 or 1 would be found almost anywhere in the text.
  for (const char* part : {"photo00.bmp, photo01.bmp", "web.htm", "Ctrl+C", "removes the unfinished file",
                           "\n  0 ", "\n  1 ", "\n  2 ", "\n  129  stopped by SIGHUP", "\n  130  stopped by Ctrl+C",
                           "\n  143  stopped by SIGTERM", "\nExamples:\n  $ vantel-export ", "default every core;"}) {
    EXPECT_NE(run.Out.find(part), std::string::npos) << part;
  }
  // The families come from the format registry and not from a list here, so a newly registered
  // format fails this test until the help names it.
  for (const auto& [display, patterns] : ImageFormats().FilterPairs()) {
    // Cuts the display text at its last " (", so a bracket inside the family's name survives. A
    // text without one is kept whole, because rfind then gives npos and substr takes everything.
    const std::string family = "\n  " + display.substr(0, display.rfind(" (")) + " ";
    EXPECT_NE(run.Out.find(family), std::string::npos) << family;
  }

  const fs::path out = Folder.Path() / "one-core.txt";
  // taskset binds the tool to CPU 0, so a help text that printed the number of cores would differ
  // from the first run on a machine with more than one. The test needs that command and the right
  // to use CPU 0.
  const std::string command = "taskset -c 0 " + Quote(VANTEL_EXPORT_PATH) + " --help >" + Quote(out.string());
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadText(out), run.Out);
}

// On Linux, writes to /dev/full fail with "no space left". Text this short usually stays in the
// stream's buffer until it is flushed, so the tool has to check the flush as well as the printing
// to arrive at status 1.
TEST_F(VantelExportTest, HelpOrVersionThatCannotBeWrittenIsAFailure) {
  for (const char* option : {"--help", "--version"}) {
    // Run without the helper, which would send standard output to a file of its own.
    const std::string command = Quote(VANTEL_EXPORT_PATH) + " " + option + " >/dev/full 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << option;
    EXPECT_EQ(WEXITSTATUS(status), 1) << option;
  }
}

// The name ends in .png but the content is text, so the refusal has to come from reading the file
// and not from its extension.
TEST_F(VantelExportTest, AnUnreadablePictureExitsWithOneNamingTheFile) {
  const fs::path notes = Folder.Path() / "notes.png";
  std::ofstream(notes) << "just text";
  const ToolRun run = Tool({notes.string(), Out("out.gif")});
  EXPECT_EQ(run.Status, 1);
  // The whole phrase is compared, including the blank before the exclamation mark.
  EXPECT_NE(run.Err.find("Unable to load image in file \"" + notes.string() + "\" !"), std::string::npos) << run.Err;
  EXPECT_FALSE(fs::exists(Out("out.gif")));

  // One name for each of four output kinds, so that the different writers are held to the same
  // report for a folder that does not exist.
  for (const char* name : {"no/such/folder/out.avi", "no/such/folder/out.gif", "no/such/folder/out.mp4",
                           "no/such/folder/out.webp"}) {
    const ToolRun missingFolder = Tool({Picture.string(), Out(name)});
    EXPECT_EQ(missingFolder.Status, 1);
    const std::size_t first = missingFolder.Err.find(Out(name));
    EXPECT_NE(first, std::string::npos) << missingFolder.Err;
    // A second mention would mean that two layers had both added the path to the message. If the
    // first search found nothing, first + 1 wraps to 0 and this check passes, leaving the failure
    // to the line above.
    EXPECT_EQ(missingFolder.Err.find(Out(name), first + 1), std::string::npos) << "named once: " << missingFolder.Err;
  }
}

// Nothing is written over the picture, over the GIF just made, or into a
// device, a FIFO or a link loop; a dangling link gets its file.
TEST_F(VantelExportTest, OutputsThatWouldDestroyOrVanishAreRefused) {
  const fs::path gif = Folder.Path() / "pic.gif";
  // Makes a real GIF to serve as both picture and output below. Without it the refusals could come
  // from an unreadable picture instead of from the clash of names.
  ASSERT_EQ(Tool({Picture.string(), gif.string()}).Status, 0);
  const std::string original = ReadText(gif);
  // A hard link has a different name and no link to follow, so comparing resolved paths would not
  // notice it; the two names have to be recognised as the same file. The symbolic link on the next
  // line covers the other way to reach it.
  fs::create_hard_link(gif, Folder.Path() / "alias.gif");
  fs::create_symlink("pic.gif", Folder.Path() / "link.gif");
  // The test page takes OUTPUT's name with .htm, so exporting to shown.gif with --html would write
  // shown.htm, and through this link the picture.
  fs::create_symlink(Picture.filename(), Folder.Path() / "shown.htm");
  struct Case {
    std::vector<std::string> Arguments;
    int Status;
    const char* Says;
  };
  // A clash between the given names is a usage error with status 2; a target of the wrong type is
  // a failure with status 1. OUTPUT same.htm clashes with itself, since the page's name made from
  // it is again same.htm.
  const Case cases[] = {
      {{gif.string(), gif.string()}, 2, "PICTURE and OUTPUT are the same file"},
      {{gif.string(), Out("alias.gif")}, 2, "PICTURE and OUTPUT are the same file"},
      {{gif.string(), Out("link.gif")}, 2, "PICTURE and OUTPUT are the same file"},
      {{"--html", "--format", "gif", Picture.string(), Out("same.htm")}, 2, "over OUTPUT"},
      {{"--html", Picture.string(), Out("shown.gif")}, 2, "over PICTURE"},
      {{"--format", "gif", Picture.string(), "/dev/null"}, 1, "/dev/null: not a regular file"},
      {{"--format", "avi", Picture.string(), "/dev/full"}, 1, "/dev/full: not a regular file"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool(c.Arguments);
    EXPECT_EQ(run.Status, c.Status) << c.Says;
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
  }
  EXPECT_EQ(ReadText(gif), original);
  EXPECT_FALSE(fs::exists(Out("same.htm")));
  // Someone with the rights to do it could replace the device by a regular file of that name, so
  // the test looks that it is still a device.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  ASSERT_EQ(::mkfifo(Out("pipe.gif").c_str(), 0644), 0);
  // Each link points at the other, so neither leads to a file.
  fs::create_symlink("loop-b.avi", Folder.Path() / "loop-a.avi");
  fs::create_symlink("loop-a.avi", Folder.Path() / "loop-b.avi");
  // The target's folder is made on the next line but the target itself is not, which leaves a link
  // to a place where a file can be created.
  fs::create_symlink("made/by-link.gif", Folder.Path() / "dangling.gif");
  fs::create_directory(Folder.Path() / "made");
  // Opening a FIFO for writing normally blocks until someone reads it, and the helper has no time
  // limit. A tool that tried would hang here instead of failing.
  EXPECT_EQ(Tool({Picture.string(), Out("pipe.gif")}).Status, 1);
  EXPECT_TRUE(fs::is_fifo(Out("pipe.gif")));
  EXPECT_EQ(Tool({Picture.string(), Out("loop-a.avi")}).Status, 1);
  EXPECT_EQ(Tool({Picture.string(), Out("dangling.gif")}).Status, 0);
  // The file is looked for at the link's target, which shows that the tool wrote through the link.
  EXPECT_TRUE(fs::is_regular_file(Folder.Path() / "made" / "by-link.gif"));

  // A FIFO as the picture is refused at once, without waiting for a writer.
  ASSERT_EQ(::mkfifo(Out("pipe.bmp").c_str(), 0644), 0);
  const ToolRun fifo = Tool({Out("pipe.bmp"), Out("never.gif")});
  EXPECT_EQ(fifo.Status, 1);
  EXPECT_NE(fifo.Err.find("not a regular file"), std::string::npos) << fifo.Err;
}

// A link of one written name to the other, even to one that does not exist
// yet, would make the page replace the file just written (or a frame file
// the picture): refused before anything is written.
TEST_F(VantelExportTest, LinksBetweenTheWrittenNamesAndThePictureAreRefusedFirst) {
  const std::string picture = ReadText(Picture);
  // o.gif leads to o.htm, which does not exist yet. The GIF would be created as o.htm and the page
  // then written over it. The next link is the same trap the other way round, from the page's name
  // to the output.
  fs::create_symlink("o.htm", Folder.Path() / "o.gif");
  fs::create_symlink("p.gif", Folder.Path() / "p.htm");
  fs::create_directory(Folder.Path() / "seq");
  // A relative target is resolved from the folder that holds the link, hence the "../" to reach
  // the picture.
  fs::create_symlink("../sunset.bmp", Folder.Path() / "seq" / "sunset00.bmp");
  fs::create_directory(Folder.Path() / "later");
  // 04 is the last of the default five frames. A tool that checked each name just before writing
  // it would have written four files by then.
  fs::create_symlink("../sunset.bmp", Folder.Path() / "later" / "sunset04.bmp");
  struct Case {
    std::vector<std::string> Arguments;
    std::string Says;
  };
  const Case cases[] = {
      {{"--html", Picture.string(), Out("o.gif")}, "--html would write the test page " + Out("o.htm") + " over OUTPUT"},
      {{"--html", Picture.string(), Out("p.gif")}, "--html would write the test page " + Out("p.htm") + " over OUTPUT"},
      {{"--format", "bmp", "--frames", "2", Picture.string(), Out("seq")},
       "PICTURE and OUTPUT are the same file: " + Out("seq/sunset00.bmp")},
      {{"--format", "bmp", Picture.string(), Out("later")},
       "PICTURE and OUTPUT are the same file: " + Out("later/sunset04.bmp")},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool(c.Arguments);
    EXPECT_EQ(run.Status, 2) << c.Says;
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
  }
  // The picture is compared byte for byte, and the absent names show that the refusal came first.
  // For the folder "later" that is sunset00.bmp, the first file such a run would write.
  EXPECT_EQ(ReadText(Picture), picture);
  EXPECT_FALSE(fs::exists(Out("o.htm")));
  EXPECT_FALSE(fs::exists(Out("p.gif")));
  EXPECT_FALSE(fs::exists(Out("seq/sunset01.bmp")));
  EXPECT_FALSE(fs::exists(Out("later/sunset00.bmp")));
}

// A frame no file of the kind can hold is refused before any work, saying
// the format's limit and what makes the frame's size.
TEST_F(VantelExportTest, AFrameTooLargeForTheKindIsRefusedBeforeAnyWork) {
  // At the default height the reflection has 90 % of the rows: 40000 + 36000 = 76000, above the
  // limits of 65535 for GIF and 65500 for JPEG. With 36000 rows the reflection by itself is below
  // both.
  const fs::path tall = Folder.Path() / "tall.bmp";
  ASSERT_TRUE(SaveAsBmp(tall, Bitmap(64, 40000, PixelFormat::Bits24)));
  const ToolRun gif = Tool({"--quiet", tall.string(), Out("tall.gif")});
  EXPECT_EQ(gif.Status, 1);
  // The whole of standard error is compared, so even with --quiet the error is printed, and
  // nothing else is.
  EXPECT_EQ(gif.Err, "vantel-export: " + Out("tall.gif") +
                         ": a GIF frame is at most 65535 pixels high; this one is 76000 (40000 of picture and 36000 of "
                         "reflection)\n");
  const ToolRun jpg = Tool({"--format", "jpg", tall.string(), Out("frames")});
  EXPECT_EQ(jpg.Status, 1);
  EXPECT_NE(jpg.Err.find("a JPEG frame is at most 65500 pixels high; this one is 76000"), std::string::npos) << jpg.Err;
  // Comparing the full listing also catches an empty "frames" folder or a partly written file
  // under some other name.
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"sunset.bmp", "tall.bmp"}));
  // The reflection alone fits.
  const ToolRun alone = Tool({"--reflection-only", "--frames", "2", tall.string(), Out("alone.gif")});
  EXPECT_EQ(alone.Status, 0) << alone.Err;
}

// 50 % of one row is half a row, which counts as none, while 51 % gives one. The message works out
// that smallest usable height for the user.
TEST_F(VantelExportTest, AReflectionWithoutRowsIsReportedOnceBeforeAnyFile) {
  const fs::path low = Folder.Path() / "line.bmp";
  ASSERT_TRUE(SaveAsBmp(low, Bitmap(8, 1, PixelFormat::Bits24)));
  // The same picture is tried as a single file and as a sequence, since a sequence could otherwise
  // repeat the message for each frame or leave its folder behind.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--height", "50", low.string(), Out("line.gif")},
        std::vector<std::string>{"--height", "50", "--format", "bmp", low.string(), Out("frames")}}) {
    const ToolRun run = Tool(arguments);
    EXPECT_EQ(run.Status, 1);
    const std::string says = "the reflection has no rows at 50 % of a picture 1 pixel high; --height 51 gives one";
    EXPECT_NE(run.Err.find(says), std::string::npos) << run.Err;
    // The first newline has to be the last character, which rules out a second line of any kind.
    EXPECT_EQ(run.Err.find("\n"), run.Err.size() - 1) << "one line: " << run.Err;
  }
  EXPECT_FALSE(fs::exists(Out("line.gif")));
  EXPECT_FALSE(fs::exists(Out("frames")));
}

// The water options that need the picture or the overlay's file: refused
// before anything is written, naming the option or the file.
TEST_F(VantelExportTest, WaterThatThePictureCannotHaveIsRefusedBeforeAnyFile) {
  const fs::path text = Folder.Path() / "boat.png";
  std::ofstream(text) << "not a picture";
  const fs::path opaque = Folder.Path() / "opaque.png";
  // The PNG24 writer of ImageMagick stores no alpha channel. This file is therefore a valid PNG
  // that still can't serve as an overlay, unlike the text file above, which isn't a PNG at all.
  fixtures::WriteMagick(Magick::Image(Magick::Geometry(4, 4), Magick::Color("red")), "PNG24", opaque);
  struct Case {
    std::vector<std::string> Options;
    int Status;
    std::string Says;
  };
  // A water line below the picture's 10 rows contradicts an option and gives status 2; the others
  // give 1. In the last entry 30 % of a single row is less than half a row, so the reflection
  // would be empty.
  const Case cases[] = {
      {{"--water-line", "11"}, 2, "--water-line 11: the picture is only 10 rows high"},
      {{"--overlay", Out("no-boat.png")}, 1, "--overlay " + Out("no-boat.png") + ": No such file"},
      {{"--overlay", text.string()}, 1, "--overlay " + text.string() + ": not a PNG file"},
      {{"--overlay", opaque.string()}, 1, "--overlay " + opaque.string() + ": the picture has no alpha channel"},
      {{"--water", "existing"}, 1, "--water existing needs rows under the water line"},
      {{"--water-line", "1", "--height", "30"}, 1,
       "the reflection has no rows at 30 % of the 1 row above the water line; --height 51 gives one"},
  };
  for (const Case& c : cases) {
    // Each case is run for a single file and for a sequence, to show that neither the GIF nor the
    // frames' folder appears.
    for (const char* output : {"w.gif", "frames"}) {
      std::vector<std::string> arguments = c.Options;
      // The name "frames" has no extension to tell the kind, so the format has to be given.
      // Without it the run would fail for that reason instead.
      if (std::string(output) == "frames") arguments.insert(arguments.end(), {"--format", "bmp"});
      arguments.insert(arguments.end(), {Picture.string(), Out(output)});
      const ToolRun run = Tool(arguments);
      EXPECT_EQ(run.Status, c.Status) << c.Says;
      EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
      EXPECT_FALSE(fs::exists(Out(output))) << c.Says;
    }
  }
}

// The overlay is read, never written: an OUTPUT, a test page or a frame
// file that leads to it is refused before anything is written.
TEST_F(VantelExportTest, NoFileIsWrittenOverTheOverlay) {
  // A transparent 6 x 8 picture with a half-transparent red block, columns 1 to 4 and rows 5 to 7.
  // Writing it as PNG32 keeps the alpha channel an overlay must have, so the refusals below can't
  // be due to the overlay's content.
  Magick::Image hull(Magick::Geometry(6, 8), Magick::Color("#00000000"));
  hull.fillColor(Magick::Color("#ff000080"));
  hull.draw(Magick::DrawableRectangle(1, 5, 4, 7));
  const fs::path boat = Folder.Path() / "boat.png";
  fixtures::WriteMagick(hull, "PNG32", boat);
  // The same PNG under a frame file's name, and a page name that leads to it.
  fs::create_directories(Folder.Path() / "seq");
  // Frame 02 is the third of the default five, so the clash has to be found among the names still
  // to come and not just at the first one.
  fs::copy_file(boat, Folder.Path() / "seq" / "sunset02.bmp");
  fs::create_symlink(boat, Folder.Path() / "web.htm");
  const std::string kept = ReadText(boat);
  struct Case {
    std::vector<std::string> Arguments;
    std::string Says;
  };
  // The first case writes an animated PNG to a name ending in .png, which doesn't count as a
  // contradiction between format and extension; the clash with the overlay is what gets reported.
  const Case cases[] = {
      {{"--format", "apng", "--overlay", boat.string(), Picture.string(), boat.string()},
       "--overlay and OUTPUT are the same file: " + boat.string()},
      {{"--html", "--overlay", boat.string(), Picture.string(), Out("web.gif")},
       "--html would write the test page " + Out("web.htm") + " over the --overlay picture"},
      {{"--format", "bmp", "--overlay", Out("seq/sunset02.bmp"), Picture.string(), Out("seq")},
       "--overlay and OUTPUT are the same file: " + Out("seq/sunset02.bmp")},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool(c.Arguments);
    EXPECT_EQ(run.Status, 2) << run.Err;
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
  }
  // The overlay's bytes are unchanged, and neither the GIF nor the first frame file, which would
  // have been written before the clash, is there.
  EXPECT_EQ(ReadText(boat), kept);
  EXPECT_FALSE(fs::exists(Out("web.gif")));
  EXPECT_FALSE(fs::exists(Out("seq/sunset00.bmp")));
}

// The water options reach the frames: existing water keeps the picture's
// height, and the GIF's later frames start at the water line.
TEST_F(VantelExportTest, WaterOptionsShapeTheFrames) {
  const fs::path boat = Folder.Path() / "boat.png";
  Magick::Image hull(Magick::Geometry(6, 8), Magick::Color("#00000000"));
  hull.fillColor(Magick::Color("#ff000080"));
  hull.draw(Magick::DrawableRectangle(1, 5, 4, 7));
  fixtures::WriteMagick(hull, "PNG32", boat);
  // The water line at 40 % of 10 rows is row 4, which leaves 6 rows of existing water. Strength,
  // fade, tint and overlay are shown here to be accepted together; their effect on the pixels is
  // not checked.
  const ToolRun run = Tool({"--water-line", "40%", "--water", "existing", "--strength", "250", "--fade", "50",
                            "--tint", "#102030", "--overlay", boat.string(), Picture.string(), Out("lake.gif")});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const test::DecodedGif gif = test::DecodeWithGiflib(test::ReadBytes(Out("lake.gif")));
  EXPECT_EQ(gif.Height, 10);
  ASSERT_EQ(gif.Frames.size(), 5u);
  // The frames after the first hold just the part that moves, here the 6 rows from row 4 down,
  // since the rows above the water line stay as they are.
  EXPECT_EQ(gif.Frames[1].Top, 4);
  EXPECT_EQ(gif.Frames[1].Height, 6);

  // With mirrored water the picture is cut at the water line: 6 rows are kept and 50 % of them, 3,
  // are reflected, so the frame has 9 rows although the picture has 10.
  const ToolRun mirror = Tool({"--water-line", "6", "--height", "50", "--mode", "regular", "--wavelength", "7",
                               "--format", "bmp", Picture.string(), Out("frames")});
  ASSERT_EQ(mirror.Status, 0) << mirror.Err;
  Bitmap frame;
  ASSERT_TRUE(LoadGraphic(Folder.Path() / "frames" / "sunset00.bmp", frame));
  EXPECT_EQ(frame.Height(), 6 + 3);
}

// Whether the process has handlers for SIGINT, SIGTERM and SIGHUP, from the
// mask of caught signals in /proc.
bool CatchesStopSignals(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // rfind with position 0 tests for a prefix: it can match nowhere but at the start of the line.
    if (line.rfind("SigCgt:", 0) != 0) continue;
    // Skips the seven characters of "SigCgt:"; stoull passes over the tab after it and reads the
    // mask as hexadecimal.
    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
    // Signal n has bit n - 1 in the mask. SIGHUP 1, SIGINT 2 and SIGTERM 15 give 0x1, 0x2 and
    // 0x4000, so the wanted mask is 0x4003.
    const auto bit = [](int signalNumber) { return 1ull << (signalNumber - 1); };
    const unsigned long long wanted = bit(SIGINT) | bit(SIGTERM) | bit(SIGHUP);
    // All three must be set. Handlers are installed one after another, so a mask with just one or
    // two of them means that the tool is still starting.
    return (caught & wanted) == wanted;
  }
  // Also the answer when the process or its status file can't be read, so a caller that polls has
  // to set its own time limit.
  return false;
}

// A stop signal ends the export with the shell's status for it and leaves
// no output behind.
TEST_F(VantelExportTest, SignalsStopTheExportAndLeaveNothing) {
  const fs::path large = Folder.Path() / "large.bmp";
  // Large and full of varying bytes, so that 30 frames repeated 20 times keep the tool busy well
  // after its handlers are in place.
  Bitmap bitmap(1600, 1200, PixelFormat::Bits24);
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (std::size_t i = 0; i < bitmap.RowBytes(); ++i) bitmap.Row(y)[i] = static_cast<std::uint8_t>(i * 7 + i / 5 + static_cast<std::size_t>(y));
  }
  ASSERT_TRUE(SaveAsBmp(large, bitmap));
  struct Case {
    int Signal;
    int Status;
    const char* Output;
  };
  // A shell reports an end by signal n as 128 + n, and the tool is to exit with the same number:
  // 128 + 2 = 130, 128 + 15 = 143 and 128 + 1 = 129.
  for (const Case& c : {Case{SIGINT, 130, "int.gif"}, Case{SIGTERM, 143, "term.avi"}, Case{SIGHUP, 129, "hup.gif"}}) {
    // Started with fork and exec instead of the helper because the test needs the tool's own
    // process id to send the signal to.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Runs in the child, so just the tool's messages are dropped. If exec fails, the child
      // leaves through _exit and never goes on to run the rest of the test program.
      std::freopen("/dev/null", "w", stderr);
      ::execl(VANTEL_EXPORT_PATH, VANTEL_EXPORT_PATH, "--quiet", "--frames", "30", "--repeat", "20", large.c_str(),
              Out(c.Output).c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Sent once the tool catches all three signals, so that it is the tool,
    // not the signal's default action, that ends the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every 2 ms for at most 30 seconds. After that the signal is sent anyway, so a tool
    // without handlers fails the check on its exit instead of hanging the test.
    while (!CatchesStopSignals(child) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(child, c.Signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A process ended by a signal's default action has not exited in the sense of WIFEXITED. This
    // tells a tool that cleaned up and left by itself from one that was simply killed.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the tool";
    EXPECT_EQ(WEXITSTATUS(status), c.Status) << c.Output;
  }
  // Checked once after the three runs. The full listing would also show a half-written file kept
  // under a temporary name.
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"large.bmp", "sunset.bmp"}));
}

// Neither "frames" nor "jpegs" exists beforehand, so the tool has to create the folder. Names are
// numbered from 00, so three frames end at 02.
TEST_F(VantelExportTest, SequencesGoIntoAFolderMadeIfMissing) {
  const ToolRun bmp = Tool({"--format", "bmp", "--frames", "3", Picture.string(), Out("frames")});
  ASSERT_EQ(bmp.Status, 0) << bmp.Err;
  EXPECT_TRUE(bmp.Err.empty()) << "no progress line when stderr is not a terminal: " << bmp.Err;
  for (const char* name : {"sunset00.bmp", "sunset01.bmp", "sunset02.bmp"}) {
    Bitmap frame;
    ASSERT_TRUE(LoadGraphic(Folder.Path() / "frames" / name, frame)) << name;
    EXPECT_EQ(frame.Width(), 16);
    EXPECT_EQ(frame.Height(), 10 + 9);
  }
  EXPECT_FALSE(fs::exists(Folder.Path() / "frames" / "sunset03.bmp"));

  // Also covers the spelling with "=". The reflection alone at 50 % of 10 rows is 5 rows high, and
  // 04 is the last of the default five frames.
  const ToolRun jpg = Tool({"--format=jpg", "--reflection-only", "--height", "50", Picture.string(), Out("jpegs")});
  ASSERT_EQ(jpg.Status, 0) << jpg.Err;
  Bitmap frame;
  ASSERT_TRUE(LoadGraphic(Folder.Path() / "jpegs" / "sunset04.jpg", frame));
  EXPECT_EQ(frame.Height(), 5);
}

// A full disk ends a sequence at the first frame it has no room for, in one
// line that says how many frame files were written. The disk is a small
// tmpfs mounted in a mount namespace of the tool's own (unshare; as an
// ordinary user inside a user namespace too).
TEST_F(VantelExportTest, AFullDiskEndsASequenceInOneLine) {
  const fs::path large = Folder.Path() / "large.bmp";
  Bitmap bitmap(100, 100, PixelFormat::Bits24);
  ASSERT_TRUE(SaveAsBmp(large, bitmap));
  const fs::path disk = Folder.Path() / "disk";
  fs::create_directory(disk);
  // The message and the listing are kept outside the small disk: they could not be written once it
  // is full, and the mount disappears together with its namespace when the shell ends.
  const fs::path err = Folder.Path() / ".err";
  const fs::path listing = Folder.Path() / ".listing";
  // Room for three frames of 100 x 190 (57,056 bytes, 14 pages each).
  const std::string inside = "mount -t tmpfs -o size=180k tmpfs " + Quote(disk.string()) + " || exit 99; " +
                             Quote(VANTEL_EXPORT_PATH) + " --format bmp --frames 20 " + Quote(large.string()) + " " +
                             Quote(disk.string()) + " 2>" + Quote(err.string()) + "; status=$?; ls " +
                             Quote(disk.string()) + " >" + Quote(listing.string()) + "; exit $status";
  // Mounting needs root's rights. An ordinary user gets them inside a user namespace that maps the
  // user to root; root needs just the mount namespace.
  const std::string namespaces = ::geteuid() == 0 ? "unshare --mount" : "unshare --user --map-root-user --mount";
  // The outer redirection hides complaints from unshare and mount. The tool's own messages are not
  // lost, because the inner command sends them to the err file. The inner shell also saves the
  // tool's status before ls, so that ls does not replace it.
  const int status = std::system((namespaces + " sh -c " + Quote(inside) + " 2>/dev/null").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  // 99 is the inner script's code for a failed mount and 127 the shell's for a command it can't
  // find. If unshare is refused, the script never starts and there is no listing. None of these
  // says anything about the tool, so the test is skipped.
  if (WEXITSTATUS(status) == 99 || WEXITSTATUS(status) == 127 || !fs::exists(listing)) {
    GTEST_SKIP() << "no mount namespace with a tmpfs of its own here";
  }
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::istringstream names(ReadText(listing));
  // Splits the listing at white space, which works because the frame files' names contain none.
  const std::vector<std::string> written{std::istream_iterator<std::string>(names),
                                         std::istream_iterator<std::string>()};
  // Some frames must have fitted and some not, or the test would not have filled the disk midway.
  // The exact number is left open.
  ASSERT_GE(written.size(), 1u);
  ASSERT_LT(written.size(), 20u);
  const std::string said = ReadText(err);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
  // The number comes from the files really present, so the frame that didn't fit must neither be
  // counted in the message nor be left behind as a partial file.
  const std::string count = std::to_string(written.size()) + " of 20 frame files were written to " + disk.string();
  EXPECT_NE(said.find("; the sequence ends there: " + count), std::string::npos) << said;
}

// Ctrl-C in the middle of a sequence: the frame files written stay, and the
// tool says so instead of claiming that it removed them.
TEST_F(VantelExportTest, AnInterruptedSequenceKeepsItsFilesAndSaysSo) {
  const fs::path big = Folder.Path() / "big.bmp";
  ASSERT_TRUE(SaveAsBmp(big, Bitmap(2000, 1500, PixelFormat::Bits24)));
  const fs::path err = Folder.Path() / ".err";
  // On a busy machine the whole sequence may be written before the
  // interrupt arrives; a few tries make an interrupted run all but certain.
  int status = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Starts each try without the frames of the one before; otherwise the wait below would end at
    // once on an old file and the final count would be wrong.
    fs::remove_all(Folder.Path() / "frames");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Mode "w" empties the file, so at the end it holds just the messages of the last try.
      std::freopen(err.c_str(), "w", stderr);
      ::execl(VANTEL_EXPORT_PATH, VANTEL_EXPORT_PATH, "--format", "bmp", "--frames", "30", big.c_str(),
              Out("frames").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Interrupted once the first frame file is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for number 01, the second name of the sequence, which goes with the check below that
    // at least two files were written.
    while (!fs::exists(Folder.Path() / "frames" / "big01.bmp") && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(child, SIGINT);
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 0 means that the sequence was finished before the signal took effect, so it is tried
    // again. Any other status ends the loop and is judged below.
    if (WEXITSTATUS(status) != 0) break;
  }
  if (WEXITSTATUS(status) == 0) GTEST_SKIP() << "all 30 frames were written before the interrupt arrived, 5 times";
  // Counts the folder's entries by walking from its first to the end iterator. The message must
  // give this very number, so a frame file cut short has to be gone by then.
  const std::size_t written = static_cast<std::size_t>(
      std::distance(fs::directory_iterator(Folder.Path() / "frames"), fs::directory_iterator()));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_GE(written, 2u);
  EXPECT_LT(written, 30u);
  const std::string said = ReadText(err);
  EXPECT_NE(said.find("stopped by SIGINT; " + std::to_string(written) + " of 30 frame files were written to " +
                      Out("frames") + " and stay there"),
            std::string::npos)
      << said;
  // A stopped single file is removed while a sequence is kept, so the message for the one must not
  // appear for the other.
  EXPECT_EQ(said.find("removed"), std::string::npos) << said;
}

TEST_F(VantelExportTest, GifDelaysFollowTheSpeedAndHtmlWritesThePage) {
  struct Case {
    const char* Speed;
    int Delay;
  };
  // GIF delays are in hundredths of a second: 12, 5 and 20 are 120, 50 and 200 ms for each frame.
  for (const Case& c : {Case{"medium", 12}, Case{"fast", 5}, Case{"slow", 20}}) {
    const std::string gifPath = Out(std::string(c.Speed) + ".gif");
    const ToolRun run = Tool({"--speed", c.Speed, "--colors", "64", Picture.string(), gifPath});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const test::DecodedGif gif = test::DecodeWithGiflib(test::ReadBytes(gifPath));
    EXPECT_EQ(gif.Width, 16);
    EXPECT_EQ(gif.Height, 19);
    // The table has 256 entries even though 64 colours were asked for, so --colors limits the
    // colours used and not the size of the table.
    EXPECT_EQ(gif.GlobalColors.size(), 256u);
    // In GIF's looping extension a count of 0 means to repeat without end.
    EXPECT_EQ(gif.LoopCount, 0);
    ASSERT_EQ(gif.Frames.size(), 5u);
    // Frames after the first start at row 10, right under the picture, because just the reflection
    // moves. Without --optimize they also carry a colour table of their own, equal to the global
    // one.
    EXPECT_EQ(gif.Frames[1].Top, 10);
    EXPECT_EQ(gif.Frames[1].LocalColors, gif.GlobalColors);
    for (const auto& frame : gif.Frames) EXPECT_EQ(frame.Delay, c.Delay) << c.Speed;
  }
  EXPECT_FALSE(fs::exists(Out("medium.htm")));

  const ToolRun html = Tool({"--html", Picture.string(), Out("page.gif")});
  ASSERT_EQ(html.Status, 0) << html.Err;
  const std::string page = ReadText(Out("page.htm"));
  EXPECT_NE(page.find("page.gif"), std::string::npos) << page;
  // The page has CRLF line ends, also when it is written on Linux.
  EXPECT_NE(page.find("\r\n"), std::string::npos);
}

// The page is the designed one whatever the locale, unless --lang names a
// language; the tool's own messages stay English in every language.
TEST_F(VantelExportTest, OnlyLangChangesTheTestPageAndNeverTheMessages) {
  // The page made without any language setting is the reference for the comparisons below. They
  // export to the same name again, since the page contains the file's name and another name would
  // make it differ.
  ASSERT_EQ(Tool({"--html", Picture.string(), Out("design.gif")}).Status, 0);
  const std::string designed = ReadText(Out("design.htm"));
  EXPECT_NE(designed.find("<title>Test de design.gif</title>"), std::string::npos) << designed;
  // The Chinese texts are expected as numeric character references, so the comparison does not
  // depend on the encoding of the page or of this source.
  const struct {
    const char* Language;
    const char* Locale;
    const char* Title;
    const char* Unit;
  } cases[] = {
      {"zh", "zh_CN.UTF-8", "<title>&#27979;&#35797; page.gif</title>", " &#20687;&#32032; / "},
      {"en", "en_US.UTF-8", "<title>Test of page.gif</title>", " pixels / "},
      {"fr", "fr_FR.UTF-8", "<title>Test de page.gif</title>", " pixels / "},
  };
  for (const auto& c : cases) {
    // Both variables are set because programs translated with gettext consult LANGUAGE before the
    // locale. If the tool followed either one, the page or the messages would change.
    const std::string locale = std::string("LANGUAGE=") + c.Language + " LC_ALL=" + c.Locale;
    // The locale alone changes nothing.
    ASSERT_EQ(Tool({"--html", Picture.string(), Out("design.gif")}, locale).Status, 0);
    EXPECT_EQ(ReadText(Out("design.htm")), designed) << c.Language;

    const ToolRun run = Tool({"--lang", c.Language, "--html", Picture.string(), Out("page.gif")}, locale);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string page = ReadText(Out("page.htm"));
    EXPECT_NE(page.find(c.Title), std::string::npos) << page;
    EXPECT_NE(page.find(c.Unit), std::string::npos) << page;

    // The picture doesn't exist, which forces an error message while option and locale both ask
    // for the other language.
    const ToolRun failed = Tool({"--lang", c.Language, Out("missing.bmp"), Out("x.gif")}, locale);
    EXPECT_EQ(failed.Status, 1);
    EXPECT_NE(failed.Err.find("Unable to load image in file"), std::string::npos) << failed.Err;
  }
  // Without --lang the page is also the one --lang design writes.
  ASSERT_EQ(Tool({"--lang", "design", "--html", Picture.string(), Out("design.gif")}).Status, 0);
  EXPECT_EQ(ReadText(Out("design.htm")), designed);
}

// --estimate prints the size and leaves everything as it was: no file, no
// folder for a sequence. A BMP sequence is exact: five files of 54 header
// bytes and 19 rows of 16 pixels padded to 48 bytes.
TEST_F(VantelExportTest, EstimatePrintsTheSizeAndWritesNothing) {
  const ToolRun frames = Tool({"--estimate", "--format", "bmp", Picture.string(), Out("frames")});
  EXPECT_EQ(frames.Status, 0) << frames.Err;
  // One frame file is 54 + 19 * 48 = 966 bytes, and five of them are 4830. "exactly" is the word
  // for a size that can be calculated; the GIF below gets "about".
  EXPECT_EQ(frames.Out, "exactly 4.8 kB (4830 bytes) in 5 files\n");
  EXPECT_FALSE(fs::exists(Out("frames")));

  // The estimate and the real export share these arguments, so that both sizes are for the same
  // palette, dithering and optimisation.
  const std::vector<std::string> gif = {"--palette", "best", "--dither", "ordered", "--optimize", Picture.string(),
                                        Out("e.gif")};
  std::vector<std::string> estimate = gif;
  estimate.insert(estimate.begin(), "--estimate");
  const ToolRun estimated = Tool(estimate);
  ASSERT_EQ(estimated.Status, 0) << estimated.Err;
  EXPECT_FALSE(fs::exists(Out("e.gif")));
  ASSERT_EQ(estimated.Out.rfind("about ", 0), 0u) << estimated.Out;
  const std::size_t open = estimated.Out.find('(');
  ASSERT_NE(open, std::string::npos) << estimated.Out;
  // stod starts right after the bracket and stops at the first character that isn't part of a
  // number, so from "(4830 bytes)" it would read 4830.
  const double bytes = std::stod(estimated.Out.substr(open + 1));
  ASSERT_EQ(Tool(gif).Status, 0);
  const auto written = static_cast<double>(fs::file_size(Out("e.gif")));
  // An estimate may be off by 15 % of the real size either way: for a file of 2000 bytes, anything
  // from 1700 to 2300 passes.
  EXPECT_NEAR(bytes, written, 0.15 * written);
  // The choices reach the file: frames 2 on use the global table.
  const test::DecodedGif decoded = test::DecodeWithGiflib(test::ReadBytes(Out("e.gif")));
  ASSERT_EQ(decoded.Frames.size(), 5u);
  // A default export gives these frames a local table, so an empty one shows that the options
  // changed the file and weren't just accepted.
  EXPECT_TRUE(decoded.Frames[1].LocalColors.empty());
}

// Twelve frames give four jobs several frames apiece. The files must be equal byte for byte, so
// the order in which the jobs finish must not show in the output.
TEST_F(VantelExportTest, JobsLeaveTheFileAsItIs) {
  for (const char* jobs : {"1", "4"}) {
    const ToolRun run = Tool({"--jobs", jobs, "--frames", "12", Picture.string(), Out(std::string(jobs) + ".gif")});
    ASSERT_EQ(run.Status, 0) << run.Err;
  }
  EXPECT_EQ(test::ReadBytes(Out("1.gif")), test::ReadBytes(Out("4.gif")));
}

TEST_F(VantelExportTest, AviRepeatsTheAnimationAtTheSpeedsRate) {
  // Five frames repeated three times make 15. The repeats are stored as frames of their own, so
  // the header's total and the number of data chunks must both say 15.
  const ToolRun run = Tool({"--repeat", "3", "--speed", "medium", Picture.string(), Out("clip.avi")});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const test::RiffFile file = test::ReadRiff(Out("clip.avi"));
  ASSERT_TRUE(file.Error.empty()) << file.Error;
  const test::RiffChunk& riff = file.Pieces.at(0);
  EXPECT_EQ(riff.Form, "AVI ");
  const test::RiffChunk* avih = riff.Find("hdrl")->Find("avih");
  EXPECT_EQ(file.U32(avih->DataOffset() + 16), 15u);  // total frames
  const test::RiffChunk* strh = riff.Find("hdrl")->Find("strl")->Find("strh");
  // In an AVI stream header offset 20 holds the scale and offset 24 the rate; frames per second
  // are rate / scale, here 8 / 1. That is close to the GIF's medium delay of 120 ms.
  EXPECT_EQ(file.U32(strh->DataOffset() + 20), 1u);
  EXPECT_EQ(file.U32(strh->DataOffset() + 24), 8u);
  // "00db" marks an uncompressed video frame of stream 0.
  EXPECT_EQ(riff.Find("movi")->All("00db").size(), 15u);
}

// The compressed kinds, chosen by OUTPUT's extension: the videos repeat the
// animation and are padded to an even height, WebP and APNG loop by
// themselves; --html writes the page with the fitting element.
TEST_F(VantelExportTest, CompressedKindsFollowTheExtensionAndGetTheirPage) {
  struct Case {
    const char* Name;
    const char* Codec;  // empty: animated WebP, which this ffprobe cannot read
    int Frames;
    int Height;
    const char* Element;
  };
  // With --repeat 2 the videos hold 5 * 2 = 10 frames, and their 19 rows are padded to 20. WebP
  // and APNG keep 5 frames and 19 rows, so --repeat leaves them as they are.
  for (const Case& c : {Case{"clip.mp4", "h264", 10, 20, "<video "}, Case{"clip.webm", "vp9", 10, 20, "<video "},
                        Case{"clip.webp", "", 5, 19, "<img "}, Case{"clip.apng", "apng", 5, 19, "<img "}}) {
    SCOPED_TRACE(c.Name);
    const ToolRun run = Tool({"--repeat", "2", "--speed", "fast", "--html", Picture.string(), Out(c.Name)});
    ASSERT_EQ(run.Status, 0) << run.Err;
    if (c.Codec[0] == '\0') {
      const test::DecodedWebP webp = test::DecodeWebPAnimation(Out(c.Name));
      EXPECT_EQ(webp.Frames.size(), 5u);
      EXPECT_EQ(webp.Height, c.Height);
      // The last timestamp is 250 ms, the end of the fifth frame and not its start at 200 ms, at
      // the fast speed's 50 ms a frame.
      EXPECT_EQ(webp.TimestampsMs.back(), 5 * 50);
    } else {
      auto stream = test::ProbeStream(Out(c.Name));
      EXPECT_EQ(stream["codec_name"], c.Codec);
      EXPECT_EQ(stream["nb_read_frames"], std::to_string(c.Frames));
      EXPECT_EQ(stream["height"], std::to_string(c.Height));
    }
    // The four outputs share the stem "clip" and so the page clip.htm, which the next pass
    // overwrites. It has to be read within the same pass.
    const std::string page = ReadText(Out("clip.htm"));
    // The height in the page is that of the written file, so for the videos it includes the
    // padding row.
    EXPECT_NE(page.find(std::string(c.Element) + "src=\"file://" + Out(c.Name) + "\" width=\"16\" height=\"" +
                        std::to_string(c.Height) + "\""),
              std::string::npos)
        << page;
  }
  // A chosen quality reaches the encoder: near-lossless MP4 is larger.
  ASSERT_EQ(Tool({"--quality", "5", Picture.string(), Out("fine.mp4")}).Status, 0);
  ASSERT_EQ(Tool({"--quality", "45", Picture.string(), Out("coarse.mp4")}).Status, 0);
  // For mp4 a smaller number means better quality. Comparing the two sizes shows that the number
  // reaches the encoder without fixing any exact size.
  EXPECT_GT(fs::file_size(Out("fine.mp4")), fs::file_size(Out("coarse.mp4")));
}

}  // namespace
}  // namespace vantel
