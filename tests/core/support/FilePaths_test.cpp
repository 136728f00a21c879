// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FilePaths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"

namespace vantel {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Two names are the same file when writing one would land on the other:
// links are followed to where they point, also to names that do not exist
// yet, and the folders on the way are taken as they really are.
TEST(IsSameFile, ComparesTheFilesAsTheyWillBeWritten) {
  TempFolder folder;
  test::WriteText(folder / "picture.bmp", "the picture");
  const fs::path real = folder / "deep" / "real";
  fs::create_directories(real);
  fs::create_directory_symlink("deep/real", folder / "shortcut");
  fs::create_symlink("o.htm", folder / "o.gif");
  fs::create_symlink("chain-2.gif", folder / "chain-1.gif");
  fs::create_symlink("shortcut/chain-3.gif", folder / "chain-2.gif");
  fs::create_symlink("../../picture.bmp", real / "frame00.bmp");
  fs::create_symlink("../../../nowhere/x.gif", real / "away.gif");
  fs::create_hard_link(folder / "picture.bmp", folder / "alias.bmp");
  struct Case {
    fs::path A;
    fs::path B;
    bool Same;
  };
  const Case cases[] = {
      {folder / "o.gif", folder / "o.htm", true},
      {folder / "o.htm", folder / "o.gif", true},
      {folder / "chain-1.gif", real / "chain-3.gif", true},
      {folder / "shortcut" / "new.gif", real / "new.gif", true},
      // The kernel goes up from where the link leads, not from the link.
      {folder / "shortcut" / ".." / "up.gif", folder / "deep" / "up.gif", true},
      {folder / "shortcut" / ".." / "up.gif", folder / "up.gif", false},
      {real / "frame00.bmp", folder / "picture.bmp", true},
      {folder / "shortcut" / "frame00.bmp", folder / "picture.bmp", true},
      {real / "away.gif", folder.Path().parent_path() / "nowhere" / "x.gif", true},
      {folder / "alias.bmp", folder / "picture.bmp", true},
      {folder / "o.gif", folder / "o.gif.htm", false},
      {real / "o.htm", folder / "o.htm", false},
      {folder / "missing" / "a.gif", folder / "missing" / "b.gif", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSameFile(c.A, c.B), c.Same) << c.A << " and " << c.B;
  }
}

}  // namespace
}  // namespace vantel
