/*
 * Reads the waiting court cases to a visiting noble and lets him move them along.
 * proclaimTheDocket loads the docket once and walks it in memory; proclaim announces each case,
 * which then either goes to hearTheCase for a plea or a vote or, if the crown has not taken it up,
 * is checked for age and perhaps closed by dropForInaction. The vote day on the case decides the
 * path. hearTheCase changes only the case in memory and leaves saving to its caller, while
 * dropForInaction commits its own change.
 */
#include "justice/proclamation.h"

#include <string>
#include <vector>

#include "door/input.h"
#include "door/terminal.h"
#include "state/counts.h"
#include "text/text_utils.h"
#include "justice/court_change.h"
#include "justice/court_letters.h"
#include "justice/court_parties.h"
#include "justice/court_records.h"
#include "text/clean_text.h"
#include "text/dates.h"

namespace bm2 {
namespace {

// The crown has this many days to take a case up.
constexpr int kDaysToTakeUp = 7;
// The plea is read one character short of a court line's width; the prompt in plead promises 75,
// so the two must stay in step.
constexpr std::size_t kLongestPleaLine = kCourtLineWidth - 1;

void showLines(RunState& rs, const CourtLines& lines, bool centred) {
  for (const std::string& line : lines) {
    if (centred) {
      writeCentred(rs, line);
    } else {
      write(rs, line);
      write(rs, "\n");
    }
  }
}

void proclaim(RunState& rs, const DocketRecord& c) {
  const std::string_view pronoun = upperCase(c.accused).starts_with("LORD") ? "His" : "Her";
  clearScreen(rs);
  setColour(rs, 14);
  writeCentred(rs, "HEAR YE!  HEAR YE!!  HEAR YE!");
  setColour(rs, 10);
  writeCentred(rs, "The following case is under consideration by the Royal Court of Camelot:");
  write(rs, "\n\n");
  setColour(rs, 11);
  writeCentred(rs, c.accused);
  write(rs, "\n");
  setColour(rs, 15);
  writeCentred(rs, fill("hast been charged with crimes against the State!  %s accuser :", {pronoun}));
  write(rs, "\n");
  setColour(rs, 12);
  writeCentred(rs, c.accuser);
  write(rs, "\n");
  setColour(rs, 15);
  writeCentred(rs, "hast filed the following statement :");
  setColour(rs, 3);
  showLines(rs, c.grievance, true);
  write(rs, "\n");
  setColour(rs, 15);
}

// The accused's plea, agreed.
CourtLines plead(RunState& rs) {
  write(rs, "Before thou art judged, thou mayest issue a brief plea in thine own defense.\n");
  write(rs, "It must be brief!  Four lines of no more than 75 characters each are allowed.\n");
  for (;;) {
    write(rs, "\n");
    CourtLines defence;
    for (std::size_t i = 0; i < defence.size(); ++i) {
      writeFormatted(rs, "%c: ", {static_cast<int>('1' + i)});
      // Cleaned before it is shown back, so the accused agrees to the very text that will be kept.
      defence[i] = cleanPlayerText(readLine(rs, kLongestPleaLine));
    }
    write(rs, "\n");
    write(rs, "Here is thy statement for review :\n");
    write(rs, "\n");
    showLines(rs, defence, false);
    write(rs, "\n");
    write(rs, "Is this acceptable? (Y/n)   ");
    if (getHotKey(rs, "yn", 'y') == 'y') return defence;
  }
}

void castAVote(RunState& rs, DocketRecord& c) {
  write(rs, "The determination of guilt is the responsibility of the Lords and Ladies\n");
  write(rs, "of the realm!  You must choose!  And remember the words of a wise old sage:\n");
  writeCentred(rs, "`What cometh around, goeth around.'");
  write(rs, "\n");
  writeFormatted(rs, " Is %s (G)uilty or (I)nnocent?  ", {c.accused});
  const char vote = getHotKey(rs, "gi");
  write(rs, "\n");
  if (vote == 'g') {
    c.guiltyVotes = adjusted(c.guiltyVotes, 1);
  } else {
    c.innocentVotes = adjusted(c.innocentVotes, 1);
  }
  writeCentred(rs, fill("Thy vote hast been recorded, M'%s", {rs.titleWord}));
}

// Carries a prosecuted case forward; true when the case changed.
bool hearTheCase(RunState& rs, DocketRecord& c) {
  writeCentred(rs, fill("%s hast chosen to prosecute, and sayeth:", {rs.monarchTitledName}));
  setColour(rs, 13);
  showLines(rs, c.statement, false);
  write(rs, "\n");
  pressAKey(rs);
  setColour(rs, 15);

  const bool accused = equalsIgnoringCase(titledName(rs.player), c.accused);
  // Instead of a real day number, voteDay may hold a marker: kFiled while the crown has not taken
  // the case up, kProsecuted while the plea is awaited. Both must be ruled out before any day
  // arithmetic is done on it.
  if (c.voteDay == kProsecuted) {
    if (!accused) {
      write(rs, "We await a statement from the accused in\nthis matter before seeking a verdict.\n");
      pressAKey(rs);
      return false;
    }
    c.defence = plead(rs);
    // Setting the day both ends the wait for a plea and opens the way to the vote. A plea made on
    // court day 100 stores 101, so nobody can vote until the morrow.
    c.voteDay = static_cast<std::int16_t>(courtDay(rs) + 1);
    write(rs, "\n");
    writeFormatted(rs, "It hast been thus recorded, m'%s", {rs.titleWord});
    write(rs, "\n");
    return true;
  }

  writeCentred(rs, "Here is the defense of the accused :");
  setColour(rs, 14);
  showLines(rs, c.defence, false);
  write(rs, "\n");
  pressAKey(rs);
  setColour(rs, 15);
  // Negative before the voting day, zero on it, positive after. With a vote day of 101, day 100
  // gives -1, day 101 gives 0 and day 102 gives 1.
  const std::int16_t sinceTheVote = daysBetween(c.voteDay, courtDay(rs));
  if (sinceTheVote == 0 && !accused) {
    castAVote(rs, c);
    return true;
  }
  // Other nobles have voted and returned by now, so on the voting day only the accused gets here.
  if (sinceTheVote == 0) {
    write(rs, "Thy peers are passing judgement upon thee this very day!.\n");
  } else if (sinceTheVote > 0) {
    writeFormatted(rs, "The results of this case are being reviewed by the %s\n", {rs.monarchTitleWord});
    write(rs, "and will be announced very soon.\n");
    write(rs, "\n");
  } else {
    write(rs, "Nobles will vote their decisions in this case on the morrow.\n");
    write(rs, "\n");
  }
  pressAKey(rs);
  return false;
}

// A case the crown let lie goes to the roll of verdicts as dismissed, with
// a letter to the accuser, and leaves the docket in the same change; false
// (the case kept) when that cannot be written.
bool dropForInaction(RunState& rs, std::vector<DocketRecord>& cases, std::size_t at) {
  const DocketRecord& c = cases[at];
  JudgmentRecord closed;
  closed.closedCase = c;
  closed.verdictDate = rs.today;
  closed.sentence1 = "Our ruler hast not responded to this case,";
  closed.sentence2 = "therefore the accused hast been acquitted.";
  // The leading asterisk marks a case closed without a trial: showJudgment prints the rest of this
  // text and leaves out the statement, the defence and the votes.
  closed.verdict = fill("*Case dismissed for lack of action by the %s.", {rs.monarchTitleWord});
  CourtChange change;
  change.judgments = {closed};
  change.letters = {courtLetter(rs, c.accuser,
                                {"We dismissed the charges thou hast made", fill("against %s", {c.accused}),
                                 "Our ruler hath serious matters of state to",
                                 "consider and cannot be bothered with trifles!"})};
  // The case is removed from a copy, and the caller's list is replaced only after the commit
  // succeeds; on failure the list and the index still match.
  std::vector<DocketRecord> after = cases;
  after.erase(after.begin() + static_cast<std::ptrdiff_t>(at));
  change.docket = after;
  if (!commitCourtChange(rs, change)) return false;
  cases = std::move(after);
  setColour(rs, 15);
  return true;
}

}  // namespace

void proclaimTheDocket(RunState& rs) {
  // Set before the docket is read, so an unreadable or empty docket also counts as proclaimed.
  rs.courtNotice = true;
  std::optional<std::vector<DocketRecord>> docket = readDocket(rs);
  if (!docket || docket->empty()) return;
  std::vector<DocketRecord>& cases = *docket;

  // The index moves on only where a case stays. When one is dropped the next slides into its
  // place: of cases 0, 1 and 2, dropping 1 puts the old 2 at 1, and a step would skip it.
  for (std::size_t at = 0; at < cases.size();) {
    DocketRecord& c = cases[at];
    proclaim(rs, c);
    if (c.voteDay != kFiled) {
      if (hearTheCase(rs, c)) {
        // Committed before the next pause: a plea or a vote is never lost or
        // counted twice by a caller who hangs up.
        rewriteDocket(rs, cases);
        // The screen is cleared next; let the noble read that it was recorded.
        pressAKey(rs);
      }
      ++at;
      continue;
    }

    // A case whose stage began on day 10 still waits on day 17, seven days on, and is overdue on
    // day 18.
    const bool overdue = daysBetween(c.stageDay, courtDay(rs)) > kDaysToTakeUp;
    if (overdue) {
      write(rs, "We have waited over a week, so we assume our monarch hast no interest\n");
      write(rs, "in pursuing this case further.  The charges hath been dropped.\n");
    } else {
      writeFormatted(rs, "We await the decision of the %s on whether to prosecute.\n", {rs.monarchTitleWord});
    }
    pressAKey(rs);
    setColour(rs, 15);
    // The case leaves the docket only once the roll holds it, and before the
    // pause, so no second letter or verdict can follow a hang-up.
    if (overdue && dropForInaction(rs, cases, at)) {
      pressAKey(rs);
    } else {
      // Also reached when an overdue case could not be closed; without the step the loop would
      // announce that case again and again.
      ++at;
    }
  }
  settleDocket(rs, cases);
  clearScreen(rs);
}

}  // namespace bm2
