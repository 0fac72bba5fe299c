/*
 * Asks stat() for a file's identity; any failure, not just a missing file, gives no value.
 */
#include "session/file_identity.h"

#include <sys/stat.h>

namespace zed {

std::optional<FileIdentity> fileIdentity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
}

bool sameFile(const std::string& a, const std::string& b) {
  const std::optional<FileIdentity> first = fileIdentity(a);
  // Two empty optionals compare equal, so the first must be tested.
  return first && first == fileIdentity(b);
}

}  // namespace zed
