/*
 * Settles fines against the penalty list, with one path for the monarch and one for a subject. The
 * monarch's path prints the fines owed and leaves the list alone. A subject's path reads the list
 * once and works from that copy for the whole visit: a payment goes from the typed amount to a
 * committed list and letter, and then to purse, log and vault. Both paths end with the check that
 * may sweep away the old fines file.
 */
#include "justice/fines.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "door/input.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "state/counts.h"
#include "text/text_utils.h"
#include "justice/court_change.h"
#include "justice/court_letters.h"
#include "justice/court_records.h"
#include "state/roll.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// Matches the width in %-33s, which pads a short name but does not cut a long one; cutting it by
// hand keeps the columns in line.
constexpr std::size_t kNameColumn = 33;

// A list that is there but holds nothing is the sign to clear away the old
// fines file too.
void sweepFinesFile(RunState& rs, bool listedNothing) {
  if (listedNothing) rs.files->remove(rs.dataPath(kFinesFile));
}

// The list must be read, be empty and have its file on disk, so a missing penalty file does not
// set off the sweep.
bool listExistsEmpty(RunState& rs, const std::optional<std::vector<PenaltyRecord>>& list) {
  return list && list->empty() && rs.files->exists(rs.dataPath(kPenaltyFile));
}

void showMoniesOwed(RunState& rs) {
  write(rs, "\n\n");
  const std::optional<std::vector<PenaltyRecord>> list = readPenalties(rs);
  bool any = false;
  for (const PenaltyRecord& penalty : list ? *list : std::vector<PenaltyRecord>{}) {
    if (penalty.kind != kFine) continue;
    if (!any) {
      write(rs, "Here is a listing of the monies owed to thee :\n");
      write(rs, "      Name                      Balance          Owed Since\n");
      write(rs, "      ~~~~                      ~~~~~~~          ~~~~~~~~~~\n");
      any = true;
    }
    writeFormatted(rs, "%-33s %4d              %s\n",
                   {std::string_view(penalty.name).substr(0, kNameColumn), penalty.amount, penalty.date});
  }
  if (!any) write(rs, "Your Majesty, there are no unpaid fines on record.\n\n");
  write(rs, "\n");
  pressAKey(rs);
  sweepFinesFile(rs, listExistsEmpty(rs, list));
}

}  // namespace

void payFines(RunState& rs) {
  if (isMonarch(rs.player)) {
    showMoniesOwed(rs);
    return;
  }
  write(rs, "\n\n");
  const std::string payer = titledName(rs.player);
  std::optional<std::vector<PenaltyRecord>> list = readPenalties(rs);
  // Judged before any payment: a list that this visit empties is not swept at its end.
  const bool emptyList = listExistsEmpty(rs, list);
  bool found = false;
  if (list) {
    std::vector<PenaltyRecord>& penalties = *list;
    for (std::size_t at = 0; at < penalties.size(); ++at) {
      PenaltyRecord& penalty = penalties[at];
      if (penalty.kind != kFine || !equalsIgnoringCase(penalty.name, payer)) continue;
      found = true;
      writeFormatted(rs, "Thou hast a fine of %d.  Thou hast %ld gold %s with thee.\n",
                     {penalty.amount, rs.player.purse, plural(rs.player.purse, "piece", "pieces")});
      write(rs, "How much dost thou wish to pay this day? ");
      // Read in full: what was typed is what is paid, or refused.
      const long offered = leadingNumber(readLine(rs, 5));
      // The whole offer is held against the purse, even where the fine is smaller: with 250 gold,
      // offering 300 on a fine of 200 ends the visit.
      if (offered < 0 || offered > rs.player.purse) {
        cheatRebuke(rs);
        break;
      }
      if (offered == 0) continue;
      if (offered > penalty.amount) write(rs, "Sorry, we cannot make change.  Thank you for the overpayment.\n");
      const long before = penalty.amount;
      // An overpayment clears the fine but is taken whole: 150 offered on 100 leaves 0 due, while
      // 150 moves from purse to vault.
      const long after = std::max(0L, before - offered);

      // The list and the crown's letter are written before the gold moves:
      // a payment the clerk could not record is not taken.
      penalty.amount = static_cast<std::int16_t>(after);
      // A rewritten list keeps no fine that is paid off, this one or another's.
      std::vector<PenaltyRecord> kept;
      // Filtering into a copy leaves the list itself unshifted, so the index and the penalty
      // reference stay valid for the rest of the loop. Penalties of other kinds stay whatever
      // their amount.
      std::copy_if(penalties.begin(), penalties.end(), std::back_inserter(kept),
                   [](const PenaltyRecord& p) { return p.kind != kFine || p.amount != 0; });
      CourtChange change;
      change.penaltyList = std::move(kept);
      change.letters = {courtLetter(rs, rs.monarchTitledName,
                                    {payer, "hast made payment on a fine.",
                                     fill("Original balance: %d,  payment: %d", {before, offered}),
                                     fill("Balance remaining due: %d", {after})})};
      if (!commitCourtChange(rs, change)) {
        penalty.amount = static_cast<std::int16_t>(before);
        break;
      }
      rs.player.purse = static_cast<std::int32_t>(rs.player.purse - offered);
      logLine(rs, fill("Fine paid: %s paid %d gold of %d, and owes %d", {payer, offered, before, after}));
      Player& monarch = monarchRecord(rs);
      // Summed in 64 bits so a large vault cannot overflow before fitGold narrows it.
      monarch.vault = fitGold(std::int64_t{monarch.vault} + offered);
      writeFormatted(rs, "Your payment is being recorded.  Your balance due is %d.\n", {after});
      write(rs, "The royal treasury thanks you.\n");
    }
  }
  if (!found) write(rs, "Good citizen, there is no record of any fines levied upon thee.\n");
  write(rs, "\n");
  pressAKey(rs);
  sweepFinesFile(rs, emptyList);
}

}  // namespace bm2
