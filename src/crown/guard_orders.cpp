/*
 * Divides a player's knights between his retinue and the guard of the place where he stands. The
 * monarch's orders concern the palace and a subject's the city on his square, but both ask for a
 * number, have judgeOrder test it and ask again until orderStands accepts it. Knights are only
 * moved between the two counts, so their sum stays the same. A subject who leaves guards is then
 * asked about tribute, and the taxman reads that answer from the city's flags.
 */
#include "crown/guard_orders.h"

#include <cstdint>
#include <limits>
#include <string>

#include "door/input.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "state/counts.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// Longest answer to "how many guards".
constexpr std::size_t kGuardAnswerWidth = 6;

// kBeyondCount is for an order the knights could fill but the fields could not hold, either the
// signed 16-bit guard or the unsigned 16-bit retinue.
enum class Order { kGood, kTooMany, kNegative, kBeyondCount };

// Whether `wanted` of the `retinue` + `guards` knights can stand guard,
// the rest riding with the player. The captain counts the wish as a
// sixteen-bit tally without a sign, so a negative wish reads as a great host
// and is first met by the want of knights; only a force as large as that
// hears the jest.
Order judgeOrder(long wanted, std::uint16_t retinue, std::int16_t guards) {
  constexpr long kTally = 65536;
  const long all = long{retinue} + long{guards};
  if (wanted < std::numeric_limits<std::int16_t>::min()) return Order::kTooMany;
  // A wish of -5 is tallied as 65531, so a player with 200 knights hears that he has too few. Only
  // one with at least 65531 gets past the next test and is answered as kNegative.
  const long tallied = wanted < 0 ? wanted + kTally : wanted;
  if (tallied > all) return Order::kTooMany;
  if (wanted < 0) return Order::kNegative;
  // With 60000 in the retinue and 20000 on guard, a wish of 10000 would leave 70000 to ride along,
  // more than 65535, so it is refused although there are knights enough.
  if (wanted > std::numeric_limits<std::int16_t>::max() || all - wanted > std::numeric_limits<std::uint16_t>::max())
    return Order::kBeyondCount;
  return Order::kGood;
}

// The refusal of a bad order; true when the order stands.
bool orderStands(RunState& rs, Order order, std::string_view tooManyLead) {
  switch (order) {
    case Order::kGood:
      return true;
    case Order::kTooMany:
      // The lead goes out with this refusal alone; the city's caller uses it for an extra line
      // break.
      write(rs, tooManyLead);
      writeFormatted(rs, "Thou hast not enough military to meet thy needs, my %s.\n", {rs.titleWord});
      break;
    case Order::kNegative:
      writeFormatted(rs, "My %s, thy dry wit warmeth the soul like a desert sandstorm.\n", {rs.titleWord});
      break;
    case Order::kBeyondCount:
      writeFormatted(rs, "No captain can muster so great a host as that, my %s.\n", {rs.titleWord});
      break;
  }
  pressAKey(rs);
  return false;
}

void guardThePalace(RunState& rs) {
  if (rs.player.location != kCamelot) return;
  std::int16_t& royalGuard = rs.kingdom.counties[kCamelotIndex].guards;
  // A negative guard count would otherwise be taken off the retinue when the two are added
  // together.
  if (royalGuard < 0) royalGuard = 0;
  while (true) {
    writeFormatted(rs, "Your Highness, thou hast %d %s defending\n",
                   {int{royalGuard}, plural(royalGuard, "knight", "knights")});
    writeFormatted(rs, "the palace, and %u in thy retinue.  How many\n", {unsigned{rs.player.retinue}});
    write(rs, "wouldst thou have defending Camelot? ");
    const long wanted = leadingNumber(readLine(rs, kGuardAnswerWidth));
    if (!orderStands(rs, judgeOrder(wanted, rs.player.retinue, royalGuard), "")) continue;
    // Worked out before the guard is overwritten, since it needs the old number: 50 riding and 20
    // on guard with a wish of 30 leaves 40 riding.
    rs.player.retinue = fitCount<std::uint16_t>(long{rs.player.retinue} + royalGuard - wanted);
    royalGuard = static_cast<std::int16_t>(wanted);
    return;
  }
}

// The captain's question, asked until it is answered 1 or 2.
void orderTheCaptain(RunState& rs, City& city) {
  while (true) {
    setColour(rs, 9);
    writeFormatted(rs, "\n\"My %s,\" asks thy captain.  What are thy instructions?  Shall we\n", {rs.titleWord});
    writeFormatted(rs, "       1. Pay tribute if the %s should visit\n", {rs.monarchTitleWord});
    write(rs, "or     2. Refuse to pay, and defend the city with our lives?  ");
    setColour(rs, 14);
    write(rs, "(Enter 1 or 2) ");
    const long answer = leadingNumber(readLine(rs, 1));
    write(rs, "\n");
    if (answer == 2) {
      city.cityFlags |= kRefuseTributeFlag;
      writeFormatted(rs, "Very well, my %s.  We will defend thy coffers to the death!\n\n", {rs.titleWord});
    } else if (answer == 1) {
      // Nothing is stored for this answer, because guardTheCity has cleared the refusal flag just
      // before asking.
      writeFormatted(rs, "\"As you wish, m'%s.\"  He turns his back on you and walks away.\n\n", {rs.titleWord});
    } else {
      continue;
    }
    pressAKey(rs);
    return;
  }
}

void guardTheCity(RunState& rs) {
  County* county = countyAt(rs.kingdom, rs.player.location);
  // A location with no county, or a county with no city, ends the order without a word.
  if (county == nullptr || !county->city) return;
  long wanted = 0;
  while (true) {
    clearScreen(rs);
    setColour(rs, 9);
    writeCentred(rs, fill("Thou art in the city of %s", {county->name}));
    writeCentred(rs, fill("along with %d %s in thy company.",
                          {unsigned{rs.player.retinue}, plural(rs.player.retinue, "knight", "knights")}));
    writeCentred(rs,
                 fill("There %s %u %s on guard duty here.", {plural(county->guards, "is", "are"), int{county->guards},
                                                             plural(county->guards, "knight", "knights")}));
    setColour(rs, 14);
    writeCentred(rs, "How many guards wouldst thou have protecting thy city?");
    wanted = leadingNumber(readLine(rs, kGuardAnswerWidth));
    write(rs, "\n");
    if (orderStands(rs, judgeOrder(wanted, rs.player.retinue, county->guards), "\n")) break;
  }
  // judgeOrder has already checked that both new counts fit their fields. The old guard is still
  // needed here, so the county is updated after the retinue.
  rs.player.retinue = fitCount<std::uint16_t>(long{rs.player.retinue} + county->guards - wanted);
  county->guards = static_cast<std::int16_t>(wanted);
  write(rs, "\n");
  writeFormatted(rs, "Thou hast %u %s attending thy city\n", {wanted, plural(wanted, "guard", "guards")});
  writeFormatted(rs, "and thy vassals shall provide their wages.  Thou hast %u\n", {unsigned{rs.player.retinue}});
  writeFormatted(rs, "%s to attend thee upon thy journey.\n", {plural(rs.player.retinue, "knight", "knights")});
  pressAKey(rs);
  City& city = *county->city;
  // The mask keeps these two flags and drops the rest, including an earlier refusal of tribute. A
  // city left without guards is not asked again, so it stops counting as refusing when the taxman
  // looks at the fiefs.
  city.cityFlags &= kTributeTakenFlag | kLeadersSparedFlag;
  if (wanted != 0) orderTheCaptain(rs, city);
  setColour(rs, 15);
}

}  // namespace

void guardOrders(RunState& rs) {
  if (isMonarch(rs.player)) {
    guardThePalace(rs);
  } else {
    guardTheCity(rs);
  }
}

}  // namespace bm2
