/*
 * Shows the player's status report and does the bookkeeping that hangs on it. A subject goes
 * through sentences, summary, the sweep of all cities, the day's accounts and the city he stands
 * in; a monarch sees the royal figures, pays the guard and may abdicate. Both paths change the
 * player and kingdom in RunState as they print, so the order of the screens is also the order of
 * the changes. The firstVisit and penaltyCheck switches and the player's lastDate keep the
 * once-only steps from running again.
 */
#include "camelot/status_report.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "camelot/abdication.h"
#include "camelot/penalties_in_force.h"
#include "door/exit_path.h"
#include "door/input.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "realm/cities.h"
#include "state/move_budget.h"
#include "state/roll.h"
#include "thugs/contracts.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// Pays for exactly 20 knights at 10 gold each; a larger retinue draws on the vault.
constexpr std::int64_t kDailyStipend = 200;
constexpr std::int64_t kWagePerKnight = 10;
constexpr int kDailyJousts = 12;
// However long their wages go unpaid, this many guards stay to hold Camelot.
constexpr int kLoyalGuards = 20;
// A fief's owner shorter than this is nobody: its guards and coffers go.
constexpr std::size_t kShortestHolder = 6;

// Sums are worked out in 64 bits and pinned to the 32-bit range only when stored, so a huge
// balance stops at the limit instead of wrapping.
std::int32_t toPurse(std::int64_t gold) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(gold, INT32_MIN, INT32_MAX));
}

// Knights who walk out to cover a debt of `owed` gold: one for every 10 or part of 10.
std::int64_t knightsForDebt(std::int64_t owed) { return (owed + kWagePerKnight - 1) / kWagePerKnight; }

// Returns a reference into the kingdom, so changes made through it last.
County& camelotSquare(RunState& rs) { return rs.kingdom.counties[kCamelotIndex]; }
std::int16_t crownTaxRate(RunState& rs) {
  const County& camelot = camelotSquare(rs);
  return camelot.city ? camelot.city->taxRate : 0;
}

bool isCitySquare(const County& county) { return county.city.has_value(); }
// This guard value is a marker, not a garrison to be counted or cleared; the sweep tests it before
// emptying a city.
bool bearsTheDragon(const County& county) { return county.guards == kDragonGuards; }

// Mostly display, but it also trims the player's movesUsed. Fiefs are matched by the exact titled
// name, and the knights are counted before sweepTheFiefs runs, so the totals can include some who
// desert on the next screen.
void showTheSummary(RunState& rs, const std::string& titled) {
  Player& me = rs.player;
  clearScreen(rs);
  write(rs, "\n\n");
  setColour(rs, 12);
  writeCentred(rs, "Status of " + titled);
  write(rs, "\n");
  setColour(rs, 14);
  if (me.flags & kHighwaymenAmuletFlag) write(rs, "You have an amulet to protect you from highwaymen.\n");
  if (me.flags & kCutpurseAmuletFlag) write(rs, "You have an amulet to protect you from cutpurses.\n");
  write(rs, "\n");

  long guarding = 0;
  for (const County& county : rs.kingdom.counties)
    if (isCitySquare(county) && county.city->owner == titled) guarding += county.guards;
  // Without the cap, the moves remaining below would fall under 0 and be printed as an unsigned
  // figure.
  if (me.movesUsed > kSubjectMoves) me.movesUsed = kSubjectMoves;
  setColour(rs, 10);
  writeFormatted(rs, "Thy army consists of       : %u\n", {me.retinue + guarding});
  writeFormatted(rs, "Thy retinue consists of    : %u\n", {static_cast<unsigned>(me.retinue)});
  writeFormatted(rs, "Knights guarding thy fiefs : %u\n", {guarding});
  writeFormatted(rs, "Royal Guards in Camelot    : %d\n", {static_cast<int>(camelotSquare(rs).guards)});
  writeFormatted(rs, "Thy potion inventory is    : %u\n", {static_cast<unsigned>(me.potions)});
  writeFormatted(rs, "Moves remaining today      : %u\n", {kSubjectMoves - me.movesUsed});
  writeFormatted(rs, "Jousts remaining today     : %u\n", {kDailyJousts - me.joustsToday});
  write(rs, "\n");
  setColour(rs, 13);
  writeCentred(rs, fill("Our Ruler is the Magnificent %s!", {rs.monarchTitledName}));
  write(rs, "\n");
  pressAKey(rs);
  setColour(rs, 9);
}

// Needs a county that has a city. The guards are left alone, so a caller freeing a garrisoned city
// must zero them itself.
void freeTheCity(County& county) {
  county.city->owner.clear();
  county.city->coffers = 0;
}

// The fiefs screen, and the sweep of every city in the kingdom it makes on
// the way: an unheld city keeps no guards or gold, an unguarded one goes
// back to its peasants, the crown holds none, and the player's own may see
// knights desert on the first report of his day.
void sweepTheFiefs(RunState& rs, const std::string& titled) {
  clearScreen(rs);
  writeCentred(rs, fill("Here be the fiefs of %s", {titled}));
  writeCentred(rs, std::string(61, '~'));
  setColour(rs, 15);
  const std::string& monarchName = monarchRecord(rs).name;
  int fiefs = 0;
  for (County& county : rs.kingdom.counties) {
    if (!isCitySquare(county)) continue;
    City& city = *county.city;
    const bool camelot = county.coord == kCamelot;
    // An owner text of 0 to 5 characters counts as no owner. Camelot and the dragon's city are
    // exempt, since their guards do not depend on a holder.
    if (city.owner.size() < kShortestHolder && !bearsTheDragon(county) && !camelot) {
      city.coffers = 0;
      county.guards = 0;
    }
    // Runs before the ownership test below, so a fief already bare when the report starts is lost
    // without a line on the screen.
    if (county.guards == 0 && city.owner.size() >= kShortestHolder && !camelot) freeTheCity(county);
    // The crown's cities are recognised by the monarch's name whatever title stands before it, and
    // lose owner, gold and guards together.
    if (!camelot && !bearsTheDragon(county) && heldUnderAnyTitle(city.owner, monarchName)) {
      freeTheCity(county);
      county.guards = 0;
    }
    // The steps above apply to the whole kingdom; from here on only the player's own cities count.
    if (city.owner != titled) continue;

    ++fiefs;
    if (rs.firstVisit && (city.cityFlags & kLeadersSparedFlag)) {
      // The roll is also the number of knights lost: 1 loses one, 2 loses two, anything higher
      // loses none.
      const int deserters = rs.rng.random(10) + 1;
      if (deserters <= 2) {
        // Capped by the garrison: a roll of 2 against a single guard takes 1, leaving 0, and the
        // city then falls to the peasants below.
        const int gone = std::min<int>(deserters, county.guards);
        county.guards = static_cast<std::int16_t>(county.guards - gone);
        writeCentred(rs, fill("%d of thy knights in %s hath disappeared!", {gone, county.name}));
      }
    }
    // Chiefly catches a fief whose last knights have just deserted. It is still listed below, with
    // no tax and no knights, and still counts in fiefs, so the player is not also told that he has
    // none.
    if (county.guards == 0) {
      freeTheCity(county);
      writeCentred(rs, fill("** The peasants hath retaken %s!", {county.name}));
    }
    // Without the flag the rate is shown halved and rounded down, so 15 appears as 7. The stored
    // rate does not change.
    const int rateShown = (city.cityFlags & kLeadersSparedFlag) ? city.taxRate : city.taxRate / 2;
    writeFormatted(rs, "%-16s %3s    Tax accrued: %4d    Knights: %5d    Tax rate: %3d\n",
                   {county.name.substr(0, 16), county.coord.text().substr(0, 3), static_cast<int>(city.coffers),
                    static_cast<int>(county.guards), rateShown});
  }
  if (fiefs == 0) {
    write(rs, "\n");
    writeCentred(rs, fill("Thou hast no fiefs of thy own, m'%s.\n", {rs.titleWord}));
    write(rs, "\n");
  }
  pressAKey(rs);
  setColour(rs, 15);
}

void sayWhoWalkedOut(RunState& rs, std::int64_t knights) {
  write(rs, "Thou hast not enough gold to pay all thy knights!\n");
  write(rs, "The royal vaults are empty, thy purse is empty,\n");
  writeFormatted(rs, "and %d of thy knights walked out in disgust!\n", {static_cast<long long>(knights)});
}

// The stipend against the retinue's wages; true when knights walked out.
bool settleTheDaysAccounts(RunState& rs) {
  Player& me = rs.player;
  const std::int64_t wages = me.retinue * kWagePerKnight;
  write(rs, "\n");
  writeFormatted(rs, "Gold pieces in the vault   :  %5ld\n", {static_cast<long>(me.vault)});
  writeFormatted(rs, "Thy daily stipend is       :  %5ld\n", {static_cast<long>(kDailyStipend)});
  writeFormatted(rs, "Wages for thy retinue      :- %5ld\n", {static_cast<long long>(wages)});
  // With 100 in the vault and 50 knights, 100 - 500 + 200 gives -200. The negative figure is
  // stored for now so that the final balance printed below shows the deficit; the purse then takes
  // it over and the vault is set to 0.
  std::int64_t vault = static_cast<std::int64_t>(me.vault) - wages + kDailyStipend;
  me.vault = toPurse(vault);
  const County& camelot = camelotSquare(rs);
  writeFormatted(rs, "The royal army numbers     :  %5u\n", {monarchRecord(rs).retinue + camelot.guards});
  writeFormatted(rs, "The palace guard numbers   :  %5u\n", {static_cast<int>(camelot.guards)});
  writeFormatted(rs, "The crown's tax rate is    :  %5d%%\n", {static_cast<int>(crownTaxRate(rs))});
  write(rs, "\n");
  writeFormatted(rs, "Final balance in the Vault :  %5ld\n", {static_cast<long>(me.vault)});

  std::int64_t purse = me.purse;
  if (vault < 0) {
    purse += vault;
    write(rs, "Thou hast a deficit, therefore thou must settle from thy purse.\n");
    vault = 0;
  }
  me.vault = toPurse(vault);
  me.purse = toPurse(purse);
  // A purse below 0 costs knights. Carrying on with a deficit of 200, a purse of 155 ends at -45,
  // and (45 + 9) / 10 makes 5 knights leave.
  if (purse >= 0) return false;

  // No more knights can leave than he has: he is told of those who did.
  const std::int64_t walkers = std::min<std::int64_t>(knightsForDebt(-purse), me.retinue);
  // The departures settle the debt in full, even when the retinue is too small to match it, so
  // nothing is carried to another day.
  me.purse = 0;
  write(rs, "\n");
  sayWhoWalkedOut(rs, walkers);
  write(rs, "\n");
  me.retinue = static_cast<std::uint16_t>(me.retinue - walkers);
  return true;
}

// An empty hoard is what marks the dragon as slain. The alive text must hold one %s for its
// square, while the slain text is written as it stands.
void tellOfTheDragon(RunState& rs, std::string_view alive, std::string_view slain) {
  setColour(rs, 140);
  if (rs.kingdom.dragonHoard != 0) {
    writeFormatted(rs, alive, {rs.dragonSquare.text()});
  } else {
    write(rs, slain);
  }
}

// Falls back to Camelot's square when no county lies at the noble's location, so callers always
// get a valid reference.
const County& squareOf(RunState& rs, const Player& noble) {
  const County* here = countyAt(rs.kingdom, noble.location);
  return here ? *here : camelotSquare(rs);
}

// Royal wages for the days unpaid: true when knights walked out.
void payTheRoyalGuard(RunState& rs) {
  Player& me = rs.player;
  County& camelot = camelotSquare(rs);
  // Camelot's coffers hold the number of unpaid days, not gold. At 0 nothing is owed and nothing
  // is printed.
  if (!camelot.city || camelot.city->coffers == 0) return;
  const std::int64_t days = camelot.city->coffers;
  // A retinue of 30 and 50 guards unpaid for 3 days cost 80 * 10 * 3 = 2400 gold. No stipend is
  // set against it.
  const std::int64_t wages = (static_cast<std::int64_t>(me.retinue) + camelot.guards) * kWagePerKnight * days;
  write(rs, "The Palace Guard and the Royal Retinue are paid ten gold pieces per day.\n");
  writeFormatted(rs, "Wages for thy knights for %d %s is :- %5ld\n",
                 {static_cast<long long>(days), plural(days, "day", "days"), static_cast<long long>(wages)});
  std::int64_t vault = static_cast<std::int64_t>(me.vault) - wages;
  std::int64_t purse = me.purse;
  if (vault < 0) {
    purse += vault;
    write(rs, "Thou hast a deficit in the vaults, therefore thou must settle from thy purse.\n");
    vault = 0;
  } else {
    writeFormatted(rs, "Final balance in the Vault :  %5ld\n", {static_cast<long long>(vault)});
  }
  me.vault = toPurse(vault);
  me.purse = toPurse(purse);
  if (purse < 0) {
    // The debt may be owed by more knights than he has: he is told of those
    // who really left, the retinue first, then the guard down to the loyal 20.
    const std::int64_t walkers = knightsForDebt(-purse);
    me.purse = 0;
    const std::int64_t fromRetinue = std::min<std::int64_t>(walkers, me.retinue);
    me.retinue = static_cast<std::uint16_t>(me.retinue - fromRetinue);
    const std::int64_t guardsBefore = camelot.guards;
    // With a retinue of 30, 50 guards and a debt of 650, 65 knights are due to go: 30 from the
    // retinue and 35 from the guard. That would leave 15, so the guard is held at 20.
    const std::int64_t guards = guardsBefore - (walkers - fromRetinue);
    const bool loyalStay = guards < kLoyalGuards;
    camelot.guards = static_cast<std::int16_t>(loyalStay ? kLoyalGuards : guards);
    write(rs, "\n");
    // Counts real departures, 30 + 30 = 60 in that case. A guard that was below 20 is raised to
    // 20, and the floor of 0 keeps that rise from being subtracted from the number told.
    sayWhoWalkedOut(rs, fromRetinue + std::max<std::int64_t>(guardsBefore - camelot.guards, 0));
    if (loyalStay) {
      write(rs, "Despite the lack of wages, twenty loyal guards have remained to defend Camelot\n");
      write(rs, "from the forces of anarchy, urging you to act lest the city be forfeit.\n");
    }
    writeFormatted(rs, "Thy retinue is now %u and thy palace guard is %d\n",
                   {static_cast<unsigned>(me.retinue), static_cast<int>(camelot.guards)});
    write(rs, "\n");
  }
  // Clears the day count, so another report charges nothing while it stays at 0.
  camelot.city->coffers = 0;
}

}  // namespace

// The sentences come first because they can end the visit or set the flags tested further down.
// The date and first-visit marks are updated last because earlier steps still read their old
// values.
void subjectStatus(RunState& rs) {
  Player& me = rs.player;
  if (rs.penaltyCheck) {
    // Thugs hired against him are found before the sentences are read.
    findThugContract(rs);
    // Both flags are rebuilt from the list: cleared here, then set again only by a sentence still
    // in force, which is how an expired one is lifted.
    me.flags &= static_cast<std::uint16_t>(~(kConfinedFlag | kBanishedFlag));
    const bool ostracized = takePenaltiesInForce(rs);
    rs.penaltyCheck = false;
    // Banished from the game: once told, he goes back to the BBS as one who
    // has spent his day's moves goes, and nothing of this visit is saved.
    if (ostracized) {
      logLine(rs, fill("Turned away: %s is banished from the game by the crown's sentence", {titledName(me)}));
      terminate(rs);
    }
  }
  const std::string titled = titledName(me);
  showTheSummary(rs, titled);
  sweepTheFiefs(rs, titled);

  bool walkedOut = false;
  // Accounts are settled once per date, and not at all when the visit is not to be saved.
  if (me.lastDate != rs.today && !rs.doNotSave) walkedOut = settleTheDaysAccounts(rs);
  // When knights walked out, purse and vault both stand at 0 and the player has just been told so,
  // so the balances are skipped.
  if (!walkedOut) {
    if (me.vault < 0) me.vault = 0;
    write(rs, "\n");
    writeFormatted(rs, "Thou hast in the vaults : %ld %s of gold.\n",
                   {static_cast<long>(me.vault), plural(me.vault, "piece", "pieces")});
    writeFormatted(rs, "Thou hast in thy purse  : %ld %s of gold.\n",
                   {static_cast<long>(me.purse), plural(me.purse, "piece", "pieces")});
    write(rs, "\n");
  }
  tellOfTheDragon(rs, "The DRAGON is at %s\n\n", "The DRAGON hast been SLAIN!\n\n");
  setColour(rs, 15);

  // A confined noble is brought back to Camelot from wherever he stands.
  if ((me.flags & kConfinedFlag) && me.location != kCamelot) {
    me.location = kCamelot;
    write(rs, "\n");
    write(rs, "By Royal Decree, thou art confined to Camelot!\n");
  }
  // Looked up after the confinement above, so it describes the square he has been moved to.
  const County& here = squareOf(rs, me);
  writeCentred(rs, fill("Thou art at %s which is %s%s",
                        {me.location.text(), isCitySquare(here) ? "the city of " : "", here.name}));
  write(rs, "\n");
  pressAKey(rs);
  setColour(rs, 15);
  // Only the decree is shown; his location stays as it is.
  if ((me.flags & kBanishedFlag) && me.location == kCamelot) {
    write(rs, "By Royal Decree, thou mayest not remain in Camelot!\n");
    pressAKey(rs);
    setColour(rs, 15);
  }
  if (isCitySquare(here) && me.location != kCamelot) visitCity(rs);

  // Marks the day as settled. Set before the accounts, it would cancel the stipend and wages.
  me.lastDate = rs.today;
  // The first report takes its value from doNotSave and any later one sets it to true, so this
  // must come before firstVisit is cleared.
  rs.courtNotice = rs.firstVisit ? rs.doNotSave : true;
  rs.firstVisit = false;
}

// Leaves penaltyCheck, lastDate and courtNotice alone: sentences and daily accounts belong to the
// subject's path, and royal wages follow the day count in Camelot instead.
void monarchStatus(RunState& rs) {
  Player& me = rs.player;
  // An old debt is forgiven before the guard is paid, so only unpaid wages can drive knights away.
  if (me.purse < 0) me.purse = 0;
  me.flags &= static_cast<std::uint16_t>(~(kHighwaymenContractFlag | kCutpurseContractFlag));
  County& camelot = camelotSquare(rs);

  clearScreen(rs);
  write(rs, "\n\n");
  setColour(rs, 9);
  writeCentred(rs, "Status of the Royal Guard of");
  writeCentred(rs, rs.monarchTitledName);
  write(rs, "\n");
  setColour(rs, 10);
  writeFormatted(
      rs, "There %s %u %s in thy retinue.\n",
      {plural(me.retinue, "is", "are"), static_cast<unsigned>(me.retinue), plural(me.retinue, "knight", "knights")});
  writeFormatted(rs, "Thou hast %d %s defending Camelot.\n",
                 {static_cast<int>(camelot.guards), plural(camelot.guards, "knight", "knights")});
  writeFormatted(rs, "Thou hast set the tax rate at %d percent.\n", {static_cast<int>(crownTaxRate(rs))});
  writeFormatted(rs, "Thou hast a purse of %ld gold %s.\n",
                 {static_cast<long>(me.purse), plural(me.purse, "coin", "coins")});
  writeFormatted(rs, "Thou hast %ld gold %s in the vault.\n",
                 {static_cast<long>(me.vault), plural(me.vault, "coin", "coins")});
  writeFormatted(rs, "Thou hast collected %u presently useless %s.\n",
                 {static_cast<unsigned>(me.potions), plural(me.potions, "potion", "potions")});
  const int moves = kMonarchMoves - me.movesUsed;
  const int jousts = kDailyJousts - me.joustsToday;
  writeFormatted(rs, "Thou hast %d %s and %d %s remaining this day.\n",
                 {moves, plural(moves, "move", "moves"), jousts, plural(jousts, "joust", "jousts")});
  write(rs, "\n");
  tellOfTheDragon(rs, "\nThe DRAGON is at %s\n", "\nThe DRAGON hast been SLAIN!\n");
  pressAKey(rs);
  setColour(rs, 11);

  // Comes after the figures above, which therefore show the state before wages.
  payTheRoyalGuard(rs);

  me.flags &= static_cast<std::uint16_t>(~kWizardConsultedFlag);
  // Drops keys typed ahead, so that a stray one cannot answer the question of abdication.
  rs.console->flushKeys();
  setColour(rs, 15);
  write(rs, "Dost thou wish to abdicate the throne?  (Y/N)  ");
  if (getHotKey(rs, "yn", 'n') == 'y') {
    write(rs, "\n");
    write(rs, "\n");
    setColour(rs, 14);
    write(rs, "Are you SURE you want to abdicate? (Y/N) ");
    setColour(rs, 15);
    // The throne is given up only after two separate yes answers; a no to either leaves it as it
    // is. The report goes on in both cases.
    if (getHotKey(rs, "yn", 'n') == 'y') abdicateTheThrone(rs);
  } else {
    write(rs, "\n");
  }

  write(rs, "\n");
  // Read only now, so it follows any change of location made during abdication.
  const County& here = squareOf(rs, me);
  writeFormatted(rs, "Thou art in %s\n", {me.location.text()});
  writeFormatted(rs, isCitySquare(here) ? "Which is the city of %s\n" : "Which is %s.\n", {here.name});
  write(rs, "\n");
  pressAKey(rs);
  setColour(rs, 15);
  rs.firstVisit = false;
}

// The crown is tested afresh on each call, so a player who gains or loses it gets the other report
// next time.
void statusReport(RunState& rs) {
  if (isMonarch(rs.player)) {
    monarchStatus(rs);
  } else {
    subjectStatus(rs);
  }
}

}  // namespace bm2
