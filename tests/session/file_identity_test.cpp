// Two names are the same file when the file system says so: hard links and symlinks too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "session/file_identity.h"

namespace zed {
namespace {

TEST(FileIdentity, NamesOfOneFileAreTheSameFile) {
  namespace fs = std::filesystem;
  const std::string dir = ::testing::TempDir() + "identity/";
  fs::remove_all(dir);
  fs::create_directories(dir + "sub");
  std::fclose(std::fopen((dir + "a").c_str(), "wb"));
  std::fclose(std::fopen((dir + "b").c_str(), "wb"));
  fs::create_hard_link(dir + "a", dir + "hard");
  fs::create_symlink(dir + "a", dir + "soft");
  fs::create_symlink(dir + "gone", dir + "dangling");
  struct Case {
    std::string first, second;
    bool same;
  };
  const Case cases[] = {
      {dir + "a", dir + "a", true},
      {dir + "a", dir + "sub/../a", true},
      {dir + "a", dir + "hard", true},
      {dir + "soft", dir + "a", true},
      {dir + "a", dir + "b", false},
      {dir + "a", dir + "missing", false},
      {dir + "missing", dir + "missing", false},  // nothing there to overwrite
      {dir + "dangling", dir + "gone", false},
  };
  for (const Case& c : cases) EXPECT_EQ(sameFile(c.first, c.second), c.same) << c.first << " ~ " << c.second;
}

}  // namespace
}  // namespace zed
