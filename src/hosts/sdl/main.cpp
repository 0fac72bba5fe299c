// The windowed game: options, the SDL host, the Screen on it, the program.
#include <iostream>
#include <string_view>
#include <vector>

#include "game/program.h"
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

  try {
    zed::SdlHost host(parsed.options);
    if (!parsed.options.mute && !host.audioFailure().empty())
      std::cerr << "zedividud: no sound: " << host.audioFailure() << "\n";
    zed::Screen screen(host);
    zed::Program program(screen);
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
