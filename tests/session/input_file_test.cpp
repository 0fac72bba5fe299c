// The one reader of input files: whole files up to a limit, and one clear reason for
// anything else, read without taking more memory than the limit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "session/input_file.h"

namespace zed {
namespace {

std::string written(const std::string& name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

TEST(InputFile, ReadsWholeFilesUpToTheLimitAndSaysWhyNot) {
  struct Case {
    const char* what;
    std::string path;
    std::size_t limit;
    std::string bytes;  // when read
    std::string error;  // else the reason
    bool tooLarge = false;
  };
  const std::string limitBytes(1000, 'x');
  // The limit is inclusive: 1000 bytes pass a limit of 1000 and 1001 do not. /dev/zero never ends,
  // so the reader has to stop by counting what it has read. tooLarge is set only for the two size
  // refusals; a missing file or a folder gives the system's own reason and leaves it false.
  const Case cases[] = {
      {"a file", written("small.txt", "abc"), 10, "abc", ""},
      {"an empty file", written("empty.txt", ""), 10, "", ""},
      {"exactly the limit", written("limit.txt", limitBytes), 1000, limitBytes, ""},
      {"a byte past it", written("over.txt", limitBytes + "y"), 1000, "",
       "the file is larger than 1000 bytes, the most it may have", true},
      {"an endless device", "/dev/zero", 1 << 20, "", "the file is larger than 1048576 bytes, the most it may have",
       true},
      {"a missing file", ::testing::TempDir() + "no/such.txt", 10, "", "No such file or directory"},
      {"a folder", ::testing::TempDir(), 10, "", "Is a directory"},
  };
  for (const Case& c : cases) {
    const InputFile file = readInputFile(c.path, c.limit);
    EXPECT_EQ(file.error, c.error) << c.what;
    // For a refused file this must be empty, so a part read before the limit was passed is not
    // handed on.
    EXPECT_EQ(file.bytes, c.bytes) << c.what;
    EXPECT_EQ(file.tooLarge, c.tooLarge) << c.what;
  }
}

TEST(InputFile, DashIsAFileUnlessStandardInputIsAsked) {
  const std::string folder = ::testing::TempDir() + "dash/";
  std::filesystem::create_directories(folder);
  const std::filesystem::path before = std::filesystem::current_path();
  // The name passed has to be exactly "-", so the test moves into the folder that holds such a
  // file. The current folder belongs to the whole process, which is why it is put back below.
  std::filesystem::current_path(folder);
  written("dash/-", "a file named -");
  EXPECT_EQ(readInputFile("-", 100).bytes, "a file named -");
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace zed
