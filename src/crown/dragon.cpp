/*
 * Moves the dragon across the map and plays out a player's attack on it. A special guards value on
 * a county marks the lair, so the map itself holds the dragon's position, and the hoard lies in
 * the kingdom. moveTheDragon finds the mark, shifts it and gathers a city's gold; fightTheDragon
 * makes one draw and passes to victory or defeat. Victory clears the mark, which leads the next
 * move to place a new dragon at random.
 */
#include "crown/dragon.h"

#include <array>
#include <cstdint>

#include "crown/succession.h"
#include "door/terminal.h"
#include "door/textlib.h"
#include "messages/pigeons.h"
#include "state/counts.h"
#include "state/move_budget.h"
#include "state/roll.h"

namespace bm2 {
namespace {

constexpr std::int32_t kLeastHoard = 1000;
constexpr std::string_view kDragonOwner = "The Dragon";
constexpr int kMovesLostToTheDragon = 3;

// The dragon's eight steps by the number drawn; 0 stays where it is.
struct Step {
  int columns;
  int rows;
};
// The draw is the index: 1-3 go to the row with the lower digit, 4 and 5 sideways, 6-8 to the row
// with the higher digit.
constexpr std::array<Step, 9> kSteps = {{
    {0, 0},
    {-1, -1}, {0, -1}, {1, -1},
    {-1, 0}, {1, 0},
    {-1, 1}, {0, 1}, {1, 1},
}};

Location stepFrom(Location from, int draw) {
  const Step step = kSteps[static_cast<std::size_t>(draw)];
  // The width is added before the remainder because a step left from 'A' gives -1, and C++ would
  // keep the minus sign. With it, the step lands on the last column; rows work the same way.
  const int column = (from.column - 'A' + step.columns + kColumns) % kColumns;
  const int row = (from.row - '0' + step.rows + kRows) % kRows;
  return Location{static_cast<char>('A' + column), static_cast<char>('0' + row)};
}

// The dragon leaves a square: nobody holds it and nobody guards it.
void leaveSquare(County& county) {
  // The guards field is also the dragon's mark, so zeroing it stops theDragonsLair from finding
  // this square again.
  county.guards = 0;
  if (county.city) county.city->owner.clear();
}

// The square the dragon lies on, keeping only the last that bears its mark.
County* theDragonsLair(Kingdom& kingdom) {
  County* lair = nullptr;
  for (County& county : kingdom.counties) {
    if (county.guards != kDragonGuards) continue;
    // Each later mark clears the one before it, so at most one is left when the loop ends.
    if (lair) leaveSquare(*lair);
    lair = &county;
  }
  return lair;
}

// Sums in 64 bits and holds the result at the limits of 32, so a huge hoard or purse stops at the
// top instead of wrapping.
std::int32_t addGold(std::int32_t to, std::int64_t gold) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{to} + gold, INT32_MIN, INT32_MAX));
}

void defeatedByTheDragon(RunState& rs) {
  Player& me = rs.player;
  showSection(rs, Library::Second, "FEARSOME", false);
  // Must be tested before movesUsed is raised below. With a budget of 20, 17 moves used means none
  // are left, while 16 used leaves one.
  if (me.movesUsed > moveBudget(me) - kMovesLostToTheDragon - 1) {
    write(rs, "lick your wounds and reconsider.  You discover you have no moves left!\n\n");
  } else {
    write(rs, "lick your wounds and reconsider.  The encounter hast cost thee three moves!\n\n");
  }
  if (me.retinue <= 1) {
    write(rs, "Alone, with no retinue to support thee, you realize a dire need for prayer.\n");
  } else {
    // Halved and rounded down, so seven knights become three. At least two come in here, so one
    // always remains and the purse is spared.
    me.retinue = static_cast<std::uint16_t>(me.retinue / 2);
    writeFormatted(rs, "More than half thy knights hath been slain, and but %d remain.\n",
                   {static_cast<int>(me.retinue)});
  }
  // Only a player who fought without knights gets here with none, and that includes one whose
  // single knight was dropped in fightTheDragon.
  if (me.retinue == 0 && me.purse != 0) {
    write(rs, "The dragon lies curled about thy purse, picking at the shiny coins with a claw.\n");
    rs.kingdom.dragonHoard = addGold(rs.kingdom.dragonHoard, me.purse);
    me.purse = 0;
  }
  // Capped at the budget, so a defeat late in the day costs only the moves that remain.
  me.movesUsed = static_cast<std::uint16_t>(std::min(me.movesUsed + kMovesLostToTheDragon, moveBudget(me)));
  pressAKey(rs);
}

void slayTheDragon(RunState& rs) {
  Player& me = rs.player;
  showSection(rs, Library::Second, "DRAGONTIRES", false);
  write(rs, "\n");
  setColour(rs, 142);
  writeCentred(rs, "THOU HAST SLAIN THE DRAGON!!!!!");
  write(rs, "\n");
  // Read before overthrow, as the greeting, the notice and the last step all depend on who held
  // the crown during the fight.
  const bool crowned = isMonarch(me);
  if (crowned) {
    writeFormatted(rs, "Long live %s!\n\n", {rs.monarchTitledName});
  } else {
    setColour(rs, 9);
    writeFormatted(rs, "Long Live our new ruler, %s!\n\n", {me.name});
    // Posted before overthrow, while rs.monarchTitledName still serves as the name of the ruler
    // being dethroned.
    postMessage(rs, {std::string(kPublicNotice),
                     rs.today,
                     {fill("%s hast slain the DRAGON!", {me.name}), "The kingdom hast been saved from ruin!",
                      fill("!!! Long live the new %s!!!", {(me.flags & kMaleFlag) ? "King " : "Queen "}),
                      fill("%s hast been dethroned!", {rs.monarchTitledName})},
                     "The Royal Heralds"});
  }
  pressAKey(rs);
  setColour(rs, 9);
  clearScreen(rs);

  me.purse = addGold(me.purse, rs.kingdom.dragonHoard);
  rs.kingdom.dragonHoard = 0;
  // A city where it fell keeps the dragon's name until its peasants or a
  // noble take it back.
  if (County* lair = countyAt(rs.kingdom, me.location); lair && lair->guards == kDragonGuards) lair->guards = 0;
  // With the mark cleared above and the square blanked here, nothing points to the dead dragon.
  rs.dragonSquare = Location{};
  if (!crowned) overthrow(rs);
}

}  // namespace

Location moveTheDragon(Kingdom& kingdom, Random& rng) {
  if (kingdom.dragonHoard < kLeastHoard) kingdom.dragonHoard = kLeastHoard;

  Location at;
  if (County* lair = theDragonsLair(kingdom)) {
    at = lair->coord;
    if (const int draw = rng.random(9); draw != 0) {
      // The old square is cleared only when the dragon moves. On a draw of 0 the landing steps
      // below still run for the same square, so gold that a city there has gathered since is eaten
      // as well.
      leaveSquare(*lair);
      at = stepFrom(at, draw);
    }
    // Camelot's walls turn it away: it moves on, never resting there.
    while (at == kCamelot)
      if (const int draw = rng.random(9); draw != 0) at = stepFrom(at, draw);
  } else {
    do {
      const int column = rng.random(kColumns);
      const int row = rng.random(kRows);
      at = Location{static_cast<char>('A' + column), static_cast<char>('0' + row)};
    } while (at == kCamelot);
  }

  // Dereferenced without a test, so countyAt must find a county for every square of the map; both
  // ways of choosing `at` stay within its columns and rows.
  County& landing = *countyAt(kingdom, at);
  landing.guards = kDragonGuards;
  if (landing.city) {
    landing.city->owner = kDragonOwner;
    kingdom.dragonHoard = addGold(kingdom.dragonHoard, landing.city->coffers);
    landing.city->coffers = 0;
  }
  return at;
}

void fightTheDragon(RunState& rs) {
  Player& me = rs.player;
  // Every two knights improve the odds by one: none gives 1 in 100, 40 give 1 in 80, 99 give 1 in
  // 51, and from 100 on it stays at 1 in 50.
  const int odds = me.retinue >= 100 ? 50 : 100 - me.retinue / 2;
  clearScreen(rs);
  setColour(rs, 140);
  writeCentred(rs, "THOU HAST CHOSEN TO SLAY THE FEARSOME DRAGON!");
  write(rs, "\n\n");
  setColour(rs, 10);
  write(rs, "\n");
  writeFormatted(rs, "Serfs marvel at thy courage, knowing thou hast 1 chance in %d of success.\n", {odds});
  if (me.retinue > 1) {
    showSection(rs, Library::Second, "DRAGONCOMES", false);
  } else if (me.retinue == 1) {
    showSection(rs, Library::Second, "UPTHINE", false);
    // A lone knight is lost before the draw, so a defeat finds no retinue and takes the purse too.
    me.retinue = 0;
    write(rs, "Alone but undaunted, you urge your reluctant steed toward the foe.\n\n");
  }
  write(rs, "\n");
  pressAKey(rs);
  setColour(rs, 10);

  if (rs.rng.random(odds) == 0) {
    slayTheDragon(rs);
  } else {
    defeatedByTheDragon(rs);
  }
}

}  // namespace bm2
