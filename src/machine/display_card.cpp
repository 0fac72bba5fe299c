/*
 * Ties each display card to the screen modes it offers and to its name, in both directions.
 */
#include "machine/display_card.h"

namespace zed {

bool displayOffersMode(DisplayCard display, int mode) {
  if (mode == 0) return true;
  switch (display) {
    case DisplayCard::cga: return mode == 2;
    case DisplayCard::hercules: return mode == 3;
    case DisplayCard::text: return false;
  }
  return false;
}

// The match is exact, case included: "CGA" gives nothing, so a caller that accepts capitals must
// lower them first.
std::optional<DisplayCard> displayNamed(std::string_view name) {
  if (name == "cga") return DisplayCard::cga;
  if (name == "hercules") return DisplayCard::hercules;
  if (name == "text") return DisplayCard::text;
  return std::nullopt;
}

std::string_view displayName(DisplayCard display) {
  switch (display) {
    case DisplayCard::hercules: return "hercules";
    case DisplayCard::text: return "text";
    case DisplayCard::cga: break;
  }
  return "cga";
}

}  // namespace zed
