#pragma once
// How every program of the project reads an option on its command line: "--name=value"
// is the option and its value in one argument, as "--name value" is in two.
#include <string_view>

namespace zed {

struct CommandOption {
  std::string_view name;   // the whole argument when it holds no value
  std::string_view value;  // after the first "=", when hasValue
  bool hasValue = false;
};

// Splits "--name=value" at its first "="; any other argument is a name alone.
inline CommandOption splitOption(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  if (!argument.starts_with("--") || equals == std::string_view::npos) return {argument, {}, false};
  return {argument.substr(0, equals), argument.substr(equals + 1), true};
}

}  // namespace zed
