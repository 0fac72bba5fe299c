#pragma once
#include <optional>
#include <string_view>

namespace zed {

// The display card of the emulated machine: a colour card (modes 0 and 2), a
// monochrome card with its graphics driver resident (modes 0 and 3), or a card
// that offers text only (mode 0).
enum class DisplayCard { cga, hercules, text };

bool displayOffersMode(DisplayCard display, int mode);
std::optional<DisplayCard> displayNamed(std::string_view name);  // "cga", "hercules", "text"
std::string_view displayName(DisplayCard display);

}  // namespace zed
