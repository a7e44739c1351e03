/*
 * Prints the court's docket and verdicts as plain text for the sysop. showDocket reads both court
 * files through courtFile before it prints anything, then walks the records. Open cases and
 * verdicts share showCase for the parties and their statements; an open case ends with its stage,
 * a verdict with its date, judgment and sentences.
 */
#include "sysop/docket_view.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "justice/court_records.h"
#include "platform/clock.h"
#include "sysop/kingdom_keeper.h"
#include "text/dates.h"

namespace bm2 {
namespace {

// A court day number as the date it stands for.
std::string courtDate(std::int16_t day) {
  // The day is stored in 16 signed bits but counts upwards from 1 January 1970 without a sign.
  // Going through uint16_t keeps late dates right: a stored -32768 becomes 32768, which is 19
  // September 2059, where a plain widening would give a date before 1970.
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{static_cast<std::uint16_t>(day)}}};
  return dateText({static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                   static_cast<int>(static_cast<unsigned>(date.day()))});
}

// voteDay holds either a marker or a real day, so both markers must be tested before it is turned
// into a date. Until a vote is set, the date shown comes from stageDay.
std::string stage(const DocketRecord& c) {
  if (c.voteDay == kFiled) return "filed " + courtDate(c.stageDay) + "; the crown has not taken it up";
  if (c.voteDay == kProsecuted) return "prosecuted " + courtDate(c.stageDay) + "; the defence is awaited";
  return "the peers vote on " + courtDate(c.voteDay) + ": " + std::to_string(c.guiltyVotes) + " guilty, " +
         std::to_string(c.innocentVotes) + " innocent so far";
}

// The heading is printed even when all the lines are empty, so a defence not yet given shows as a
// bare "the defence:".
void statement(std::ostream& out, std::string_view who, const CourtLines& lines) {
  out << "     " << who << ":\n";
  for (const std::string& line : lines)
    if (!line.empty()) out << "       " << line << '\n';
}

void showCase(std::ostream& out, const DocketRecord& c) {
  out << "  " << c.accuser << " accuses " << c.accused << '\n';
  statement(out, "grievance", c.grievance);
  statement(out, "the crown", c.statement);
  statement(out, "the defence", c.defence);
}

// The records of one court file: none when it is missing, nothing when it
// is there and cannot be read (and said so).
template <typename Record>
std::optional<std::vector<Record>> courtFile(const std::filesystem::path& file,
                                             std::vector<Record> (*decode)(std::span<const std::uint8_t>),
                                             std::ostream& err) {
  const std::optional<std::vector<std::uint8_t>> bytes = kingdomFileBytes(file, err);
  // Only an unreadable file ends here. A missing one arrives as an empty byte vector and goes
  // through the decoder like any other.
  if (!bytes) return std::nullopt;
  return decode(*bytes);
}

}  // namespace

int showDocket(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
  // Must come first: missing court files count as empty, so a wrong folder would otherwise be
  // answered with "Open cases: 0".
  if (!kingdomInstalled(dir, err)) return 1;
  const std::filesystem::path bm2 = dir / "bm2";
  const auto cases = courtFile<DocketRecord>(bm2 / kDocketFile, decodeDocket, err);
  const auto verdicts = courtFile<JudgmentRecord>(bm2 / kJudgmentFile, decodeJudgments, err);
  // Tested after both reads, so that when both files are unreadable both are named on `err`.
  if (!cases || !verdicts) return 1;
  out << "Open cases: " << cases->size() << '\n';
  for (const DocketRecord& c : *cases) {
    showCase(out, c);
    out << "     " << stage(c) << '\n';
  }
  out << "Verdicts: " << verdicts->size() << '\n';
  for (const JudgmentRecord& j : *verdicts) {
    showCase(out, j.closedCase);
    out << "     " << j.verdictDate << ": " << j.verdict;
    // Either sentence may be empty and is then left out along with its "; ".
    for (const std::string* sentence : {&j.sentence1, &j.sentence2})
      if (!sentence->empty()) out << "; " << *sentence;
    out << '\n';
  }
  return 0;
}

}  // namespace bm2
