/*
 * Swaps the process's standard error descriptor for a temporary file, so that C libraries' output
 * is caught too, and later swaps it back. A non-null held_ marks the swap as in force; release and
 * restore clear it, so whichever comes second does nothing.
 */
#include "hosts/sdl/held_stderr.h"

#include <unistd.h>

namespace zed {

HeldStderr::HeldStderr() {
  std::fflush(stderr);
  held_ = std::tmpfile();
  if (held_ == nullptr) return;  // nothing held: the libraries print as they would
  saved_ = dup(STDERR_FILENO);
  if (saved_ < 0 || dup2(fileno(held_), STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
    std::fclose(held_);
    held_ = nullptr;
  }
}

HeldStderr::~HeldStderr() { restore(); }

void HeldStderr::release() {
  if (held_ == nullptr) return;
  std::FILE* held = held_;
  held_ = nullptr;
  // Flushed before the descriptor changes back, so text still buffered joins the held text.
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  std::rewind(held);
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, held)) > 0) std::fwrite(buffer, 1, got, stderr);
  std::fclose(held);
}

void HeldStderr::restore() {
  if (held_ == nullptr) return;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  std::fclose(held_);
  held_ = nullptr;
}

}  // namespace zed
