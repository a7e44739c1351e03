/*
 * Sells news of a city or of a noble, chosen by one key. Both inquiries share the same pattern: a
 * subject is asked to pay through one fee routine, while the monarch skips the question and the
 * charge. The fee leaves the purse before the kingdom or the roll is searched, so a name that
 * matches nothing still costs it. Apart from that deduction the code only reads the counties and
 * players and prints what it finds.
 */
#include "camelot/informer.h"

#include <cstdint>
#include <optional>
#include <string>

#include "door/input.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "door/textlib.h"
#include "state/roll.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// What a subject pays to hear of a city and of a noble; the informer's
// thanks name the fee.
constexpr int kCityFee = 200;
constexpr int kNobleFee = 500;
// Shorter entries name a square, longer ones a city.
constexpr std::size_t kShortestCityName = 3;
// An owner's text shorter than this is nobody's.
constexpr std::size_t kShortestOwner = 3;

bool isSubject(const RunState& rs) { return !isMonarch(rs.player); }

// A subject is asked to pay `fee`; false when he declines or cannot.
bool takeTheFee(RunState& rs, std::int32_t fee) {
  // Declining ends quietly, while too thin a purse earns a rebuke and a pause. The purse is tested
  // before the subtraction, so a fee never drives it below zero: with exactly 200 gold the city
  // fee is paid and leaves 0.
  if (getHotKey(rs, "yn") == 'n') return false;
  if (rs.player.purse < fee) {
    cheatRebuke(rs);
    pressAKey(rs);
    return false;
  }
  rs.player.purse -= fee;
  return true;
}

// Only counties with city terrain are compared, and the first match in table order wins. The
// pointer refers into the kingdom's own table; null means no city bears the name.
const County* cityNamed(const RunState& rs, std::string_view name) {
  for (const County& county : rs.kingdom.counties)
    if (county.terrain == Terrain::kCity && equalsIgnoringCase(county.name, name)) return &county;
  return nullptr;
}

// A county without a city record is still described: its owner reads as empty and so prints as
// nobody, and its tax rate and coffers print as 0.
void describeCity(RunState& rs, const County& county) {
  const std::string owner = county.city ? county.city->owner : "";
  write(rs, "\n");
  if (owner == titledName(rs.player) && county.coord != kCamelot)
    showSection(rs, Library::Second, "FORFREE", false);
  write(rs, "\n");
  setColour(rs, 9);
  writeCentred(rs, county.name);
  writeCentred(rs, fill("Location : %s", {county.coord.text()}));
  // Camelot is tested first, so its owner is always given as the reigning monarch, whatever its
  // city record says. Elsewhere an owner's text of 0 to 2 characters prints as nobody.
  const std::string holder =
      county.coord == kCamelot ? rs.monarchTitledName : owner.size() < kShortestOwner ? "nobody" : owner;
  writeCentred(rs, "Owner : " + holder);
  const std::int16_t rate = county.city ? county.city->taxRate : 0;
  if (county.coord == kCamelot) {
    // What the crown holds is the monarch's own (and Camelot's coffers only
    // count its guard's unpaid days): no informer sells that.
    writeCentred(rs, fill("Daily tax rate : %d", {rate}));
    writeCentred(rs, "The crown's treasure is not for sale!");
  } else {
    writeCentred(rs, fill("Tax on hand : %d   Daily tax rate : %d", {county.city ? county.city->coffers : 0, rate}));
  }
  writeCentred(rs, fill("Guards defending the city : %d", {county.guards}));
  pressAKey(rs);
}

void askAboutACity(RunState& rs) {
  showSection(rs, Library::Main, "MAPMAKER", false);
  const std::string entry = upperCase(readLine(rs, 13));
  std::optional<Location> square;
  // Length alone decides the kind of search: two characters, as in B7, go to the square parser,
  // three or more are taken as a name. An entry that does not parse returns here, before the fee,
  // and costs nothing.
  if (entry.size() < kShortestCityName) {
    square = Location::parse(entry);
    if (!square) return;
  }
  if (isSubject(rs)) {
    showSection(rs, Library::Second, "MAPBRIBE", false);
    if (!takeTheFee(rs, kCityFee)) return;
  }
  const County* county = nullptr;
  if (square) {
    county = countyAt(rs.kingdom, *square);
    // The null test must stay first, since the terrain is read through the same pointer. A square
    // that holds some other terrain gets the same answer as one with no county.
    if (!county || county->terrain != Terrain::kCity) {
      write(rs, "Your Worship, there is no city at that location.\n");
      if (isSubject(rs)) writeFormatted(rs, "but I thank thee for the %d gold coins!\n", {kCityFee});
      pressAKey(rs);
      return;
    }
  } else {
    county = cityNamed(rs, entry);
    if (!county) {
      write(rs, "Your Worship, there is no such city in the kingdom.\n");
      pressAKey(rs);
      return;
    }
  }
  describeCity(rs, *county);
}

void askAboutANoble(RunState& rs) {
  // This is the asking player's sex, which picks the relation offered; the pronoun further down
  // follows the sex of the noble asked about.
  const bool male = (rs.player.flags & kMaleFlag) != 0;
  const std::string_view relation = male ? "mother" : "little brother";
  showSection(rs, Library::Second, "DENOFTHIEVES", false);
  writeFormatted(rs, "%s for a modest fee.  You\n", {relation});
  write(rs, "decline, concealing your disgust as best\n");
  write(rs, "you can, inquiring for information about\n");
  writeFormatted(rs, "a person of noble birth.  \"My %s IS\n", {relation});
  showSection(rs, Library::Second, "NOBLEBIRTH", false);
  if (!isSubject(rs)) write(rs, "No charge for you, your Highness\n");
  write(rs, "\n");
  if (isSubject(rs)) {
    write(rs, "Art thou still interested?  ");
    if (!takeTheFee(rs, kNobleFee)) return;
  }
  write(rs, "\n");
  write(rs, "Enter the name exactly as it appears in\n");
  write(rs, "the rankings (Don't forget to use Lord or Lady).\n");
  std::string entry;
  // The entry is put in upper case first, so "lady ann" passes the test. The title must stand at
  // the very start; anything else, an empty line included, asks again. The loop has no key for
  // giving up, and a subject has already paid by now.
  do {
    write(rs, "Name : ");
    entry = upperCase(readLine(rs, 36));
    write(rs, "\n");
  } while (entry.rfind("LORD", 0) != 0 && entry.rfind("LADY", 0) != 0);

  const Player* noble = nullptr;
  // The whole name with its title must match, though case does not matter; part of a name finds
  // nobody. The first match in table order is taken.
  for (const Player& other : rs.players)
    if (equalsIgnoringCase(titledName(other), entry)) {
      noble = &other;
      break;
    }
  if (!noble) {
    write(rs, "There is no such player!\n");
    if (isSubject(rs)) writeFormatted(rs, "  But I thank thee for the %d coins.\n", {kNobleFee});
  } else {
    const bool nobleIsMale = (noble->flags & kMaleFlag) != 0;
    const std::string_view pronoun = nobleIsMale ? "him" : "her";
    setColour(rs, 10);
    writeFormatted(rs, "%s is at location %s with %u %s.\n",
                   {titledName(*noble), noble->location.text(), unsigned{noble->retinue},
                    plural(noble->retinue, "knight", "knights")});
    writeFormatted(rs, "There %s %ld gold %s upon %s,\n",
                   {plural(noble->purse, "is", "are"), noble->purse, plural(noble->purse, "coin", "coins"), pronoun});
    writeFormatted(rs, "and %ld in the vault at Camelot.\n", {noble->vault});
    // Only a noble outside Camelot is offered as prey, and only to a subject; the monarch reads
    // the figures and no more. The last two lines need asker and noble to differ in sex.
    if (noble->location != kCamelot) {
      if (isSubject(rs)) {
        write(rs, "All of it can be thine if thou canst prevail!\n");
        if (nobleIsMale != male) {
          write(rs, "Or mayhap thou hast a better notion of\n");
          writeFormatted(rs, "what thou wouldst like to do with %s. <nudge>\n", {pronoun});
        }
      }
    } else {
      writeFormatted(rs, "In Camelot that person is under the protection of the %s\n", {rs.monarchTitleWord});
    }
  }
  write(rs, "\n");
  pressAKey(rs);
}

}  // namespace

void informer(RunState& rs) {
  clearScreen(rs);
  write(rs, "\n\n\n");
  writeCentred(rs, fill("Of what dost thou seek information, m'%s", {rs.titleWord}));
  writeCentred(rs, " a (C)ity         ");
  writeCentred(rs, " a (L)ord or Lady ");
  writeCentred(rs, "or (Q)uit to menu?");
  // The q key matches neither test below, so it falls through and returns to the caller without
  // charge.
  const char key = getHotKey(rs, "clq");
  if (key == 'c') askAboutACity(rs);
  if (key == 'l') askAboutANoble(rs);
}

}  // namespace bm2
