// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <gtest/gtest.h>

namespace vantel {
namespace {

// Checks how an argument list becomes a CommandLine and what the help and version texts contain.
// One table drives the parsing test: a row holds the arguments, the value of the themed variable
// and the flags, picture and error expected from them. The variable is handed to the parser as a
// string, so the rows need no change to the process environment.
struct ParseCase {
  const char* Name;
  QStringList Arguments;  // after the program's name
  QString ThemedVariable;
  bool Help, Version, Themed;
  QString Picture;
  QString ErrorPart;  // empty: no error
};

// An error does not wipe out what else was read: "--bogus --help" still asks for the help, and of
// two pictures the first is kept beside the message.
TEST(CommandLine, ParsesTheOptionsThePictureAndTheErrors) {
  const ParseCase cases[] = {
      {"nothing", {}, {}, false, false, false, {}, {}},
      {"picture", {"photo.jpg"}, {}, false, false, false, "photo.jpg", {}},
      {"short help", {"-h"}, {}, true, false, false, {}, {}},
      {"long version", {"--version"}, {}, false, true, false, {}, {}},
      {"themed option", {"--themed", "photo.jpg"}, {}, false, false, true, "photo.jpg", {}},
      {"themed variable", {}, "1", false, false, true, {}, {}},
      {"variable other than 1", {}, "yes", false, false, false, {}, {}},
      {"picture named like an option", {"--", "-odd.png"}, {}, false, false, false, "-odd.png", {}},
      // A Qt option that Qt has not taken out yet must not read as -v.
      {"Qt option word", {"-reverse"}, {}, false, false, false, {}, "reverse"},
      {"unknown option", {"--bogus"}, {}, false, false, false, {}, "bogus"},
      {"help beside an error", {"--bogus", "--help"}, {}, true, false, false, {}, "bogus"},
      {"unknown language", {"--lang", "de"}, {}, false, false, false, {}, "unknown language 'de'"},
      {"two pictures", {"a.jpg", "b.jpg"}, {}, false, false, false, "a.jpg", "only one picture"},
  };
  for (const ParseCase& c : cases) {
    // The program's name goes in front, as it does in argv, so that the first real argument is not
    // taken for it.
    const CommandLine parsed = ParseCommandLine(QStringList{"vantel"} + c.Arguments, c.ThemedVariable);
    EXPECT_EQ(parsed.ShowHelp, c.Help) << c.Name;
    EXPECT_EQ(parsed.ShowVersion, c.Version) << c.Name;
    EXPECT_EQ(parsed.Themed, c.Themed) << c.Name;
    EXPECT_EQ(parsed.PictureFile, c.Picture) << c.Name;
    // The empty part needs its own branch: every string contains the empty one, so contains()
    // would let an unexpected error pass.
    if (c.ErrorPart.isEmpty()) {
      EXPECT_TRUE(parsed.Error.isEmpty()) << c.Name << ": " << parsed.Error.toStdString();
    } else {
      EXPECT_TRUE(parsed.Error.contains(c.ErrorPart)) << c.Name << ": " << parsed.Error.toStdString();
    }
  }
}

TEST(CommandLine, HelpNamesTheInstalledProgramAndEveryOption) {
  const QString help = HelpText();
  EXPECT_TRUE(help.startsWith("Usage: vantel [options] [picture]\n")) << help.toStdString();
  for (const char* part : {"--help", "--version", "--themed", "VANTEL_THEMED=1", "--lang", "design", "vantel-export"}) {
    EXPECT_TRUE(help.contains(QString::fromLatin1(part))) << part;
  }
  EXPECT_TRUE(VersionText().startsWith("vantel ") && VersionText().endsWith('\n'));
}

}  // namespace
}  // namespace vantel
