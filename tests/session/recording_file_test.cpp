// A recording file: written as the session goes, an earlier recording of the same name
// kept until the new session has started, and a failed write said once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "session/recording_file.h"

namespace zed {
namespace {

namespace fs = std::filesystem;

// Opens the file anew at each call, so it sees only what has reached the file, not what a writer
// still holds in its own buffer. A missing file gives "", just as an empty one does.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Empties the folder first, as files left by an earlier run would spoil the counts and the checks
// on old contents. The returned path ends in a slash, so callers add a bare file name.
std::string freshFolder(const std::string& name) {
  const std::string dir = ::testing::TempDir() + name + "/";
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(RecordingFile, KeepsAnOldRecordingUntilTheNewSessionHasStarted) {
  const std::string dir = freshFolder("keep");
  const std::string target = dir + "old.zrec";
  // The unnamed stream is closed at the end of the statement, so the text is on disk before the
  // recording is opened.
  std::ofstream(target) << "the old recording";
  {
    RecordingFile file;
    ASSERT_EQ(file.open(target), "");
    file.write("header");
    EXPECT_EQ(contents(target), "the old recording");
    // The run fails to start: the file is dropped, the old recording stays.
  }
  EXPECT_EQ(contents(target), "the old recording");
  // One entry is the old recording itself; a second would be whatever held the dropped header.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "a file left beside it";

  RecordingFile file;
  ASSERT_EQ(file.open(target), "");
  file.write("header ");
  ASSERT_EQ(file.putInPlace(), "");
  EXPECT_EQ(contents(target), "header ");
  file.write("entry");  // each write is in the file at once: a crash keeps it
  EXPECT_EQ(contents(target), "header entry");
  EXPECT_FALSE(file.failed());
}

TEST(RecordingFile, InAFolderThatTakesNoNewFileTheOldRecordingIsEmptiedOnlyOnceStarted) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may add files to any folder";
  const std::string dir = freshFolder("locked");
  const std::string target = dir + "old.zrec";
  std::ofstream(target) << "the old recording";
  // Read and execute let the test reach the files in the folder but not add one. The old recording
  // itself can still be written.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  {
    RecordingFile file;
    ASSERT_EQ(file.open(target), "");
    file.write("header");
    EXPECT_EQ(contents(target), "the old recording");
  }
  EXPECT_EQ(contents(target), "the old recording");
  RecordingFile file;
  ASSERT_EQ(file.open(target), "");
  file.write("header ");
  ASSERT_EQ(file.putInPlace(), "");
  file.write("entry");
  // Equality also shows that the old file was emptied and not just written over: its text has 17
  // bytes and the new one 12, so 5 old bytes would be left at the end.
  EXPECT_EQ(contents(target), "header entry");
  // Given back so that freshFolder can clear the folder on the next run.
  fs::permissions(dir, fs::perms::owner_all);
}

TEST(RecordingFile, ANewFileHasTheUsualPermissionsAndASymlinkStaysOne) {
  const std::string dir = freshFolder("link");
  std::ofstream(dir + "real.zrec") << "old";
  fs::create_symlink(dir + "real.zrec", dir + "link.zrec");
  RecordingFile file;
  ASSERT_EQ(file.open(dir + "link.zrec"), "");
  file.write("new");
  ASSERT_EQ(file.putInPlace(), "");
  // Replacing the name link.zrec by a new file would lose the link and leave real.zrec old.
  EXPECT_TRUE(fs::is_symlink(dir + "link.zrec"));
  EXPECT_EQ(contents(dir + "real.zrec"), "new");

  // The mask can be read only by setting it, so it is set to a passing value and put back at once.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat((dir + "real.zrec").c_str(), &info), 0);
  // With a mask of 022 this is 0644; a file readable by its owner alone would fail.
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST(RecordingFile, AFileThatCannotBeWrittenIsSaidOnce) {
  struct Case {
    const char* what;
    std::string path;
    std::string openError;   // "" when it opens
    std::string writeError;  // "" when writes go through
  };
  const std::string dir = freshFolder("fail");
  fs::create_symlink(dir + "made.zrec", dir + "dangling.zrec");
  // /dev/full opens like any file and refuses each write, so its error can only come after
  // opening.
  const Case cases[] = {
      {"a full device", "/dev/full", "", "No space left on device"},
      {"a missing folder", dir + "no/such/game.zrec", "No such file or directory", ""},
      {"a symlink to nothing makes its file", dir + "dangling.zrec", "", ""},
      {"the null device", "/dev/null", "", ""},
  };
  for (const Case& c : cases) {
    RecordingFile file;
    std::vector<std::string> said;
    // Set before the file is opened, so that no failed write goes unheard.
    file.onFailure([&said](const std::string& why) { said.push_back(why); });
    EXPECT_EQ(file.open(c.path), c.openError) << c.what;
    if (!c.openError.empty()) continue;
    EXPECT_EQ(file.putInPlace(), "") << c.what;
    // Three writes, so that a failure told at each write would be counted three times.
    for (int i = 0; i < 3; ++i) file.write("entry");
    EXPECT_EQ(file.failure(), c.writeError) << c.what;
    EXPECT_EQ(said.size(), c.writeError.empty() ? 0u : 1u) << c.what;
  }
  EXPECT_EQ(contents(dir + "made.zrec"), "entryentryentry");
}

}  // namespace
}  // namespace zed
