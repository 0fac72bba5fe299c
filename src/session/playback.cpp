/*
 * Accepts a recording only if it parses, fits the loaded map and has readable assist lines, then
 * runs the program on a host that plays it back. Whether the program returns, fails, is stopped or
 * drifts, the run comes out as one PlaybackEnd.
 */
#include "session/playback.h"

#include "game/assist_options.h"
#include "machine/errors.h"
#include "machine/quoted_field.h"
#include "session/exit_status.h"
#include "session/input_file.h"
#include "session/map_load.h"
#include "session/session.h"
#include "shell/startup.h"

namespace zed {

// The checks go from format to map to assists, and the first refusal is the one reported. The
// assists parsed here are discarded; PlaybackSession reads them again into its own program.
RecordingLoad recordingFrom(std::string_view bytes, const MapPack* pack) {
  RecordingLoad load;
  RecordingRead read = readRecording(bytes);
  if (!read.recording) {
    load.error = std::move(read.error);
  } else if (std::string refusal = mapRefusal(read.recording->header, pack); !refusal.empty()) {
    load.error = std::move(refusal);
  } else if (Assists assists; !(refusal = readAssistLines(read.recording->header.assists, assists)).empty()) {
    load.error = std::move(refusal);
  } else {
    load.recording = std::move(read.recording);
  }
  return load;
}

RecordingLoad loadRecording(const std::string& path, const MapPack* pack) {
  const InputFile file = readInputFile(path, largestRecording);
  if (!file.error.empty())
    return {std::nullopt, "cannot read the recording " + fileNameText(path) + ": " + file.error};
  RecordingLoad load = recordingFrom(file.bytes, pack);
  if (!load.recording) load.error = "cannot play " + fileNameText(path) + ": " + load.error;
  return load;
}

double recordedSeconds(const Recording& recording) {
  return secondsBetweenTicks(recording.header.startTick, recording.lastTick);
}

// The screen is built on the host and the program on the screen, so the members must stay declared
// in that order.
PlaybackSession::PlaybackSession(const Recording& recording, const MapPack* pack, Host* presenter)
    : host_(recording, presenter), screen_(host_), program_(screen_) {
  program_.pack = pack;
  // The assists it was played with play again (their lines were checked as it was loaded).
  readAssistLines(recording.header.assists, program_.assists);
  // The hook holds this object's address, which stays valid because the session cannot be copied.
  host_.setStateChecksum([this] { return stateChecksum(program_); });
}

PlaybackEnd PlaybackSession::run() {
  PlaybackEnd end;
  try {
    end.status = runProgram(program_);
    end.drift = host_.checkEnd(RunEnd::program, end.status);
    end.ending = "ended status " + std::to_string(end.status);
  } catch (const ScreenError& error) {
    end.status = exitCode(ExitStatus::failure);
    end.drift = host_.checkEnd(RunEnd::error, error.code);
    end.error = true;
    end.ending = "ended with error " + std::to_string(error.code);
  } catch (const PlaybackStopped& stopped) {
    end.stopped = true;
    end.cutShort = stopped.cutShort;
  } catch (const PlaybackDrift& found) {
    end.drift = found.message;
  }
  // Done last so that a drift outranks the program's own status, whether an end check found it or
  // it was thrown during the run.
  if (!end.drift.empty()) end.status = exitCode(ExitStatus::drift);
  return end;
}

}  // namespace zed
