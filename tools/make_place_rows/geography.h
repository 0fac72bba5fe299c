#pragma once
// Where each place must lie on the outline, and moving a row that does not.
#include <string>

#include "make_place_rows/place_table.h"
#include "mapdata/border_outline.h"

namespace zed::tool {

// Why a place at stored values (lat, lon) breaks the rules for its name; empty when it
// keeps them. Every place lies inside the mainland or within 1 map unit of the line of a
// ring; the places known to lie on a smaller ring may lie anywhere on it, and the places
// whose ring is known lie on that ring. All lie within the bounds of the table.
std::string ruleBreak(const BorderOutline& outline, const std::string& name, std::int16_t lat, std::int16_t lon);

struct Placement {
  std::int16_t latitude = 0;
  std::int16_t longitude = 0;
  int northMinutes = 0;  // the move, in whole minutes
  int eastMinutes = 0;
  double distance = 0;  // the move, in map units
  bool moved() const { return northMinutes != 0 || eastMinutes != 0; }
};

// The row's own values when they keep the rules; otherwise the nearest position, by
// whole minutes of at most maxMove on each axis, that keeps them (a specified row is
// never moved). Throws, naming the row, when there is none.
Placement place(const BorderOutline& outline, const PlaceSource& row);

inline constexpr int maxMove = 3;

}  // namespace zed::tool
