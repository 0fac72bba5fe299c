#include "data_reader.h"
// placeholder, replaced by the real implementation
namespace zed {
std::span<const std::string_view> builtInDataRows() { return {}; }
std::int16_t DataReader::readNumber() { return 0; }
std::string DataReader::readText() { return {}; }
}  // namespace zed
