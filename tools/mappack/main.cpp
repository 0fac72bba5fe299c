// zedividud-mappack: makes a map pack from an outline file and a CSV list of places.
#include <iostream>

#include "mappack/options.h"
#include "mappack/output_file.h"

namespace {

using namespace zed::mappack;

// Rows left out shown on stderr: a screenful; --report keeps them all.
constexpr std::size_t shownRows = 20;

// Lists at most 12 letters; a thirteenth ends the list with " ...". The comma depends on the full
// number of letters, so a cut list reads "ő as ö, ...", while a complete one has no comma after
// its last letter.
std::string letterSummary(const LetterChanges& changes) {
  std::string out = std::to_string(changes.names) + (changes.names == 1 ? " name" : " names") +
                    " written with the nearest letters the game's fonts have:";
  int listed = 0;
  for (const auto& [letter, replacement] : changes.letters) {
    if (++listed > 12) {
      out += " ...";
      break;
    }
    out += " " + letter + " as " + replacement.first + (listed < static_cast<int>(changes.letters.size()) ? "," : "");
  }
  return out + " (--no-transliterate refuses such names instead)";
}

// Everything goes to stderr, which leaves stdout to the closing summary. It needs a finished
// conversion, so it is not reached when convert throws.
void report(const Options& options, const Conversion& conversion) {
  const std::string& file = options.request.placesPath;
  if (conversion.placesEncoding == "Windows-1252")
    std::cerr << file << ": read as Windows-1252 text (it is not UTF-8)\n";
  if (conversion.placesSeparator != ',')
    std::cerr << file << ": read as separated by " << (conversion.placesSeparator == ';' ? "semicolons" : "tabs")
              << "\n";
  if (options.nameChanges.names > 0) std::cerr << "--name: " << letterSummary(options.nameChanges) << "\n";
  if (conversion.letterChanges.names > 0)
    std::cerr << file << ": " << letterSummary(conversion.letterChanges) << "\n";

  const auto& rows = conversion.rejected;
  for (std::size_t i = 0; i < rows.size() && i < shownRows; ++i)
    std::cerr << file << ":" << rows[i].line << ": left out: " << rows[i].reason << "\n";
  if (rows.size() > shownRows) {
    // With 25 rows left out, 20 are shown and this line says 5 more. The summary in brackets
    // counts all 25, not just those 5.
    std::cerr << file << ": and " << rows.size() - shownRows << " more rows left out (" << rejectionSummary(rows)
              << " in all)"
              << (options.reportPath.empty() ? "; --report FILE lists every one"
                                             : "; all are in " + options.reportPath)
              << "\n";
  }
}

// Written as the pack is: beside its name, renamed over a regular file only.
bool writeReport(const Options& options, const Conversion& conversion) {
  // Takes all the rejected rows, without the shownRows limit. With none, an empty text is still
  // handed to writeBeside.
  std::string text;
  for (const RejectedRow& row : conversion.rejected)
    text += options.request.placesPath + ":" + std::to_string(row.line) + ": left out: " + row.reason + "\n";
  return writeBeside(options.reportPath, text);
}

}  // namespace

// Returns 0 on success, 2 for an InputError and 1 for any other failure, including an output that
// cannot be written. Options and conversion are declared outside the try block because the
// reporting after it uses them.
int main(int argc, char** argv) {
  Options options;
  Conversion conversion;
  try {
    options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::cout << usageText;
      return 0;
    }
    if (options.listFields) {
      std::cout << describeLayers(options.request.outline.path);
      return 0;
    }
    const std::vector<std::string> inputs =
        conversionInputs(options.request.outline.path, options.request.placesPath);
    // Checked before the conversion, so an unusable target is found before the long work and
    // before anything is written. The report's path is also held against the pack's path, not only
    // against the inputs.
    checkOutputTarget(options.outputPath, inputs);
    if (!options.reportPath.empty()) {
      std::vector<std::string> all = inputs;
      all.push_back(options.outputPath);
      checkOutputTarget(options.reportPath, all);
    }
    conversion = convert(options.request);
  } catch (const InputError& error) {
    std::cerr << "zedividud-mappack: " << error.what() << "\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "zedividud-mappack: " << error.what() << "\n";
    return 1;
  }

  report(options, conversion);
  // The report goes first: if it fails, no pack is written. If the pack fails afterwards, the
  // report already stands.
  if (!options.reportPath.empty() && !writeReport(options, conversion)) {
    std::cerr << "zedividud-mappack: " << options.reportPath << ": the report cannot be written\n";
    return 1;
  }
  if (!writeBeside(options.outputPath, conversion.pack)) {
    std::cerr << "zedividud-mappack: " << options.outputPath << ": it cannot be written\n";
    return 1;
  }
  int levels[10] = {};
  // A level serves as an index, so it must lie in 1 to 10; level 1 is counted in levels[0].
  for (const PackPlace& place : conversion.places) ++levels[place.level - 1];
  std::cout << "wrote " << options.outputPath << " (" << conversion.pack.size()
            << " bytes): " << conversion.outline.pointCount() << " outline points in "
            << conversion.outline.rings.size() << " rings, " << conversion.places.size()
            << " places (levels 1 to 10:";
  for (int level = 0; level < 10; ++level) std::cout << " " << levels[level];
  std::cout << "), " << conversion.rejected.size() << " rows left out\n";
  return 0;
}
