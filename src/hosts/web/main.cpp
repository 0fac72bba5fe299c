// The game in a web page: the page's address gives the options, the web host runs the
// program (every session recorded in memory, for the page to save), and the page is
// told how it ended.
#include <iostream>
#include <string>

#include "game/program.h"
#include "game/program_state.h"
#include "hosts/common/recording_format.h"
#include "hosts/common/recording_host.h"
#include "hosts/web/page_bridge.h"
#include "hosts/web/page_session.h"
#include "machine/errors.h"
#include "hosts/common/page_options.h"
#include "machine/screen.h"
#include "shell/startup.h"
#include "hosts/web/web_host.h"

int main(int argc, char** argv) {
  // The page passes its address's query, and the look it remembered in the same form.
  const zed::PageOptions options = zed::parsePageQuery(argc > 1 ? argv[1] : "");
  const zed::Look look = zed::lookFor(options, argc > 2 ? argv[2] : "");
  for (const std::string& note : options.notes) std::cout << "zedividud: " << note << std::endl;

  int status = 0;
  std::string message;
  {
    zed::WebHost host(options, look);
    std::string recording;
    zed::RecordingHost recorder(host, options.display, [&recording](std::string_view bytes) { recording += bytes; });
    zed::Screen screen(recorder);
    zed::Program program(screen);
    recorder.setStateChecksum([&program] { return zed::textChecksum(zed::programStateText(program)); });
    zed::PageSession session{host, program, recording, {}, {}};
    zed::page::attachSession(&session, options.mute);
    try {
      status = zed::runProgram(program);
      recorder.finish(zed::RunEnd::program, status);
    } catch (const zed::ScreenError& error) {
      message = error.what();  // an error the program does not trap
      status = 1;
      recorder.finish(zed::RunEnd::error, error.code);
    }
    zed::page::programEnded(status, message.c_str());
    zed::page::attachSession(nullptr, options.mute);
  }
  return status;
}
