/*
 * Sends one knight a single square by the compass and tells what he found. The direction is turned
 * into one or two steps on a copy of the player's location, so the player himself does not move.
 * If every step stays on the map, the target is marked as known and one of two reports follows,
 * for a city or for open land. Each way out charges its own price in moves and knights, and
 * quitting with + costs nothing.
 */
#include "realm/scouting.h"

#include <string>

#include "door/input.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "door/textlib.h"
#include "realm/compass.h"
#include "state/move_budget.h"
#include "state/counts.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// Each scout who rides over the map's edge is gone, and so is a move (never
// past the day's budget).
void loseTheScout(RunState& rs) {
  write(rs, "Your scout dropped off the edge of the\n");
  write(rs, "world and is lost forever!");
  rs.player.retinue = adjusted(rs.player.retinue, -1);
  rs.player.movesUsed = adjusted(rs.player.movesUsed, 1);
  keepWithinBudget(rs.player);
  pressAKey(rs);
  setColour(rs, 15);
}

std::string askDirection(RunState& rs) {
  for (;;) {
    if ((rs.player.flags & kExpertModeFlag) == 0) {
      setColour(rs, 14);
      write(rs, "\n");
      showSection(rs, Library::Second, "COMPASS", false);
    }
    write(rs, "Direction? (+ to quit)  ");
    std::string answer = upperCase(readLine(rs, 2));
    // Anything but a compass answer brings the question back, so callers can read the first letter
    // without testing for an empty string.
    if (isCompassAnswer(answer)) return answer;
  }
}

// One step of the scout; false when it took him over the edge.
bool stepRow(RunState& rs, Location& target, int by) {
  // Rows run from '0' in the north to '9' in the south. The edge is tested before the step, so
  // target never leaves the map.
  if (target.row == (by < 0 ? '0' : '9')) {
    loseTheScout(rs);
    return false;
  }
  target.row = static_cast<char>(target.row + by);
  return true;
}

bool stepColumn(RunState& rs, Location& target, int by) {
  if (target.column == (by < 0 ? 'A' : 'Z')) {
    loseTheScout(rs);
    return false;
  }
  target.column = static_cast<char>(target.column + by);
  return true;
}

void reportOnACity(RunState& rs, const County& county, Location target) {
  Player& player = rs.player;
  setColour(rs, 9);
  player.movesUsed = adjusted(player.movesUsed, 2);
  // Two moves may be charged when only one is left, so the count is held at the day's budget.
  keepWithinBudget(player);
  showSection(rs, Library::Second, "SCOUTLATE", false);
  writeFormatted(rs, "%s located at %s.\n", {county.name, target.text()});
  // A city square without a record is given an empty one, whose owner is blank, so the lines about
  // owner, guards and coffers are skipped.
  const City city = county.city.value_or(City{});
  if (!city.owner.empty()) {
    writeFormatted(rs, "which is owned by %s\n", {city.owner});
    writeFormatted(rs, "and defended by %d warrior", {int{county.guards}});
    write(rs, county.guards > 1 ? "s.\n" : ".\n");
    writeFormatted(rs, "They have collected %d %s for their owner\n",
                   {int{city.coffers}, plural(city.coffers, "coin", "coins")});
    for (const Player& other : rs.players) {
      // The owner is known only by his titled name, so he is looked up in the players' table; if
      // no one there bears it, nothing is said of his whereabouts.
      if (titledName(other) != city.owner) continue;
      write(rs, other.location == target ? "who is in the city at this time.\n" : "Who is not there at present.\n");
      break;
    }
  }
  writeFormatted(rs, "Their daily tax rate is %d gold %s.\n",
                 {int{city.taxRate}, plural(int{city.taxRate}, "piece", "pieces")});
  write(rs, "\n");
  showSection(rs, Library::Second, "FLAYED", false);
  // The scout is lost in any city, owned or not, yet his report stands and the square stays on the
  // map.
  player.retinue = adjusted(player.retinue, -1);
  pressAKey(rs);
  setColour(rs, 15);
}

void reportOnTheLand(RunState& rs, const County& county, Location target) {
  write(rs, "\n");
  write(rs, "Your scout comes riding back hard,\n");
  writeFormatted(rs, "dismounts, salutes, and says \"My %s,\n", {rs.titleWord});
  write(rs, "I went to " + target.text() + " and found " + county.name + "!\n");
  // Runs through the whole table without stopping, since several nobles may be near the same
  // square.
  for (const Player& other : rs.players) {
    if (other.location != target) continue;
    writeFormatted(rs, "I saw also the herald of %s\n", {titledName(other)});
    write(rs, "who must be somewhere in the vicinity.\n");
    write(rs, "\n");
  }
  write(rs, "You award him a medal and a pat on the back.\n");
  write(rs, "His excursion cost you only one move.\n");
  // The menu refuses the command when no move is left, so one more cannot pass the budget and
  // needs no cap.
  rs.player.movesUsed = adjusted(rs.player.movesUsed, 1);
  pressAKey(rs);
}

}  // namespace

void scoutingReport(RunState& rs) {
  clearScreen(rs);
  write(rs, "\n\n\n");
  if (rs.player.retinue == 0) {
    write(rs, "Thou hast no knights to send scouting!\n");
    pressAKey(rs);
    return;
  }
  write(rs, "Your chief scout salutes and asks which\n");
  write(rs, "direction you wish him to reconnoiter.\n");
  const std::string answer = askDirection(rs);
  if (answer == "+") return;

  // Each step over an edge loses a scout of its own.
  Location target = rs.player.location;
  bool arrived = true;
  if (answer[0] == 'N' || answer[0] == 'S') {
    arrived = stepRow(rs, target, answer[0] == 'N' ? -1 : 1);
    // stepColumn stands before && so that it runs even when the row step has failed. From A0, NW
    // thus loses two scouts and charges two moves; with the operands swapped, the second loss
    // would be skipped.
    if (answer.size() == 2) arrived = stepColumn(rs, target, answer[1] == 'W' ? -1 : 1) && arrived;
  } else {
    arrived = stepColumn(rs, target, answer[0] == 'W' ? -1 : 1);
  }
  if (!arrived) return;

  // Reached only when no step went over the edge, so a lost scout adds nothing to the player's
  // map.
  markKnown(rs.player, target);
  const County* county = countyAt(rs.kingdom, target);
  if (!county) return;
  if (county->terrain == Terrain::kCity) {
    reportOnACity(rs, *county, target);
  } else {
    reportOnTheLand(rs, *county, target);
  }
}

}  // namespace bm2
