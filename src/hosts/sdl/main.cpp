// The windowed game: options, the SDL host, the Screen on it, the program.
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "game/program.h"
#include "hosts/common/small_file.h"
#include "mapdata/map_pack.h"
#include "hosts/sdl/options.h"
#include "machine/errors.h"
#include "machine/screen.h"
#include "hosts/sdl/sdl_host.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  using zed::ParsedCommandLine;
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedCommandLine parsed = zed::parseCommandLine(arguments);
  switch (parsed.action) {
    case ParsedCommandLine::Action::help:
      std::cout << zed::usageText("zedividud");
      return 0;
    case ParsedCommandLine::Action::version:
      std::cout << zed::versionText();
      return 0;
    case ParsedCommandLine::Action::error:
      std::cerr << zed::commandLineErrorText("zedividud", parsed.error);
      return 2;
    case ParsedCommandLine::Action::play:
      break;
  }

  // A map pack is read and checked whole before the window opens.
  std::optional<zed::MapPack> pack;
  if (!parsed.options.mapFile.empty()) {
    const std::string& path = parsed.options.mapFile;
    const zed::SmallFile file = zed::readSmallFile(path, zed::mapPackMaxBytes);
    if (!file.error.empty()) {
      std::cerr << "zedividud: " << file.error << "\n";
      return 2;
    }
    zed::PackResult read = zed::parseMapPack(file.bytes);
    if (!read.pack) {
      std::cerr << "zedividud: " << zed::packErrorText(path, read.error) << "\n";
      return 2;
    }
    pack = std::move(read.pack);
    // The data's credits, as its licence asks, where the player started the game.
    std::cout << "zedividud: map " << path << " (" << pack->checksum << ")\n";
    for (const std::string& line : pack->sources) std::cout << "  source: " << line << "\n";
    for (const std::string& line : pack->licences) std::cout << "  licence: " << line << "\n";
    std::cout.flush();
  }

  try {
    zed::SdlHost host(parsed.options);
    if (!parsed.options.mute && !host.audioFailure().empty())
      std::cerr << "zedividud: no sound: " << host.audioFailure() << "\n";
    zed::Screen screen(host);
    zed::Program program(screen);
    if (pack) program.pack = &*pack;
    try {
      return zed::runProgram(program);  // catches the ProgramEnd that ends a run
    } catch (const zed::ScreenError& error) {
      std::cerr << error.what() << "\n";  // an error the program does not trap
      return 1;
    }
  } catch (const zed::DisplayOpenError& error) {
    std::cerr << "zedividud: " << error.what() << "\n";
    return 1;
  }
}
