/*
 * Reads the page's options from query strings and writes them back in the same form. The address
 * and the remembered look are each parsed into choices that may be unset, together with notes on
 * what was not understood; the two are then merged option by option and the gaps filled with
 * defaults.
 */
#include "hosts/web/page_options.h"

#include <utility>

#include "machine/quoted_field.h"

namespace zed {

namespace {

// Gives -1 for anything but a hex digit; the decoder tests for that before it combines two digits.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form decoding: '+' is a space, %XX a byte; a broken escape stays as it is.
std::string decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      // "%C3" gives 12 * 16 + 3 = 195, one byte; a letter such as "é" takes two escapes, "%C3%A9".
      // The loop's own step passes the '%', and the 2 added below passes the digits.
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

const std::string switchValues = "1, 0, yes, no, on, off, true or false";

}  // namespace

// The empty value counts as on, so a bare "crt" in the address works like "crt=1". The match is
// exact, so the caller lowers the case first.
std::optional<bool> switchNamed(std::string_view value) {
  for (std::string_view on : {"", "1", "true", "yes", "on"})
    if (value == on) return true;
  for (std::string_view off : {"0", "false", "no", "off"})
    if (value == off) return false;
  return std::nullopt;
}

PageChoices parsePageQuery(std::string_view query) {
  PageChoices choices;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    // Passes over the gaps in "a=1&&b=2", which would otherwise be noted as an option with an
    // empty name.
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    // The pair is cut at '&' and '=' before decoding, so an escaped "%26" or "%3D" stays part of
    // the value. The name keeps its case: "Mute=1" is an unknown option.
    const std::string name = decoded(pair.substr(0, eq));
    const std::string given = eq == std::string_view::npos ? std::string() : decoded(pair.substr(eq + 1));
    // Matching uses the lowered value, while the notes quote `given` as it was typed.
    const std::string value = lowered(given);
    if (name == "display") {
      // When an option is repeated the last one counts, even a bad one: it leaves the choice unset
      // again.
      choices.display = displayNamed(value);
      if (!choices.display)
        choices.notes.push_back("display=" + fieldExcerpt(given) + " is not a display (cga, hercules or text)");
    } else if (name == "mute") {
      choices.mute = switchNamed(value);
      if (!choices.mute)
        choices.notes.push_back("mute=" + fieldExcerpt(given) + " is not a switch (" + switchValues + ")");
    } else if (name == "monitor") {
      choices.monitor = monitorNamed(value);
      if (!choices.monitor)
        choices.notes.push_back("monitor=" + fieldExcerpt(given) + " is not a monitor (white, green or amber)");
    } else if (name == "crt") {
      choices.crt = switchNamed(value);
      if (!choices.crt)
        choices.notes.push_back("crt=" + fieldExcerpt(given) + " is not a switch (" + switchValues + ")");
    } else if (name == "map") {
      // A bundled map pack: the page itself looks the name up and fetches the pack.
    } else if (name == "time" || name == "steps" || name == "keys") {
      // The assists: the page passes them to the program, which reads and checks them.
    } else {
      choices.notes.push_back("the page has no option " + quotedField(name) +
                              " (it has display, mute, monitor, crt, map, time, steps and keys)");
    }
  }
  return choices;
}

PageOptions pageOptions(std::string_view address, std::string_view remembered) {
  PageChoices asked = parsePageQuery(address);
  const PageChoices kept = parsePageQuery(remembered);
  PageOptions options;
  // The address wins, then the remembered value, then the default. With "crt=1" in the address and
  // "display=hercules&crt=0" remembered, the result is hercules with crt on.
  options.display = asked.display.value_or(kept.display.value_or(DisplayCard::cga));
  options.mute = asked.mute.value_or(kept.mute.value_or(false));
  options.look.monitor = asked.monitor.value_or(kept.monitor.value_or(Monitor::white));
  options.look.crt = asked.crt.value_or(kept.crt.value_or(false));
  // Only the address's notes are passed on; a remembered value that does not parse just falls to
  // the default.
  options.notes = std::move(asked.notes);
  return options;
}

std::string pageQuery(const PageOptions& options) {
  return "display=" + std::string(displayName(options.display)) + "&mute=" + (options.mute ? "1" : "0") +
         "&monitor=" + std::string(monitorName(options.look.monitor)) + "&crt=" + (options.look.crt ? "1" : "0");
}

}  // namespace zed
