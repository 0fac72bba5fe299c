/*
 * Tests a stored position against the outline rings and searches nearby minutes for a replacement
 * when the test fails. place asks ruleBreak about the row's own values first and then about
 * shifted ones, so both follow the same rules. An empty string from ruleBreak means the position
 * passes; other text ends up in the error that place throws when it finds no way out. Nothing is
 * kept between calls but two constant name tables, so rows may be placed in any order.
 */
#include "make_place_rows/geography.h"

#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "mapdata/land.h"

namespace zed::tool {
namespace {

// Ring numbers count from 1 and must agree with ringNames in main.cpp, where entry 0 is the
// mainland and entry 6 is Texel.
constexpr int mainland = 1, goereeOverflakkee = 3, schouwenDuiveland = 4, zeeuwsVlaanderen = 5, flevoland = 6,
              texel = 7;

// The places that lie on one of the smaller rings, anywhere on it.
const std::map<std::string, int>& smallRingPlaces() {
  // The lookup needs the exact spelling of the place table, so a renamed place falls through to
  // the general land rule.
  static const std::map<std::string, int> places = {
      {"Den Burg", texel},
      {"Almere", flevoland},
      {"Lelystad", flevoland},
      {"Dronten", flevoland},
      {"Swifterbant", flevoland},
      {"Biddinghuizen", flevoland},
      {"Middelharnis", goereeOverflakkee},
      {"Ouddorp", goereeOverflakkee},
      {"Oude Tonge", goereeOverflakkee},
      {"Dirksland", goereeOverflakkee},
      {"Stellendam", goereeOverflakkee},
      {"Ooltgensplaat", goereeOverflakkee},
      {"Zierikzee", schouwenDuiveland},
      {"Burgh", schouwenDuiveland},
      {"Hulst", zeeuwsVlaanderen},
      {"Axel", zeeuwsVlaanderen},
      {"Oostburg", zeeuwsVlaanderen},
      {"Sas van Gent", zeeuwsVlaanderen},
      {"Sluiskil", zeeuwsVlaanderen},
      {"Hoek", zeeuwsVlaanderen},
      {"Sluis", zeeuwsVlaanderen},
      {"Sint Jansteen", zeeuwsVlaanderen},
      {"Kloosterzande", zeeuwsVlaanderen},
      {"Zaamslag", zeeuwsVlaanderen},
      {"Koewacht", zeeuwsVlaanderen},
      {"Aardenburg", zeeuwsVlaanderen},
  };
  return places;
}

// Coastal places whose piece of land is known: they lie on the line of that ring.
const std::map<std::string, int>& knownCoastRings() {
  static const std::map<std::string, int> places = {
      {"Bruinisse", schouwenDuiveland},
      {"Terneuzen", zeeuwsVlaanderen},
      {"Breskens", zeeuwsVlaanderen},
      {"Zeewolde", flevoland},
  };
  return places;
}

// The bounds of the table, in map units.
constexpr int westmost = 340, eastmost = 717, southmost = 5078, northmost = 5340;

// Goes through total minutes so that the carry between minutes and degrees comes out right: 5259
// plus 2 is 3181 minutes, stored as 5301, and 500 minus 1 is 299 minutes, stored as 459.
std::int16_t addMinutes(std::int16_t value, int minutes) {
  const int total = value / 100 * 60 + value % 100 + minutes;
  return static_cast<std::int16_t>(total / 60 * 100 + total % 60);
}

// Map units are hundredths of a degree: units 523 with scale 1 is 52.3 degrees, which gives 5230.
double mapUnits(Decimal d) { return static_cast<double>(d.units) / std::pow(10.0, d.scale) * 100; }

}  // namespace

std::string ruleBreak(const BorderOutline& outline, const std::string& name, std::int16_t lat, std::int16_t lon) {
  const MapPoint p{degreeMinuteToMapUnits(lon), degreeMinuteToMapUnits(lat)};
  const std::string at = "at (x " + std::to_string(p.x) + ", y " + std::to_string(p.y) + ")";
  if (p.x < westmost || p.x > eastmost || p.y < southmost || p.y > northmost)
    return at + " lies beyond the table's bounds";
  // A name in this table is settled here: only its own ring counts, and the mainland and margin
  // tests below are not reached.
  if (const auto it = smallRingPlaces().find(name); it != smallRingPlaces().end())
    return onRing(outline, it->second, p) ? "" : at + " does not lie on ring " + std::to_string(it->second);
  // Passing this test is not enough; the place still has to satisfy the general land rule below.
  if (const auto it = knownCoastRings().find(name); it != knownCoastRings().end())
    if (!onRing(outline, it->second, p)) return at + " does not lie on ring " + std::to_string(it->second);
  if (insideRing(outline, mainland, p)) return "";
  for (int ring = 1; ring <= static_cast<int>(ringStarts.size()); ++ring)
    if (distanceToRing(outline, ring, p) <= landMargin) return "";
  const int ring = landRing(outline, p);
  return ring ? at + " lies inside ring " + std::to_string(ring) + ", which holds other places only"
              : at + " lies in the water";
}

Placement place(const BorderOutline& outline, const PlaceSource& row) {
  const std::string why = ruleBreak(outline, row.name, row.latitude, row.longitude);
  if (why.empty()) return {row.latitude, row.longitude, 0, 0, 0};
  // Has to come before the decimal degrees are used, since readPlaceTable fills those in only for
  // rows that are not specified.
  if (row.specified) throw std::runtime_error(row.where + ": the specified position " + why);
  const double x0 = degreeMinuteToMapUnits(row.longitude);
  const double y0 = degreeMinuteToMapUnits(row.latitude);
  const double trueX = mapUnits(row.longitudeDeg);
  const double trueY = mapUnits(row.latitudeDeg);
  // Nearest to the row's own position; then nearest to the source's; then a fixed order.
  std::tuple<double, double, int, int> best{INFINITY, INFINITY, 0, 0};
  std::optional<Placement> found;
  for (int north = -maxMove; north <= maxMove; ++north)
    for (int east = -maxMove; east <= maxMove; ++east) {
      const std::int16_t lat = addMinutes(row.latitude, north);
      const std::int16_t lon = addMinutes(row.longitude, east);
      if (!ruleBreak(outline, row.name, lat, lon).empty()) continue;
      const double x = degreeMinuteToMapUnits(lon), y = degreeMinuteToMapUnits(lat);
      // Tuples compare from the left, so later parts only break ties. The last part differs for
      // each shift, such as -98 for 1 south and 2 east, so the choice does not depend on the loop
      // order.
      const std::tuple<double, double, int, int> key{std::hypot(x - x0, y - y0), std::hypot(x - trueX, y - trueY),
                                                     std::abs(north) + std::abs(east), north * 100 + east};
      if (key < best) {
        best = key;
        found = Placement{lat, lon, north, east, std::get<0>(key)};
      }
    }
  if (!found)
    throw std::runtime_error(row.where + ": " + why + ", and no position within " + std::to_string(maxMove) +
                             " minutes keeps the rules");
  return *found;
}

}  // namespace zed::tool
