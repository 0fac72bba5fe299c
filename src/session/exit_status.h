#pragma once
// The exit statuses of every program of the project, said once.

namespace zed {

enum class ExitStatus : int {
  ok = 0,        // the program or the run ended as it should
  failure = 1,   // an error the program does not trap, or an output that cannot be written
  badInput = 2,  // a bad option, script, map pack or recording, refused before anything runs
  drift = 3,     // a recording played back parted from what it recorded
};

constexpr int exitCode(ExitStatus status) { return static_cast<int>(status); }

}  // namespace zed
