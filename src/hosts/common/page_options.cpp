/*
 * Splits a page's query into name and value pairs, decodes each and fills a PageOptions, turning
 * whatever it cannot use into a note instead of failing. Pairs are handled left to right, so a
 * later valid value overrides an earlier one. lookFor runs the same parser over the remembered
 * query and merges the two results field by field.
 */
#include "hosts/common/page_options.h"

#include <utility>

namespace zed {

namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit; decoded tests for the -1 before it
// combines two digits.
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
      // %2B gives 2 * 16 + 11 = 43, a literal '+'. It goes straight to the output, so it is not
      // turned into a space.
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// "1", "true", "yes", "on" or an empty value turn a switch on; "0", "false", "no", "off" off.
int switchValue(std::string_view value) {
  for (std::string_view on : {"", "1", "true", "yes", "on"})
    if (value == on) return 1;
  for (std::string_view off : {"0", "false", "no", "off"})
    if (value == off) return 0;
  return -1;
}

}  // namespace

PageOptions parsePageQuery(std::string_view query) {
  PageOptions options;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    // The pair is split before it is decoded, so an escaped '&' or '=' stays part of its name or
    // value.
    const std::string name = decoded(pair.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string() : decoded(pair.substr(eq + 1));
    if (name == "display") {
      if (const auto display = displayNamed(value)) {
        options.display = *display;
      } else {
        options.notes.push_back("display=" + value + " is not a display (cga, hercules or text): using cga");
      }
    } else if (name == "mute") {
      const int on = switchValue(value);
      if (on < 0) options.notes.push_back("mute=" + value + " is neither 1 nor 0: sound stays on");
      // An unknown value (-1) also ends up as false here.
      options.mute = on == 1;
    } else if (name == "monitor") {
      options.monitor = monitorNamed(value);
      if (!options.monitor) options.notes.push_back("monitor=" + value + " is not a monitor (white, green or amber)");
    } else if (name == "crt") {
      options.crt = crtNamed(value.empty() ? "1" : value);
      if (!options.crt) options.notes.push_back("crt=" + value + " is neither 1 nor 0");
    } else if (name == "map") {
      options.map = value;  // the page looks the name up among its bundled packs
    } else {
      options.notes.push_back("the page has no option '" + name + "' (it has display, mute, monitor, crt and map)");
    }
  }
  return options;
}

Look lookFor(const PageOptions& address, std::string_view remembered) {
  // Only monitor and crt are taken from the remembered query; its notes are dropped with it.
  const PageOptions kept = parsePageQuery(remembered);
  Look look;
  look.monitor = address.monitor.value_or(kept.monitor.value_or(Monitor::white));
  look.crt = address.crt.value_or(kept.crt.value_or(false));
  return look;
}

}  // namespace zed
