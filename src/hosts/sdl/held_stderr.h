#pragma once
// What the libraries print on standard error while the window opens, held back: a
// display that cannot be reached is told in one line of our own, whatever the X11,
// Wayland or DRM libraries add to it. When the window opens, what they printed is passed
// on as it was.
#include <cstdio>
#include <string>

namespace zed {

class HeldStderr {
 public:
  HeldStderr();   // from now on, standard error goes to a temporary file
  ~HeldStderr();  // standard error back as it was, the held text dropped
  HeldStderr(const HeldStderr&) = delete;
  HeldStderr& operator=(const HeldStderr&) = delete;

  // Standard error back as it was, with the held text written to it.
  void release();

 private:
  void restore();
  std::FILE* held_ = nullptr;
  int saved_ = -1;  // the real standard error, while held
};

}  // namespace zed
