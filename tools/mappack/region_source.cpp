/*
 * Reads a region's outline from a vector file through GDAL and hands it on as one GEOS
 * multipolygon in map units. The chosen features are turned into degrees, freed of the jump at the
 * antimeridian, repaired and clipped; the centre of what is left sets an equal-area projection to
 * metres, and a fit to the frame scales those metres to units. The region keeps that projection
 * and fit, so places go through the same two steps as the outline and land in the right spot on
 * it. Problems with the input are thrown as InputError, with GDAL's words where they help.
 */
#include "mappack/region_source.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "mappack/places_csv.h"
#include "mappack/sealed_gdal.h"

namespace zed::mappack {

namespace {

using OgrPolygons = std::vector<std::unique_ptr<OGRPolygon>>;

// The colon is part of the result, so callers can append it to their own message and get nothing
// extra when GDAL gave no reason.
std::string gdalMessage() {
  const char* message = CPLGetLastErrorMsg();
  return message != nullptr && *message != '\0' ? std::string(": ") + message : std::string();
}

// GDAL's words go into our own messages, not onto stderr.
// All its words are kept, as the last can hide the one that says what was wrong.
struct QuietGdal {
  // The handler writes here through a pointer given to GDAL, so the object must stay where it is;
  // that is why copying is deleted.
  std::string words;
  static void keep(CPLErr, CPLErrorNum, const char* message) {
    auto& words = *static_cast<std::string*>(CPLGetErrorHandlerUserData());
    // The size is tested before adding, so the text can pass 4096 by one message but does not grow
    // without end.
    if (message != nullptr && words.size() < 4096) words += std::string(message) + "\n";
  }
  // Handlers form a stack: each object pushes one and pops it at its end, so such objects must end
  // in the reverse order of their making.
  QuietGdal() { CPLPushErrorHandlerEx(&keep, &words); }
  ~QuietGdal() { CPLPopErrorHandler(); }
  QuietGdal(const QuietGdal&) = delete;
  QuietGdal& operator=(const QuietGdal&) = delete;
};

// The outline file, opened by one of the readable drivers only; why not, when not.
GDALDatasetUniquePtr openOutline(const std::string& path, const QuietGdal& gdal) {
  sealGdal();
  requireLocalFile(path);
  // Clears older errors, so the message read after a failed open belongs to this file.
  CPLErrorReset();
  GDALDatasetUniquePtr dataset(
      GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, readableDrivers, nullptr, nullptr));
  if (dataset) return dataset;
  // Copied before the format is identified below, as that call can replace GDAL's last message.
  const std::string message = CPLGetLastErrorMsg();
  // Looks through the words kept by the handler, since the last message need not be the one that
  // names the limit.
  if (gdal.words.find("OGR_GEOJSON_MAX_OBJ_SIZE") != std::string::npos) {
    throw InputError(path +
                     ": GDAL reads a GeoJSON object of at most 200 MB at a time, and this file holds a "
                     "larger one; lift the limit for one run with OGR_GEOJSON_MAX_OBJ_SIZE=0 before the "
                     "command (it needs memory of some times the file's size), or take a coarser outline "
                     "(a 1:10m or 1:50m map has plenty of detail for the game)");
  }
  // Here GDAL may use any of its drivers, unlike in the open above, so that a format the converter
  // does not read can still be named in the message.
  GDALDriverH driver = GDALIdentifyDriverEx(path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr);
  const std::string name = driver != nullptr ? GDALGetDriverShortName(driver) : "";
  bool readable = false;
  // The driver list ends with a null pointer, and the loop depends on it.
  for (const char* const* allowed = readableDrivers; *allowed != nullptr; ++allowed) readable |= name == *allowed;
  if (driver != nullptr && !readable) {
    throw InputError(path + ": it is in the format " + name + " (" + GDALGetDriverLongName(driver) +
                     "), which the converter does not read" +
                     (name == "OGR_VRT" || name == "VRT"
                          ? ": a VRT names other files; give the converter the file it names"
                          : "") +
                     " (it reads " + readableFormats() + ")");
  }
  throw InputError(path + ": it cannot be read as vector data" + (message.empty() ? "" : ": " + message) +
                   " (the converter reads " + readableFormats() + ")");
}

// The polygons inside a geometry of any kind; lines and points carry no land.
void collectPolygons(const OGRGeometry& geometry, OgrPolygons& out) {
  if (geometry.IsEmpty()) return;  // what a clip leaves of a feature outside the box
  // Flattening removes the marks for height and measure, so a polygon with heights is still taken
  // as a polygon.
  const OGRwkbGeometryType type = wkbFlatten(geometry.getGeometryType());
  if (type == wkbPolygon) {
    // The copy belongs to the list, so the geometry it came from may be freed afterwards.
    out.push_back(std::unique_ptr<OGRPolygon>(geometry.toPolygon()->clone()));
  } else if (type == wkbMultiPolygon || type == wkbGeometryCollection) {
    // Collections can hold collections, so each part goes through the same sorting.
    for (const OGRGeometry* part : *geometry.toGeometryCollection()) collectPolygons(*part, out);
  } else if (type == wkbCurvePolygon || type == wkbMultiSurface) {
    // Curved edges are replaced by short straight ones. The result is a plain polygon or a
    // collection of them, which the second pass then takes.
    std::unique_ptr<OGRGeometry> linear(geometry.getLinearGeometry());
    if (linear) collectPolygons(*linear, out);
  }
}

// A ring that crosses the antimeridian jumps from about 180 to about -180 degrees; its
// western longitudes go on east of 180 instead, so the ring does not span the globe.
void unwrapAntimeridian(OGRPolygon& polygon) {
  for (OGRLinearRing* ring : polygon) {
    // Two neighbouring points more than 180 degrees apart mark a crossing. From 179 to -179 the
    // step is 358, so -179 becomes 181 and the ring is 2 degrees wide there.
    bool crosses = false;
    for (int i = 1; i < ring->getNumPoints() && !crosses; ++i)
      crosses = std::abs(ring->getX(i) - ring->getX(i - 1)) > 180;
    if (!crosses) continue;
    for (int i = 0; i < ring->getNumPoints(); ++i) {
      if (ring->getX(i) < 0) ring->setPoint(i, ring->getX(i) + 360, ring->getY(i));
    }
  }
}

OGRSpatialReference geographicWgs84() {
  OGRSpatialReference srs;
  srs.SetWellKnownGeogCS("WGS84");
  srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);  // longitude first, as files hold it
  return srs;
}

OGRLayer& chooseLayer(GDALDataset& dataset, const OutlineRequest& request) {
  if (dataset.GetLayerCount() == 0) throw InputError(request.path + ": it holds no layer of vector data");
  // Without a layer name the first layer is taken. The dataset owns the returned layer and must
  // outlive its use.
  if (request.layer.empty()) return *dataset.GetLayer(0);
  if (OGRLayer* layer = dataset.GetLayerByName(request.layer.c_str())) return *layer;
  std::string names;
  for (OGRLayer* layer : dataset.GetLayers()) names += (names.empty() ? "" : ", ") + quoteField(layer->GetName());
  throw InputError(request.path + ": it has no layer " + quoteField(request.layer) + " (its layers: " + names + ")");
}

std::string systemName(const OGRSpatialReference& srs) {
  const char* name = srs.GetName();
  const char* authority = srs.GetAuthorityName(nullptr);
  const char* code = srs.GetAuthorityCode(nullptr);
  std::string out = name != nullptr ? name : "unnamed";
  // The code is added only when both its halves are known, as in "Amersfoort / RD New,
  // EPSG:28992".
  if (authority != nullptr && code != nullptr) out += std::string(", ") + authority + ":" + code;
  return out;
}

// A layer that names no coordinate system is taken to be in degrees (as GeoJSON always
// is) when its coordinates can be degrees; otherwise the teacher is told what to give.
void requireDegrees(OGRLayer& layer, const OutlineRequest& request, bool saidDegrees) {
  OGREnvelope e;
  // A layer whose extent cannot be found passes here; if it has no polygons, loadRegion reports
  // that later.
  if (layer.GetExtent(&e, TRUE) != OGRERR_NONE) return;
  // Longitudes up to 360 are let through, as some outlines count eastward from 0 and do not turn
  // negative.
  if (e.MinX >= -180 && e.MaxX <= 360 && e.MinY >= -90 && e.MaxY <= 90) return;
  char range[160];
  std::snprintf(range, sizeof range, "x %.0f to %.0f, y %.0f to %.0f", e.MinX, e.MaxX, e.MinY, e.MaxY);
  // This test merely adds a hint to the message; no coordinate system is chosen by it.
  const bool dutchGrid = e.MinX >= -7000 && e.MaxX <= 300000 && e.MinY >= 289000 && e.MaxY <= 629000;
  throw InputError(request.path +
                   (saidDegrees ? ": its points should be degrees (as GeoJSON's always are), but they are not ("
                                : ": it does not say in which coordinate system its points are (a Shapefile without "
                                  "its .prj file?), and they are not degrees (") +
                   range + "): name their coordinate system with --srs" +
                   (dutchGrid ? " (these look like the Dutch RD coordinates: --srs EPSG:28992)" : ""));
}

// The features' polygons in degrees, clipped to the request's box.
OgrPolygons readPolygons(OGRLayer& layer, const OutlineRequest& request, int& featureCount) {
  OGRSpatialReference wgs84 = geographicWgs84();
  std::unique_ptr<OGRCoordinateTransformation> toDegrees;
  const OGRSpatialReference* source = layer.GetSpatialRef();
  OGRSpatialReference named;
  // A system named in the request takes the place of the one the layer gives.
  if (!request.srs.empty()) {
    // The limitations keep GDAL from opening files or the network to look up the text given as a
    // system.
    if (named.SetFromUserInput(request.srs.c_str(), OGRSpatialReference::SET_FROM_USER_INPUT_LIMITATIONS_get()) !=
        OGRERR_NONE) {
      throw InputError("--srs: " + quoteField(request.srs) +
                       " is not a coordinate system (for example EPSG:28992, the Dutch RD coordinates)");
    }
    source = &named;
  }
  // Projected systems skip this test because their metres rightly exceed the range of degrees.
  if (source == nullptr || source->IsGeographic()) requireDegrees(layer, request, source != nullptr);
  if (source != nullptr && !source->IsSame(&wgs84)) {
    // The layer's own system is left as it is; the order of the axes is set on a copy. Both ends
    // must have longitude first, or latitude and longitude would be exchanged.
    OGRSpatialReference from(*source);
    from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    toDegrees.reset(OGRCreateCoordinateTransformation(&from, &wgs84));
    if (!toDegrees) {
      throw InputError(request.path + ": its coordinate system (" + systemName(*source) +
                       ") cannot be turned into degrees" + gdalMessage());
    }
  }
  std::unique_ptr<OGRPolygon> clipBox;
  if (request.clip) {
    const DegreeBox& b = *request.clip;
    OGRLinearRing ring;
    ring.addPoint(b.west, b.south), ring.addPoint(b.east, b.south), ring.addPoint(b.east, b.north);
    // The first corner is repeated because a polygon's ring has to be closed.
    ring.addPoint(b.west, b.north), ring.addPoint(b.west, b.south);
    clipBox = std::make_unique<OGRPolygon>();
    clipBox->addRing(&ring);
  }

  OgrPolygons polygons;
  featureCount = 0;
  layer.ResetReading();
  for (auto& feature : layer) {
    const OGRGeometry* geometry = feature->GetGeometryRef();
    if (geometry == nullptr) continue;
    // Counts the features that have a geometry, even when they hold no polygon or lie outside the
    // clip box.
    ++featureCount;
    // The feature owns its geometry and is gone after this round, and the transformation changes
    // points in place, so the work is done on a copy.
    std::unique_ptr<OGRGeometry> degrees(geometry->clone());
    if (toDegrees && degrees->transform(toDegrees.get()) != OGRERR_NONE) {
      throw InputError(request.path + ": feature " + std::to_string(feature->GetFID()) +
                       " cannot be turned into degrees from " + systemName(*source) +
                       ": are its coordinates in that system? (--srs names another)");
    }
    OgrPolygons parts;
    collectPolygons(*degrees, parts);
    for (auto& part : parts) {
      const std::string where = request.path + ": feature " + std::to_string(feature->GetFID());
      // This has to come before the validity test and the clip: with the jump left in, the ring
      // would stretch across the globe. The clip box is therefore compared with longitudes that
      // can exceed 180.
      unwrapAntimeridian(*part);
      std::unique_ptr<OGRGeometry> valid;
      if (!part->IsValid()) {
        // Repairing can split a polygon or leave stray lines, so the result goes through
        // collectPolygons again, which keeps just the polygons.
        valid.reset(part->MakeValid());
        if (!valid) throw InputError(where + " is not a valid polygon" + gdalMessage());
      }
      const OGRGeometry& usable = valid ? *valid : *part;
      if (clipBox) {
        // The intersection may also hold points or lines where the land touches the box's edge;
        // they are dropped in the next step. A null result means failure, whereas no overlap gives
        // an empty geometry.
        std::unique_ptr<OGRGeometry> inside(usable.Intersection(clipBox.get()));
        if (!inside) throw InputError(where + " cannot be clipped" + gdalMessage());
        collectPolygons(*inside, polygons);
      } else {
        collectPolygons(usable, polygons);
      }
    }
  }
  return polygons;
}

void forEachPoint(OGRPolygon& polygon, auto&& visit) {
  // The visitor gets the ring and an index instead of a point, and sees outer rings and holes
  // alike.
  for (OGRLinearRing* ring : polygon) {
    for (int i = 0; i < ring->getNumPoints(); ++i) visit(*ring, i);
  }
}

int scaleToUnits(double* x, double* y, void* userdata) {
  // GEOS calls this for each point with the pointer given to GEOSGeom_transformXY_r, which must be
  // a FrameFit. Returning 1 tells GEOS that the point was transformed.
  const auto& fit = *static_cast<const FrameFit*>(userdata);
  const UnitPoint p = fit.toUnits({*x, *y});
  *x = p.x, *y = p.y;
  return 1;
}

}  // namespace

void TransformDeleter::operator()(OGRCoordinateTransformation* transform) const {
  // GDAL made the object, so it is also GDAL that frees it.
  OGRCoordinateTransformation::DestroyCT(transform);
}

UnitPoint Region::project(double latitude, double longitude) const {
  // The arguments come latitude first, but the projection was made with longitude as x. Calling
  // this needs a region filled by loadRegion, which sets both the projection and the fit.
  double x = longitude, y = latitude;
  if (!toMetres_->Transform(1, &x, &y)) return {1e9, 1e9};  // far outside every frame
  return fit.toUnits({x, y});
}

std::string describeLayers(const std::string& path) {
  // Declared before the dataset, so that it is destroyed after it and messages from closing the
  // file are still caught.
  QuietGdal quiet;
  GDALDatasetUniquePtr dataset = openOutline(path, quiet);
  std::string out;
  for (OGRLayer* layer : dataset->GetLayers()) {
    const OGRSpatialReference* srs = layer->GetSpatialRef();
    out += "layer " + quoteField(layer->GetName()) + ": " + std::to_string(layer->GetFeatureCount()) + " features, " +
           (layer->GetGeomType() == wkbUnknown ? std::string("geometry of any kind")
                                               : OGRGeometryTypeToName(layer->GetGeomType())) +
           ", " + (srs != nullptr ? systemName(*srs) : std::string("no coordinate system named")) + "\n";
    OGRFeatureDefn* definition = layer->GetLayerDefn();
    std::string example;  // a filter made from the first text value, to copy
    for (int i = 0; i < definition->GetFieldCount(); ++i) {
      const OGRFieldDefn* field = definition->GetFieldDefn(i);
      const bool text = field->GetType() == OFTString;
      out += "  " + quoteField(field->GetNameRef()) + " (" +
             (text ? "text" : OGRFieldDefn::GetFieldTypeName(field->GetType())) + ")";
      // A few values, so that a --where can be written from them.
      if (text) {
        std::string examples;
        int shown = 0;
        // Each text field reads the layer from its start again, as the search for the field before
        // stopped partway.
        layer->ResetReading();
        for (auto& feature : *layer) {
          // Unset and null values are passed over and do not use up one of the four examples.
          if (!feature->IsFieldSetAndNotNull(i)) continue;
          const std::string value = feature->GetFieldAsString(i);
          examples += (shown == 0 ? ": " : ", ") + quoteField(value);
          const std::string_view key = field->GetNameRef();
          // The example is pasted into a command inside double quotes with the value in single
          // ones, so values holding either are left out, as are field names that would need
          // quoting in the filter.
          const bool plain =
              value.size() <= 40 && !key.empty() &&
              std::all_of(value.begin(), value.end(),
                          [](unsigned char c) { return c >= 0x20 && c != '\'' && c != '"'; }) &&
              std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
          if (example.empty() && plain)
            example = "--where \"" + std::string(field->GetNameRef()) + " = '" + value + "'\"";
          if (++shown == 4) break;
        }
        out += examples + (shown == 4 ? ", ..." : "");
      }
      out += "\n";
    }
    if (!example.empty()) out += "  (one region, for example: " + example + ")\n";
  }
  if (out.empty()) out = "no layer\n";
  return out;
}

Region loadRegion(const GeosContext& geos, const OutlineRequest& request) {
  QuietGdal quiet;
  GDALDatasetUniquePtr dataset = openOutline(request.path, quiet);
  OGRLayer& layer = chooseLayer(*dataset, request);
  // The filter stays set on the layer, so the loop in readPolygons meets only the features that
  // match.
  if (!request.where.empty() && layer.SetAttributeFilter(request.where.c_str()) != OGRERR_NONE) {
    throw InputError(request.path + ": the filter " + quoteField(request.where) + " is not valid" + gdalMessage() +
                     " (--list-fields shows the layer's fields)");
  }

  Region region;
  region.layerName = layer.GetName();
  OgrPolygons polygons = readPolygons(layer, request, region.featureCount);
  if (polygons.empty()) {
    throw InputError(request.path + ": layer " + quoteField(region.layerName) + " has no polygon" +
                     (request.where.empty() ? "" : " that the filter lets through") +
                     (request.clip ? " inside the clip box" : ""));
  }

  // The box is taken after unwrapping and clipping, so it covers just the land that is used. Land
  // from 179 to 181 gets its centre at 180, where 179 and -179 would have given 0.
  OGREnvelope degrees;
  for (const auto& polygon : polygons) {
    OGREnvelope e;
    polygon->getEnvelope(&e);
    degrees.Merge(e);
  }
  region.centreLatitude = (degrees.MinY + degrees.MaxY) / 2;
  region.centreLongitude = (degrees.MinX + degrees.MaxX) / 2;

  OGRSpatialReference wgs84 = geographicWgs84();
  OGRSpatialReference laea;
  char definition[160];
  // Centring the equal-area projection on the region keeps the distortion of its shape small.
  std::snprintf(definition, sizeof definition, "+proj=laea +lat_0=%.6f +lon_0=%.6f +datum=WGS84 +units=m +no_defs",
                region.centreLatitude, region.centreLongitude);
  laea.importFromProj4(definition);
  laea.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  region.toMetres_.reset(OGRCreateCoordinateTransformation(&wgs84, &laea));
  if (!region.toMetres_) throw InputError("the region's projection cannot be made" + gdalMessage());

  std::vector<MetrePoint> metres;
  for (auto& polygon : polygons) {
    // The polygons change from degrees to metres in place, so the centre must have been worked out
    // before this loop.
    if (polygon->transform(region.toMetres_.get()) != OGRERR_NONE) {
      throw InputError(request.path + ": a polygon cannot be projected" + gdalMessage());
    }
    forEachPoint(*polygon, [&](OGRLinearRing& ring, int i) { metres.push_back({ring.getX(i), ring.getY(i)}); });
  }
  // The fit needs the points of the whole region, hence the separate loop, and it must be set
  // before the outline is scaled below.
  region.fit = fitFrame(metres);

  // These raw pointers belong to this function until the collection takes them over, so a failure
  // in the loop has to free the ones already made.
  std::vector<GEOSGeometry*> parts;
  GEOSWKBReader* reader = GEOSWKBReader_create_r(geos.get());
  for (auto& polygon : polygons) {
    // GDAL and GEOS share no geometry type, so each polygon passes between them as well-known
    // binary, written into a buffer of exactly the size it reports.
    std::vector<unsigned char> wkb(polygon->WkbSize());
    polygon->exportToWkb(wkbNDR, wkb.data(), wkbVariantIso);
    GEOSGeometry* part = GEOSWKBReader_read_r(geos.get(), reader, wkb.data(), wkb.size());
    if (part == nullptr) {
      for (GEOSGeometry* done : parts) GEOSGeom_destroy_r(geos.get(), done);
      GEOSWKBReader_destroy_r(geos.get(), reader);
      throw InputError(request.path + ": a polygon cannot be handed to GEOS: " + geos.lastError());
    }
    parts.push_back(part);
  }
  GEOSWKBReader_destroy_r(geos.get(), reader);
  // The collection takes ownership of the parts, so they must not be freed one by one after this.
  Geometry all = own(
      geos,
      GEOSGeom_createCollection_r(geos.get(), GEOS_MULTIPOLYGON, parts.data(), static_cast<unsigned>(parts.size())),
      "collecting the polygons");
  // GEOS returns a new, scaled geometry. The one in metres stays unchanged and is released when
  // all goes out of scope.
  region.polygons =
      own(geos, GEOSGeom_transformXY_r(geos.get(), all.get(), &scaleToUnits, &region.fit), "scaling the outline");
  return region;
}

}  // namespace zed::mappack
