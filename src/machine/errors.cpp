/*
 * Builds the screen error: one fixed message, whatever the code.
 */
#include "machine/errors.h"

namespace zed {

ScreenError::ScreenError(int errorCode) : std::runtime_error("Illegal function call"), code(errorCode) {}

}  // namespace zed
