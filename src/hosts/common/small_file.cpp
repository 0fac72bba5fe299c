/*
 * Reads a file in blocks of up to 64 KB into one string, and on any failure returns an error with
 * no bytes.
 */
#include "hosts/common/small_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zed {

SmallFile readSmallFile(const std::string& path, std::size_t limit) {
  SmallFile result;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    result.error = "cannot read " + path + ": " + std::strerror(errno);
    return result;
  }
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    result.bytes.append(buffer, got);
    // Checked after each block is appended, so at most one block beyond the limit is ever held; a
    // file of exactly `limit` bytes passes.
    if (result.bytes.size() > limit) {
      result.bytes.clear();
      result.error = path + ": the file is larger than " + std::to_string(limit) + " bytes, the most it may have";
      return result;
    }
  }
  if (std::ferror(file.get())) {
    result.bytes.clear();
    result.error = "cannot read " + path + ": " + std::strerror(errno);
  }
  return result;
}

}  // namespace zed
