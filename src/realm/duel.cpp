/*
 * Stages a duel between the current player and the first uncrowned noble on his square, from the
 * challenge to the letter the rival receives. duelOnThePlain reckons the player's stake,
 * makeTheTerms settles what each side puts up or calls the duel off, fightTheContests plays up to
 * three contests, and only then do take and give move the loser's stake. Two Stake values carry
 * the bargain between those steps, and makeTheTerms may rewrite both, so the payment must follow
 * them and not the purses.
 */
#include "realm/duel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "door/input.h"
#include "door/terminal.h"
#include "door/textlib.h"
#include "messages/pigeons.h"
#include "state/counts.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// One rate serves for valuing a stake and for swapping one kind of wealth for the other, which is
// what keeps the two stakes equal in worth after a swap.
constexpr std::int64_t kGoldPerPotion = 25;
// A wager worth less than this is laughed off the plain.
constexpr std::int64_t kLeastWager = 200;
// Tales are numbered from 0 to 5. There must be at least three, since a duel can run to three
// jousts and joust would otherwise look forever for an untold one.
constexpr int kJoustTales = 6;

constexpr std::array<std::string_view, 3> kWeapons = {"a mace and dagger", "a net and trident",
                                                      "a sword and shield"};

// Gold and potions put up by one side; worth 25 gold a potion.
struct Stake {
  std::int64_t gold = 0;
  std::int64_t potions = 0;
};
// 150 gold and 2 potions come to 200, which just reaches kLeastWager.
std::int64_t valueOf(const Stake& stake) { return stake.gold + kGoldPerPotion * stake.potions; }

struct Pronouns {
  std::string_view him, he, his;
};
// Only a name that begins with exactly "Lord" is given the male forms; every other name gets the
// female ones. The views point at literals, so they stay good after the call.
Pronouns pronounsOf(std::string_view titled) {
  if (titled.starts_with("Lord")) return {"him", "he", "his"};
  return {"her", "she", "her"};
}

// The first noble camped on the challenger's square who does not wear the crown.
Player* rivalOnThisPlain(RunState& rs) {
  // The result points into rs.players, and the duel holds on to it until the stakes are paid, so
  // the roll must not be resized or reordered in between.
  for (Player& other : rs.players)
    if (!isMonarch(other) && other.location == rs.player.location) return &other;
  return nullptr;
}

// The colour is set after the key press, so the text that follows has it whatever the pause used.
void pause(RunState& rs, int colour) {
  pressAKey(rs);
  setColour(rs, colour);
}

// One joust of the duel: no tale is told twice in one duel.
bool joust(RunState& rs, std::array<bool, kJoustTales>& told) {
  clearScreen(rs);
  write(rs, "\n\n\n");
  int tale = 0;
  // Draws again until an untold tale comes up; the caller's array remembers them across the whole
  // duel.
  do {
    tale = rs.rng.random(kJoustTales);
  } while (told[static_cast<std::size_t>(tale)]);
  told[static_cast<std::size_t>(tale)] = true;
  setColour(rs, 10);
  showSection(rs, Library::Main, "JOUST" + std::to_string(tale), true);
  pressAKey(rs);
  // The tale drawn decides the joust: 0 to 2 are wins and 3 to 5 are losses, so the texts must be
  // kept in that order. As tales are not repeated, the odds shift: after one win, only two of the
  // five left are wins.
  return tale <= 2;
}

// Armed combat: the weapons are chosen again until they differ.
bool fightWithArms(RunState& rs) {
  clearScreen(rs);
  setColour(rs, 10);
  showSection(rs, Library::Second, "ARMS", false);
  setColour(rs, 14);
  for (;;) {
    write(rs, "\n\n");
    showSection(rs, Library::Second, "CHOOSE", false);
    // The keys 1 to 3 become indexes 0 to 2 into kWeapons, the same range as the rival's draw.
    const int mine = getHotKey(rs, "123") - '1';
    const int theirs = rs.rng.random(3);
    setColour(rs, 11);
    writeFormatted(rs, "\n\nThou art standing upon an open plain with %s.\n", {kWeapons[static_cast<std::size_t>(mine)]});
    writeFormatted(rs, "\nThy opponent, carrying %s, emerges from the camp.\n",
                   {kWeapons[static_cast<std::size_t>(theirs)]});
    // Equal weapons settle nothing: the tie is told, both sides choose afresh, and it does not
    // count as a contest.
    if (mine == theirs) {
      showSection(rs, Library::Main, "DUELTIE", false);
      pressAKey(rs);
      continue;
    }
    // Each pairing gets its own number, the challenger's weapon counting threes: net (1) against
    // mace (0) is 3, sword (2) against net (1) is 7. Ties would be 0, 4 and 8 and never get this
    // far.
    const int bout = 3 * mine + theirs;
    // Most pairings have two tellings with the same outcome, a bare name and one ending in A. Bout
    // 7 has a third, ending in B, and that one is lost, so the challenger's sword beats the net
    // two times in three. His net against the rival's sword, bout 5, is always lost.
    const int turn = bout == 7 ? rs.rng.random(3) : rs.rng.random(2);
    std::string tale = "DUEL" + std::to_string(bout);
    if (turn != 0) tale += turn == 1 ? "A" : "B";
    showSection(rs, Library::Main, tale, false);
    pressAKey(rs);
    // Mace falls to net, net to sword, sword to mace; sword against net may turn.
    return !(bout == 1 || bout == 5 || bout == 6 || tale == "DUEL7B");
  }
}

// The best of three: true when the challenger wins two.
bool fightTheContests(RunState& rs) {
  setColour(rs, 15);
  showSection(rs, Library::Second, "OKTERMS", false);
  setColour(rs, 14);
  write(rs, "Which do you choose?  ");
  const bool jousting = getHotKey(rs, "jh") == 'j';
  // Kept here and not in joust, so that it outlives a single joust and starts clean for each duel.
  std::array<bool, kJoustTales> told{};
  int fought = 0;
  int won = 0;
  // fought - won is the number of losses, so the loop stops as soon as either side has two and
  // never runs past three contests.
  while (won < 2 && fought - won < 2) {
    if (jousting ? joust(rs, told) : fightWithArms(rs)) ++won;
    ++fought;
    // The tally is shown only while the duel is undecided: either 1 lost out of 1, 1 won out of 1,
    // or 1 won out of 2.
    if (won < 2 && fought < 3 && fought - won < 2) {
      writeCentred(rs, won == 0 ? fill("\nThou hast thus far lost %d out of %d.", {fought, fought})
                                : fill("\nThou hast thus far won %d out of %d.", {won, fought}));
      pressAKey(rs);
    }
    setColour(rs, 15);
  }
  return won == 2;
}

// The gold is added in 64 bits before being fitted to the purse. Called with the same stake as
// take, so that what one side loses is what the other is given.
void give(Player& to, const Stake& stake) {
  to.purse = fitGold(std::int64_t{to.purse} + stake.gold);
  to.potions = adjusted(to.potions, stake.potions);
}
void take(Player& from, const Stake& stake) {
  from.purse = fitGold(std::int64_t{from.purse} - stake.gold);
  from.potions = adjusted(from.potions, -stake.potions);
}

// The text breaks off in mid-sentence, and the caller must go on with the line that begins
// "companion". It reads the live purse, so it belongs after the stakes have changed hands.
void tellOfThyPurse(RunState& rs) {
  writeFormatted(rs, "Thy purse containest %ld gp's, and thou hast %u %s.  Thy charming\n",
                 {static_cast<long>(rs.player.purse), static_cast<unsigned>(rs.player.potions),
                  plural(rs.player.potions, "potion", "potions")});
}

// The terms: the rival's stake, and the challenger's (formed again when he
// accepts a poorer rival's all). False when no duel is fought.
bool makeTheTerms(RunState& rs, Player& rival, const Pronouns& their, Stake& mine, Stake& theirs) {
  // Four cases are tried in order: the rival can match both kinds, he has nothing, his all is
  // worth less than the wager, or he has worth enough but is short of one kind. Only the stakes
  // are written; no purse changes.
  const Player& me = rs.player;
  // A purse below zero counts as empty, so a debt does not lower the worth of his potions.
  const std::int64_t gold = std::max<std::int32_t>(rival.purse, 0);
  const std::int64_t potions = rival.potions;
  if (gold >= mine.gold && potions >= mine.potions) {
    theirs = mine;
    write(rs, "Your opponent makes no reply to your challenge, but only snarls at you and\n");
    writeFormatted(rs, "begins donning %s battle trappings.  You interpret this as acceptance.\n", {their.his});
    return true;
  }
  const std::int64_t worth = gold + kGoldPerPotion * potions;
  if (worth == 0) {
    write(rs, "Thy opponent wanders about the camp, opening packs and purses, and says,\n");
    setColour(rs, 14);
    write(rs, "\"I would be happy to take you up on your wager, but alas, I have no gold or\n");
    write(rs, "potions upon me at this time.  Perhaps I can take thy gold on another day.\"\n");
    pressAKey(rs);
    return false;
  }
  // Compared by worth and not by kind. An equal worth falls through to the swaps below.
  if (worth < valueOf(mine)) {
    setColour(rs, 14);
    write(rs, "\"I came unprepared for such a challenge, and have not enough wealth upon my\n");
    write(rs, "person to match such a wager,\" ");
    setColour(rs, 3);
    write(rs, "saith thy opponent, ");
    setColour(rs, 14);
    write(rs, "\"but if thou wouldst\n");
    writeFormatted(rs, "accept, I offer all I have, %ld %s of gold and %u %s, as a prize\n",
                   {static_cast<long long>(gold), plural(gold, "piece", "pieces"), static_cast<long long>(potions),
                    plural(potions, "potion", "potions")});
    write(rs, "in the unlikely event thou shouldst best me.  Is this good enough?\" (y/N)  ");
    // No is the default answer, and declining ends the duel with nothing lost.
    if (getHotKey(rs, "yn", 'n') != 'y') {
      setColour(rs, 14);
      write(rs, "'Tis as I suspected, thou art a greedy knave without honor!");
      setColour(rs, 3);
      write(rs, " your adversary\nsays, dismissing you.\n");
      pressAKey(rs);
      return false;
    }
    theirs = {gold, potions};
    // The challenger matches it: potions for potions, gold for gold, and
    // what he lacks of either made up in the other.
    std::int64_t shyPotions = 0;
    std::int64_t shyGold = 0;
    // Example: the challenger has 300 gold and 4 potions, the rival 50 gold and 6 potions, worth
    // 200. The challenger puts up 4 potions and 50 gold, then 2 x 25 more gold for the potions he
    // lacks: 100 gold and 4 potions, also 200.
    mine.potions = std::min<std::int64_t>(me.potions, theirs.potions);
    shyPotions = theirs.potions - mine.potions;
    mine.gold = std::min<std::int64_t>(me.purse, theirs.gold);
    shyGold = theirs.gold - mine.gold;
    mine.gold += std::min<std::int64_t>(kGoldPerPotion * shyPotions, me.purse - mine.gold);
    // The other way round: with 30 gold and 10 potions against 100 gold and 2 potions, he is 70
    // gold short. Three more potions cover 75, and the 5 over comes back, leaving 25 gold and 5
    // potions, worth 150 like the rival's stake.
    while (shyGold > 0 && mine.potions < me.potions) {
      ++mine.potions;
      shyGold -= kGoldPerPotion;
    }
    // Change for the last potion comes back out of the gold he put up.
    if (shyGold < 0) mine.gold -= std::min(-shyGold, mine.gold);
    return true;
  }
  // From here the rival's worth is at least the wager's, so he can be short of one kind only, and
  // his surplus of the other covers it.
  if (potions < mine.potions) {
    setColour(rs, 14);
    write(rs, "\"I have not enough potions to match thee, but I will substitute five and twenty\n");
    write(rs, "pieces of gold for each potion that I am shy,\" ");
    setColour(rs, 3);
    write(rs, "saith thy opponent.  ");
    theirs.potions = potions;
    // Against 100 gold and 10 potions, a rival with 300 gold and 4 potions stakes his 4 potions
    // and 100 + 25 x 6 = 250 gold, worth 350 on both sides.
    theirs.gold = std::min(gold, mine.gold + kGoldPerPotion * (mine.potions - potions));
  } else {
    setColour(rs, 14);
    write(rs, "\"I have not enough gold to match thee, but I will substitute one potion\n");
    write(rs, "for every five and twenty pieces of gold that I am shy,\" ");
    setColour(rs, 3);
    write(rs, "saith thy opponent.\n");
    theirs.gold = gold;
    theirs.potions = mine.potions;
    std::int64_t shyGold = mine.gold - gold;
    // Against 210 gold and 2 potions, a rival with 100 gold and 10 potions is 110 short. Five
    // extra potions cover 125, so shyGold ends at -15.
    while (shyGold > 0 && theirs.potions < potions) {
      ++theirs.potions;
      shyGold -= kGoldPerPotion;
    }
    // The overpaid part of the last potion comes off his gold, never below zero: in that example
    // 100 - 15 = 85 gold with 7 potions, worth 260 like the wager.
    if (shyGold < 0) theirs.gold -= std::min(-shyGold, theirs.gold);
  }
  setColour(rs, 14);
  writeFormatted(rs, "\"Therefore I am putting up %u %s and %ld %s of gold.\"\n",
                 {static_cast<long long>(theirs.potions), plural(theirs.potions, "potion", "potions"),
                  static_cast<long long>(theirs.gold), plural(theirs.gold, "piece", "pieces")});
  return true;
}

}  // namespace

void duelOnThePlain(RunState& rs) {
  // Set before anything can end the visit, so it stands even when no rival is found, the wager is
  // scorned or the terms fail.
  rs.gauntletFlung = true;
  Player* found = rivalOnThisPlain(rs);
  if (!found) return;
  Player& rival = *found;
  Player& me = rs.player;
  const std::string rivalName = titledName(rival);
  const std::string myName = titledName(me);
  // One test picks both the opening text and the companion's name in the closing lines, so the two
  // agree.
  const bool lordly = rs.titleWord == "Lord" || rs.titleWord == "King";
  const std::string_view companion = lordly ? "farmer's daughter" : "strapping farm lad";
  const Pronouns their = pronounsOf(rivalName);

  setColour(rs, 3);
  showSection(rs, Library::Main, lordly ? "FARMERS_DAUGHTER" : "STRAPPING_FARM_LAD", false);
  writeCentred(rs, rivalName);
  writeFormatted(rs, "\nHurling your gauntlet into the pavilion, you challenge %s to test steel with\n", {their.him});
  writeFormatted(rs, "thee, if %s hast the courage.\n\n", {their.he});
  writeFormatted(rs, "%s comes stumbling out of %s tent, blinking\n", {rivalName, their.his});
  write(rs, "at the bright sunlight.  From behind the tent flap you hear a squeal and catch\n");
  writeFormatted(rs, "a glimpse of bare flesh, and you realize that %s, too, has been sampling the\n", {their.he});
  write(rs, "local delights.  ");
  setColour(rs, 14);
  write(rs, "\"Courage?\" ");
  setColour(rs, 3);
  write(rs, "booms thy adversary, ");
  setColour(rs, 14);
  write(rs, "\"It takes no courage\n");
  writeFormatted(rs, "to face THEE, %s!\"\n\n", {myName});
  setColour(rs, 3);
  showSection(rs, Library::Main, "TITTERING", false);

  writeFormatted(rs, "\"I have in my purse %ld %s of gold, and I have also %u %s in my\n",
                 {static_cast<long>(me.purse), plural(me.purse, "piece", "pieces"), static_cast<unsigned>(me.potions),
                  plural(me.potions, "potion", "potions")});
  write(rs, "possession.  I offer this as a wager to prove that my boast is not idle!\n\n");
  pause(rs, 3);

  // The stakes are reckoned here and change hands only when the duel is
  // decided, so a visit that ends before then leaves both purses whole.
  Stake mine{std::max<std::int32_t>(me.purse, 0), me.potions};
  // A worth of exactly 200 is accepted; 199 is scorned.
  if (valueOf(mine) < kLeastWager) {
    showSection(rs, Library::Main, "SCORNED", false);
    pause(rs, 3);
    return;
  }
  Stake theirs;
  // mine is passed by reference and may come back smaller than the boast made above.
  if (!makeTheTerms(rs, rival, their, mine, theirs)) return;

  const bool won = fightTheContests(rs);
  write(rs, "\n\n\n");
  if (won) {
    setColour(rs, 138);
    writeCentred(rs, "CONGRATULATIONS!!!  YOU WON!!!");
    setColour(rs, 14);
    writeCentred(rs, fill("Thou hast defeated %s!", {rivalName}));
    writeCentred(rs, fill("Thou receivest thy own wager of %ld gold %s and %u %s,",
                          {static_cast<long long>(mine.gold), plural(mine.gold, "piece", "pieces"),
                           static_cast<long long>(mine.potions), plural(mine.potions, "potion", "potions")}));
    writeCentred(rs, fill("as well as thy opponent's bet of %ld gold %s and %u %s.",
                          {static_cast<long long>(theirs.gold), plural(theirs.gold, "piece", "pieces"),
                           static_cast<long long>(theirs.potions), plural(theirs.potions, "potion", "potions")}));
    // Only the rival's stake moves. The challenger's own wager never left his purse, so
    // "receiving" it back needs no payment.
    take(rival, theirs);
    give(me, theirs);
    write(rs, "\n\n");
    setColour(rs, 15);
    tellOfThyPurse(rs);
    writeFormatted(rs, "companion, the %s, beams up at you and winks, so you\n", {companion});
    write(rs, "return to your tent, deciding to dally a bit longer upon the plain.\n\n");
    postMessage(rs, {rivalName,
                     rs.today,
                     {"Thy aide informs thee that while thou", "wast tippling in the plains, thou lost",
                      fill("a duel to %s", {myName}),
                      fill("costing thee %ld gp's and %u %s.",
                           {static_cast<long long>(theirs.gold), static_cast<long long>(theirs.potions),
                            plural(theirs.potions, "Potion", "Potions")})},
                     "Such is the price of intemperance!"});
  } else {
    setColour(rs, 140);
    writeCentred(rs, "THY OPPONENT HAST DEFEATED THEE!!!!");
    setColour(rs, 14);
    if (me.retinue > 0) writeCentred(rs, "Thou hast been shamed before thy knights!");
    writeCentred(rs, fill("Thy opponent rides off with %ld of thy gold pieces and %u of thy Potions!",
                          {static_cast<long long>(mine.gold), static_cast<long long>(mine.potions)}));
    // Here the challenger's stake moves, and the rival's stays where it is.
    take(me, mine);
    give(rival, mine);
    write(rs, "\n\n");
    postMessage(rs, {rivalName,
                     rs.today,
                     {"While thou was tenting in the plains,", fill("a drunken %s", {myName}),
                      "challenged thee to a duel and lost. Thou",
                      fill("hast thus won %ld gp's and %u %s.",
                           {static_cast<long long>(mine.gold), static_cast<long long>(mine.potions),
                            plural(mine.potions, "potion", "potions")})},
                     "Thy honor is unsullied!"});
    tellOfThyPurse(rs);
    writeFormatted(rs, "companion, the %s, spits in your face and runs away, you\n", {companion});
    write(rs, "return to your tent, lest anyone should notice the anguish you are suffering.\n\n");
  }
  pause(rs, 14);
}

}  // namespace bm2
