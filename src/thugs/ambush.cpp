/*
 * Plays out a pending contract against the current player when his moves used match one of its
 * attempts. checkForAmbush picks one of three paths by the kind of contract and the square he
 * stands on: a wait or a giving up, a battle, or a theft. The paths share rs.currentContract and
 * rs.contractState, where 1 is pending and 2 is struck. A strike ends in a letter to the hirer and
 * then pauseAfter, whose mark tells standingContracts to drop the contract at the departure.
 */
#include "thugs/ambush.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "door/terminal.h"
#include "state/counts.h"
#include "text/text_utils.h"
#include "messages/pigeons.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// A victim whose titled name is longer than this is named without his title
// in the hirer's letter, so that the square still fits the line.
constexpr std::size_t kLongestNameInLetter = 34;

// A square for which countyAt finds no county counts as no city, so highwaymen may strike there
// and a cutpurse may not.
bool inACity(const RunState& rs) {
  const County* county = countyAt(rs.kingdom, rs.player.location);
  return county && county->terrain == Terrain::kCity;
}

// The pointer leads into rs.players, so what is added through it lands in the roll itself. It is
// null when no noble there matches the contract, and callers must test it.
Player* hirerOf(RunState& rs) {
  for (Player& other : rs.players)
    if (isHiredBy(rs.currentContract, other)) return &other;
  return nullptr;
}

// A titled name of 34 characters keeps its title; at 35 the bare name is used instead.
std::string victimAt(const RunState& rs) {
  std::string victim = titledName(rs.player);
  if (victim.size() > kLongestNameInLetter) victim = rs.player.name;
  return fill("%s at %s", {victim, rs.player.location.text()});
}

// The letter is addressed from the contract, not from the roll, so it is posted even when hirerOf
// finds nobody.
void sendToHirer(RunState& rs, std::string_view date, std::array<std::string, 4> lines, std::string from) {
  Message letter;
  letter.to = rs.currentContract.hirer;
  letter.date = std::string(date);
  letter.lines = std::move(lines);
  letter.from = std::move(from);
  postMessage(rs, letter);
}

// Must come last in a strike: -1 overwrites the strength that the battle, the amulet and the
// letters still read. With contractState at 2 it is the mark by which standingContracts knows that
// the contract was carried out.
void pauseAfter(RunState& rs) {
  rs.currentContract.strength = -1;
  pressAKey(rs);
  setColour(rs, 15);
}

// The sum is made as an int and held at 65535, so a great retinue cannot wrap round to a small
// one: 65530 knights and 15 more give 65535. A negative count adds nobody.
std::uint16_t addKnights(std::uint16_t retinue, int more) {
  return static_cast<std::uint16_t>(std::min<int>(retinue + std::max(more, 0), UINT16_MAX));
}

// The victim is out of the thugs' reach at this attempt.
void putOffOrGiveUp(RunState& rs, bool highwaymen) {
  const ThugContract& contract = rs.currentContract;
  // With attempts at 3 and 7, a victim out of reach at 3 is only noted here and the contract stays
  // pending; out of reach again at 7, he falls through to the giving up below.
  if (rs.player.movesUsed == contract.attempts[0] && !rs.firstAttemptPutOff) {
    rs.firstAttemptPutOff = true;
    return;
  }
  // Seen again at the first attempt's count (a command that did not move),
  // the thugs still wait for their second attempt.
  if (rs.player.movesUsed != contract.attempts[1]) return;
  rs.contractState = 2;
  const std::string victim = titledName(rs.player);
  if (highwaymen) {
    sendToHirer(rs, rs.today,
                {"So sorry, Your Grace, but thy enemy", fill("%s wast within", {victim}),
                 "the protection of a city on each attempt", "we made.  Call on us again sometime."},
                "The Highwaymen");
  } else {
    sendToHirer(rs, rs.today,
                {"So sorry, Your Grace", fill("but %s", {victim}), "did not enter a city for either of",
                 "my attempts to snatch the gold."},
                "Your Cutpurse");
  }
  rs.currentContract.strength = -1;
  // Back to 0, unlike after a strike: standingContracts drops a contract only when the state is
  // not 0, so this one stays in the file. The -1 is not saved with it, since the file is read
  // afresh there. With the state no longer 1, checkForAmbush also leaves the victim alone for the
  // rest of the visit.
  rs.contractState = 0;
}

// Fights rounds until one side or both have nobody left, adding the dead knights to `slain` for
// the letter and the closing words. The loop tests at its end, so a victim without knights still
// sees one round, in which nobody can fall.
void battle(RunState& rs, int& slain) {
  ThugContract& contract = rs.currentContract;
  Player& victim = rs.player;
  do {
    // The smaller side bounds the losses of both, so neither count can drop below zero. With 12
    // highwaymen against 5 knights, neither side loses more than 5 in the first round.
    const int most = std::min<int>(contract.strength, victim.retinue);
    const int thugsDead = rs.rng.random(most + 1);
    const int knightsDead = rs.rng.random(most + 1);
    victim.retinue = static_cast<std::uint16_t>(victim.retinue - knightsDead);
    contract.strength = static_cast<std::int16_t>(contract.strength - thugsDead);
    slain += knightsDead;
    write(rs, "\n");
    writeCentred(rs, "STATUS of the BATTLE");
    writeCentred(rs, "~~~~~~~~~~~~~~~~~~~~");
    writeCentred(rs, "YOU             THEM");
    writeCentred(rs, fill("%4d    dead    %4d", {knightsDead, thugsDead}));
    writeCentred(rs, fill("%4u   remain   %4d", {unsigned{victim.retinue}, int{contract.strength}}));
    pressAKey(rs);
    setColour(rs, 15);
  } while (victim.retinue > 0 && contract.strength > 0);
}

void highwaymenStrike(RunState& rs) {
  ThugContract& contract = rs.currentContract;
  Player& victim = rs.player;
  clearScreen(rs);
  write(rs, "\n\n");
  writeCentred(rs, fill("Thou hast been attacked by a band of %d %s!",
                        {int{contract.strength}, plural(contract.strength, "highwayman", "highwaymen")}));
  // checkForAmbush acts only on state 1, so this keeps the band from striking a second time at the
  // other attempt.
  rs.contractState = 2;
  if (victim.flags & kHighwaymenAmuletFlag) {
    write(rs, "\n");
    write(rs, "They are overwhelmed by the amulet you wear, and beg your forgiveness.\n");
    writeFormatted(rs, "They inform you that they were sent by %s\n", {contract.hirer});
    write(rs, "And you take them into your service as knights of your retinue\n");
    // The whole band joins, so this has to read the strength before pauseAfter overwrites it.
    victim.retinue = addKnights(victim.retinue, contract.strength);
    // The amulet is spent by this one use. The return below skips the battle, so gold and potions
    // stay with the victim.
    victim.flags &= static_cast<std::uint16_t>(~kHighwaymenAmuletFlag);
    sendToHirer(rs, contract.date,
                {fill("I was attacked by your highwaymen at %s", {victim.location.text()}),
                 "but they were overcome by the power of", "my magic.  They hath told me thy name,",
                 "and thou canst be assured of my wrath!"},
                titledName(victim));
    pauseAfter(rs);
    return;
  }
  int slain = 0;
  battle(rs, slain);
  if (victim.retinue == 0) {
    write(rs, "\n\n\n\n");
    write(rs, "Thou hast no knights left to defend thee!\n");
    if (contract.strength == 0) write(rs, "but the highwaymen have all been slain as well.\n");
  }
  // When both sides fall in the same round this is false, and the victim keeps his gold and
  // potions although he has no knights left.
  const bool thugsStand = contract.strength > 0;
  if (thugsStand) {
    write(rs, "\nThey spare thy life, but relieve thee of thy gold and potions.\n");
    if (!isBlank(contract.parting)) {
      write(rs, "Before riding away, one of them says to you\n");
      writeFormatted(rs, "\"%s\"\n\n", {contract.parting});
    }
    // The potions go to a hirer who is still on the roll; a hirer who has
    // left loses them to the road.
    if (Player* hirer = hirerOf(rs))
      hirer->potions = static_cast<std::uint16_t>(std::min<int>(hirer->potions + victim.potions, UINT16_MAX));
    // The letter quotes the purse and the potions, so it has to be written before both are set to
    // zero below.
    sendToHirer(
        rs, rs.today,
        {victimAt(rs), "was attacked by your highwaymen, who",
         fill("slew %d %s.  They stole %ld %s,",
              {slain, plural(slain, "knight", "knights"), victim.purse, plural(victim.purse, "coin", "coins")}),
         fill("and delivered %u %s to thee.", {unsigned{victim.potions}, plural(victim.potions, "potion", "potions")})},
        "Congratulations!");
    victim.purse = 0;
    victim.potions = 0;
  } else {
    sendToHirer(rs, rs.today,
                {victimAt(rs), "was attacked by your highwaymen, who",
                 fill("slew %d %s, but alas, they too", {slain, plural(slain, "knight", "knights")}),
                 "were slain!  Thy mission hast failed."},
                "Better Luck Next Time!");
    write(rs, "\n");
    writeCentred(rs, "Thou hast slain the rogues!");
    if (slain > 0) writeCentred(rs, fill("But alas, at a cost of %d good knights!", {slain}));
    writeCentred(rs, "A pity we know not who sent them.  What a shame thou didst not own an amulet!");
  }
  pauseAfter(rs);
}

void cutpurseStrikes(RunState& rs) {
  ThugContract& contract = rs.currentContract;
  Player& victim = rs.player;
  // A purse with no coin in it (or only a debt) gives him nothing to take.
  const bool amulet = (victim.flags & kCutpurseAmuletFlag) != 0;
  // A wearer of the amulet is never treated as having an empty purse, so he reads the snatching
  // headline before the amulet's own lines, whatever he carries.
  const bool emptyPurse = victim.purse <= 0 && !amulet;
  clearScreen(rs);
  write(rs, "\n\n");
  writeCentred(rs, emptyPurse ? "A clever cutpurse hast cut thy purse strings, but found it empty!"
                              : "Thou hast had thy gold snatched by a clever cutpurse!");
  rs.contractState = 2;
  if (amulet) {
    write(rs, "\n");
    write(rs, "He has been overwhelmed by the amulet you wear, and begs your forgiveness.\n");
    writeFormatted(rs, "He informs you that he was sent by %s\n", {contract.hirer});
    write(rs, "And you take him into your service as a knight of your retinue\n");
    victim.retinue = addKnights(victim.retinue, 1);
    victim.flags &= static_cast<std::uint16_t>(~kCutpurseAmuletFlag);
    sendToHirer(rs, contract.date,
                {fill("I was accosted by your cutpurse at %s", {victim.location.text()}),
                 "but he was overcome by the power of", "my magic.  He hast told me thy name,",
                 "and thou canst be assured of my wrath!"},
                titledName(victim));
    pauseAfter(rs);
    return;
  }
  writeCentred(rs, emptyPurse ? "He rushes quickly away to tell his master that nothing was taken."
                              : "He rushes quickly away to divide the spoils with his master.");
  if (!isBlank(contract.parting)) {
    writeCentred(rs, "As he rushes away down the heavily trafficked streets, he shouts back");
    writeCentred(rs, fill("\"%s\"", {contract.parting}));
  }
  write(rs, "\n");
  if (emptyPurse) {
    sendToHirer(rs, rs.today,
                {victimAt(rs), "hast met mishap with thy cutpurse,", "but carried not a single coin!",
                 "Nothing was taken."},
                "Better Luck Next Time!");
  } else {
    // The victim loses the whole purse but the hirer gains half, rounded down: of 101 coins he
    // gets 50. The sum is made in 64 bits so that it cannot overflow before fitGold takes it.
    if (Player* hirer = hirerOf(rs)) hirer->purse = fitGold(std::int64_t{hirer->purse} + victim.purse / 2);
    sendToHirer(rs, rs.today,
                {victimAt(rs), "hast met mishap with thy cutpurse!",
                 fill("%ld gold %s %s taken, of which",
                      {victim.purse, plural(victim.purse, "piece", "pieces"), plural(victim.purse, "was", "were")}),
                 "half have been added to thy purse!"},
                "Congratulations!");
    // Emptied only now, because the hirer's share and the letter above are both worked out from
    // the full purse.
    victim.purse = 0;
  }
  pauseAfter(rs);
}

}  // namespace

void checkForAmbush(RunState& rs) {
  if (rs.contractState != 1 || isMonarch(rs.player)) return;
  const ThugContract& contract = rs.currentContract;
  if (rs.player.movesUsed != contract.attempts[0] && rs.player.movesUsed != contract.attempts[1]) return;
  // findThugContract sets exactly one of the two contract flags for a pending contract, so without
  // this one the thug is a cutpurse.
  const bool highwaymen = (rs.player.flags & kHighwaymenContractFlag) != 0;
  const bool outOfReach = highwaymen ? inACity(rs) : (!inACity(rs) || rs.player.location == kCamelot);
  if (outOfReach) {
    putOffOrGiveUp(rs, highwaymen);
  } else if (highwaymen) {
    highwaymenStrike(rs);
  } else {
    cutpurseStrikes(rs);
  }
}

}  // namespace bm2
