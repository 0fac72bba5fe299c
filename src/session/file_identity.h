#pragma once
// Whether two names are the same file, by what the file system says (device and inode):
// a hard link, a symlink or "./a" for "a" is the same file as the name it stands for.
#include <optional>
#include <string>

namespace zed {

struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The file `path` names (following symlinks), or nothing when it does not exist.
std::optional<FileIdentity> fileIdentity(const std::string& path);

// True when both names exist and are the same file.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace zed
