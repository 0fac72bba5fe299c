#pragma once
#include <string_view>

namespace zed {

// The double nearest to a decimal written as digits with at most one '.' among them
// ("12", "0.5", ".25", "3."), ties to even; +infinity when it is too large for a double.
// Any number of digits, read in time linear in them; independent of the locale and of
// the standard library, so that every platform reads the same value. Text of another
// form gives 0.
double decimalValue(std::string_view text);

}  // namespace zed
