// The court's three files, cut from one input at its first two "#COURT#":
// the docket, the roll of verdicts and the penalties. What one player
// typed and another reads is printable and fits its field, and every record
// writes back as itself.

#include "fuzz/fuzz_target.h"
#include "justice/court_records.h"
#include "sysop/source_text.h"

using namespace bm2;

namespace {

// The text must be shorter than its field: a width of 10 passes 9 characters and refuses 10.
void requireShowable(const std::string& text, std::size_t width, const char* what) {
  fuzz::require(isPlainText(text) && text.size() < width, std::string(what) + " unfit to show");
}

void requireShowable(const CourtLines& lines, const char* what) {
  for (const std::string& line : lines) requireShowable(line, kCourtLineWidth, what);
}

void requireShowable(const DocketRecord& record) {
  requireShowable(record.accused, kCourtNameWidth, "an accused's name");
  requireShowable(record.accuser, kCourtNameWidth, "an accuser's name");
  requireShowable(record.grievance, "a grievance");
  requireShowable(record.statement, "the crown's statement");
  requireShowable(record.defence, "a defence");
}

// A view, not a copy: the fuzzer's input must stay alive while it is read.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

BM2_FUZZ_HARNESS(court) {
  // There is at least one piece, so the docket is present even for empty input. A third "#COURT#"
  // is not cut and stays among the penalties' bytes.
  const std::vector<std::string_view> files = fuzz::split(fuzz::asText(input), "#COURT#", 3);

  const std::vector<DocketRecord> docket = decodeDocket(bytesOf(files[0]));
  // The division rounds down: two and a half records' worth of bytes must give two cases, and the
  // half is not counted.
  fuzz::require(docket.size() == files[0].size() / kDocketRecordSize, "a whole case was left unread");
  for (const DocketRecord& record : docket) requireShowable(record);
  // Compares records, not bytes, since an unfinished record at the end of the input is not written
  // back.
  fuzz::require(decodeDocket(encodeDocket(docket)) == docket, "a case changed on its way through the docket");

  // Without a first "#COURT#" there is no roll to read. With one and nothing after it, the roll is
  // empty and must decode to no verdicts.
  if (files.size() < 2) return;
  const std::vector<JudgmentRecord> judgments = decodeJudgments(bytesOf(files[1]));
  fuzz::require(judgments.size() == files[1].size() / kJudgmentRecordSize, "a whole verdict was left unread");
  for (const JudgmentRecord& record : judgments) {
    // A verdict carries its whole case, held to the same rules as one on the docket.
    requireShowable(record.closedCase);
    requireShowable(record.sentence1, kCourtLineWidth, "a sentence");
    requireShowable(record.sentence2, kCourtLineWidth, "a sentence");
  }
  fuzz::require(decodeJudgments(encodeJudgments(judgments)) == judgments, "a verdict changed on its way through the roll");

  if (files.size() < 3) return;
  const std::vector<PenaltyRecord> penalties = decodePenalties(bytesOf(files[2]));
  fuzz::require(penalties.size() == files[2].size() / kPenaltyRecordSize, "a whole penalty was left unread");
  // Only the length is required of a penalty's name, and it must stay below the field's width.
  for (const PenaltyRecord& penalty : penalties) fuzz::require(penalty.name.size() < kPenaltyNameWidth, "a name too long for its field");
  fuzz::require(decodePenalties(encodePenalties(penalties)) == penalties, "a penalty changed on its way through the file");
}
