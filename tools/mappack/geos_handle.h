#pragma once
// Owning handles for GEOS's reentrant C interface: one context per conversion, and
// geometries that free themselves.
#include <geos_c.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace zed::mappack {

class GeosContext {
 public:
  GeosContext() : handle_(GEOS_init_r()) {
    GEOSContext_setErrorMessageHandler_r(handle_, &GeosContext::keepError, &lastError_);
  }
  ~GeosContext() { GEOS_finish_r(handle_); }
  GeosContext(const GeosContext&) = delete;
  GeosContext& operator=(const GeosContext&) = delete;

  GEOSContextHandle_t get() const { return handle_; }
  // GEOS's own words for its last failure, for a message that names the step.
  const std::string& lastError() const { return lastError_; }

 private:
  static void keepError(const char* message, void* userdata) { *static_cast<std::string*>(userdata) = message; }
  GEOSContextHandle_t handle_;
  std::string lastError_;
};

struct GeometryDeleter {
  GEOSContextHandle_t context = nullptr;
  void operator()(GEOSGeometry* geometry) const {
    if (geometry != nullptr) GEOSGeom_destroy_r(context, geometry);
  }
};
using Geometry = std::unique_ptr<GEOSGeometry, GeometryDeleter>;

// Takes ownership of what a GEOS call returned; a null result is GEOS's failure.
inline Geometry own(const GeosContext& geos, GEOSGeometry* geometry, const char* step) {
  if (geometry == nullptr) throw std::runtime_error(std::string(step) + " failed: " + geos.lastError());
  return Geometry(geometry, GeometryDeleter{geos.get()});
}

}  // namespace zed::mappack
