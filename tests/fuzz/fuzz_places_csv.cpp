// libFuzzer target: the converter's CSV reader on any bytes. It either refuses the file
// with a message or reads it; every row it keeps has a name the fonts draw and numbers
// in range, and every row it leaves out has a line of the file and a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "mappack/places_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zed::mappack;
  if (size == 0) return 0;
  // The first byte chooses the rule for letters the fonts lack.
  const CsvRules rules{(data[0] & 1) != 0};
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  int lines = 1;
  for (const char c : bytes) lines += c == '\n';
  try {
    const PlaceList list = parsePlaces(bytes, rules);
    for (const PlaceRow& row : list.rows) {
      if (!nameProblem(row.name, maximumPlaceNameLength).empty()) std::abort();
      if (row.latitude < -90 || row.latitude > 90 || row.longitude < -180 || row.longitude > 180) std::abort();
      if (row.line < 2 || row.line > lines) std::abort();
      if (list.hasLevels && (!row.level || *row.level < 1 || *row.level > 10)) std::abort();
    }
    for (const RejectedRow& row : list.rejected) {
      if (row.line < 2 || row.line > lines || row.reason.empty()) std::abort();
    }
  } catch (const std::invalid_argument& error) {
    if (std::string_view(error.what()).empty()) std::abort();
  }
  return 0;
}
