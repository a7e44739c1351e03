/*
 * Reads the penalty list, words a notice for each entry naming the player and turns entries still
 * in force into flags or the returned verdict. Notices are gathered in a string during the pass
 * and shown only after the list has been rewritten without its expired entries.
 */
#include "camelot/penalties_in_force.h"

#include <string>
#include <vector>

#include "door/sysop_log.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "justice/court_records.h"
#include "text/plural.h"

namespace bm2 {
namespace {

// What the player is told of one penalty that names him.
std::string noticeOf(const PenaltyRecord& penalty, bool expired) {
  // Days for the two banishments and the confinement, gold pieces for a fine.
  const int amount = penalty.amount;
  const std::string_view days = plural(amount, "day", "days");
  switch (penalty.kind) {
    case kBanishedFromCamelot:
      return fill("Thou wast banished from Camelot for %d %s from %s.\n", {amount, days, penalty.date}) +
             (expired ? "Thy banishment is now over.  Thou art free to enter Camelot.\n" : "");
    case kConfinedToCamelot:
      return fill("Thou wast confined to Camelot for %d %s from %s.\n", {amount, days, penalty.date}) +
             (expired ? "Thy confinement is now over.  Thou art free to leave Camelot.\n" : "");
    case kFine:
      return fill("You owe %d gold %s for a fine which was levied on %s.\n",
                  {amount, plural(amount, "piece", "pieces"), penalty.date});
    case kBanishedFromGame:
      return fill("Thou wast ostracized from the game on %s for a period of %d %s.\n", {penalty.date, amount, days}) +
             (expired ? "Thy sentence is complete, welcome back to Brandmere!\n" : "");
    default:
      return "";
  }
}

}  // namespace

bool takePenaltiesInForce(RunState& rs) {
  // With no list to read, nothing is printed and no flag changes.
  if (!rs.files->exists(rs.dataPath(kPenaltyFile))) return false;
  const std::optional<std::vector<PenaltyRecord>> penalties = readPenalties(rs);
  if (!penalties) return false;

  const std::string titled = titledName(rs.player);
  std::vector<PenaltyRecord> standing;
  std::string notices;
  bool told = false;
  bool ostracized = false;
  for (const PenaltyRecord& penalty : *penalties) {
    const bool expired = penaltyExpired(penalty, rs.today);
    if (equalsIgnoringCase(penalty.name, titled)) {
      told = true;
      notices += noticeOf(penalty, expired);
      // Flags are only ever set here, so the caller must clear both beforehand or a lapsed
      // sentence would stay in effect.
      if (!expired && penalty.kind == kBanishedFromCamelot) rs.player.flags |= kBanishedFlag;
      if (!expired && penalty.kind == kConfinedToCamelot) rs.player.flags |= kConfinedFlag;
      if (!expired && penalty.kind == kBanishedFromGame) ostracized = true;
      // An empty notice means a kind that noticeOf has no case for: it is logged, and the record
      // stays listed until it expires.
      if (noticeOf(penalty, expired).empty()) logLine(rs, "Bug in penaltys.bml.");
    }
    if (!expired) standing.push_back(penalty);
  }
  // The counts differ only when something expired, so otherwise the file is not touched.
  if (standing.size() != penalties->size()) rewritePenalties(rs, standing);

  write(rs, notices);
  write(rs, "\n");
  if (told) pressAKey(rs);
  return ostracized;
}

}  // namespace bm2
