/*
 * Draws the realm's menu, reads one key and carries out its command, over and over until a command
 * has run. Each pass takes one Standing of the player's square, has allowedKeys build the accepted
 * keys, and looks the pressed key up in the command table. The same table supplies the lines of
 * the full menu, while allowedKeys decides the keys by its own branches, so a new or changed
 * command must be altered in both. Flags kept in RunState link this menu with marches and
 * meetings: a rival seen on a plain, for one, opens a command here.
 */
#include "realm/questing_menu.h"

#include <string_view>

#include "market/shops.h"
#include "crown/dragon.h"
#include "crown/wizard.h"
#include "door/exit_path.h"
#include "door/input.h"
#include "door/personal_options.h"
#include "door/terminal.h"
#include "door/textlib.h"
#include "messages/pigeons.h"
#include "realm/battle.h"
#include "realm/cities.h"
#include "realm/duel.h"
#include "crown/guard_orders.h"
#include "realm/map_screen.h"
#include "state/move_budget.h"
#include "realm/patrol.h"
#include "realm/scouting.h"
#include "realm/travel.h"
#include "thugs/ambush.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// A command either ran (the menu returns to the main loop) or was refused or
// only changed how the menu looks (the menu is shown again).
enum class Outcome { Ran, ShowAgain };

// Where the player stands and what that square holds, taken once a call.
struct Standing {
  // Null when the player's location names no square. The helpers below allow for that, so the menu
  // still works and simply offers nothing that depends on terrain.
  const County* county = nullptr;
  bool inCamelot = false;
  bool onCity = false;
  bool ownsCity = false;  // the city's owner is the player's titled name
};

// Ownership is a comparison of names: the city's stored owner must equal the player's present
// titled name exactly. A city square without a city record counts as not owned.
Standing standingOf(const RunState& rs) {
  Standing here;
  here.county = countyAt(rs.kingdom, rs.player.location);
  here.inCamelot = rs.player.location == kCamelot;
  if (here.county && here.county->terrain == Terrain::kCity) {
    here.onCity = true;
    here.ownsCity = here.county->city && here.county->city->owner == titledName(rs.player);
  }
  return here;
}

// A missing square reads as 0 guards. Numbers below zero are marks and not counts, such as the -1
// of a royal patrol, so callers test the sign before treating the result as knights.
std::int16_t guardsHere(const Standing& here) { return here.county ? here.county->guards : 0; }
bool terrainIs(const Standing& here, Terrain terrain) { return here.county && here.county->terrain == terrain; }
bool onForestOrMountains(const Standing& here) {
  return terrainIs(here, Terrain::kForest) || terrainIs(here, Terrain::kMountains);
}
bool onDragonsSquare(const Standing& here) { return guardsHere(here) == kDragonGuards; }
bool atBlackMarket(const RunState& rs) {
  return rs.player.location == Location{'A', '0'} || rs.player.location == Location{'Z', '9'};
}

// The tests of the full menu's lines, one for each command.
bool offersPatrol(const RunState& rs, const Standing& here) {
  // The guards must not be negative: a patrol or the dragon already marks such a square, and a new
  // patrol would overwrite that mark.
  return isMonarch(rs.player) && onForestOrMountains(here) && rs.player.retinue >= 100 && guardsHere(here) >= 0;
}
bool offersReturn(const RunState&, const Standing& here) { return here.inCamelot; }
bool offersAlways(const RunState&, const Standing&) { return true; }
bool offersPotion(const RunState& rs, const Standing&) {
  return movesLeft(rs.player) > 0 && !isMonarch(rs.player) && rs.player.potions > 0;
}
bool offersDragon(const RunState& rs, const Standing& here) {
  // The dragon has a move limit of its own, kLastMoveForTheDragon, because the fight may use up
  // several moves at once.
  return !isMonarch(rs.player) && onDragonsSquare(here) && rs.player.movesUsed < kLastMoveForTheDragon;
}
bool offersMarch(const RunState& rs, const Standing&) { return movesLeft(rs.player) > 0; }
bool offersHunt(const RunState& rs, const Standing& here) {
  return here.onCity && !here.inCamelot && movesLeft(rs.player) >= kHuntMoves;
}
bool offersScouts(const RunState& rs, const Standing&) {
  return movesLeft(rs.player) > 0 && rs.player.retinue > 0;
}
bool offersGuardOrders(const RunState& rs, const Standing& here) {
  // Ownership is enough in any city; in Camelot the monarch may give the orders without being its
  // stored owner.
  return here.onCity && (here.ownsCity || (isMonarch(rs.player) && here.inCamelot));
}
bool offersCapture(const RunState& rs, const Standing& here) {
  return here.onCity && !here.ownsCity && !here.inCamelot && movesLeft(rs.player) > 0;
}
bool offersBlackMarket(const RunState& rs, const Standing& here) {
  return atBlackMarket(rs) && !onDragonsSquare(here);
}
bool offersGauntlet(const RunState& rs, const Standing& here) {
  // rivalMet is set by meetRival on a plain and cleared at the next arrival, while gauntletFlung
  // is cleared by march and potionJourney. The offer therefore lasts only while the player stays
  // near the banner he saw.
  return terrainIs(here, Terrain::kPlain) && rs.rivalMet && !rs.gauntletFlung;
}
bool offersWizard(const RunState& rs, const Standing&) { return rs.player.location == rs.wizardSquare; }

void pause(RunState& rs, std::string_view message) {
  write(rs, message);
  pressAKey(rs);
}

// The commands, each tested again when its key arrives.
Outcome postAPatrol(RunState& rs, const Standing& here) {
  // The count of a hundred knights is left out here, since patrolDecree itself refuses a retinue
  // that is too small.
  if (!isMonarch(rs.player) || !onForestOrMountains(here) || guardsHere(here) < 0) return Outcome::ShowAgain;
  patrolDecree(rs);
  return Outcome::Ran;
}

Outcome returnToCamelot(RunState& rs, const Standing& here) {
  if (!here.inCamelot) return Outcome::ShowAgain;
  // A banished noble is refused only after the key is pressed: R is still listed for him in
  // Camelot, and the message tells him why he may not enter.
  if (isSet(rs.player, kBanishedFlag)) {
    pause(rs, "Thou hast been banished from Camelot and art forbidden to enter the city!\n");
    return Outcome::ShowAgain;
  }
  // menuPass sets this flag again at each display in Camelot, so it has to be cleared here, after
  // the last display, for the return to take effect.
  rs.camelotQuest = false;
  return Outcome::Ran;
}

Outcome examineTheMap(RunState& rs, const Standing&) {
  mapScreen(rs);
  return Outcome::Ran;
}

Outcome takeAPotion(RunState& rs, const Standing&) {
  // The limit is the subject's own budget, since P is offered to nobody but subjects.
  if (rs.player.potions == 0 || rs.player.movesUsed >= kSubjectMoves) return Outcome::ShowAgain;
  potionJourney(rs);
  return Outcome::Ran;
}

Outcome killTheDragon(RunState& rs, const Standing& here) {
  // The fight may cost three moves: it wants two left, as the menu offers it.
  if (!offersDragon(rs, here)) return Outcome::ShowAgain;
  fightTheDragon(rs);
  return Outcome::Ran;
}

Outcome travel(RunState& rs, const Standing&) {
  if (movesLeft(rs.player) == 0) return Outcome::ShowAgain;
  march(rs);
  return Outcome::Ran;
}

Outcome huntForANoble(RunState& rs, const Standing& here) {
  if (!here.onCity || here.inCamelot) return Outcome::ShowAgain;
  // The price is tested here and not in offersHunt, so a noble too poor to pay still sees the
  // command and learns what it costs.
  if (rs.player.purse < kHuntPrice) {
    pause(rs, fill("Thou must have %d coins, Your Grace.\n", {kHuntPrice}));
    return Outcome::ShowAgain;
  }
  huntForNoble(rs);
  return Outcome::Ran;
}

Outcome seeAScoutingReport(RunState& rs, const Standing&) {
  if (movesLeft(rs.player) == 0) return Outcome::ShowAgain;
  scoutingReport(rs);
  return Outcome::Ran;
}

// No Outcome is returned, which holds only as long as exitPath ends the visit and does not come
// back.
Outcome exitTheGame(RunState& rs, const Standing&) { exitPath(rs); }

Outcome changeTheGuard(RunState& rs, const Standing& here) {
  if (!offersGuardOrders(rs, here)) return Outcome::ShowAgain;
  guardOrders(rs);
  return Outcome::Ran;
}

Outcome captureThisFief(RunState& rs, const Standing& here) {
  // Camelot needs no test of its own here because allowedKeys does not offer C there.
  if (movesLeft(rs.player) == 0 || !here.onCity || here.ownsCity) return Outcome::ShowAgain;
  captureFief(rs);
  return Outcome::Ran;
}

Outcome visitTheBlackMarket(RunState& rs, const Standing& here) {
  if (!offersBlackMarket(rs, here)) return Outcome::ShowAgain;
  blackMarket(rs);
  return Outcome::Ran;
}

Outcome dispatchAMessage(RunState& rs, const Standing&) {
  writeLetter(rs);
  return Outcome::Ran;
}

Outcome askTheWiseMen(RunState& rs, const Standing&) {
  choiceViewer(rs, "questhlp.bml");
  return Outcome::Ran;
}

Outcome editPersonalOptions(RunState& rs, const Standing&) {
  personalOptions(rs);
  return Outcome::Ran;
}

Outcome flingTheGauntlet(RunState& rs, const Standing& here) {
  if (!offersGauntlet(rs, here)) return Outcome::ShowAgain;
  duelOnThePlain(rs);
  return Outcome::Ran;
}

Outcome toggleExpertMode(RunState& rs, const Standing&) {
  // Flipping the bit and asking for the menu again redraws it at once in the other form, full or
  // expert.
  rs.player.flags ^= kExpertModeFlag;
  return Outcome::ShowAgain;
}

Outcome seekTheWizard(RunState& rs, const Standing& here) {
  // The order matters: wizardReceives is asked only when the player stands on the wizard's square.
  // A refusal by either test shows the menu again.
  if (!offersWizard(rs, here) || !wizardReceives(rs)) return Outcome::ShowAgain;
  visitWizard(rs);
  return Outcome::Ran;
}

// One row ties a key to its menu line, the test for listing that line and the function that runs
// it. The test governs the listing alone; which keys are accepted is settled in allowedKeys.
struct Command {
  char key;
  std::string_view menuLine;  // empty for the key that is never listed
  bool (*offered)(const RunState&, const Standing&);
  Outcome (*carryOut)(RunState&, const Standing&);
  bool needsMoves;  // listed only among the commands shown while moves are left
};

// Every command, in the order of the full menu's lines.
constexpr Command kCommands[] = {
    {'+', "    (+)  Post a Patrol\n", offersPatrol, postAPatrol, false},
    {'r', "    (R)  Return to the Main Menu\n", offersReturn, returnToCamelot, false},
    {'m', "    (M)  Examine thy Map of Brandmere\n", offersAlways, examineTheMap, false},
    {'p', "    (P)  Take a Traveling Potion\n", offersPotion, takeAPotion, true},
    {'k', "    (K)  Kill The DRAGON!\n", offersDragon, killTheDragon, true},
    {'t', "    (T)  Travel (March) to the next Fief\n", offersMarch, travel, true},
    {'h', "    (H)  Hunt for a Noble in Hiding\n", offersHunt, huntForANoble, true},
    {'s', "    (S)  See a Scouting Report\n", offersScouts, seeAScoutingReport, true},
    {'x', "    (X)  Exit the Game\n", offersAlways, exitTheGame, false},
    {'g', "    (G)  Change thy City's Guard\n", offersGuardOrders, changeTheGuard, false},
    {'c', "    (C)  Capture this Fief!\n", offersCapture, captureThisFief, false},
    {'b', "    (B)  Visit the Black Market\n", offersBlackMarket, visitTheBlackMarket, false},
    {'d', "    (D)  Dispatch a Message to a Player\n", offersAlways, dispatchAMessage, false},
    {'a', "    (A)  Ask Thy Wise Men for Advice\n", offersAlways, askTheWiseMen, false},
    {'e', "    (E)  Edit Your Personal Options\n", offersAlways, editPersonalOptions, false},
    {'f', "    (F)  Fling the Gauntlet!\n", offersGauntlet, flingTheGauntlet, false},
    {'?', "    (?)  Toggle Expert Mode On/Off\n", offersAlways, toggleExpertMode, false},
    // Never listed: the old man tells who may find the wizard, and where.
    {'w', "", offersWizard, seekTheWizard, false},
};

void checkCarrier(RunState& rs) {
  leaveIfHungUp(rs);
}

void showMenuLines(RunState& rs, const Standing& here) {
  const bool movesRemain = movesLeft(rs.player) > 0;
  for (const Command& command : kCommands) {
    // An empty line hides the wizard's command from the full menu, just as allowedKeys leaves it
    // out of the expert line.
    if (command.menuLine.empty() || (command.needsMoves && !movesRemain)) continue;
    if (command.offered(rs, here)) write(rs, command.menuLine);
  }
}

void showSituation(RunState& rs) {
  const Player& player = rs.player;
  write(rs, "\n");
  // Used moves at or above the budget read as "all", so an overrun never shows as, say, 13 of 12.
  const std::string used = player.movesUsed >= moveBudget(player) ? "all" : std::to_string(player.movesUsed);
  writeFormatted(rs, "Thou hast used %s of thy %d moves.\n", {used, moveBudget(player)});
  if (!isMonarch(player))
    writeFormatted(
        rs, "There %s %s %s with thee.\n",
        {plural(player.potions, "is", "are"), player.potions == 0 ? std::string("no") : std::to_string(player.potions),
         plural(player.potions, "potion", "potions")});
  writeFormatted(rs, "%u of thy knights %s in thy company.\n",
                 {unsigned{player.retinue}, plural(player.retinue, "is", "are")});
  writeFormatted(rs, "In thy purse %s %ld %s of gold\n",
                 {plural(player.purse, "is", "are"), long{player.purse}, plural(player.purse, "piece", "pieces")});
}

// One display of the menu and one key; true when the command ran.
bool menuPass(RunState& rs) {
  clearScreen(rs);
  setColour(rs, 15);
  writeCentred(rs, fill("Thou art at %s on a quest for adventure and riches!", {rs.player.location.text()}));
  // Decided afresh at each display, so a noble whose menu opens in Camelot counts as on a quest
  // until returnToCamelot clears it.
  rs.camelotQuest = rs.player.location == kCamelot;
  checkTime(rs);
  showSituation(rs);
  write(rs, "What wouldst thou do now?  ");
  write(rs, "\n");
  setColour(rs, 15);

  // Taken before the key is read and handed to the command, which thus judges the same square the
  // menu described.
  const Standing here = standingOf(rs);
  const bool expert = isSet(rs.player, kExpertModeFlag);
  if (!expert) write(rs, "\n");
  // This call also prints the expert line, so it has to come after the heading and before the key
  // is read, even when only the keys are wanted.
  const std::string keys = allowedKeys(rs, expert);
  if (expert) {
    write(rs, "\n");
  } else {
    showMenuLines(rs, here);
  }
  checkCarrier(rs);
  const char key = getHotKey(rs, keys);
  for (const Command& command : kCommands)
    if (command.key == key) return command.carryOut(rs, here) == Outcome::Ran;
  // A key without a row in the table counts as a refusal, and the menu is shown again.
  return false;
}

}  // namespace

// Keys and printed line grow together. A subject on an ordinary plain with moves left, five
// knights, no potions and no rival in sight gets the keys "mxdaets?" and the line "Enter Choice :
// M,X,D,A,E,T,S,?".
std::string allowedKeys(RunState& rs, bool showExpertLine) {
  const Standing here = standingOf(rs);
  const Player& player = rs.player;
  const bool subject = !isMonarch(player);
  const bool movesRemain = player.movesUsed < moveBudget(player);
  std::string keys = "mxdae";
  std::string line = "Enter Choice : M,X,D,A,E,";
  const auto offer = [&](char key, bool listed = true) {
    keys += key;
    if (listed) {
      // Keys are lower case and the line shows capitals; '+' is no letter, so it is passed through
      // instead of being shifted.
      line += static_cast<char>(key == '+' ? '+' : key - 'a' + 'A');
      line += ',';
    }
  };
  if (here.inCamelot) offer('r');
  if (movesRemain) {
    offer('t');
    if (subject && player.potions > 0) offer('p');
    if (player.retinue > 0) offer('s');
    if (subject && onDragonsSquare(here) && player.movesUsed < kLastMoveForTheDragon) offer('k');
  }
  if (atBlackMarket(rs) && guardsHere(here) > kDragonGuards) offer('b');
  if (offersGauntlet(rs, here)) offer('f');
  if (here.onCity) {
    // Guard orders and capture exclude each other: an owner cannot capture his own city, and
    // nobody is offered the capture of Camelot.
    if (here.ownsCity || (!subject && here.inCamelot)) {
      offer('g');
    } else if (!here.inCamelot && movesRemain) {
      offer('c');
    }
    if (offersHunt(rs, here)) offer('h');
  } else if (offersPatrol(rs, here)) {
    offer('+');
  }
  // Accepted but not printed, so that the wizard's square does not give itself away.
  if (offersWizard(rs, here)) offer('w', false);
  keys += '?';
  line += '?';
  if (showExpertLine) write(rs, line);
  return keys;
}

void questingMenu(RunState& rs) {
  checkCarrier(rs);
  // Ambushers get one chance for each visit to the menu; a refused command or a redraw does not
  // bring them back.
  checkForAmbush(rs);
  while (!menuPass(rs)) {
  }
  checkCarrier(rs);
}

}  // namespace bm2
