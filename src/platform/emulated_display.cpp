/*
 * Decides which screen modes an emulated display offers and looks displays up by name; mode 0 is
 * offered whatever the display.
 */
#include "emulated_display.h"

namespace zed {

bool displayOffersMode(EmulatedDisplay display, int mode) {
  if (mode == 0) return true;
  switch (display) {
    case EmulatedDisplay::cga: return mode == 2;
    case EmulatedDisplay::hercules: return mode == 3;
    case EmulatedDisplay::text: return false;
  }
  return false;
}

// Matching is exact and case-sensitive, so "CGA" gives nullopt.
std::optional<EmulatedDisplay> displayNamed(std::string_view name) {
  if (name == "cga") return EmulatedDisplay::cga;
  if (name == "hercules") return EmulatedDisplay::hercules;
  if (name == "text") return EmulatedDisplay::text;
  return std::nullopt;
}

}  // namespace zed
