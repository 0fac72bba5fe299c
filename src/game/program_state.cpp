#include "game/program_state.h"

namespace zed {

std::vector<std::pair<std::string, int>> programStateFields(const Program& program) {
  const GameState& g = program.game;
  return {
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
}

std::string programStateText(const Program& program) {
  std::string text;
  for (const auto& [name, value] : programStateFields(program)) text += name + " " + std::to_string(value) + "\n";
  return text;
}

}  // namespace zed
