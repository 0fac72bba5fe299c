#pragma once
// One conversion: the outline file and the list of places to the text of a pack.
#include <string>
#include <vector>

#include "mappack/outline_simplify.h"
#include "mappack/pack_writer.h"
#include "mappack/place_selection.h"
#include "mappack/region_source.h"

namespace zed::mappack {

struct ConversionRequest {
  OutlineRequest outline;
  std::string placesPath;
  CsvRules csv;
  PackText text;           // the name, sources and licences
  int pointBudget = 1000;  // outline points in the pack, at most
  double minimumArea = 4;  // square map units: smaller islands and lakes are left out
  SelectionRules rules;
};

struct Conversion {
  std::string pack;  // the pack file's text
  Outline outline;
  std::vector<PackPlace> places;
  std::vector<RejectedRow> rejected;  // by line
  LetterChanges letterChanges;        // in the places' names
  std::string placesEncoding;
  char placesSeparator = ',';
  double metresPerUnitEast = 0, metresPerUnitNorth = 0;
  double centreLatitude = 0, centreLongitude = 0;
  int featureCount = 0;
  std::string layerName;
};

// The rows left out, counted by kind: "12 outside the outline, 3 a bad number".
std::string rejectionSummary(const std::vector<RejectedRow>& rejected);

// Throws InputError, naming the file, when an input cannot make a pack.
Conversion convert(const ConversionRequest& request);

}  // namespace zed::mappack
