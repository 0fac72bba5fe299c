#include "session/trace_playback.h"

#include <memory>
#include <optional>

#include "game/program.h"
#include "game/program_state.h"
#include "hosts/common/recording/playback_host.h"
#include "hosts/common/recording/recording_format.h"
#include "machine/code_page.h"
#include "machine/screen.h"
#include "session/header_lines.h"
#include "session/map_load.h"
#include "session/playback.h"
#include "session/trace_reading.h"
#include "shell/startup.h"

namespace zed {

namespace {

std::string baseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

struct Playback;

// A program hook that notes an event: one type serves both hooks, so that the game's
// program, which plays traces for the review page, carries its code once.
struct Note {
  Playback* playback;
  TraceEventKind kind;
  void operator()(const Program&) const;
};

// The playback (the session floor's, so that the recording's assists play too) and the
// trace its hooks write; large, so kept off the stack.
struct Playback {
  Playback(const Recording& recording, const MapPack* pack, PlaybackTrace& trace)
      : session(recording, pack), host(session.host()), program(session.program()), trace(trace) {
    host.onTone([this](double, int frequency, double) { note(TraceEventKind::tone, frequency); });
    program.hooks.searchPoll = Note{this, TraceEventKind::searchPoll};
    program.hooks.gameEnded = Note{this, TraceEventKind::gameEnded};
    program.hooks.loaded = [this](const Program& loaded) {
      this->trace.outline = outlineSegmentPoints(loaded.map.outline);
    };
  }

  void note(TraceEventKind kind, int frequency) {
    const GameState& g = program.game;
    TraceEvent e{kind,     host.moment(), g.level,      g.score,  g.targetIndex,
                 g.target, g.foundFlag,   g.escapeFlag, frequency};
    if (kind == TraceEventKind::searchPoll) {
      // The search loop polls many times a second: a poll that shows nothing new is left
      // out, but for the first at a later moment after a place is named. A game's first
      // place is named with the clock of a screen before the menus, which read none; that
      // poll says when it was asked.
      if (!trace.events.empty()) {
        TraceEvent same = trace.events.back();
        same.at = e.at;
        if (same == e && !(namedAt && e.at != *namedAt)) return;
      }
      if (e.target != namedTarget) {
        nameTarget(e.target);
        namedAt = e.at;
        trace.events.push_back(e);
        return;
      }
    }
    if (namedAt && e.at != *namedAt) namedAt.reset();
    trace.events.push_back(e);
  }

  void nameTarget(int index) {
    namedTarget = index;
    for (const TracePlace& place : trace.places)
      if (place.index == index) return;
    const auto& names = program.map.places.name;
    if (index >= 0 && static_cast<std::size_t>(index) < names.size())
      trace.places.push_back({index, utf8FromName(names[static_cast<std::size_t>(index)])});
  }

  PlaybackSession session;
  PlaybackHost& host;
  Program& program;
  PlaybackTrace& trace;
  int namedTarget = -1;
  std::optional<double> namedAt;  // the moment the place sought was named, till a later one
};

void Note::operator()(const Program&) const { playback->note(kind, 0); }

void play(const Recording& recording, const MapPack* pack, PlaybackTrace& trace) {
  auto playback = std::make_unique<Playback>(recording, pack, trace);
  const PlaybackEnd end = playback->session.run();
  if (!end.drift.empty()) {
    // A drifting file shows nothing of its games.
    trace.verdict = Verdict::drifts;
    trace.at = playback->host.moment();
    trace.why = end.drift;
    trace.events.clear();
    trace.places.clear();
    trace.outline.clear();
    return;
  }
  trace.verdict = Verdict::matches;
  trace.end = end.stopped ? TraceRunEnd::stopped : end.error ? TraceRunEnd::error : TraceRunEnd::program;
  playback->note(TraceEventKind::runEnded, 0);
}

}  // namespace

PlaybackTrace playbackTrace(std::string_view path, std::string_view bytes, std::span<const MapPack> packs) {
  PlaybackTrace trace;
  trace.file = baseName(path);
  trace.player = headerLineValue(bytes, "player").value_or("");
  trace.className = headerLineValue(bytes, "class").value_or("");

  if (const std::optional<long> format = headerFormat(bytes); format && *format > recordingFormat) {
    trace.verdict = Verdict::laterVersion;
    const RecordingRead read = readRecording(bytes);
    trace.why = read.error.empty() ? "a later recording format" : read.error;
    return trace;
  }
  const RecordingRead read = readRecording(bytes);
  if (!read.recording) {
    trace.verdict = Verdict::damaged;
    trace.why = read.error;
    return trace;
  }
  const RecordingHeader& header = read.recording->header;
  trace.mapChecksum = header.mapChecksum;
  for (const std::string& assist : header.assists) trace.assists += (trace.assists.empty() ? "" : "; ") + assist;
  const MapPack* pack = nullptr;
  if (header.mapChecksum != recordedBuiltinMapChecksum) {
    for (const MapPack& candidate : packs)
      if (candidate.checksum == header.mapChecksum) pack = &candidate;
    if (pack == nullptr) {
      trace.verdict = Verdict::otherMap;
      trace.map = header.map;
      trace.why = "made on the map \"" + header.map + "\" (" + header.mapChecksum + "), which was not given";
      return trace;
    }
  }
  if (const std::string refusal = mapRefusal(header, pack); !refusal.empty()) {
    trace.verdict = Verdict::otherMap;
    trace.why = refusal;
    return trace;
  }
  trace.map = pack != nullptr ? utf8FromName(pack->name) : std::string(recordedBuiltinMapName);
  play(*read.recording, pack, trace);
  return trace;
}

SessionSummary summarizeRecording(std::string_view path, std::string_view bytes, std::span<const MapPack> packs) {
  return summaryFromTraceText(traceText(playbackTrace(path, bytes, packs)));
}

}  // namespace zed
