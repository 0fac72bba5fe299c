// What the review page's worker calls: one recording played back by the program itself
// and summarised as the CSV rows zedividud-replay --summary writes for it.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/map_pack.h"
#include "session/class_summary.h"
#include "session/summary_csv.h"

namespace {

// A copy the caller frees with free().
char* handedOver(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

extern "C" {

// The CSV's first line.
EMSCRIPTEN_KEEPALIVE char* zed_summary_header() { return handedOver(zed::summaryCsvHeader()); }

// The summary (session/summary_csv.h, summaryJson) of the recording `bytes` (`size` bytes) named `name`, played with
// the map packs given (`packCount` packs laid end to end in `packs`, `packSizes` bytes each); a pack that does not
// read is left out. The caller frees the answer.
EMSCRIPTEN_KEEPALIVE char* zed_summary(const char* name, const std::uint8_t* bytes, int size,
                                       const std::uint8_t* packs, const int* packSizes, int packCount) {
  std::vector<zed::MapPack> loaded;
  std::size_t at = 0;
  for (int i = 0; i < packCount; ++i) {
    const std::string_view pack(reinterpret_cast<const char*>(packs) + at, static_cast<std::size_t>(packSizes[i]));
    at += pack.size();
    if (zed::PackResult read = zed::parseMapPack(pack); read.pack) loaded.push_back(std::move(*read.pack));
  }
  const std::string_view recording(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  return handedOver(zed::summaryJson(zed::summarizeRecording(name, recording, loaded)));
}
}
