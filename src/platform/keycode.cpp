#include "keycode.h"
// placeholder, replaced by the real implementation
namespace zed {
KeyCode keyNamed(std::string_view) { return {}; }
}  // namespace zed
