/*
 * Turns the court's docket, verdicts and penalties into fixed-width bytes and back, and reads,
 * appends and rewrites the files that hold them. Encoders and decoders are paired field by field,
 * and decodeAll and encodeAll carry them over whole files. readCourtFile, appendCourtRecord and
 * rewriteCourtFile do the file work through rs.files and log failures; the public functions bind
 * them to one file name and codec. Since a record carries no marker or length of its own, a change
 * of field width or order must be made in encoder, decoder and size constant together.
 */
#include "justice/court_records.h"

#include "text/dates.h"
#include "text/fill.h"
#include "door/sysop_log.h"
#include "text/clean_text.h"

namespace bm2 {
namespace {

void writeLines(RecordWriter& out, const CourtLines& lines) {
  for (const std::string& line : lines) out.text(cleanPlayerText(line), kCourtLineWidth);
}

CourtLines readLines(RecordReader& in) {
  CourtLines lines;
  for (std::string& line : lines) line = cleanPlayerText(in.text(kCourtLineWidth));
  return lines;
}

void readWhole(RecordReader& in, std::size_t size) {
  // Fail the reader like any short read, consuming nothing that is not there.
  in.text(size);
}

// Steps through the bytes one record at a time; each decode must consume exactly `size` bytes, or
// later records would be read out of line. A docket of 2000 bytes gives two cases of 996, and the
// 8 bytes left over end the loop.
template <typename Record, typename Decode>
std::vector<Record> decodeAll(std::span<const std::uint8_t> bytes, std::size_t size, Decode decode) {
  std::vector<Record> records;
  RecordReader in(bytes);
  while (in.remaining() >= size)
    if (std::optional<Record> record = decode(in)) records.push_back(std::move(*record));
  return records;
}

template <typename Record, typename Encode>
std::vector<std::uint8_t> encodeAll(const std::vector<Record>& records, Encode encode) {
  std::vector<std::uint8_t> bytes;
  RecordWriter out(bytes);
  for (const Record& record : records) encode(out, record);
  return bytes;
}

template <typename Record, typename Decode>
std::optional<std::vector<Record>> readCourtFile(RunState& rs, std::string_view file, std::size_t size,
                                                 Decode decode) {
  const auto path = rs.dataPath(file);
  if (!rs.files->exists(path)) return std::vector<Record>{};
  const std::optional<std::vector<std::uint8_t>> bytes = rs.files->read(path);
  if (!bytes) {
    logLine(rs, fill("Failed to open bm2/%s", {file}));
    return std::nullopt;
  }
  return decodeAll<Record>(*bytes, size, decode);
}

bool appendCourtRecord(RunState& rs, std::string_view file, const std::vector<std::uint8_t>& bytes) {
  if (rs.files->append(rs.dataPath(file), bytes)) return true;
  logLine(rs, fill("Failed to open bm2/%s; a record could not be added", {file}));
  return false;
}

bool rewriteCourtFile(RunState& rs, std::string_view file, std::string_view temporary,
                      const std::vector<std::uint8_t>& bytes, bool keepWhenEmpty) {
  const auto path = rs.dataPath(file);
  // An encoded record is never zero bytes long, so empty bytes mean an empty list. The docket
  // passes true for keepWhenEmpty and is written out empty; the other two files are removed.
  if (bytes.empty() && !keepWhenEmpty) {
    if (rs.files->remove(path)) return true;
  } else if (replaceFile(*rs.files, path, bytes, rs.dataPath(temporary))) {
    return true;
  }
  logLine(rs, fill("Failed to rewrite bm2/%s; its records were left as they were", {file}));
  return false;
}

}  // namespace

bool penaltyExpired(const PenaltyRecord& penalty, std::string_view today) {
  // A fine's amount is a balance, not days, so it must leave before the comparison.
  if (penalty.kind == kFine) return false;
  // A sentence of 3 passed on the 10th holds on the 10th, 11th and 12th; on the 13th the
  // difference is 3 and it is over.
  return daysBetween(penalty.date, today) >= penalty.amount;
}

// The fields fill 996 bytes: four 16-bit numbers (8), two names of 38 (76) and twelve lines of 76
// (912). The order here is the file's layout, which decodeDocketRecord repeats.
void encodeDocketRecord(RecordWriter& out, const DocketRecord& record) {
  out.i16(record.stageDay);
  out.i16(record.voteDay);
  out.text(cleanPlayerText(record.accused), kCourtNameWidth);
  out.text(cleanPlayerText(record.accuser), kCourtNameWidth);
  writeLines(out, record.grievance);
  writeLines(out, record.statement);
  writeLines(out, record.defence);
  out.i16(record.guiltyVotes);
  out.i16(record.innocentVotes);
}

std::optional<DocketRecord> decodeDocketRecord(RecordReader& in) {
  // Checked before the first field, so that a short record comes back as nothing instead of half
  // filled.
  if (in.remaining() < kDocketRecordSize) {
    readWhole(in, kDocketRecordSize);
    return std::nullopt;
  }
  DocketRecord record;
  record.stageDay = in.i16();
  record.voteDay = in.i16();
  record.accused = cleanPlayerText(in.text(kCourtNameWidth));
  record.accuser = cleanPlayerText(in.text(kCourtNameWidth));
  record.grievance = readLines(in);
  record.statement = readLines(in);
  record.defence = readLines(in);
  record.guiltyVotes = in.i16();
  record.innocentVotes = in.i16();
  return record;
}

// A judgment is a whole docket record followed by 210 bytes of its own: 10 for the date, 76 for
// each sentence and 48 for the verdict, 1206 in all.
void encodeJudgmentRecord(RecordWriter& out, const JudgmentRecord& record) {
  encodeDocketRecord(out, record.closedCase);
  out.text(cleanPlayerText(record.verdictDate), kCourtDateWidth);
  out.text(cleanPlayerText(record.sentence1), kCourtLineWidth);
  out.text(cleanPlayerText(record.sentence2), kCourtLineWidth);
  out.text(cleanPlayerText(record.verdict), kVerdictWidth);
}

std::optional<JudgmentRecord> decodeJudgmentRecord(RecordReader& in) {
  if (in.remaining() < kJudgmentRecordSize) {
    readWhole(in, kJudgmentRecordSize);
    return std::nullopt;
  }
  JudgmentRecord record;
  // The dereference relies on the check above: 1206 bytes remaining cover the 996 of the case, so
  // the inner decode has a value.
  record.closedCase = *decodeDocketRecord(in);
  record.verdictDate = cleanPlayerText(in.text(kCourtDateWidth));
  record.sentence1 = cleanPlayerText(in.text(kCourtLineWidth));
  record.sentence2 = cleanPlayerText(in.text(kCourtLineWidth));
  record.verdict = cleanPlayerText(in.text(kVerdictWidth));
  return record;
}

// The name takes 37 bytes, the kind 1, the date 10 and the amount 2, which makes the 50 of a
// record.
void encodePenaltyRecord(RecordWriter& out, const PenaltyRecord& record) {
  out.text(cleanPlayerText(record.name), kPenaltyNameWidth);
  out.u8(static_cast<std::uint8_t>(record.kind));
  out.text(cleanPlayerText(record.date), kCourtDateWidth);
  out.i16(record.amount);
}

std::optional<PenaltyRecord> decodePenaltyRecord(RecordReader& in) {
  if (in.remaining() < kPenaltyRecordSize) {
    readWhole(in, kPenaltyRecordSize);
    return std::nullopt;
  }
  PenaltyRecord record;
  record.name = cleanPlayerText(in.text(kPenaltyNameWidth));
  record.kind = static_cast<char>(in.u8());
  record.date = cleanPlayerText(in.text(kCourtDateWidth));
  record.amount = in.i16();
  return record;
}

std::vector<DocketRecord> decodeDocket(std::span<const std::uint8_t> bytes) {
  return decodeAll<DocketRecord>(bytes, kDocketRecordSize, decodeDocketRecord);
}
std::vector<std::uint8_t> encodeDocket(const std::vector<DocketRecord>& cases) {
  return encodeAll(cases, encodeDocketRecord);
}
std::vector<JudgmentRecord> decodeJudgments(std::span<const std::uint8_t> bytes) {
  return decodeAll<JudgmentRecord>(bytes, kJudgmentRecordSize, decodeJudgmentRecord);
}
std::vector<std::uint8_t> encodeJudgments(const std::vector<JudgmentRecord>& judgments) {
  return encodeAll(judgments, encodeJudgmentRecord);
}
std::vector<PenaltyRecord> decodePenalties(std::span<const std::uint8_t> bytes) {
  return decodeAll<PenaltyRecord>(bytes, kPenaltyRecordSize, decodePenaltyRecord);
}
std::vector<std::uint8_t> encodePenalties(const std::vector<PenaltyRecord>& penalties) {
  return encodeAll(penalties, encodePenaltyRecord);
}

std::optional<std::vector<DocketRecord>> readDocket(RunState& rs) {
  return readCourtFile<DocketRecord>(rs, kDocketFile, kDocketRecordSize, decodeDocketRecord);
}
std::optional<std::vector<JudgmentRecord>> readJudgments(RunState& rs) {
  return readCourtFile<JudgmentRecord>(rs, kJudgmentFile, kJudgmentRecordSize, decodeJudgmentRecord);
}
std::optional<std::vector<PenaltyRecord>> readPenalties(RunState& rs) {
  return readCourtFile<PenaltyRecord>(rs, kPenaltyFile, kPenaltyRecordSize, decodePenaltyRecord);
}

std::size_t docketCount(RunState& rs) {
  const std::optional<std::vector<DocketRecord>> cases = readDocket(rs);
  // An unreadable docket also counts as 0 here, so a caller that must tell it from an empty one
  // needs readDocket.
  return cases ? cases->size() : 0;
}

bool appendDocketRecord(RunState& rs, const DocketRecord& record) {
  return appendCourtRecord(rs, kDocketFile, encodeDocket({record}));
}
bool appendJudgmentRecord(RunState& rs, const JudgmentRecord& record) {
  return appendCourtRecord(rs, kJudgmentFile, encodeJudgments({record}));
}
bool appendPenaltyRecord(RunState& rs, const PenaltyRecord& record) {
  return appendCourtRecord(rs, kPenaltyFile, encodePenalties({record}));
}

bool rewriteDocket(RunState& rs, const std::vector<DocketRecord>& cases) {
  return rewriteCourtFile(rs, kDocketFile, kDocketTemporary, encodeDocket(cases), true);
}
bool settleDocket(RunState& rs, const std::vector<DocketRecord>& cases) {
  const std::vector<std::uint8_t> bytes = encodeDocket(cases);
  // Compares raw bytes, not decoded cases, since decoding would drop a torn tail and hide the
  // difference. A read that fails gives no value, which equals no byte list, so the docket is then
  // rewritten too.
  if (rs.files->read(rs.dataPath(kDocketFile)) == bytes) return true;
  return rewriteDocket(rs, cases);
}
bool rewriteJudgments(RunState& rs, const std::vector<JudgmentRecord>& judgments) {
  return rewriteCourtFile(rs, kJudgmentFile, kJudgmentTemporary, encodeJudgments(judgments), false);
}
bool rewritePenalties(RunState& rs, const std::vector<PenaltyRecord>& penalties) {
  return rewriteCourtFile(rs, kPenaltyFile, kPenaltyTemporary, encodePenalties(penalties), false);
}

}  // namespace bm2
