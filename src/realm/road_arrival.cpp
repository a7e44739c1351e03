/*
 * Plays out what a noble finds on the square he has reached. The move is paid first, then come the
 * old man, the dragon or a city, and on open land the waiting knights, the terrain's event, its
 * toll and a rival. The dragon and cities end the arrival early, so the later steps see open land
 * only. A county's guards number serves both as a count of waiting knights and, below zero, as the
 * mark of a patrol or the dragon. The desert streak and the rivalMet flag live in RunState and
 * outlast the arrival.
 */
#include "realm/road_arrival.h"

#include <algorithm>
#include <string>

#include "door/input.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "door/textlib.h"
#include "realm/cities.h"
#include "realm/compass.h"
#include "state/move_budget.h"
#include "realm/battle.h"
#include "state/counts.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// Robin Hood's band is kind to a player whose charity is above this.
constexpr int kKindToThePoor = 50;
// A rich man's purse, which the merry men leave alone.
constexpr int kRichPurse = 500;

void addMoves(Player& player, std::int64_t moves) { player.movesUsed = adjusted(player.movesUsed, moves); }

// For squares whose guards are negative; such a mark also spares the marcher the terrain's event.
void dragonOrPatrol(RunState& rs, const County& county) {
  if (county.guards == kDragonGuards) {
    write(rs, "The DRAGON has frightened all the bandits away!\n");
    return;
  }
  write(rs, rs.monarchTitledName + " has placed a patrol upon these roads, and\n");
  write(rs, "they are safe from bandits for the duration of this reign.\n");
}

void meetTheMerryMen(RunState& rs) {
  Player& player = rs.player;
  write(rs, "\n");
  showSection(rs, Library::Main, "ROBINHOOD", true);
  // Charity is spent by kindness: a player at 60 with 200 gold leaves with 500 gold and charity
  // 30, so the next band he meets will rob him. A robbed purse goes to 0, and an empty one is
  // filled with 100.
  if (player.charity > kKindToThePoor) {
    if (player.purse > kRichPurse) {
      showSection(rs, Library::Second, "KEEPYOURPURSE", true);
    } else {
      showSection(rs, Library::Second, "300GP", true);
      player.purse += 300;
    }
    // Unlike the other adjustments in this file, this one passes its own lower limit, the smallest
    // value of the type.
    player.charity = adjusted(player.charity, -30, std::numeric_limits<std::int16_t>::min());
    return;
  }
  if (player.purse != 0) {
    writeCentred(rs, "that your gold is gone, as are the merry men.");
    player.purse = 0;
  } else {
    writeCentred(rs, "that they have filled it with 100 gold pieces!");
    player.purse = 100;
  }
}

// Each terrain's event; true when the square may cost the marcher knights.
bool crossDesert(RunState& rs, County&, bool) {
  showSection(rs, Library::Main, "DESERT", false);
  return true;
}

bool wadeSwamp(RunState& rs, County&, bool remain) {
  showSection(rs, Library::Main, "SWAMP", false);
  if (!remain) addMoves(rs.player, 1);  // a swamp square costs two moves
  // The extra move could carry the count past the day's budget when the marcher arrives on his
  // last move, so it is held there.
  keepWithinBudget(rs.player);
  return true;
}

bool rideForest(RunState& rs, County& county, bool remain) {
  showSection(rs, Library::Main, "FOREST", false);
  if (county.guards < 0) {
    dragonOrPatrol(rs, county);
    return false;
  }
  const int draw = rs.rng.random(10);
  // The merry men show themselves on two draws in ten, and only to a small company that has really
  // moved.
  if (draw < 2 && rs.player.retinue <= 10 && !remain) meetTheMerryMen(rs);
  return false;
}

bool climbMountains(RunState& rs, County& county, bool remain) {
  if (county.guards < 0) {
    dragonOrPatrol(rs, county);
    return false;
  }
  showSection(rs, Library::Main, "MOUNTAINS", false);
  // One draw settles both luck and amount: 7 means seven potions, so 2 become 9, while 11 to 30
  // find nothing. A third of the draws succeed.
  const int found = rs.rng.random(30) + 1;
  if (found <= 10 && !remain) {
    write(rs, "Lucky you!  " + std::to_string(found) + " of them are unbroken!\n");
    rs.player.potions = adjusted(rs.player.potions, found);
    write(rs, "Your potion inventory is now " + std::to_string(rs.player.potions) + "\n");
  }
  return true;
}

bool crossPlain(RunState& rs, County&, bool remain) {
  showSection(rs, Library::Main, "PLAINS", false);
  const int draw = rs.rng.random(10);
  if (draw < 3 && !remain) {
    write(rs, "\n");
    write(rs, "And today is no exception!  You move so\n");
    write(rs, "quickly that this move is not counted.\n");
    // Gives back the move arriveOnSquare has just counted: 4 used become 5 on arrival and 4 again
    // here. A player who stayed put paid nothing, so he gets nothing back.
    addMoves(rs.player, -1);
  }
  return false;
}

// Indexed by the numeric value of Terrain, so the entries must stand in the order of its
// enumerators. The null entry is never called because arriveOnSquare returns from a city before it
// looks here.
bool (*const kTerrainEvents[])(RunState&, County&, bool) = {
    nullptr,  // a city has its visit instead
    crossDesert, wadeSwamp, rideForest, crossPlain, climbMountains,
};

// The desert's heat, the swamp's mire and the mountain passes take a share
// of the retinue, the more the longer the desert lasts.
void loseKnightsOnTheWay(RunState& rs) {
  Player& player = rs.player;
  const std::int64_t share = rs.rng.random(5) + 6;
  // The product is taken in 64 bits and capped at the whole retinue. With 60 knights, a streak of
  // 2 and a share of 6, 60 * 3 / 6 = 30 are lost; a streak of 9 would give 100, cut to 60. Five
  // knights in a swamp lose none, as 5 / 6 rounds down to 0.
  const std::int64_t lost = std::min<std::int64_t>(player.retinue * (std::int64_t{rs.desertStreak} + 1) / share,
                                                   player.retinue);
  if (lost == 0) {
    write(rs, "Happily, no knights were lost this move.\n");
    return;
  }
  player.retinue = adjusted(player.retinue, -lost);
  writeFormatted(rs, "Alas! %d of thy knights %s slain this move.\n", {lost, plural(lost, "was", "were")});
  write(rs, "Thou hast but " + std::to_string(player.retinue) + " of thy retinue left.\n");
}

void meetTheDragon(RunState& rs, const County& county) {
  setColour(rs, 12);
  write(rs, "\n");
  write(rs, "A gargantuan, horn-scaled dragon belching fire and spewing noxious liquids\n");
  writeFormatted(rs, "comes racing toward you from the %s.  Your agile steed carries you\n",
                 {terrainWord(county.terrain)});
  showSection(rs, Library::Second, "BONEYARD", false);
  write(rs, "\n");
  pressAKey(rs);
  setColour(rs, 15);
}

// Knights left on the square by a potion journey: the player takes on as
// many as he likes, from none to all of them.
void employWaitingKnights(RunState& rs, County& county) {
  for (;;) {
    setColour(rs, 10);
    writeCentred(rs, fill("There %s %d %s who hath been", {plural(county.guards, "is", "are"), int{county.guards},
                                                           plural(county.guards, "knight", "knights")}));
    showSection(rs, Library::Second, "ABANDONED", true);
    setColour(rs, 14);
    writeCentred(rs, "How many wilt thou employ?");
    setColour(rs, 15);
    const long hired = leadingNumber(readLine(rs, 6));
    // A number below zero or above those waiting puts the whole question again; 0 is a valid
    // answer and leaves them all where they are.
    if (hired < 0 || hired > county.guards) continue;
    rs.player.retinue = adjusted(rs.player.retinue, hired);
    county.guards = adjusted(county.guards, -hired);
    return;
  }
}

}  // namespace

void arriveOnSquare(RunState& rs, bool remain) {
  Player& player = rs.player;
  if (!remain) addMoves(player, 1);
  // Cleared before anything can happen, so a banner seen on the last square does not carry over;
  // meetRival sets it again if a rival is here.
  rs.rivalMet = false;
  // The count already includes this move, so the warning comes on the first move of the day.
  // Staying put can bring the test round again, but meetTheOldMan speaks only once.
  if (player.movesUsed == 1 && (player.flags & (kHighwaymenContractFlag | kCutpurseContractFlag)) &&
      player.charity > 3)
    meetTheOldMan(rs);

  County* county = countyAt(rs.kingdom, player.location);
  if (!county) return;  // a stored location that is no square: nothing there to meet
  // Brought up to date before the losses are reckoned, so the first desert square already counts
  // as 1. Staying put in the desert lengthens the streak too, and any other terrain ends it.
  rs.desertStreak = county->terrain == Terrain::kDesert ? adjusted(rs.desertStreak, 1) : 0;
  markKnown(player, player.location);
  const bool camelot = player.location == kCamelot;
  if (!camelot) writeCentred(rs, fill("Thou art at %s which is %s.", {player.location.text(), county->name}));

  if (county->guards == kDragonGuards) {
    meetTheDragon(rs, *county);
    return;
  }
  if (county->terrain == Terrain::kCity) {
    if (!camelot) visitCity(rs);
    return;
  }
  // Comes before the terrain's event, so the hired knights count at once: 8 knights joined by 5
  // make 13, too many for the merry men, and all 13 share the losses of the road.
  if (county->guards > 0) employWaitingKnights(rs, *county);

  write(rs, "\n");
  const bool costly = kTerrainEvents[static_cast<std::size_t>(county->terrain)](rs, *county, remain);
  if (costly && !remain && player.retinue > 0) loseKnightsOnTheWay(rs);

  // Only the first rival found in the table is met, even when several stand on the square.
  // meetRival does its own waiting for a key, hence the return.
  for (std::size_t rival = 0; rival < rs.players.size(); ++rival) {
    if (rs.players[rival].location == player.location) {
      meetRival(rs, rival);
      return;
    }
  }
  pressAKey(rs);
}

void meetRival(RunState& rs, std::size_t rivalIndex) {
  // An index outside the table throws here, before anything is written.
  const std::string rival = titledName(rs.players.at(rivalIndex));
  const County* county = countyAt(rs.kingdom, rs.player.location);
  if (county && county->terrain == Terrain::kPlain) {
    writeCentred(rs, "Off across the plain you see a fluttering banner");
    writeCentred(rs, fill("bearing the coat of arms of %s.", {rival}));
    write(rs, "\n");
    // The flag is what makes the questing menu offer the gauntlet; no fight starts from here on a
    // plain.
    rs.rivalMet = true;
    pressAKey(rs);
    return;
  }
  write(rs, "\n\n");
  writeCentred(rs, "You have encountered one of your rivals!");
  writeCentred(rs, fill("It is %s!", {rival}));
  writeCentred(rs, fill("Your guard is made up of %d %s.",
                        {unsigned{rs.player.retinue}, plural(rs.player.retinue, "knight", "knights")}));
  write(rs, "\n");
  pressAKey(rs);
  setColour(rs, 15);
  fightBattle(rs, rival);
  setColour(rs, 15);
}

void meetTheOldMan(RunState& rs) {
  // The mark is set at the end of the speech, so callers may call this freely and need not
  // remember whether he has spoken.
  if (rs.oldManSpoken) return;
  write(rs, "\n\n");
  setColour(rs, 15);
  writeCentred(rs, "You come upon a familiar-looking old man squatting beside the road.  He");
  writeCentred(rs, "beckons, and you stride over to him.  He speaks softly, so you bend to hear.");
  setColour(rs, 2);
  writeCentred(rs, "\"Thou art beset by dangers which thy enemies have placed upon thee,");
  writeCentred(rs, "and before this day is done, misfortune may be thy doom.  It may be");
  writeCentred(rs, fill("too late already, but if thou shouldst travel to %s and type", {rs.wizardSquare.text()}));
  writeCentred(rs, "W   (for (W)arlock), and if thy heart be strong and thy mind quick, thou");
  writeCentred(rs, "mayest win a charm which might be of some comfort to thee in time of need.\"");
  setColour(rs, 15);
  writeCentred(rs, "You thank the old man and offer your purse.  He refuses it and hobbles away.");
  write(rs, "\n\n");
  pressAKey(rs);
  rs.oldManSpoken = true;
}

}  // namespace bm2
