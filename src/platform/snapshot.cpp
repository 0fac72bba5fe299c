#include "snapshot.h"
// placeholder, replaced by the real implementation
namespace zed {
Picture renderPicture(const Display&) { return {}; }
std::string pbmText(const Display&) { return {}; }
std::string gridText(const Display&) { return {}; }
}  // namespace zed
