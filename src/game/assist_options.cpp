/*
 * Turns the assist settings (game seconds, tap steps, a second set of keys) from text into an
 * Assists value and back into text. setAssist takes one name and value and hands key sets to
 * setKeys; assistLines writes the settings that differ from the default as "name value" lines,
 * which readAssistLines feeds through setAssist again. Functions that check return an empty string
 * for success and otherwise a message to show. No state is kept here besides the caller's Assists.
 * assistConflict judges settings together, so it belongs after the last one is set.
 */
#include "game/assist_options.h"

#include <algorithm>

#include "machine/quoted_field.h"

namespace zed {

namespace {

// The named sets: "wasd" names its own letters, for the left hand; "keypad" the digits
// of the numeric keypad.
constexpr std::string_view keypadKeys = "8426";

// The four directions are required; help, stop and step may be left off the end.
constexpr std::size_t fewestKeys = 4;
constexpr std::size_t mostKeys = assistKeyCount;

// Letters are taken as their lower case: the upper case (Caps Lock, Shift) acts alike.
KeyCode folded(KeyCode key) {
  // The size test matters: in a two-character key code the second character is a number and must
  // not be changed as if it were a letter.
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') key[0] = static_cast<char>(key[0] - 'A' + 'a');
  return key;
}

KeyCode keyOfName(std::string_view name) {
  if (name == "COMMA") return ",";
  if (name == ",") return {};  // the separator
  return keyNamed(name);
}

// Empty parts are kept, so "w,,a" gives three parts and "ijk," gives "ijk" and "". setKeys relies
// on this to tell a list of names from a run of characters.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

bool gameKey(const KeyCode& key) {
  return key == keyUp || key == keyDown || key == keyLeft || key == keyRight || key == keyF1 || key == keyEscape;
}

// Keys are gathered and checked in a local list, and assists is written only once all checks have
// passed, so a refused value leaves the earlier set in place.
std::string setKeys(Assists& assists, std::string_view value) {
  const std::string shown = quotedField(value);
  const std::string_view wanted = value == "keypad" ? keypadKeys : value;
  std::vector<KeyCode> keys;
  if (wanted == "none") {
    assists.keys = {};
    return "";
  }
  const std::vector<std::string_view> names = split(wanted, ',');
  // A value with an empty part is read character by character, which lets a comma be a key: "ijk,"
  // means i, j, k and the comma. "w,a,s,d" has four full parts and is read as names.
  if (names.size() > 1 && std::none_of(names.begin(), names.end(), [](auto n) { return n.empty(); })) {
    for (const std::string_view name : names) {
      const KeyCode key = keyOfName(name);
      if (key.empty())
        // The key alone is quoted: the whole value beside it could make the line twice as long.
        return "unknown key " + quotedField(name) +
               " in keys (a printable character, COMMA, SPACE, ENTER, TAB or F2..F10)";
      keys.push_back(folded(key));
    }
  } else {
    for (const char c : wanted) {
      const KeyCode key = keyNamed(std::string_view(&c, 1));
      if (key.empty()) return "keys " + shown + " holds a character that is no key";
      keys.push_back(folded(key));
    }
  }
  // Checked before the copy below, which relies on there being no more keys than slots.
  if (keys.size() < fewestKeys || keys.size() > mostKeys)
    return "keys " + shown +
           " must name 4 to 7 keys: up, left, down, right, then help, stop and step (wasd, keypad, "
           "ijkl, or names separated by commas)";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (gameKey(keys[i]))
      return "keys " + shown + " names " + assistKeyName(keys[i]) +
             ", which is one of the game's own keys (the arrows, F1, ESC)";
    // The keys are already folded here, so "wasW" is refused as naming w twice.
    for (std::size_t j = 0; j < i; ++j)
      if (keys[i] == keys[j]) return "keys " + shown + " names " + assistKeyName(keys[i]) + " twice";
  }
  // Cleared first, or a set of four after one of seven would keep the old help, stop and step
  // keys.
  assists.keys = {};
  std::copy(keys.begin(), keys.end(), assists.keys.begin());
  return "";
}

}  // namespace

bool noAssists(const Assists& assists) {
  return assists.gameSeconds == standardGameSeconds && !assists.tapSteps &&
         std::all_of(assists.keys.begin(), assists.keys.end(), [](const KeyCode& k) { return k.empty(); });
}

std::string assistKeyName(const KeyCode& key) {
  if (key == ",") return "COMMA";
  if (key == " ") return "SPACE";
  if (key == "\r") return "ENTER";
  if (key == "\t") return "TAB";
  if (key == keyEscape) return "ESC";
  if (key == keyUp) return "UP";
  if (key == keyDown) return "DOWN";
  if (key == keyLeft) return "LEFT";
  if (key == keyRight) return "RIGHT";
  // Function keys are a zero character and a number counted up from F1's: keyNumberF1 + 4 gives 5,
  // thus "F5". Numbers outside 1 to 10 fall through to the raw code.
  if (key.size() == 2 && key[0] == '\0') {
    const int number = static_cast<unsigned char>(key[1]) - keyNumberF1 + 1;
    if (number >= 1 && number <= 10) return "F" + std::to_string(number);
  }
  return key;
}

std::string setAssist(Assists& assists, std::string_view name, std::string_view value) {
  const std::string shown = quotedField(value);
  if (name == "time") {
    // The text must match exactly, so "0150" is refused. Zero seconds stands for no clock.
    for (const std::int16_t seconds : {150, 300, 1500})
      if (value == std::to_string(seconds)) {
        assists.gameSeconds = seconds;
        return "";
      }
    if (value != "off") return "unknown time " + shown + " (150, 300, 1500 or off)";
    assists.gameSeconds = 0;
    return "";
  }
  if (name == "steps") {
    if (value != "hold" && value != "tap") return "unknown steps " + shown + " (hold or tap)";
    assists.tapSteps = value == "tap";
    return "";
  }
  if (name == "keys") return setKeys(assists, value);
  return "unknown assist " + quotedField(name) + " (time, steps or keys)";
}

std::string assistConflict(const Assists& assists) {
  // SPACE is taken only when steps are tapped and the seventh slot is empty. setAssist can't
  // refuse this itself, as steps and keys may be set in either order.
  if (!assists.tapSteps || !assists.keys[static_cast<int>(AssistKey::step)].empty()) return "";
  for (const KeyCode& key : assists.keys)
    if (key == " ")
      return "keys name SPACE, which switches the step with steps tap: name another key, or a step key "
             "as the seventh";
  return "";
}

// An empty result means the setting is at its default.
std::string assistValue(const Assists& assists, std::string_view name) {
  if (name == "time" && assists.gameSeconds != standardGameSeconds)
    return assists.gameSeconds == 0 ? "off" : std::to_string(assists.gameSeconds);
  if (name == "steps" && assists.tapSteps) return "tap";
  // Sets are filled from the front, so an empty first slot means no set. Names are joined with
  // commas, which setKeys reads back: "keypad" comes out as "8,4,2,6", and a comma key as COMMA,
  // so it isn't taken for a separator.
  if (name == "keys" && !assists.keys[0].empty()) {
    std::string text;
    for (const KeyCode& key : assists.keys)
      if (!key.empty()) text += (text.empty() ? "" : ",") + assistKeyName(key);
    return text;
  }
  return "";
}

std::vector<std::string> assistLines(const Assists& assists) {
  std::vector<std::string> lines;
  for (const std::string_view name : assistNames)
    if (std::string value = assistValue(assists, name); !value.empty())
      lines.push_back(std::string(name) + " " + value);
  return lines;
}

// Lines are applied in order on top of what assists holds. Those before a bad line stay applied,
// so the caller should not use assists after a message.
std::string readAssistLines(const std::vector<std::string>& lines, Assists& assists) {
  for (const std::string& line : lines) {
    const std::size_t space = line.find(' ');
    const std::string_view name = std::string_view(line).substr(0, space);
    // A line without a space has an empty value, which setAssist refuses for every known name.
    const std::string_view value =
        space == std::string::npos ? std::string_view{} : std::string_view(line).substr(space + 1);
    if (std::find(std::begin(assistNames), std::end(assistNames), name) == std::end(assistNames))
      return "the assist " + quotedField(name) +
             " is unknown to this zedividud (time, steps or keys): play it with the version that made it";
    if (std::string wrong = setAssist(assists, name, value); !wrong.empty()) return "bad assist line: " + wrong;
  }
  return assistConflict(assists);
}

std::string assistUsageText() {
  return "  --time 150|300|1500|off      assist: seconds on the game's clock (default 150);\n"
         "                               off: no clock, ESC ends the game\n"
         "  --steps hold|tap             assist: tap: an arrow moves 5 per press, SPACE\n"
         "                               switches between 5 and 1 (default hold: the same\n"
         "                               arrow again within 0.23 s moves 5)\n"
         "  --keys wasd|keypad|KEYS      assist: a second set of keys in a game, for up,\n"
         "                               left, down, right, then help (F1), stop (ESC) and\n"
         "                               step: wasd, keypad (8 4 2 6), four to seven keys\n"
         "                               (ijkl, wasdhq) or names with commas (w,a,s,d,SPACE)\n";
}

}  // namespace zed
