#include "support/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestFiles.h"

namespace vantel {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testing::Test {
 protected:
  static std::string Contents(const fs::path& path) { return test::ReadText(path); }
  // Everything in the folder: a leftover temporary shows up here.
  std::size_t Entries() const { return Scratch.Names().size(); }

  test::TempFolder Scratch;
  const fs::path Folder = Scratch.Path();
};

TEST_F(AtomicFileTest, CommitReplacesTheTargetWithTheFullContent) {
  const fs::path target = Folder / "out.bin";
  std::ofstream(target) << "old content that is longer";
  {
    AtomicFile file(target);
    ASSERT_TRUE(file.Open()) << file.Error();
    EXPECT_TRUE(file.Write("new ", 4));
    EXPECT_TRUE(file.Write("dat?", 4));
    EXPECT_TRUE(file.WriteAt(7, "a", 1));
    EXPECT_EQ(file.Size(), 8u);
    char back[16] = {};
    EXPECT_EQ(file.ReadAt(5, back, sizeof back), 3);  // stops at what was written
    EXPECT_EQ(std::string(back), "ata");
    EXPECT_EQ(Contents(target), "old content that is longer");  // untouched until the commit
    EXPECT_TRUE(file.Commit()) << file.Error();
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(Contents(target), "new data");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, AnUncommittedFileLeavesTheTargetAndNoTemporary) {
  const fs::path target = Folder / "out.bin";
  std::ofstream(target) << "old";
  {
    AtomicFile file(target);
    ASSERT_TRUE(file.Open());
    file.Write("partial", 7);
  }
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, FailuresNameTheFileAndLeaveNothingBehind) {
  AtomicFile missingFolder(Folder / "no such folder" / "out.bin");
  EXPECT_FALSE(missingFolder.Open());
  EXPECT_FALSE(missingFolder.Write("x", 1));
  EXPECT_FALSE(missingFolder.Commit());
  EXPECT_NE(missingFolder.Error().find("no such folder"), std::string::npos) << missingFolder.Error();
  EXPECT_NE(missingFolder.Error().find("No such file or directory"), std::string::npos) << missingFolder.Error();

  // Renaming a file over a folder fails at the very end.
  const fs::path folderTarget = Folder / "taken";
  fs::create_directory(folderTarget);
  AtomicFile overFolder(folderTarget);
  ASSERT_TRUE(overFolder.Open());
  overFolder.Write("x", 1);
  EXPECT_FALSE(overFolder.Commit());
  EXPECT_NE(overFolder.Error().find("taken"), std::string::npos) << overFolder.Error();
  EXPECT_TRUE(fs::is_directory(folderTarget));
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, TheNewFileGetsTheUsualPermissions) {
  const mode_t mask = ::umask(022);
  const fs::path target = Folder / "out.bin";
  std::string error;
  EXPECT_TRUE(WriteFileAtomically(target, "abc", 3, error)) << error;
  ::umask(mask);
  struct ::stat status {};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
  EXPECT_EQ(Contents(target), "abc");
}

TEST_F(AtomicFileTest, ReplacingKeepsLinksAndPermissionsAndTakesLongNames) {
  const fs::path real = Folder / "real.htm";
  const fs::path link = Folder / "link.htm";
  std::ofstream(real) << "old";
  ::chmod(real.c_str(), 0600);
  fs::create_symlink("real.htm", link);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(link, "new", 3, error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(real), "new");
  struct ::stat status {};
  ASSERT_EQ(::stat(real.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  // A name as long as the file system allows still gets its temporary.
  const fs::path longName = Folder / (std::string(251, 'n') + ".avi");
  ASSERT_TRUE(WriteFileAtomically(longName, "abc", 3, error)) << error;
  EXPECT_EQ(Contents(longName), "abc");
  EXPECT_EQ(Entries(), 3u);
}

}  // namespace
}  // namespace vantel
