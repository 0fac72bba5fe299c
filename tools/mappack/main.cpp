// zedividud-mappack: makes a map pack from an outline file and a CSV list of places.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "mappack/options.h"

namespace {

// Writes beside the pack and renames, so a failed write leaves any old pack whole.
bool writeAtomically(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) std::remove(temporary.c_str());
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zed::mappack;
  Options options;
  Conversion conversion;
  try {
    options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << usageText;
      return 0;
    }
    conversion = convert(options.request);
  } catch (const InputError& error) {
    std::cerr << "zedividud-mappack: " << error.what() << "\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "zedividud-mappack: " << error.what() << "\n";
    return 1;
  }

  for (const RejectedRow& row : conversion.rejected) {
    std::cerr << options.request.placesPath << ":" << row.line << ": left out: " << row.reason << "\n";
  }
  if (!writeAtomically(options.outputPath, conversion.pack)) {
    std::cerr << "zedividud-mappack: " << options.outputPath << ": it cannot be written\n";
    return 1;
  }
  int levels[10] = {};
  for (const PackPlace& place : conversion.places) ++levels[place.level - 1];
  std::cout << "wrote " << options.outputPath << " (" << conversion.pack.size()
            << " bytes): " << conversion.outline.pointCount() << " outline points in "
            << conversion.outline.rings.size() << " rings, " << conversion.places.size()
            << " places (levels 1 to 10:";
  for (int level = 0; level < 10; ++level) std::cout << " " << levels[level];
  std::cout << "), " << conversion.rejected.size() << " rows left out\n";
  return 0;
}
