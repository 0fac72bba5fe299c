/*
 * Turns the command line into an Options value in two passes: the first splits --option=value into
 * two words, the second walks the words and lets each option with a value take the word after it.
 * Numbers, boxes and credit lines are checked as they are met, and a bad one throws InputError
 * with the option's name. Which options must be present is checked last, because it depends on
 * whether help or the list of fields was asked for. The region's name is judged at the very end,
 * after its letters have been replaced.
 */
#include "mappack/options.h"

#include <charconv>
#include <cmath>

#include "machine/command_option.h"

namespace zed::mappack {

// The extern declaration in options.h gives this constant external linkage; without that header a
// const at namespace scope would be local to this file.
const char* const usageText =
    R"(Usage: zedividud-mappack --outline FILE --places FILE.csv --name NAME -o PACK [options]

Makes a map pack for zedividud from an outline and a list of places.

  --outline FILE   the region's outline: GeoJSON, TopoJSON, GeoPackage, Shapefile or any
                   other vector format GDAL reads; every polygon of the layer is used
  --layer NAME     the layer to read (default: the file's first)
  --where FILTER   only the features the attribute filter lets through (OGR SQL), for
                   example --where "name = 'Gelderland'"
  --list-fields    show the outline's layers and their fields (for --layer and --where)
                   and stop: zedividud-mappack --list-fields --outline FILE
  --srs SYSTEM     the coordinate system of the outline's points, for a file that does
                   not say it (a Shapefile without its .prj), e.g. EPSG:28992
  --clip W,S,E,N   only the part of the outline inside this box (degrees)
  --places FILE    a CSV file with the header name,latitude,longitude and either level
                   (1 to 10) or population (ranked into ten levels like the built-in map);
                   separated by commas, semicolons or tabs, in UTF-8 or Windows-1252
  --no-transliterate  refuse a name with a letter the game's fonts lack, instead of
                   writing the nearest letter they have (Ł as L, ő as ö)
  --name NAME      the region's name in the game's texts (at most 17 characters)
  -o, --output PACK  the pack to write (it is replaced only when the conversion succeeds)
  --source TEXT    a source line for the credits (may be given more than once)
  --licence TEXT   a licence line for the credits (may be given more than once)
  --points N       outline points in the pack, at most (default 1000)
  --min-area A     leave out islands and lakes smaller than A square map units (default 4)
  --near D         keep places up to D map units outside the outline (default 1)
  --spacing D      drop a place closer than D map units on both axes to a better known
                   one (default 2)
  --report FILE    write every row left out to FILE (stderr shows the first 20)
  -h, --help       this text

Every row of the CSV file that is not used is reported with its line (the first 20 on
stderr, then a count). Exit status: 0 when the pack was written, 2 for a bad option or
input file, 1 when it could not be written.
)";

namespace {

// Reads the whole text as one number: from_chars must stop exactly at its end, so "4x", "5,2" and
// an empty text are all refused. The decimal sign is a point whatever the locale. The message
// shows the bound as a whole number, so callers should pass a whole one.
double number(const std::string& option, const std::string& text, double smallest) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", and a NaN is not smaller than any bound, so isfinite
  // has to be asked separately.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < smallest) {
    throw InputError(option + ": expected a number of at least " + std::to_string(static_cast<int>(smallest)) +
                     ", not " + quoteField(text));
  }
  return value;
}

DegreeBox box(const std::string& text) {
  double values[4];
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    // The fourth field runs to the end of the text instead of to a comma. A fifth number therefore
    // ends up in it and is refused: in "3,50,7,54,9" the last field is "54,9", which number() does
    // not accept.
    const std::size_t comma = i < 3 ? text.find(',', start) : text.size();
    if (comma == std::string::npos) throw InputError("--clip: expected W,S,E,N in degrees, not " + quoteField(text));
    // -180 is the lowest bound any of the four can have; the narrower one for latitudes follows
    // once all four are known.
    values[i] = number("--clip", text.substr(start, comma - start), -180);
    start = comma + 1;
  }
  const DegreeBox b{values[0], values[1], values[2], values[3]};
  // West is already at least -180 here, and the order of the sides bounds the rest: east lies
  // above west, north above south. A box across the 180th meridian, such as 170,-50,-170,-30, has
  // west above east and is refused.
  if (b.west >= b.east || b.south >= b.north || b.east > 180 || b.south < -90 || b.north > 90) {
    throw InputError("--clip: " + quoteField(text) + " is not a box west,south,east,north in degrees");
  }
  return b;
}

// The pack gives each credit a line of its own, so a line break is refused here, where the message
// can still name the option.
std::string creditLine(const std::string& option, const std::string& text) {
  if (text.empty() || text.size() > 200 || text.find('\n') != std::string::npos) {
    throw InputError(option + ": expected one line of 1 to 200 characters, not " + quoteField(text));
  }
  return text;
}

}  // namespace

// An option given twice keeps its last value, except --source and --licence, which add a line each
// time. With help set the rest of the result may be incomplete; with listFields set only the
// outline's path is sure to be there.
Options parseOptions(const std::vector<std::string>& arguments) {
  Options options;
  ConversionRequest& request = options.request;
  // --option=value is the same as --option value (a box's value may begin with a minus).
  std::vector<std::string> split;
  // The whole command line is split before any option is acted on, so a value attached to a flag
  // is an error even when --help comes first.
  for (const std::string& argument : arguments) {
    const CommandOption option = splitOption(argument);
    if (option.hasValue && (option.name == "--list-fields" || option.name == "--no-transliterate"))
      throw InputError(std::string(option.name) + ": takes no value");
    split.emplace_back(option.name);
    if (option.hasValue) split.emplace_back(option.value);
  }
  const std::vector<std::string>& words = split;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& option = words[i];
    // Help ends the reading at once: what follows it is not looked at, but a bad option before it
    // has already thrown.
    if (option == "-h" || option == "--help") {
      options.help = true;
      return options;
    }
    if (option == "--list-fields" || option == "--no-transliterate") {
      (option == "--list-fields" ? options.listFields : request.csv.nearestLetters) = option == "--list-fields";
      continue;
    }
    if (i + 1 >= words.size())
      throw InputError(option.rfind('-', 0) == 0 ? option + ": needs a value"
                                                 : "unexpected argument " + quoteField(option));
    // The next word is the value whatever it looks like, which is how a box such as -3,50,7,54
    // gets through; the increment keeps it from being read as an option. Counts that are too large
    // are lowered, not refused: --points 500000 becomes 100000. That happens before the cast to
    // int, which a huge value would not fit, and the cast drops any fraction.
    const std::string& value = words[++i];
    if (option == "--outline") request.outline.path = value;
    else if (option == "--layer") request.outline.layer = value;
    else if (option == "--where") request.outline.where = value;
    else if (option == "--srs") request.outline.srs = value;
    else if (option == "--report") options.reportPath = value;
    else if (option == "--clip") request.outline.clip = box(value);
    else if (option == "--places") request.placesPath = value;
    else if (option == "--name") request.text.name = value;
    else if (option == "-o" || option == "--output") options.outputPath = value;
    else if (option == "--source") request.text.sources.push_back(creditLine(option, value));
    else if (option == "--licence") request.text.licences.push_back(creditLine(option, value));
    else if (option == "--points")
      request.pointBudget = static_cast<int>(std::min(number(option, value, 4), 100000.0));
    else if (option == "--min-area") request.minimumArea = number(option, value, 0);
    else if (option == "--near") request.rules.nearOutline = number(option, value, 0);
    else if (option == "--spacing")
      request.rules.spacing = static_cast<int>(std::min(number(option, value, 0), 100.0));
    else throw InputError("unknown option " + quoteField(option) + " (see --help)");
  }
  // Listing the fields writes no pack, so it returns before the places, name and output are asked
  // for.
  if (options.listFields) {
    if (request.outline.path.empty()) throw InputError("--list-fields: name the file with --outline FILE");
    return options;
  }
  // Missing and empty are the same here: --name= with nothing after it is reported as a missing
  // --name.
  for (const auto& [given, option] :
       {std::pair{&request.outline.path, "--outline"}, std::pair{&request.placesPath, "--places"},
        std::pair{&request.text.name, "--name"}, std::pair{&options.outputPath, "--output"}}) {
    if (given->empty()) throw InputError(std::string("missing ") + option + " (see --help)");
  }
  // The replacement comes before nameProblem, so the length and the letters are checked on the
  // name as it will be written, and nameChanges records what was altered.
  if (request.csv.nearestLetters) request.text.name = nameWithNearestLetters(request.text.name, options.nameChanges);
  if (const std::string problem = nameProblem(request.text.name, maximumRegionNameLength); !problem.empty()) {
    throw InputError("--name: " + problem);
  }
  return options;
}

}  // namespace zed::mappack
