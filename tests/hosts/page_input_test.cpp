// What the web page's address and key presses give the game; both are plain text the
// browser hands over, so every value must end in a defined option or key.
#include <gtest/gtest.h>

#include "hosts/web/dom_keys.h"
#include "hosts/web/page_options.h"

namespace zed {
namespace {

// Nothing is remembered here, so a value that can't be read ends in the default, and the number of
// notes tells whether the player hears of it.
TEST(PageOptions, DisplayAndMuteAreReadAndAnythingElseIsExplained) {
  struct Case {
    const char* query;
    DisplayCard display;
    bool mute;
    std::size_t notes;
  };
  // Names are matched by case, values are not. Percent escapes are decoded, so %68ercules is
  // hercules, and the later of two displays wins. In "display=%zz&&colour=red" the bad display and
  // the unknown name give a note each, the empty piece between them none.
  const Case cases[] = {
      {"", DisplayCard::cga, false, 0},
      {"?", DisplayCard::cga, false, 0},
      {"?display=hercules", DisplayCard::hercules, false, 0},
      {"?display=HERCULES", DisplayCard::hercules, false, 0},
      {"display=text&mute=1", DisplayCard::text, true, 0},
      {"?mute&display=cga", DisplayCard::cga, true, 0},
      {"?mute=0", DisplayCard::cga, false, 0},
      {"?mute=maybe", DisplayCard::cga, false, 1},
      {"?display=vga", DisplayCard::cga, false, 1},
      {"?display=%68ercules", DisplayCard::hercules, false, 0},
      {"?display=%zz&&colour=red", DisplayCard::cga, false, 2},
      {"?display=hercules&display=cga", DisplayCard::cga, false, 0},
      {"?Display=text", DisplayCard::cga, false, 1},  // names keep their case, as the page's links do
      // The assists are the program's to read and check, not notes of the page's options.
      {"?time=300&steps=tap&keys=wasd", DisplayCard::cga, false, 0},
      {"?time=7&mute", DisplayCard::cga, true, 0},
  };
  for (const Case& c : cases) {
    const PageOptions options = pageOptions(c.query, "");
    EXPECT_EQ(options.display, c.display) << c.query;
    EXPECT_EQ(options.mute, c.mute) << c.query;
    EXPECT_EQ(options.notes.size(), c.notes) << c.query;
  }
  EXPECT_EQ(parsePageQuery("?display=vga").notes.at(0), "display=vga is not a display (cga, hercules or text)");
  // A note quotes at most the first 60 characters of a value, so a long address can't swell the
  // message: of these 200, 60 are shown and dots follow.
  const std::string longValue(200, 'x');
  EXPECT_EQ(parsePageQuery("?display=" + longValue).notes.at(0),
            "display=" + longValue.substr(0, 60) + "... is not a display (cga, hercules or text)");
}

TEST(PageOptions, EverySwitchTakesTheSameValues) {
  struct Case {
    const char* value;
    std::optional<bool> on;
  };
  // An empty optional means neither on nor off. Case is ignored but spaces are not trimmed, so "on
  // " is no switch value.
  const Case cases[] = {{"", true},     {"1", true},   {"yes", true}, {"YES", true},  {"on", true},
                        {"true", true}, {"0", false},  {"no", false}, {"Off", false}, {"false", false},
                        {"2", {}},      {"maybe", {}}, {"on ", {}}};
  for (const Case& c : cases) {
    const std::string value = c.value;
    // The same value goes to both switches in separate queries, so the notes of one can't be
    // counted for the other.
    const PageChoices mute = parsePageQuery("mute=" + value);
    const PageChoices crt = parsePageQuery("crt=" + value);
    EXPECT_EQ(mute.mute, c.on) << value;
    EXPECT_EQ(crt.crt, c.on) << value;
    // c.on is tested here for holding a value, not for being true: "0" holds false and so expects
    // no note.
    EXPECT_EQ(mute.notes.size(), c.on ? 0u : 1u) << value;
    EXPECT_EQ(crt.notes.size(), c.on ? 0u : 1u) << value;
  }
}

TEST(DomKeys, BrowserKeyNamesGiveTheGamesKeys) {
  struct Case {
    const char* key;
    std::vector<KeyCode> codes;
  };
  // A name of one character is typed text, counted in characters and not bytes, so the two bytes
  // of ë give one key. Longer names must be known: "Left" and "Esc", which older browsers send,
  // work like the newer names, while "Shift" or "Dead" give no key at all.
  const Case cases[] = {
      {"ArrowUp", {keyUp}},
      {"ArrowDown", {keyDown}},
      {"ArrowLeft", {keyLeft}},
      {"ArrowRight", {keyRight}},
      {"Left", {keyLeft}},
      {"F1", {keyF1}},
      {"F10", {extendedKey(68)}},
      {"Escape", {keyEscape}},
      {"Esc", {keyEscape}},
      {"Enter", {"\r"}},
      {"Backspace", {"\b"}},
      {"Tab", {"\t"}},
      {"5", {"5"}},
      {"a", {"a"}},
      {"A", {"A"}},
      {" ", {" "}},
      {"\xc3\xab", {"\x89"}},  // ë, code page 437's 0x89
      {"Shift", {}},
      {"F11", {}},
      {"Clear", {}},
      {"Dead", {}},
      {"", {}},
      {"\xe2\x82\xac", {}},  // € is not in the code page
  };
  for (const Case& c : cases) EXPECT_EQ(keysForDomKey(c.key), c.codes) << c.key;
}

}  // namespace
}  // namespace zed

namespace zed {
namespace {

// Each option is settled by itself: the address if it gives a readable value, else the remembered
// query, else the default. With "?crt=0" over "monitor=green&crt=1" the monitor stays green and
// the crt goes off.
TEST(PageOptions, TheAddressWinsElseWhatWasRemembered) {
  struct Case {
    const char* address;
    const char* remembered;
    Look look;
    DisplayCard display;
    bool mute;
    std::size_t notes;
  };
  // A bad value in the address gives a note and falls through to the remembered one:
  // "?display=vga" over "display=text" ends in text with one note. A bad remembered value falls to
  // the default without a note, since the player did not just type it.
  const Case cases[] = {
      {"", "", {Monitor::white, false}, DisplayCard::cga, false, 0},
      {"?monitor=amber", "", {Monitor::amber, false}, DisplayCard::cga, false, 0},
      {"?monitor=Green", "", {Monitor::green, false}, DisplayCard::cga, false, 0},
      {"?crt=1", "", {Monitor::white, true}, DisplayCard::cga, false, 0},
      {"?crt", "", {Monitor::white, true}, DisplayCard::cga, false, 0},
      {"?crt=yes", "", {Monitor::white, true}, DisplayCard::cga, false, 0},
      {"", "monitor=green&crt=1", {Monitor::green, true}, DisplayCard::cga, false, 0},
      {"?monitor=amber", "monitor=green&crt=1", {Monitor::amber, true}, DisplayCard::cga, false, 0},
      {"?crt=0", "monitor=green&crt=1", {Monitor::green, false}, DisplayCard::cga, false, 0},
      {"?monitor=blue", "monitor=green", {Monitor::green, false}, DisplayCard::cga, false, 1},
      {"?crt=sometimes", "", {Monitor::white, false}, DisplayCard::cga, false, 1},
      {"", "display=hercules&mute=1", {Monitor::white, false}, DisplayCard::hercules, true, 0},
      {"?display=cga&mute=0", "display=hercules&mute=1", {Monitor::white, false}, DisplayCard::cga, false, 0},
      {"?display=vga", "display=text", {Monitor::white, false}, DisplayCard::text, false, 1},
      {"", "monitor=%%&crt=x&display=?", {Monitor::white, false}, DisplayCard::cga, false, 0},  // spoilt: forgotten
  };
  for (const Case& c : cases) {
    const PageOptions options = pageOptions(c.address, c.remembered);
    EXPECT_EQ(options.look, c.look) << c.address << " " << c.remembered;
    EXPECT_EQ(options.display, c.display) << c.address << " " << c.remembered;
    EXPECT_EQ(options.mute, c.mute) << c.address << " " << c.remembered;
    // Notes come from the address alone, which is why the spoilt remembered query expects 0.
    EXPECT_EQ(options.notes.size(), c.notes) << c.address;
  }
}

// Covers all 18 combinations of display, monitor and switch setting, so what pageQuery writes must
// be what pageOptions reads.
TEST(PageOptions, TheQueryFormReadsBackAsTheSameOptions) {
  for (DisplayCard display : {DisplayCard::cga, DisplayCard::hercules, DisplayCard::text})
    for (Monitor monitor : {Monitor::white, Monitor::green, Monitor::amber})
      for (bool on : {false, true}) {
        PageOptions options;
        options.display = display;
        options.mute = on;
        // The crt switch is set opposite to mute, so a mix-up of the two in the query would show.
        options.look = {monitor, !on};
        // The remembered query is empty, so a setting other than the default that pageQuery left
        // out could not be filled in from there.
        const PageOptions again = pageOptions(pageQuery(options), "");
        EXPECT_EQ(again.display, display);
        EXPECT_EQ(again.mute, on);
        EXPECT_EQ(again.look, options.look);
        // A note would mean that pageQuery wrote a name or value the parser does not accept.
        EXPECT_TRUE(again.notes.empty()) << pageQuery(options);
      }
}

}  // namespace
}  // namespace zed
