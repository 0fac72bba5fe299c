#include "mappack/pack_writer.h"

#include <algorithm>

namespace zed::mappack {

namespace {

// Every text goes into the pack as (part of) one line: a control character, from a layer
// or file name, say, could otherwise begin a line of its own.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return text;
}

}  // namespace

std::string packText(const PackText& text, const Outline& outline, const std::vector<PackPlace>& places) {
  std::string out = "ZEDIVIDUD-MAP 1\n";
  for (const std::string& comment : text.comments) out += "# " + oneLine(comment) + "\n";
  out += "name " + oneLine(text.name) + "\n";
  for (const std::string& source : text.sources) out += "source " + oneLine(source) + "\n";
  for (const std::string& licence : text.licences) out += "licence " + oneLine(licence) + "\n";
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
           std::to_string(place->point.y) + " " + oneLine(place->name) + "\n";
  }
  return out;
}

}  // namespace zed::mappack
