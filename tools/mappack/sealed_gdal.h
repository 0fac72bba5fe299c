#pragma once
// GDAL made to read only the files it is given. An outline file from a stranger may
// name other things for GDAL to open: a VRT names any file or web address, a GeoJSON
// "crs" member a link to fetch, a path like /vsicurl/ or "WFS:" a server. The converter
// opens only plain local files, with the drivers below, and GDAL's own web access and
// PROJ's grid downloads are turned off before any file is opened.
#include <string>

namespace zed::mappack {

// The vector formats the converter reads (GDAL driver names): each reads its own file
// (a Shapefile also its .shx, .dbf, .prj and .cpg beside it) and nothing it names: not
// VRT, nor MapInfo, whose seamless and view tables name other tables.
extern const char* const readableDrivers[];

// Sets GDAL's configuration so that it reaches no network and lists no folder, and
// registers its drivers. Safe to call more than once.
void sealGdal();

// Throws InputError when the path is not a plain local file (or a FileGDB folder): a
// /vsi path, a URL, a driver's connection string, a folder.
void requireLocalFile(const std::string& path);

// The formats of readableDrivers by their long names, for messages: "GeoJSON, ...".
std::string readableFormats();

}  // namespace zed::mappack
