#pragma once
// Reading an input file whole (a map pack, a recording, a script), with a limit on its
// size so that a wrong file named by mistake (/dev/zero, a film) is refused before it
// fills the memory.
#include <cstddef>
#include <string>

namespace zed {

// The most each kind of input may hold: far more than any real one needs.
inline constexpr std::size_t largestRecording = 64u << 20;  // a day of play is a few MB
inline constexpr std::size_t largestScript = 8u << 20;      // keys and moments, a few bytes each

struct InputFile {
  std::string bytes;
  std::string error;      // empty when the file was read; otherwise why not, as one phrase
  bool tooLarge = false;  // the error is the size
};

// The bytes of the file at `path` ("-" with `dashIsStdin`: standard input), or why they
// could not be had: it cannot be opened or read ("No such file or directory"), or it
// holds more than `limit` bytes ("the file is larger than 1048576 bytes, the most it may
// have"). Reads at most `limit` + 1 bytes.
InputFile readInputFile(const std::string& path, std::size_t limit, bool dashIsStdin = false);

}  // namespace zed
