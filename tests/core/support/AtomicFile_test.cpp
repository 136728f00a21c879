// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace vantel {
namespace {

namespace fs = std::filesystem;

// Checks that a file written through AtomicFile takes its target's place only at the commit, and
// that failed, stopped, abandoned or killed writes leave the folder as it was. Each test works in
// its own temporary folder and judges the outcome by the target's content and the number of
// entries there. The usual order is Open, then Write, then a single Commit; an AtomicFile
// destroyed before its commit discards what was written. WriteFileAtomically is used where a test
// needs no step in between. Further tests cover links, special files, ownership and permissions.
class AtomicFileTest : public testing::Test {
 protected:
  static std::string Contents(const fs::path& path) { return test::ReadText(path); }
  // Everything in the folder: a leftover temporary shows up here.
  std::size_t Entries() const { return Scratch.Names().size(); }

  test::TempFolder Scratch;
  // Must stay below Scratch: members are initialised in the order of declaration, and this one
  // asks Scratch for its path.
  const fs::path Folder = Scratch.Path();
};

TEST_F(AtomicFileTest, CommitReplacesTheTargetWithTheFullContent) {
  const fs::path target = Folder / "out.bin";
  // The old text is longer than the new, so a target overwritten in place without being cut would
  // show a leftover tail. The unnamed stream closes, and so flushes, at the end of this statement.
  std::ofstream(target) << "old content that is longer";
  {
    AtomicFile file(target);
    ASSERT_TRUE(file.Open()) << file.Failure().Reason();
    EXPECT_TRUE(file.Write("new ", 4));
    EXPECT_TRUE(file.Write("dat?", 4));
    // Offset 7 is the '?' of "new dat?". It is overwritten in place, which gives "new data" and
    // leaves the size at 8.
    EXPECT_TRUE(file.WriteAt(7, "a", 1));
    EXPECT_EQ(file.Size(), 8u);
    // The zero fill ends the string after the three bytes read from offset 5, "ata".
    char back[16] = {};
    EXPECT_EQ(file.ReadAt(5, back, sizeof back), 3);  // stops at what was written
    EXPECT_EQ(std::string(back), "ata");
    EXPECT_EQ(Contents(target), "old content that is longer");  // untouched until the commit
    EXPECT_TRUE(file.Commit()) << file.Failure().Reason();
    // A commit works once; a second one must fail and leave the new target alone.
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(Contents(target), "new data");
  EXPECT_EQ(Entries(), 1u);
}

// The way of file systems without unnamed files: a hidden named temporary
// beside the target, which is renamed over it or removed.
TEST_F(AtomicFileTest, TheNamedTemporaryWritesReplacesAndLeavesNothingOnAbandon) {
  const fs::path target = Folder / "out.bin";
  // The first round creates the target and the second replaces it, which is why one or two entries
  // are expected while writing.
  for (const char* content : {"first", "second, longer"}) {
    AtomicFile file(target, AtomicFile::Temporary::Named);
    ASSERT_TRUE(file.Open()) << file.Failure().Reason();
    ASSERT_TRUE(file.Write(content, std::string(content).size()));
    const std::vector<std::string> during = Scratch.Names();
    ASSERT_EQ(during.size(), fs::exists(target) ? 2u : 1u);
    // rfind with position 0 tests for a prefix. In the second round the check also needs Names()
    // to list the dot name before out.bin.
    EXPECT_EQ(during.front().rfind(".vantel-", 0), 0u) << during.front();
    ASSERT_TRUE(file.Commit()) << file.Failure().Reason();
    EXPECT_EQ(Contents(target), content);
    EXPECT_EQ(Entries(), 1u);
  }
  {
    AtomicFile file(target, AtomicFile::Temporary::Named);
    ASSERT_TRUE(file.Open());
    file.Write("partial", 7);
    // The named temporary is visible as long as the object lives; leaving the block must remove
    // it.
    EXPECT_EQ(Entries(), 2u);
  }
  EXPECT_EQ(Contents(target), "second, longer");
  EXPECT_EQ(Entries(), 1u);
}

// A stop that comes while the file is flushed still keeps it from taking
// the target's place, with either kind of temporary.
TEST_F(AtomicFileTest, AStopAskedAfterTheFlushLeavesTheTargetAsItWas) {
  const fs::path target = Folder / "out.gif";
  std::ofstream(target) << "older";
  for (const auto kind : {AtomicFile::Temporary::Unnamed, AtomicFile::Temporary::Named}) {
    // The stopped round runs first and has to leave "older" in place for the next one. The round
    // that commits writes "older" back, so the second kind of temporary starts from the same
    // state.
    for (const bool stop : {true, false}) {
      SCOPED_TRACE(std::string(kind == AtomicFile::Temporary::Named ? "named" : "unnamed") + (stop ? ", stop" : ""));
      AtomicFile file(target, kind);
      ASSERT_TRUE(file.Open()) << file.Failure().Reason();
      ASSERT_TRUE(file.Write("newer", 5));
      int asked = 0;
      // The comma expression counts the call and then returns stop. Commit must ask exactly once,
      // and a true answer makes it fail.
      EXPECT_EQ(file.Commit([&] { return ++asked, stop; }), !stop);
      EXPECT_EQ(asked, 1);
      EXPECT_EQ(Contents(target), stop ? "older" : "newer");
      // The file object is still alive here, so a stopped commit must have removed its temporary
      // by itself, not left it to the destructor.
      EXPECT_EQ(Entries(), 1u);
      if (stop) {
        EXPECT_EQ(file.Failure().Reason(), target.string() + ": stopped");
      } else {
        std::ofstream(target) << "older";
      }
    }
  }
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
  // Write and Commit after a failed Open must simply return false. The reason read below is still
  // the one from Open, so later calls must not replace it.
  EXPECT_FALSE(missingFolder.Write("x", 1));
  EXPECT_FALSE(missingFolder.Commit());
  EXPECT_NE(missingFolder.Failure().Reason().find("no such folder"), std::string::npos) << missingFolder.Failure().Reason();
  EXPECT_NE(missingFolder.Failure().Reason().find("No such file or directory"), std::string::npos) << missingFolder.Failure().Reason();

  EXPECT_EQ(Entries(), 0u);
}

TEST_F(AtomicFileTest, OnlyRegularFilesAreReplaced) {
  const fs::path fifo = Folder / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directory(Folder / "folder");
  fs::create_symlink("loop-b", Folder / "loop-a");
  fs::create_symlink("loop-a", Folder / "loop-b");
  // The link itself is harmless to replace in name only: what counts is the file at its end, here
  // the FIFO.
  fs::create_symlink("pipe", Folder / "link-to-pipe");
  struct Case {
    fs::path Target;
    const char* Says;
  };
  const Case cases[] = {
      {"/dev/null", "not a regular file"},
      {fifo, "not a regular file"},
      {Folder / "folder", "not a regular file"},
      {Folder / "link-to-pipe", "not a regular file"},
      {Folder / "loop-a", "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    // CanReplace must give the same verdict as Open without starting a write.
    const FileResult before = AtomicFile::CanReplace(c.Target);
    EXPECT_FALSE(before) << c.Target;
    // The failure names the path the caller gave, even for link-to-pipe, and not the file the link
    // leads to.
    EXPECT_EQ(before.File(), c.Target);
    EXPECT_NE(before.Cause().find(c.Says), std::string::npos) << before.Reason();
    AtomicFile file(c.Target);
    EXPECT_FALSE(file.Open()) << c.Target;
    EXPECT_EQ(file.Failure().File(), c.Target);
    EXPECT_NE(file.Failure().Cause().find(c.Says), std::string::npos) << file.Failure().Reason();
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_directory(Folder / "folder"));

  // A FIFO that takes the name while the file is written is not replaced either.
  const fs::path late = Folder / "late";
  AtomicFile file(late);
  ASSERT_TRUE(file.Open()) << file.Failure().Reason();
  file.Write("x", 1);
  // mkfifo fails if the name exists, so its success also shows that Open has not yet created the
  // target. Commit therefore has to look at the target again.
  ASSERT_EQ(::mkfifo(late.c_str(), 0644), 0);
  EXPECT_FALSE(file.Commit());
  EXPECT_NE(file.Failure().Reason().find("not a regular file"), std::string::npos) << file.Failure().Reason();
  EXPECT_TRUE(fs::is_fifo(late));
  // The six are pipe, folder, loop-a, loop-b, link-to-pipe and late; a temporary would make seven.
  EXPECT_EQ(Entries(), 6u);
}

TEST_F(AtomicFileTest, ADanglingLinkGetsItsFile) {
  fs::create_directory(Folder / "sub");
  // The link's text is relative, so it has to be resolved from the link's own folder and not from
  // the working directory.
  fs::create_symlink("sub/made.gif", Folder / "link.gif");
  FileResult written;
  // Assigning inside the assertion lets the failure message print the result's reason.
  ASSERT_TRUE((written = WriteFileAtomically(Folder / "link.gif", "gif", 3))) << written.Reason();
  EXPECT_TRUE(fs::is_symlink(Folder / "link.gif"));
  EXPECT_EQ(Contents(Folder / "sub" / "made.gif"), "gif");
}

TEST_F(AtomicFileTest, AKilledWriteLeavesNothingBehind) {
  const fs::path target = Folder / "big.avi";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AtomicFile file(target);
    const std::string block(1 << 20, 'x');
    // SIGKILL runs no destructors, so the folder can only end up empty if the temporary never had
    // a name in it. If the write fails, the child leaves by _exit, which skips the exit handlers
    // and stream flushing inherited from the test process, and the parent sees a normal exit
    // instead of a signal.
    if (file.Open() && file.Write(block.data(), block.size())) ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not write";
  EXPECT_EQ(Entries(), 0u);
}

TEST_F(AtomicFileTest, ReplacingKeepsTheOwnerWhereAllowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const fs::path target = Folder / "theirs.gif";
  std::ofstream(target) << "old";
  // User and group get different numbers, so swapping them would show.
  ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
  FileResult written;
  ASSERT_TRUE((written = WriteFileAtomically(target, "new", 3))) << written.Reason();
  // The keyword struct is needed because stat is also the name of a function.
  struct ::stat status {};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 4322u);
  EXPECT_EQ(Contents(target), "new");
}

TEST_F(AtomicFileTest, TheNewFileGetsTheUsualPermissions) {
  // The mask belongs to the whole process, so the old one is kept and put back. With 022, the
  // usual 0666 becomes the 0644 expected below.
  const mode_t mask = ::umask(022);
  const fs::path target = Folder / "out.bin";
  FileResult written;
  // EXPECT rather than ASSERT: a failure must not leave the test before the mask is restored.
  EXPECT_TRUE((written = WriteFileAtomically(target, "abc", 3))) << written.Reason();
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
  FileResult written;
  ASSERT_TRUE((written = WriteFileAtomically(link, "new", 3))) << written.Reason();
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(real), "new");
  struct ::stat status {};
  ASSERT_EQ(::stat(real.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  // A name as long as the file system allows still gets its temporary.
  const fs::path longName = Folder / (std::string(251, 'n') + ".avi");
  ASSERT_TRUE((written = WriteFileAtomically(longName, "abc", 3))) << written.Reason();
  EXPECT_EQ(Contents(longName), "abc");
  EXPECT_EQ(Entries(), 3u);
}

}  // namespace
}  // namespace vantel
