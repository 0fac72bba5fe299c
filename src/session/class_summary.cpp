/*
 * Gives the fixed words for a session's verdict and for how its games and places ended.
 */
#include "session/class_summary.h"

#include "session/summary_csv.h"

namespace zed {

// The moment in session.at is read just for the two verdicts that give it a meaning.
std::string verdictText(const SessionSummary& session) {
  switch (session.verdict) {
    case Verdict::matches: return "matches";
    case Verdict::cutShort: return "cut short at " + tenthsText(session.at) + " s";
    case Verdict::drifts: return "drifts at " + tenthsText(session.at) + " s";
    case Verdict::otherMap: return "other map";
    case Verdict::laterVersion: return "later version";
    case Verdict::damaged: return "damaged";
  }
  // Reached only by a value that is none of the enumerators; a new enumerator needs its own case
  // above.
  return "";
}

// The view refers to a string literal, so it stays valid however long it is kept.
std::string_view gameEndText(GameEnd end) {
  switch (end) {
    case GameEnd::timeUp: return "time's up";
    case GameEnd::escape: return "ESC";
    case GameEnd::windowClosed: return "window closed";
    case GameEnd::cutShort: return "cut short";
    case GameEnd::error: return "error";
  }
  return "";
}

std::string_view outcomeText(PlaceOutcome outcome) {
  switch (outcome) {
    case PlaceOutcome::found: return "found";
    case PlaceOutcome::missed: return "missed";
    case PlaceOutcome::stopped: return "stopped";
    case PlaceOutcome::closed: return "closed";
    case PlaceOutcome::cut: return "cut";
  }
  return "";
}

}  // namespace zed
