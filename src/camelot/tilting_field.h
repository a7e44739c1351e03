#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "state/run_state.h"

namespace bm2 {

// One of the nine champions of the tilting field: a pass against him is
// decided by a draw of random(range), and beating him wins the prize.
struct Champion {
  std::string_view name;
  int range;
  int prize;
};

// The champions by rank, 1 (the hardest) to 9.
extern const std::array<Champion, 9> kChampions;

// A subject pays this much a joust; the monarch jousts free.
inline constexpr int kJoustFee = 25;
inline constexpr int kJoustsADay = 12;
// Defeats in a row that end jousting for the day.
inline constexpr int kDefeatsToRest = 5;

// The tales told of each pass, by the draw that decided it: two lines each,
// 0-2 a victory, 3-7 no decision, 8-24 a defeat. Each line keeps its line end
// as read from bm2/joust.bml.
struct JoustTale {
  std::string first;
  std::string second;
};
using JoustTales = std::array<JoustTale, 25>;

// Reads the tales the way the field always has: fifty lines of at most 42
// characters with the line end; a longer line runs on into the next, and
// lines the file lacks stay empty. Nothing when the file cannot be read.
std::optional<JoustTales> loadJoustTales(RunState& rs);

// The J command of Camelot: joust against the champions for their purses
// until the player quits, is thrown out without the fee, or has no jousts
// left today. A missing bm2/joust.bml is the fatal stop.
void tiltingField(RunState& rs);

}  // namespace bm2
