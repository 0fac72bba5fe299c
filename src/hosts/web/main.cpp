// The game in a web page: the page's address gives the options, the web host runs the
// program, and the page is told how it ended.
#include <optional>
#include <string>

#include "game/program.h"
#include "hosts/web/page_bridge.h"
#include "hosts/web/page_session.h"
#include "machine/errors.h"
#include "mapdata/map_pack.h"
#include "hosts/common/page_options.h"
#include "machine/screen.h"
#include "shell/startup.h"
#include "hosts/web/web_host.h"

int main(int argc, char** argv) {
  // The page passes its address's query, and the look it remembered in the same form.
  const zed::PageOptions options = zed::pageOptions(argc > 1 ? argv[1] : "", argc > 2 ? argv[2] : "");
  std::string notes;
  for (const std::string& note : options.notes) notes += note + "\n";
  zed::page::showAddressNotes(notes.c_str());

  // The map pack the page chose, checked whole before anything is drawn; a refused one
  // leaves the built-in map, with the page showing why.
  std::optional<zed::MapPack> pack;
  if (const zed::page::ChosenMap chosen = zed::page::chosenMap(); !chosen.name.empty()) {
    zed::PackResult read = zed::parseMapPack(chosen.bytes);
    if (read.pack) pack = std::move(read.pack);
    else zed::page::mapRefused(zed::packErrorText(chosen.name, read.error).c_str());
  }

  int status = 0;
  std::string message;
  {
    zed::WebHost host(options);
    zed::Screen screen(host);
    zed::Program program(screen);
    if (pack) program.pack = &*pack;
    zed::PageSession session{host, program, {}, {}};
    zed::page::attachSession(&session, options.mute);
    try {
      status = zed::runProgram(program);  // catches the ProgramEnd that ends a run
    } catch (const zed::ScreenError& error) {
      message = error.what();  // an error the program does not trap
      status = 1;
    }
    host.showLastPicture();
    zed::page::programEnded(status, message.c_str());
    zed::page::attachSession(nullptr, options.mute);
  }
  return status;
}
