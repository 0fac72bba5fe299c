#pragma once
// Reading a small input file whole (a map pack), with a limit on its size so that a
// wrong file named by mistake is refused before it fills the memory.
#include <cstddef>
#include <string>

namespace zed {

struct SmallFile {
  std::string bytes;
  std::string error;  // empty when the file was read; otherwise one line saying why not
};

// The file's bytes, or why they could not be had: it cannot be opened or read, or it
// holds more than `limit` bytes.
SmallFile readSmallFile(const std::string& path, std::size_t limit);

}  // namespace zed
