#include "justice/court_change.h"

#include <string>

#include "platform/file_journal.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "text/fill.h"

namespace bm2 {
namespace {

// A record file as it stands, cut to its whole records so that what is
// added after it lines up; nothing when it is there but cannot be read.
std::optional<std::vector<std::uint8_t>> wholeRecords(RunState& rs, std::string_view file, std::size_t size) {
  const auto path = rs.dataPath(file);
  if (!rs.files->exists(path)) return std::vector<std::uint8_t>{};
  std::optional<std::vector<std::uint8_t>> bytes = rs.files->read(path);
  if (bytes) bytes->resize(bytes->size() - bytes->size() % size);
  return bytes;
}

// The file with `added` after its whole records, as a change staged under
// `staged`; false when the file cannot be read.
bool addTo(RunState& rs, std::vector<FileChange>& changes, std::string_view file, std::string_view staged,
           std::size_t size, const std::vector<std::uint8_t>& added, std::string_view nameForFailure) {
  std::optional<std::vector<std::uint8_t>> bytes = wholeRecords(rs, file, size);
  if (!bytes) {
    reportFailedOpen(rs, nameForFailure);
    return false;
  }
  bytes->insert(bytes->end(), added.begin(), added.end());
  changes.push_back(FileChange::replace(std::string(file), std::move(*bytes)).stagedAs(std::string(staged)));
  return true;
}

// A closed case as the sysop's log tells it: who, by whom, the verdict and
// the sentence.
std::string verdictForTheLog(const JudgmentRecord& judgment) {
  std::string verdict = judgment.verdict;
  if (verdict.starts_with('*')) verdict.erase(0, 1);  // the roll's mark of a dismissal
  std::string line = fill("Verdict on %s, accused by %s: %s", {judgment.closedCase.accused,
                                                               judgment.closedCase.accuser, verdict});
  for (const std::string& sentence : {judgment.sentence1, judgment.sentence2})
    if (!sentence.empty()) line += " " + sentence;
  return line;
}

}  // namespace

bool commitCourtChange(RunState& rs, const CourtChange& change) {
  std::vector<FileChange> changes;
  if (change.docket)
    changes.push_back(FileChange::replace(std::string(kDocketFile), encodeDocket(*change.docket))
                          .stagedAs(std::string(kDocketTemporary)));
  if (!change.judgments.empty() && !addTo(rs, changes, kJudgmentFile, kJudgmentTemporary, kJudgmentRecordSize,
                                          encodeJudgments(change.judgments), "JUDGMENT.BML"))
    return false;
  if (change.penaltyList) {
    // A list left empty goes, as every rewrite of it leaves none behind.
    std::vector<PenaltyRecord> list = *change.penaltyList;
    list.insert(list.end(), change.penalties.begin(), change.penalties.end());
    changes.push_back(list.empty() ? FileChange::removal(std::string(kPenaltyFile))
                                   : FileChange::replace(std::string(kPenaltyFile), encodePenalties(list))
                                         .stagedAs(std::string(kPenaltyTemporary)));
  } else if (!change.penalties.empty() &&
             !addTo(rs, changes, kPenaltyFile, kPenaltyTemporary, kPenaltyRecordSize,
                    encodePenalties(change.penalties), "BM2\\PENALTYS.BML")) {
    return false;
  }
  if (!change.letters.empty()) {
    std::vector<std::uint8_t> letters;
    RecordWriter out(letters);
    for (const Message& letter : change.letters) encodeMessage(out, letter);
    if (!addTo(rs, changes, "messages.bml", "messages.new", kMessageSize, letters, "MESSAGES.BML")) return false;
  }
  if (changeFilesTogether(*rs.files, rs.dataPath(""), changes) == FileChangeOutcome::kChanged) {
    for (const JudgmentRecord& judgment : change.judgments) logLine(rs, verdictForTheLog(judgment));
    return true;
  }
  write(rs, "The royal scribes could not write the court's decision; it stands as before.\n");
  logLine(rs, "Could not write the court's records; the case stands as it was");
  return false;
}

}  // namespace bm2
