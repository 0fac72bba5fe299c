#pragma once
#include <stdexcept>

namespace zed {

inline constexpr int illegalFunctionCall = 5;

// An error of the Screen service. The only code is 5, "Illegal function call";
// an error nobody traps ends the program with its message.
struct ScreenError : std::runtime_error {
  explicit ScreenError(int errorCode = illegalFunctionCall);
  int code;
};

// Thrown by Screen::terminate (and by a host whose user closed the window):
// unwinds to the program entry, which ends with this status.
struct ProgramEnd {
  int status = 0;
};

}  // namespace zed
