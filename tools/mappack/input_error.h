#pragma once
// A fault in an input file or an option: the tool says it and ends with status 2.
#include <stdexcept>

namespace zed::mappack {

struct InputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace zed::mappack
