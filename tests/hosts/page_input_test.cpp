// What the web page's address and key presses give the game; both are plain text the
// browser hands over, so every value must end in a defined option or key.
#include <gtest/gtest.h>

#include "hosts/common/dom_keys.h"
#include "hosts/common/page_options.h"

namespace zed {
namespace {

TEST(PageOptions, DisplayAndMuteAreReadAndAnythingElseIsExplained) {
  struct Case {
    const char* query;
    DisplayCard display;
    bool mute;
    std::size_t notes;
  };
  const Case cases[] = {
      {"", DisplayCard::cga, false, 0},
      {"?", DisplayCard::cga, false, 0},
      {"?display=hercules", DisplayCard::hercules, false, 0},
      {"display=text&mute=1", DisplayCard::text, true, 0},
      {"?mute&display=cga", DisplayCard::cga, true, 0},
      {"?mute=0", DisplayCard::cga, false, 0},
      {"?mute=maybe", DisplayCard::cga, false, 1},
      {"?display=vga", DisplayCard::cga, false, 1},
      {"?display=%68ercules", DisplayCard::hercules, false, 0},
      {"?display=%zz&&colour=red", DisplayCard::cga, false, 2},
      {"?display=hercules&display=cga", DisplayCard::cga, false, 0},
  };
  for (const Case& c : cases) {
    const PageOptions options = parsePageQuery(c.query);
    EXPECT_EQ(options.display, c.display) << c.query;
    EXPECT_EQ(options.mute, c.mute) << c.query;
    EXPECT_EQ(options.notes.size(), c.notes) << c.query;
  }
  EXPECT_EQ(parsePageQuery("?display=vga").notes.at(0),
            "display=vga is not a display (cga, hercules or text): using cga");
}

TEST(DomKeys, BrowserKeyNamesGiveTheGamesKeys) {
  struct Case {
    const char* key;
    std::vector<KeyCode> codes;
  };
  const Case cases[] = {
      {"ArrowUp", {keyUp}},      {"ArrowDown", {keyDown}},  {"ArrowLeft", {keyLeft}},
      {"ArrowRight", {keyRight}}, {"Left", {keyLeft}},      {"F1", {keyF1}},
      {"F10", {extendedKey(68)}}, {"Escape", {keyEscape}},  {"Esc", {keyEscape}},
      {"Enter", {"\r"}},          {"Backspace", {"\b"}},    {"Tab", {"\t"}},
      {"5", {"5"}},               {"a", {"a"}},             {"A", {"A"}},
      {" ", {" "}},               {"\xc3\xab", {"\x89"}},   // ë, code page 437's 0x89
      {"Shift", {}},              {"F11", {}},              {"Clear", {}},
      {"Dead", {}},               {"", {}},                 {"\xe2\x82\xac", {}},  // € is not in the code page
  };
  for (const Case& c : cases) EXPECT_EQ(keysForDomKey(c.key), c.codes) << c.key;
}

}  // namespace
}  // namespace zed

namespace zed {
namespace {

TEST(PageOptions, TheLookComesFromTheAddressElseFromWhatWasRemembered) {
  struct Case {
    const char* address;
    const char* remembered;
    Look look;
    std::size_t notes;
  };
  const Case cases[] = {
      {"", "", {Monitor::white, false}, 0},
      {"?monitor=amber", "", {Monitor::amber, false}, 0},
      {"?crt=1", "", {Monitor::white, true}, 0},
      {"?crt", "", {Monitor::white, true}, 0},
      {"", "monitor=green&crt=1", {Monitor::green, true}, 0},
      {"?monitor=amber", "monitor=green&crt=1", {Monitor::amber, true}, 0},
      {"?crt=0", "monitor=green&crt=1", {Monitor::green, false}, 0},
      {"?monitor=blue", "monitor=green", {Monitor::green, false}, 1},
      {"?crt=sometimes", "", {Monitor::white, false}, 1},
      {"", "monitor=%%&crt=x", {Monitor::white, false}, 0},  // a spoilt memory is forgotten
  };
  for (const Case& c : cases) {
    const PageOptions address = parsePageQuery(c.address);
    EXPECT_EQ(lookFor(address, c.remembered), c.look) << c.address << " " << c.remembered;
    EXPECT_EQ(address.notes.size(), c.notes) << c.address;
  }
}

}  // namespace
}  // namespace zed
