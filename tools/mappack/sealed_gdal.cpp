/*
 * Switches off GDAL's network access once per process, vets a path before GDAL sees it, and names
 * the allowed drivers that are present. The driver list is shared data, and readableFormats seals
 * GDAL itself because a driver can be looked up only after registration. The path check asks only
 * the file system, so it needs no sealing first.
 */
#include "mappack/sealed_gdal.h"

#include <cpl_conv.h>
#include <cpl_http.h>
#include <gdal.h>
#include <ogr_srs_api.h>
#include <sys/stat.h>

#include "mappack/input_error.h"

namespace zed::mappack {

// The closing nullptr ends the loop in readableFormats, so it must stay last.
const char* const readableDrivers[] = {"GeoJSON", "TopoJSON",   "GeoJSONSeq", "ESRIJSON", "ESRI Shapefile",
                                       "GPKG",    "FlatGeobuf", "KML",        "GPX",      "OpenFileGDB",
                                       nullptr};

namespace {

// Every HTTP fetch GDAL would make (a GeoJSON crs link, an XML schema) fails here.
CPLHTTPResult* refuseFetch(const char*, CSLConstList, GDALProgressFunc, void*, CPLHTTPFetchWriteFunc, void*, void*) {
  // GDAL frees the result itself, so the struct and its text come from CPL's allocator. Zeroed
  // memory leaves the body pointer null and its length 0.
  auto* result = static_cast<CPLHTTPResult*>(CPLCalloc(1, sizeof(CPLHTTPResult)));
  // Any status but 0 means the fetch failed.
  result->nStatus = 1;
  result->pszErrBuf = CPLStrdup("zedividud-mappack reads no web address");
  return result;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

void sealGdal() {
  // A static local runs its initializer once, even with several threads, so later calls do
  // nothing.
  static const bool sealed = [] {
    const std::pair<const char*, const char*> settings[] = {
        {"GDAL_DISABLE_READDIR_ON_OPEN", "EMPTY_DIR"},  // no listing of the file's folder
        // /vsicurl/ and the cloud file systems built on it open only this (impossible) name.
        {"CPL_VSIL_CURL_ALLOWED_FILENAME", "/nonexistent/zedividud-mappack-reads-no-web-address"},
        {"CPL_VSIL_CURL_ALLOWED_EXTENSIONS", ".zedividud-none"},
        {"GDAL_HTTP_TIMEOUT", "1"},
        {"GDAL_HTTP_MAX_RETRY", "0"},
        {"GDAL_VRT_ENABLE_PYTHON", "NO"},
        {"CPL_ALLOW_VSISTDIN", "NO"},
        {"GML_DOWNLOAD_WFS_SCHEMA", "NO"},
        {"GML_SKIP_RESOLVE_ELEMS", "ALL"},
        {"LIBKML_RESOLVE_STYLE", "NO"},
        {"PROJ_NETWORK", "OFF"},
    };
    // The settings go in before the drivers register, so no driver starts without them.
    for (const auto& [key, value] : settings) CPLSetConfigOption(key, value);
    OSRSetPROJEnableNetwork(FALSE);
    CPLHTTPSetFetchCallback(&refuseFetch, nullptr);
    GDALAllRegister();
    return true;
  }();
  (void)sealed;
}

void requireLocalFile(const std::string& path) {
  const std::string advice = ": the converter reads only files on this computer (save or unzip the file first)";
  if (startsWith(path, "/vsi") || path.find("://") != std::string::npos)
    throw InputError(path + ": not a plain file name" + advice);
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    // A driver's connection string ("WFS:...", "PG:...") is no file either.
    throw InputError(path + ": there is no such file" +
                     (path.find(':') != std::string::npos && path.find('/') != 0 ? advice : std::string()));
  }
  // The length test also keeps size() - 5 from wrapping below zero: a bare ".gdb" is refused.
  const bool fileGdb =
      S_ISDIR(status.st_mode) && path.size() > 4 &&
      (path.compare(path.size() - 4, 4, ".gdb") == 0 || path.compare(path.size() - 5, 5, ".gdb/") == 0);
  if (!S_ISREG(status.st_mode) && !fileGdb) {
    throw InputError(
        path + (S_ISDIR(status.st_mode) ? ": is a folder; name the outline file in it" : ": is not a regular file"));
  }
}

std::string readableFormats() {
  sealGdal();
  std::string out;
  for (const char* const* name = readableDrivers; *name != nullptr; ++name) {
    GDALDriverH driver = GDALGetDriverByName(*name);
    // A GDAL build may lack a driver; the message then leaves it out.
    if (driver == nullptr) continue;
    out += (out.empty() ? "" : ", ") + std::string(*name);
  }
  return out;
}

}  // namespace zed::mappack
