#include "camelot/beggar.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "door/input.h"
#include "door/terminal.h"
#include "state/counts.h"
#include "door/textlib.h"

namespace bm2 {
namespace {

// A row whose 26 squares, A to Z, are all known.
constexpr std::uint32_t kWholeRow = 0x03FFFFFF;
// The old man's memory of the streets is poor: he names at most this many
// squares of the row before he gives up.
constexpr int kColumnGuesses = 14;
// One chance in this many that a coin is repaid with a square of the map.
constexpr int kRewardChance = 12;
constexpr int kSpurnedCharity = 5;

void addCharity(Player& player, int amount) {
  player.charity = adjusted(player.charity, amount, std::numeric_limits<std::int16_t>::min());
}

// The square of row `row` the beggar tells of, when the row has one the
// player does not know and one of his guesses finds it.
std::optional<Location> squareHeTellsOf(RunState& rs, int row) {
  if (knownRow(rs.player, row) >= kWholeRow) return std::nullopt;
  for (int guess = 0; guess < kColumnGuesses; ++guess) {
    const int column = rs.rng.random(kColumns);
    const Location square{static_cast<char>('A' + column), static_cast<char>('0' + row)};
    if (!isKnown(rs.player, square)) return square;
  }
  return std::nullopt;
}

void giveACoin(RunState& rs) {
  writeCentred(rs, " ");
  writeCentred(rs, "Reaching into your purse, you pull out a shiny gold coin.  The beggar");
  writeCentred(rs, "grasps it eagerly, bites it, and kisses the hem of your cloak saying,");
  setColour(rs, 10);

  // Both draws are made for every coin, in this order, reward or not.
  const int row = rs.rng.random(kRows);
  const bool lucky = rs.rng.random(kRewardChance) == 0;
  const std::optional<Location> revealed = lucky ? squareHeTellsOf(rs, row) : std::nullopt;

  if (revealed) {
    markKnown(rs.player, *revealed);
    writeCentred(rs, fill("\"Bless you, your map now shows what is at location %s.\"", {revealed->text()}));
  } else {
    writeCentred(rs, fill("\"Perhaps someday I can repay thy kindness, m'%s.\"", {rs.titleWord}));
  }
  write(rs, "\n");
  setColour(rs, 14);
  writeCentred(rs, revealed ? "You look at the beggar in amazement, then walk off shaking your head."
                            : "You laugh good-naturedly at the unlikely thought and continue upon your way.");

  // The purse counts in 32 bits and wraps as it goes, like the treasuries.
  rs.player.purse = static_cast<std::int32_t>(static_cast<std::uint32_t>(rs.player.purse) - 1u);
  addCharity(rs.player, 1);
}

void findThePurseEmpty(RunState& rs) {
  writeCentred(rs, " ");
  writeCentred(rs, "You reach into your purse and pockets, but find them all empty.");
  writeCentred(rs, "\"Bless you anyway, for your kind intentions\", he says, and limps away.");
}

void spurnHim(RunState& rs) {
  write(rs, "\n");
  writeCentred(rs, "You give him the back of your hand as planned, adding a swift kick");
  writeCentred(rs, "to his bad leg for his insolence, leaving him writhing in the street.");
  write(rs, "\n");
  setColour(rs, 10);
  writeCentred(rs, "\"Curse you!\", he shouts.  \"May thy journeys be ever perilous!\"");
  write(rs, "\n");
  setColour(rs, 14);
  writeCentred(rs, "You chuckle at the epithet and fling a rock to silence him.");
  addCharity(rs.player, -kSpurnedCharity);
}

}  // namespace

void meetTheBeggar(RunState& rs) {
  rs.beggarSkip = true;
  write(rs, "\n");
  setColour(rs, 14);
  showSection(rs, Library::Second, "BEGGAR", true);
  writeCentred(rs, fill("of gold, m'%s, for a poor starving old man without shelter.\"", {rs.titleWord}));
  write(rs, "\n");
  setColour(rs, 10);
  write(rs, "Do you give him a piece of gold?  ");
  const char answer = getHotKey(rs, "yn");
  setColour(rs, 14);

  if (answer == 'n') {
    spurnHim(rs);
  } else if (rs.player.purse == 0) {
    findThePurseEmpty(rs);
  } else {
    giveACoin(rs);
  }

  pressAKey(rs);
  clearScreen(rs);
}

}  // namespace bm2
