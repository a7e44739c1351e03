/*
 * Moves the player over the realm, either a step on foot by the compass or to a chosen square by
 * potion. Both ways settle the new square first, store it as the player's location and then hand
 * over to arriveOnSquare, which counts the move and plays out what is there. A march over the edge
 * and a spoiled potion replace the intended square with one drawn by chance. A potion journey
 * changes nothing until the player has confirmed it, so he can back out before that without cost.
 */
#include "realm/travel.h"

#include <cstdint>
#include <string>

#include "door/exit_path.h"
#include "door/input.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "door/textlib.h"
#include "realm/compass.h"
#include "state/move_budget.h"
#include "realm/road_arrival.h"
#include "state/counts.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// Over the edge of the map: part of the retinue is lost for good and the
// rest come back with the player on a square chosen by chance, which he
// now knows.
void wanderIntoTheWilds(RunState& rs, Location& working) {
  Player& player = rs.player;
  write(rs, "Thou hast wandered into the realm of wizards and dragons.\n");
  write(rs, "Heaven only knows if or where thou shalt show up again!\n");
  // The draw is a divisor from 1 to 9: of 20 knights, a 3 takes 6, a 1 takes all 20, and with 5
  // knights a 6 takes none because the division rounds down.
  const int share = rs.rng.random(9) + 1;
  const int lost = player.retinue / share;
  if (lost > 0) {
    player.retinue = adjusted(player.retinue, -lost);
    writeFormatted(rs, "Sadly, %d of thy knights %s lost.\n", {lost, plural(lost, "was", "were")});
    writeFormatted(rs, "Thou hast but %u of thy retinue left.\n", {unsigned{player.retinue}});
  } else {
    write(rs, "By the grace of God, nobody has been lost.\n");
  }
  write(rs, "\n");
  const int column = rs.rng.random(kColumns);
  const int row = rs.rng.random(kRows);
  // Written back through the reference, so the caller goes on from the landing square and not from
  // the edge.
  working = Location{static_cast<char>('A' + column), static_cast<char>('0' + row)};
  writeCentred(rs, "Thou and thy retinue hath magically");
  writeCentred(rs, fill("reappeared in the kingdom at %s.", {working.text()}));
  player.location = working;
  markKnown(player, working);
  write(rs, "\n");
  pressAKey(rs);
}

// One step of a march: a row toward 0 (north) or 9 (south), a column toward
// A (west) or Z (east); a step past the edge is the wilds.
void stepRow(RunState& rs, Location& working, int by) {
  if (working.row == (by < 0 ? '0' : '9')) {
    wanderIntoTheWilds(rs, working);
  } else {
    working.row = static_cast<char>(working.row + by);
  }
}

void stepColumn(RunState& rs, Location& working, int by) {
  if (working.column == (by < 0 ? 'A' : 'Z')) {
    wanderIntoTheWilds(rs, working);
  } else {
    working.column = static_cast<char>(working.column + by);
  }
}

std::string askDirection(RunState& rs, const Location& working, int movesLeftOnEntry) {
  for (;;) {
    writeFormatted(rs, "Thou art at location %s\n", {working.text()});
    // The menu does not let a player without moves march, so this is for a march begun in some
    // other way, as after flight from a fight. exitPath must not return, or the direction would be
    // asked after all.
    if (movesLeftOnEntry <= 0) {
      leaveIfHungUp(rs);
      write(rs, "Since thou hast run away and all thy moves were used, thou shalt be\n");
      write(rs, "logged off for today...Fare thee well!\n");
      pressAKey(rs);
      exitPath(rs);
    }
    if ((rs.player.flags & kExpertModeFlag) == 0) {
      write(rs, "\n");
      setColour(rs, 14);
      showSection(rs, Library::Second, "COMPASS", false);
    }
    setColour(rs, 9);
    write(rs, "Direction? (+ to remain)  ");
    setColour(rs, 15);
    std::string answer = upperCase(readLine(rs, 3));
    write(rs, "\n");
    if (isCompassAnswer(answer)) return answer;
  }
}

// Nothing is charged for the refusal, neither potion nor move; the flag only chooses which rule is
// quoted.
void refuseThePotion(RunState& rs, bool patrol) {
  write(rs, "\n");
  writeCentred(rs, "A burly looking fellow wearing a wooden star approaches saying,");
  if (patrol) {
    writeCentred(rs, "Thou mayest not quaff potions in regions under the protection of");
    writeCentred(rs, rs.monarchTitledName);
  } else {
    writeCentred(rs, "\"Thou mayest not quaff potions within city limits!\"");
  }
  write(rs, "\n");
  pressAKey(rs);
}

// How many knights go along; nothing when the answer is refused. A number
// no retinue could hold is asked again.
std::optional<std::int64_t> askEscort(RunState& rs) {
  const Player& player = rs.player;
  if (player.retinue == 0) return 0;
  std::int64_t escort = -1;
  // The upper limit lets the caller store the answer in 16 bits without losing anything.
  while (escort < 0 || escort > UINT16_MAX) {
    write(rs, "How many knights shall accompany thee? ");
    escort = leadingNumber(readLine(rs, 6));
  }
  // One potion is for the player himself, so 5 potions carry at most 4 knights. The subtraction is
  // done in signed 64 bits, so no potions gives -1 and not a huge number.
  if (std::int64_t{player.potions} - 1 < escort) {
    write(rs, "Thou hast not enough potions.\n");
    pressAKey(rs);
    return std::nullopt;
  }
  if (player.retinue < escort) {
    write(rs, "There are not that many warriors with thee!");
    pressAKey(rs);
    return std::nullopt;
  }
  return escort;
}

std::optional<Location> askDestination(RunState& rs) {
  for (;;) {
    write(rs, "\n");
    writeCentred(rs, "Where dost thou wish to go?");
    writeCentred(rs, "Enter coordinate, A0-Z9");
    writeCentred(rs, "(XX for menu, M5 for Camelot)");
    const std::string answer = upperCase(readLine(rs, 2));
    if (answer == "XX") return std::nullopt;
    // Text that is no square of the map brings the question back; XX is the only way out without a
    // destination.
    if (const std::optional<Location> square = Location::parse(answer)) return square;
  }
}

// A spoiled potion lands the player on a square of its own choosing, and
// some of his knights where he meant to go; returns where he lands.
Location spoiledPotion(RunState& rs, Location chosen) {
  Player& player = rs.player;
  const int column = rs.rng.random(kColumns);
  const int row = rs.rng.random(kRows);
  const Location landing{static_cast<char>('A' + column), static_cast<char>('0' + row)};
  writeCentred(rs, fill("My %s, the potion hath gone BAD!", {rs.titleWord}));
  writeCentred(rs, fill("Thou hast arrived at %s", {landing.text()}));
  // A divisor from 3 to 10 picks the strays: of 12 knights, a 5 sends 2 astray and leaves 10. The
  // retinue has already been cut to the escort, so only knights who drank are counted.
  const int share = rs.rng.random(8) + 3;
  const int strays = player.retinue / share;
  County* meant = countyAt(rs.kingdom, chosen);
  // Strays wait as guards on open land to be employed later. In a city, or on a square marked by a
  // patrol or the dragon, the number is left alone, and the strays are gone from the retinue all
  // the same.
  if (meant && meant->terrain != Terrain::kCity && meant->guards >= 0) meant->guards = adjusted(meant->guards, strays);
  if (strays > 0) {
    player.retinue = adjusted(player.retinue, -strays);
    writeCentred(rs, fill("%u of thy knights went where they should have", {strays}));
    writeCentred(rs, fill("and only %u came with thee!", {unsigned{player.retinue}}));
  }
  pressAKey(rs);
  setColour(rs, 15);
  return landing;
}

}  // namespace

void march(RunState& rs) {
  Player& player = rs.player;
  // Reckoned once, before anything is asked, and signed, so an overrun budget gives a negative
  // number and not a large one.
  const int movesLeftOnEntry = moveBudget(player) - player.movesUsed;
  rs.gauntletFlung = false;
  Location working = player.location;
  const std::string answer = askDirection(rs, working, movesLeftOnEntry);
  if (answer == "+") {
    setColour(rs, 15);
    // Staying put still plays out the square, but no move is counted and the chance gains and
    // losses of the terrain are passed over.
    arriveOnSquare(rs, true);
    return;
  }
  if (answer[0] == 'N' || answer[0] == 'S') {
    stepRow(rs, working, answer[0] == 'N' ? -1 : 1);
    // A diagonal is two steps in turn: from C4, NE goes to C3 and then D3. If the row step went
    // over the edge, the column step starts from the square chance picked and may go over the edge
    // itself.
    if (answer.size() == 2) stepColumn(rs, working, answer[1] == 'W' ? -1 : 1);
  } else {
    stepColumn(rs, working, answer[0] == 'W' ? -1 : 1);
  }
  player.location = working;
  arriveOnSquare(rs, false);
}

void potionJourney(RunState& rs) {
  Player& player = rs.player;
  County* here = countyAt(rs.kingdom, player.location);
  // Tested before any question is asked. The dragon's square is not barred, so a potion can still
  // carry the player away from it.
  if (here && (here->terrain == Terrain::kCity || here->guards == kPatrolGuards)) {
    refuseThePotion(rs, here->terrain != Terrain::kCity);
    return;
  }
  clearScreen(rs);
  writeFormatted(rs, "Thou hast %d %s and ", {unsigned{player.potions}, plural(player.potions, "potion", "potions")});
  writeFormatted(rs, "%u of thy guards %s with thee.\n",
                 {unsigned{player.retinue}, plural(player.retinue, "is", "are")});
  writeFormatted(rs, "Thou art located at %s\n", {player.location.text()});
  write(rs, "\n");

  const std::optional<std::int64_t> escort = askEscort(rs);
  if (!escort) return;
  const auto knights = static_cast<std::uint16_t>(*escort);
  if (knights != player.retinue) {
    const unsigned left = unsigned(player.retinue - knights);
    writeFormatted(rs, "Thou art leaving behind %u %s\n", {left, plural(left, "knight", "knights")});
    write(rs, "which could have been guarding thy fiefs!  They\n");
    write(rs, "will likely seek employ elsewhere.\n");
  }
  const std::optional<Location> chosen = askDestination(rs);
  if (!chosen) return;

  write(rs, "\n");
  writeFormatted(rs, "Thou hast chosen to travel to %s\n", {chosen->text()});
  writeFormatted(rs, "along with %d of thy knights.\n", {unsigned{knights}});
  writeFormatted(rs, "The trip will cost thee %d %s.\n",
                 {unsigned{knights} + 1, plural(knights + 1, "potion", "potions")});
  write(rs, "Is this correct?    (Y)es\n");
  write(rs, "                    (N)o\n");
  write(rs, "                    (Q)uit to Menu  ");
  const char answer = getHotKey(rs, "ynq", 'n');
  write(rs, "\n");
  // N and Q both end here with retinue, potions and location untouched; from the next line on the
  // journey is paid for.
  if (answer != 'y') return;

  // Knights left behind wait where he stood for whoever passes next, except
  // on the dragon's square, whose mark they must not change: they flee.
  if (knights < player.retinue && here && here->guards >= 0)
    here->guards = adjusted(here->guards, player.retinue - knights);
  rs.gauntletFlung = false;
  player.potions = adjusted(player.potions, -(std::int64_t{knights} + 1));
  player.retinue = knights;

  Location destination = *chosen;
  // The draw runs from 5 to 30 and is set against the purse in whole hundreds, so gold spoils
  // potions. Up to 599 coins they never spoil, at 600 only a draw of 5 does it, and from 3100 on
  // they always do.
  const int spoil = rs.rng.random(26) + 5;
  if (spoil < player.purse / 100) destination = spoiledPotion(rs, *chosen);
  // Set before the call, because arriveOnSquare reads the square from the player and not from an
  // argument.
  player.location = destination;
  arriveOnSquare(rs, false);
}

}  // namespace bm2
