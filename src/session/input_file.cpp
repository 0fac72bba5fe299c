/*
 * Reads a file or standard input into memory block by block, giving up once it exceeds the limit.
 * A failure comes back as an error phrase with the bytes emptied.
 */
#include "session/input_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zed {

InputFile readInputFile(const std::string& path, std::size_t limit, bool dashIsStdin) {
  InputFile result;
  const bool standardInput = dashIsStdin && path == "-";
  // Owns only what is opened here, so standard input is never closed.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(
      standardInput ? nullptr : std::fopen(path.c_str(), "rb"), &std::fclose);
  std::FILE* file = standardInput ? stdin : opened.get();
  if (file == nullptr) {
    result.error = std::strerror(errno);
    return result;
  }
  char buffer[65536];
  for (;;) {
    // Never more than one byte past the limit, whatever the file holds.
    const std::size_t room = limit + 1 - result.bytes.size();
    // Room is at least 1, so 0 means the end or a failure. With limit 4, four bytes leave room 1;
    // a fifth is refused.
    const std::size_t got = std::fread(buffer, 1, room < sizeof buffer ? room : sizeof buffer, file);
    if (got == 0) break;
    result.bytes.append(buffer, got);
    if (result.bytes.size() > limit) {
      result.bytes = std::string();
      result.error = "the file is larger than " + std::to_string(limit) + " bytes, the most it may have";
      result.tooLarge = true;
      return result;
    }
  }
  if (std::ferror(file)) {
    result.bytes = std::string();
    result.error = std::strerror(errno);
  }
  return result;
}

}  // namespace zed
