/*
 * Lists the display mode and the game's variables as name and value pairs in a fixed order, and
 * writes that same list as text. Both forms come from programStateFields, so a field added there
 * shows up in each.
 */
#include "game/program_state.h"

namespace zed {

std::vector<std::pair<std::string, int>> programStateFields(const Program& program) {
  const GameState& g = program.game;
  std::vector<std::pair<std::string, int>> fields{
      {"mode", program.screen.display().mode},
      {"level", g.level},
      {"score", g.score},
      {"timeLeft", g.timeLeft},
      {"placeCount", g.placeCount},
      {"targetIndex", g.targetIndex},
      {"targetX", g.target.x},
      {"targetY", g.target.y},
      {"cursorX", g.cursor.x},
      {"cursorY", g.cursor.y},
      {"escapeFlag", g.escapeFlag},
      {"foundFlag", g.foundFlag},
  };
  // The step of taps only where it can change: the original state keeps its lines.
  if (program.assists.tapSteps) fields.emplace_back("tapStep", g.tapStep);
  return fields;
}

std::string programStateText(const Program& program) {
  std::string text;
  // A level of 3 becomes the line "level 3"; the last line ends with a newline too.
  for (const auto& [name, value] : programStateFields(program)) text += name + " " + std::to_string(value) + "\n";
  return text;
}

}  // namespace zed
