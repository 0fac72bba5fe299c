#include "machine/decimal.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <limits>
#include <system_error>

namespace zed {

double decimalValue(std::string_view text) {
  int digits = 0, dots = 0;
  for (const char c : text) {
    if (c == '.') {
      if (++dots > 1) return 0;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      return 0;
    }
  }
  if (digits == 0) return 0;
  // fast_float rounds correctly whatever the number of digits, in time linear in them,
  // and without the locale or the platform's own parser.
  double value = 0;
  const char* end = text.data() + text.size();
  const fast_float::from_chars_result result =
      fast_float::from_chars(text.data(), end, value, fast_float::chars_format::fixed);
  if (result.ec == std::errc::result_out_of_range) {
    // Versions that report the range give no value: too large unless all digits before
    // the point are zero (too small, then).
    const std::string_view whole = text.substr(0, text.find('.'));
    const bool large = std::any_of(whole.begin(), whole.end(), [](char c) { return c != '0'; });
    return large ? std::numeric_limits<double>::infinity() : 0;
  }
  if (result.ec != std::errc() || result.ptr != end) return 0;
  return value;
}

}  // namespace zed
