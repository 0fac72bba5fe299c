#include "mappack/pack_writer.h"

#include <algorithm>

namespace zed::mappack {

std::string packText(const PackText& text, const Outline& outline, const std::vector<PackPlace>& places) {
  std::string out = "ZEDIVIDUD-MAP 1\n";
  for (const std::string& comment : text.comments) out += "# " + comment + "\n";
  out += "name " + text.name + "\n";
  for (const std::string& source : text.sources) out += "source " + source + "\n";
  for (const std::string& licence : text.licences) out += "licence " + licence + "\n";
  for (const Ring& ring : outline.rings) {
    out += "ring\n";
    for (const IntPoint p : ring) out += std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    out += "end\n";
  }
  std::vector<const PackPlace*> ordered;
  for (const PackPlace& place : places) ordered.push_back(&place);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const PackPlace* a, const PackPlace* b) { return a->level < b->level; });
  for (const PackPlace* place : ordered) {
    out += "place " + std::to_string(place->level) + " " + std::to_string(place->point.x) + " " +
           std::to_string(place->point.y) + " " + place->name + "\n";
  }
  return out;
}

}  // namespace zed::mappack
