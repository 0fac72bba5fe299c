#pragma once
// The maker's credits shown on the loading, title and instructions screens.
#include <array>
#include <string_view>

namespace zed {

// Loading screen, rows 8 to 10 from column 7: at most 9 characters each.
inline constexpr std::array<std::string_view, 3> loadingCredit = {"Een topo-", "grafisch", "spel"};
// Title screen, row 9, centred in the frame (from column 29 for the built-in map's 24
// characters): these words and the region's name.
inline constexpr std::string_view titleCreditWords = "Topografie van ";
inline constexpr std::string_view titleCredit = "Topografie van Nederland";
// Instructions screen, row 1 from column 67: 12 characters.
inline constexpr std::string_view instructionsCredit = "Plaatsenspel";

}  // namespace zed
