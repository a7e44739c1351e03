/*
 * Keeps the roll of rulers as a flat file of fixed 48-byte records, one appended at each
 * coronation and the whole read back at once. Names and dates pass through cleanPlayerText on the
 * way out and again on the way in, so a record that came from elsewhere is cleaned too. A failed
 * read or append is logged and reaches the caller as an empty roll or as false.
 */
#include "crown/monarch_record.h"

#include "text/fill.h"
#include "door/sysop_log.h"
#include "text/clean_text.h"

namespace bm2 {
namespace {

constexpr std::string_view kMonarchsFile = "monarchs.bml";
constexpr std::string_view kMonarchsForLog = "bm2/monarchs.bml";

}  // namespace

void encodeMonarch(RecordWriter& out, const MonarchRecord& record) {
  // The roll is shown to every caller: a hand-made or damaged file brings no
  // control character to anyone's screen, as with every file of player text.
  out.text(cleanPlayerText(record.name), kMonarchNameWidth);
  out.text(cleanPlayerText(record.crowned), kCrownedWidth);
}

std::optional<MonarchRecord> decodeMonarch(RecordReader& in) {
  MonarchRecord record;
  record.name = cleanPlayerText(in.text(kMonarchNameWidth));
  record.crowned = cleanPlayerText(in.text(kCrownedWidth));
  if (!in.ok()) return std::nullopt;
  return record;
}

std::vector<MonarchRecord> decodeMonarchsFile(std::span<const std::uint8_t> bytes) {
  std::vector<MonarchRecord> records;
  // The loop goes on only while 48 bytes remain, so decodeMonarch's result can be dereferenced
  // unchecked. From 100 bytes come two records; the last 4 are dropped.
  RecordReader in(bytes);
  while (in.remaining() >= kMonarchRecordSize) records.push_back(*decodeMonarch(in));
  return records;
}

bool recordCoronation(RunState& rs) {
  logLine(rs, fill("New monarch: %s", {rs.monarchTitledName}));
  std::vector<std::uint8_t> bytes;
  RecordWriter out(bytes);
  encodeMonarch(out, {rs.monarchTitledName, rs.today});
  if (rs.files->append(rs.dataPath(kMonarchsFile), bytes)) return true;
  logLine(rs, fill("Failed to open %s; the crowning of %s on %s is not on the roll",
                   {kMonarchsForLog, rs.monarchTitledName, rs.today}));
  return false;
}

std::vector<MonarchRecord> readRulersRoll(RunState& rs) {
  const auto path = rs.dataPath(kMonarchsFile);
  // A kingdom without a coronation has no roll yet; testing first keeps that ordinary case out of
  // the sysop log.
  if (!rs.files->exists(path)) return {};
  const std::optional<std::vector<std::uint8_t>> bytes = rs.files->read(path);
  if (!bytes) {
    logLine(rs, fill("Failed to open %s", {kMonarchsForLog}));
    return {};
  }
  return decodeMonarchsFile(*bytes);
}

}  // namespace bm2
