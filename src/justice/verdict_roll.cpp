/*
 * Shows the closed court cases to a noble and then thins out the old ones. showVerdictRoll reads
 * the whole roll, pages through it with showJudgment, and only afterwards asks stillRecent which
 * cases to keep, so a case about to leave is still shown one last time. The verdict text steers
 * how much showJudgment prints.
 */
#include "justice/verdict_roll.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "door/terminal.h"
#include "justice/court_parties.h"
#include "text/dates.h"
#include "justice/court_records.h"

namespace bm2 {
namespace {

// A closed case stays on the roll while its voting day is nearer than this.
constexpr int kDaysOnTheRoll = 12;

void showLines(RunState& rs, const CourtLines& lines) {
  for (const std::string& line : lines) writeCentred(rs, line);
}

void showJudgment(RunState& rs, const JudgmentRecord& judgment) {
  const DocketRecord& c = judgment.closedCase;
  setColour(rs, 14);
  writeCentred(rs, fill("%s vs %s   %s", {c.accuser, c.accused, judgment.verdictDate}));
  setColour(rs, 10);
  writeFormatted(rs, "%s alleged the following :\n", {c.accuser});
  setColour(rs, 11);
  showLines(rs, c.grievance);
  write(rs, "\n");
  setColour(rs, 10);
  // A verdict opening with an asterisk, as dropForInaction writes it, had no trial, so the
  // statement, defence and votes are skipped.
  if (judgment.verdict.starts_with('*')) {
    write(rs, std::string_view(judgment.verdict).substr(1));
    write(rs, "\n");
    return;
  }
  writeFormatted(rs, "%s added the following comment :\n", {rs.monarchTitledName});
  setColour(rs, 11);
  showLines(rs, c.statement);
  write(rs, "\n");
  setColour(rs, 10);
  writeFormatted(rs, "%s spake in defense the following :\n", {c.accused});
  setColour(rs, 11);
  showLines(rs, c.defence);
  setColour(rs, 14);
  writeCentred(rs, fill("There were %d guilty votes and %d innocent votes cast.\n", {c.guiltyVotes, c.innocentVotes}));
  setColour(rs, 13);
  // Any verdict but this exact word is shown as the two sentence lines.
  if (judgment.verdict == "innocent") {
    write(rs, "The accused was found innocent of all charges.\n");
  } else {
    writeCentred(rs, judgment.sentence1);
    writeCentred(rs, judgment.sentence2);
  }
}

// The distance counts in both directions. With today at 100, a voting day of 89 is 11 away and
// stays, while 88 is 12 away and goes.
bool stillRecent(const JudgmentRecord& judgment, std::int16_t today) {
  return std::abs(daysBetween(today, judgment.closedCase.voteDay)) < kDaysOnTheRoll;
}

}  // namespace

void showVerdictRoll(RunState& rs) {
  const std::optional<std::vector<JudgmentRecord>> roll = readJudgments(rs);
  if (!roll || !rs.files->exists(rs.dataPath(kJudgmentFile))) {
    write(rs, "There are no cases currently in the records.\n");
    pressAKey(rs);
    return;
  }
  setColour(rs, 9);
  writeCentred(rs, "Here are the results of the recently completed court cases :");
  write(rs, "\n");
  for (const JudgmentRecord& judgment : *roll) {
    showJudgment(rs, judgment);
    pressAKey(rs);
    clearScreen(rs);
  }

  std::vector<JudgmentRecord> kept;
  const std::int16_t today = courtDay(rs);
  for (const JudgmentRecord& judgment : *roll)
    if (stillRecent(judgment, today)) kept.push_back(judgment);
  // An unchanged roll is not written again, but an empty one is passed on even if nothing was
  // dropped just now.
  if (kept.size() != roll->size() || kept.empty()) rewriteJudgments(rs, kept);
}

}  // namespace bm2
