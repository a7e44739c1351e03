/*
 * Plays out a noble's stop in the city on his square, moving gold or knights between the city and
 * the current player. visitCity prints who holds the place, then takes one of three ways: the
 * monarch's visit, the owner's, or a plain pause for anyone else. The monarch's way starts a
 * letter to the owner, and whichever tribute is taken finishes and posts it. The tribute flag on
 * the city links the visits: it bars a second tribute and tells the owner that the crown has
 * called. The hunt and the choice over captured leaders stand apart from that path.
 */
#include "realm/cities.h"

#include <string>

#include "text/fill.h"
#include "door/input.h"
#include "door/terminal.h"
#include "door/textlib.h"
#include "messages/message.h"
#include "messages/pigeons.h"
#include "realm/road_arrival.h"
#include "state/counts.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// A guard larger than this pays a tenth in tribute rather than a fourth.
constexpr std::int16_t kManyKnights = 45;

// A tribute already taken is only reported here: the owner still receives whatever is left, and
// the flag is neither set nor cleared.
void showOwnersVisit(RunState& rs, County& county) {
  City& city = *county.city;
  write(rs, "\n");
  write(rs, "\n");
  setColour(rs, 3);
  writeFormatted(rs, "Thy sheriff reports that the coffers containeth %d gold %s.\n",
                 {int{city.coffers}, plural(int{city.coffers}, "coin", "coins")});
  if (city.coffers != 0) write(rs, "He offers them to you, and you place them in your purse.\n");
  if (city.cityFlags & kTributeTakenFlag) {
    writeFormatted(rs, "\nThe captain of the guard reports that the %s hast visited thy city\n", {rs.monarchTitleWord});
    // A title word that begins with K gives "his"; anything else, an empty word included, gives
    // "her".
    const bool king = !rs.monarchTitleWord.empty() && rs.monarchTitleWord.front() == 'K';
    writeFormatted(rs, "already this day, and hast collected %s tribute.\n", {king ? "his" : "her"});
    write(rs, "\n");
  }
  if (city.coffers != 0) {
    // The sum is made in 64 bits and then fitted to the purse, so it cannot overflow on the way.
    // The coffers are zeroed only after they have been added.
    rs.player.purse = fitGold(std::int64_t{rs.player.purse} + city.coffers);
    city.coffers = 0;
    writeFormatted(rs, "Thy purse now containest %ld gold %s.\n",
                   {long{rs.player.purse}, plural(long{rs.player.purse}, "coin", "coins")});
    write(rs, "Good luck getting back to Camelot with it!\n");
  }
  pressAKey(rs);
}

// The tribute in gold: a quarter of the coffers, rounded.
void takeGold(RunState& rs, City& city, Message& letter) {
  setColour(rs, 3);
  write(rs, "\n\nUpon thy arrival, thou art greeted with a fanfare, and multi-hued petals\n");
  write(rs, "are strewn in thy path.  The mayor presents you the key to the city, saying,\n");
  setColour(rs, 14);
  writeFormatted(rs, "\"The city treasury containeth %d gold %s, Your Highness.\n",
                 {int{city.coffers}, plural(int{city.coffers}, "coin", "coins")});
  // Adding 2 before dividing rounds to the nearest coin: coffers of 10 yield 3 and keep 7, while a
  // single coin yields nothing.
  const int tribute = (city.coffers + 2) / 4;
  writeFormatted(rs, "And of course, %d of them belong to thee, as thy just taxes for allowing\n", {tribute});
  write(rs, "your loyal subjects the blessing of living within thy kingdom.\"\n");
  setColour(rs, 3);
  write(rs, "You accept the meager offering from this disagreeable toady, and shrug off\n");
  write(rs, "his invitation to dinner, pleading urgent business of state.\n\n");
  city.coffers = static_cast<std::int16_t>(city.coffers - tribute);
  rs.player.purse = fitGold(std::int64_t{rs.player.purse} + tribute);
  city.cityFlags |= kTributeTakenFlag;
  // showMonarchsVisit has already written the letter's first two texts; this one completes it, so
  // it must be set before posting.
  letter.lines[2] = fill("and took %d gold %s in tribute.", {tribute, plural(tribute, "piece", "pieces")});
  postMessage(rs, letter);
}

// The tribute in knights, from a city whose coffers are empty.
void takeKnights(RunState& rs, County& county, Message& letter) {
  const int guard = county.guards;
  int taken = 0;
  // The test is strict: a guard of exactly 45 still gives the fourth part, 47 / 4 = 11 knights,
  // while one of 46 gives 51 / 10 = 5.
  if (guard > kManyKnights) {
    showSection(rs, Library::Second, "MANYKNIGHTS", false);
    write(rs, "\n");
    taken = (guard + 5) / 10;
    county.guards = static_cast<std::int16_t>((9 * guard - 5) / 10);
  } else {
    write(rs, "The mayor offers you the key to the city, but reports that the coffers are\n");
    write(rs, "empty.  Angered by the lack of fiscal support, you conscript a fourth part\n");
    write(rs, "of the city's guard into your own service.\n");
    // Rounded as the gold is: a guard of 10 loses 3 and keeps 7, and a lone guard stays at his
    // post because 3 / 4 is 0.
    taken = (guard + 2) / 4;
    county.guards = static_cast<std::int16_t>(guard - taken);
  }
  rs.player.retinue = fitCount<std::uint16_t>(std::int64_t{rs.player.retinue} + taken);
  letter.lines[2] = fill("and took %d %s in tribute.", {taken, plural(taken, "knight", "knights")});
  postMessage(rs, letter);
  county.city->cityFlags |= kTributeTakenFlag;
}

// Tribute is tried first, then the loss for a city with neither gold nor guard, then the captain's
// refusal. The first two both test and set the tribute flag, so neither happens again while it is
// up.
void showMonarchsVisit(RunState& rs, County& county) {
  City& city = *county.city;
  const bool owned = isOwned(city);
  // The third text is left blank for takeGold or takeKnights to fill. When no tribute is taken the
  // letter is dropped unposted.
  Message letter{city.owner,
                 rs.today,
                 {rs.monarchTitledName, fill("visited %s at %s", {county.name, county.coord.text()}), "", ""},
                 "The Sheriff"};
  const bool refusing = (city.cityFlags & kRefuseTributeFlag) != 0;
  // A monarch without a single knight collects nothing, and neither does one in a city that nobody
  // owns. Gold goes first; the guard is touched only when the coffers are empty.
  if (owned && !refusing && rs.player.retinue != 0 && !(city.cityFlags & kTributeTakenFlag)) {
    if (city.coffers != 0) {
      takeGold(rs, city, letter);
    } else if (county.guards > 0) {
      takeKnights(rs, county, letter);
    }
  }
  // Ownership, refusal and the monarch's own retinue play no part in this test, so an empty city
  // that nobody holds costs him too.
  if (city.coffers == 0 && county.guards == 0 && !(city.cityFlags & kTributeTakenFlag)) {
    showSection(rs, Library::Second, "NOLEADERS", false);
    write(rs, "\n");
    // A quarter of the purse, rounded to the nearest coin: 10 gold loses 12 / 4 = 3 and leaves 7.
    rs.player.purse = fitGold(rs.player.purse - (std::int64_t{rs.player.purse} + 2) / 4);
    city.cityFlags |= kTributeTakenFlag;
  }
  pressAKey(rs);
  if (refusing && owned && county.guards != 0) {
    // The sysop sees what the captain is guarding; the caller does not.
    rs.console->show(
        fill("The city coffers contain %d gold %s, and there %s %d %s present.\r\n",
             {int{city.coffers}, plural(city.coffers, "piece", "pieces"), plural(county.guards, "is", "are"),
              int{county.guards}, plural(county.guards, "guard", "guards")}));
    setColour(rs, 10);
    write(rs, "The captain of the guard rides boldly up, and informs you that his master,\n");
    writeFormatted(rs, "%s hast ordered him to refuse to pay even a single sou\n", {city.owner});
    write(rs, "in tribute to thee.  His knights stand prepared to do battle if necessary.\n\n");
    setColour(rs, 14);
    write(rs, "His fiery eyes and scarred face assure you that he means business.\n\n");
    pressAKey(rs);
  }
}

}  // namespace

bool isOwned(const City& city) { return city.owner.size() >= 2; }

void visitCity(RunState& rs) {
  County* county = countyAt(rs.kingdom, rs.player.location);
  if (county == nullptr || !county->city) return;
  const City& city = *county->city;
  // Cleared only once a city is known to be here; on any other square the early return leaves the
  // flag as it was.
  rs.rivalMet = false;
  setColour(rs, 14);
  write(rs, "\n");
  writeCentred(rs, fill("This is the city of %s,", {county->name}));
  setColour(rs, 9);
  writeCentred(rs, "A Modern Medieval Community which nets up to");
  writeCentred(rs, fill("%d in daily taxes for its owner, who is", {int{fullestYield(city)}}));
  if (isOwned(city)) {
    writeCentred(rs, city.owner);
    write(rs, "\n");
    setColour(rs, 140);
    writeCentred(rs, fill("It is defended by %d bold knight", {int{county->guards}}) +
                         (county->guards == 1 ? "!" : "s!"));
    write(rs, "\n");
  } else {
    writeCentred(rs, "nobody");
  }
  setColour(rs, 3);

  // The crown is tested before ownership, so a monarch in a city held in his own name still gets
  // the monarch's visit.
  if (isMonarch(rs.player)) {
    showMonarchsVisit(rs, *county);
  } else if (city.owner == titledName(rs.player)) {
    showOwnersVisit(rs, *county);
  } else {
    // Expert mode skips the text but not the pause.
    if (!(rs.player.flags & kExpertModeFlag)) showSection(rs, Library::Second, "INN", true);
    pressAKey(rs);
  }
}

void huntForNoble(RunState& rs) {
  showSection(rs, Library::Second, "HUNT", false);
  if (getHotKey(rs, "yn") != 'y') return;
  // Price and moves are charged as soon as he agrees, whether or not anyone is found.
  rs.player.purse = fitGold(rs.player.purse - kHuntPrice);
  rs.player.movesUsed = fitCount<std::uint16_t>(rs.player.movesUsed + kHuntMoves);
  for (std::size_t other = 0; other < rs.players.size(); ++other) {
    // The die is cast only for nobles on this square. With two of them there, the first is found
    // half the time, the second a quarter, and neither a quarter.
    if (rs.players[other].location != rs.player.location || rs.rng.random(2) != 0) continue;
    meetRival(rs, other);
    return;
  }
  write(rs, "Sorry, your Grace, we were unable to uncover any noble in hiding.\n");
  pressAKey(rs);
}

// Nothing about the city is changed here. The caller must act on the returned choice, and on the
// halved yield that goes with killing.
bool decideLeadersFate(RunState& rs, std::int16_t taxRate) {
  showSection(rs, Library::Main, "LEADERFATE", false);
  write(rs, "\n");
  writeFormatted(rs, "\"Oh, spare them, spare them, merciful %s!\"\n", {rs.titleWord});
  write(rs, "sayeth the ragged and dirty wives, clutching their\n");
  write(rs, "squealing brats to their bosoms.\n");
  write(rs, "\"Let the scum rot in hell!\", suggests your advisor.\n");
  setColour(rs, 14);
  write(rs, "What wilt thou do?     (K)ill them\n");
  write(rs, "                  or   (S)pare them   ");
  const bool spared = getHotKey(rs, "ks") == 's';
  write(rs, "\n");
  if (spared) {
    setColour(rs, 11);
    showSection(rs, Library::Second, "PIGEONS", false);
    writeFormatted(rs, "%d GP's in taxes each day you visit, for\n", {int{taxRate}});
    write(rs, "as long as thou canst keep this city.\n");
  } else {
    setColour(rs, 12);
    write(rs, "Their blood runs rivulets in the earth, staining thy boots.\n");
    // Whole-number halving drops the odd coin: a rate of 75 is shown as 37.
    writeFormatted(rs, "Thou mayest collect %d GP's in taxes each day thou visit,\n", {taxRate / 2});
    write(rs, "for as long as thou canst keep this city in thy name.\n");
  }
  setColour(rs, 15);
  return spared;
}

}  // namespace bm2
