// make_place_rows OUTLINE PLACES OUTPUT
// Makes the built-in data rows (the outline, then the 807 place rows) from the outline
// file and the place table, checks every place against the outline, and writes the
// generated source file. Fails with a message naming the row on any fault.
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>

#include "make_place_rows/geography.h"
#include "make_place_rows/outline_file.h"
#include "make_place_rows/place_table.h"
#include "make_place_rows/rows_source.h"
#include "mapdata/border_outline.h"
#include "mapdata/data_reader.h"
#include "mapdata/gazetteer.h"

namespace zed::tool {
namespace {

// Entry k names ring k + 1. The array's size also sets how many rings outlineGroups writes, so it
// must match the outline's ring count.
constexpr std::array<const char*, 13> ringNames = {
    "mainland",        "Tiengemeten",   "Goeree-Overflakkee", "Schouwen-Duiveland", "Zeeuws-Vlaanderen",
    "Flevoland",       "Texel",         "Vlieland",           "Terschelling",       "Ameland",
    "Schiermonnikoog", "Rottumerplaat", "Rottumeroog"};

std::string pair(int lat, int lon) { return std::to_string(lat) + "," + std::to_string(lon); }

// "1 minute west", "1 minute north and 2 minutes east".
std::string moveText(int north, int east) {
  const auto part = [](int n, const char* plus, const char* minus) {
    const int a = n < 0 ? -n : n;
    return std::to_string(a) + (a == 1 ? " minute " : " minutes ") + (n < 0 ? minus : plus);
  };
  // North -1 and east 2 give "1 minute south and 2 minutes east". Two zeros would give "0 minutes
  // east", but run asks only for places that moved.
  if (north == 0) return part(east, "east", "west");
  if (east == 0) return part(north, "north", "south");
  return part(north, "north", "south") + " and " + part(east, "east", "west");
}

std::vector<RowGroup> outlineGroups(const std::vector<StoredPoint>& points) {
  std::vector<RowGroup> groups;
  for (int ring = 1; ring <= static_cast<int>(ringNames.size()); ++ring) {
    RowGroup g{"outline ring " + std::to_string(ring) + ", points " + std::to_string(ringFirst(ring)) + "-" +
                   std::to_string(ringLast(ring)) + ": " + ringNames[static_cast<std::size_t>(ring - 1)],
               {}};
    // The rows belong to a temporary that lives until the loop ends, so their text can be moved
    // out.
    for (std::string& row : ringRows(points, ring)) g.rows.push_back({std::move(row), ""});
    groups.push_back(std::move(g));
  }
  return groups;
}

// Lists places that share a stored point, apart from the three pairs of the game's own
// table; a wrong source entry often shows up here first.
void notePlacesSharingAPoint(const std::vector<PlaceSource>& places, const std::vector<Placement>& placements) {
  // Each pair is written with the lower index first, because the lookup below puts the earlier
  // place first; the reverse order would not match.
  const std::set<std::pair<std::string, std::string>> known = {
      {"Eelde", "Paterswolde"}, {"Zuid Scharwoude", "Noord Scharwoude"}, {"Wildervank", "Nieuwe Pekela"}};
  std::map<std::pair<int, int>, std::size_t> first;  // point -> first place there
  for (std::size_t k = 0; k < places.size(); ++k) {
    // emplace keeps an existing entry, so a third place at a point is compared with the first one
    // there, not with the second.
    const auto [it, fresh] = first.emplace(std::pair{placements[k].latitude, placements[k].longitude}, k);
    if (fresh || known.contains({places[it->second].name, places[k].name})) continue;
    std::printf("note: %s and %s share the point %s\n", places[it->second].name.c_str(), places[k].name.c_str(),
                pair(placements[k].latitude, placements[k].longitude).c_str());
  }
}

// Reads the rows back as the game does and compares with what was meant.
void checkRoundTrip(const std::vector<RowGroup>& groups, const BorderOutline& outline,
                    const std::vector<PlaceSource>& places, const std::vector<Placement>& placements) {
  // These are views into the strings of groups, which must stay unchanged while the rows are being
  // read.
  std::vector<std::string_view> rows;
  for (const RowGroup& g : groups)
    for (const SourceRow& r : g.rows) rows.push_back(r.text);
  DataReader reader(rows);
  BorderOutline read;
  readBorderOutline(reader, read);
  if (read.latitude != outline.latitude || read.longitude != outline.longitude)
    throw std::runtime_error("the outline rows do not read back as the outline");
  Gazetteer gazetteer;
  // Must count down as run does when it writes the place rows, because placeRow is given no index
  // that could tell the places apart.
  for (int i = placeCount; i >= 1; --i) {
    if (reader.column() != 0)
      throw std::runtime_error(places[static_cast<std::size_t>(i - 1)].where + ": does not start a row");
    readPlace(reader, gazetteer, i);
  }
  if (!reader.atEnd()) throw std::runtime_error("values are left after the last place row");
  for (int i = 1; i <= placeCount; ++i) {
    const PlaceSource& p = places[static_cast<std::size_t>(i - 1)];
    const Placement& at = placements[static_cast<std::size_t>(i - 1)];
    // The gazetteer counts from 1 and holds map units, so its index is not shifted and the stored
    // minutes are converted before comparing.
    if (gazetteer.name[i] != p.name || gazetteer.latitude[i] != degreeMinuteToMapUnits(at.latitude) ||
        gazetteer.longitude[i] != degreeMinuteToMapUnits(at.longitude))
      throw std::runtime_error(p.where + ": its row does not read back as the place");
  }
}

// Works in stages, each throwing on a fault: outline, place table, placing, read-back check,
// output. places[k], placements[k] and index k + 1 belong together throughout, and the loops here
// and in checkRoundTrip rely on it.
int run(const std::string& outlinePath, const std::string& placesPath, const std::string& outputPath) {
  const std::vector<StoredPoint> points = readOutlineFile(outlinePath);
  std::vector<RowGroup> groups = outlineGroups(points);
  BorderOutline outline;
  {
    // The outline is taken from the generated rows rather than straight from points, so places are
    // tested against the geometry those rows yield. The views end with this block, before groups
    // grows.
    std::vector<std::string_view> rows;
    for (const RowGroup& g : groups)
      for (const SourceRow& r : g.rows) rows.push_back(r.text);
    DataReader reader(rows);
    readBorderOutline(reader, outline);
  }

  std::vector<std::string> ties;
  const std::vector<PlaceSource> places = readPlaceTable(placesPath, ties);
  if (!ties.empty()) {
    std::printf("%zu rows have a value halfway between two minutes, taken to the even minute:", ties.size());
    for (const std::string& name : ties) std::printf(" %s;", name.c_str());
    std::printf("\n");
  }
  std::vector<Placement> placements;
  // place throws for a row that can be neither kept nor moved, so the first such row ends the run.
  for (const PlaceSource& p : places) {
    const Placement at = place(outline, p);
    if (at.moved()) {
      std::printf("moved %s (index %d) onto land: %s -> %s, %s, %.2f map units\n", p.name.c_str(), p.index,
                  pair(p.latitude, p.longitude).c_str(), pair(at.latitude, at.longitude).c_str(),
                  moveText(at.northMinutes, at.eastMinutes).c_str(), at.distance);
    }
    placements.push_back(at);
  }

  notePlacesSharingAPoint(places, placements);

  RowGroup placeGroup{"places, stored from index 807 down to 1", {}};
  for (int i = placeCount; i >= 1; --i) {
    const PlaceSource& p = places[static_cast<std::size_t>(i - 1)];
    const Placement& at = placements[static_cast<std::size_t>(i - 1)];
    std::string comment = std::to_string(i);
    if (at.moved()) comment += ", moved from " + pair(p.latitude, p.longitude) + " onto land";
    // The row carries the new position, while the comment keeps the old one.
    placeGroup.rows.push_back({placeRow(p.name, at.latitude, at.longitude), comment});
  }
  groups.push_back(std::move(placeGroup));
  // Done before the output is opened, because opening truncates the file; a failed check leaves an
  // earlier output as it was.
  checkRoundTrip(groups, outline, places, placements);

  std::ofstream out(outputPath, std::ios::binary);
  out << rowsSource(groups);
  // Closing flushes the buffer, so the test after it sees a failed last write as well as a failed
  // open.
  out.close();
  if (!out) throw std::runtime_error(outputPath + ": cannot write");
  std::printf("wrote %s\n", outputPath.c_str());
  return 0;
}

}  // namespace
}  // namespace zed::tool

// Exit status 2 means a wrong argument count, 1 a failed run and 0 success.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_place_rows OUTLINE PLACES OUTPUT\n"
                 "  e.g. make_place_rows data/outline/outline.txt data/gazetteer/places.tsv "
                 "src/mapdata/builtin_rows.cpp\n";
    return 2;
  }
  try {
    return zed::tool::run(argv[1], argv[2], argv[3]);
  } catch (const std::exception& e) {
    std::cerr << "make_place_rows: error: " << e.what() << "\n";
    return 1;
  }
}
