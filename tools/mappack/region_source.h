#pragma once
// The region's outline from any vector file GDAL reads, projected into the game's map
// units: a Lambert azimuthal equal-area projection centred on the region, then scaled
// into the built-in map's frame with the built-in map's proportions.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mappack/game_frame.h"
#include "mappack/geos_handle.h"
#include "mappack/input_error.h"

class OGRCoordinateTransformation;

namespace zed::mappack {

struct DegreeBox {
  double west = 0, south = 0, east = 0, north = 0;
};

struct OutlineRequest {
  std::string path;
  std::string layer;  // empty: the file's first layer
  std::string where;  // an OGR SQL attribute filter, empty for every feature
  std::optional<DegreeBox> clip;
  std::string srs;  // the coordinate system of the file's points, when it does not say (or says wrong)
};

struct TransformDeleter {
  void operator()(OGRCoordinateTransformation* transform) const;
};

class Region {
 public:
  Geometry polygons;  // a GEOS MultiPolygon in map units
  FrameFit fit;
  std::string layerName;
  int featureCount = 0;
  double centreLatitude = 0, centreLongitude = 0;

  // A point in degrees to map units, through the region's projection and scale.
  UnitPoint project(double latitude, double longitude) const;

 private:
  friend Region loadRegion(const GeosContext& geos, const OutlineRequest& request);
  std::unique_ptr<OGRCoordinateTransformation, TransformDeleter> toMetres_;
};

// The file's layers with their feature counts, geometry, coordinate system and fields
// (a few values of each text field), one line each, for --list-fields.
std::string describeLayers(const std::string& path);

// Reads the request's polygons (throws InputError naming the file and what is wrong).
Region loadRegion(const GeosContext& geos, const OutlineRequest& request);

}  // namespace zed::mappack
