#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/run_state.h"
#include "state/record_codec.h"

namespace bm2 {

// The court's three record files under bm2/, with the temporary file each
// is rewritten through, and the two old files that are only ever deleted.
inline constexpr std::string_view kDocketFile = "docket.bml";
inline constexpr std::string_view kDocketTemporary = "newdock.bml";
inline constexpr std::string_view kJudgmentFile = "judgment.bml";
inline constexpr std::string_view kJudgmentTemporary = "tempjudg.bml";
inline constexpr std::string_view kPenaltyFile = "penaltys.bml";
inline constexpr std::string_view kPenaltyTemporary = "penaltys.new";
inline constexpr std::string_view kBookingsFile = "bookings.bml";
inline constexpr std::string_view kFinesFile = "fines.bml";

inline constexpr std::size_t kDocketRecordSize = 996;
inline constexpr std::size_t kJudgmentRecordSize = 1206;
inline constexpr std::size_t kPenaltyRecordSize = 50;

// A statement of four lines, each at most 75 characters.
inline constexpr std::size_t kCourtLines = 4;
inline constexpr std::size_t kCourtLineWidth = 76;
inline constexpr std::size_t kCourtNameWidth = 38;    // accused and accuser
inline constexpr std::size_t kPenaltyNameWidth = 37;  // the one sentenced
inline constexpr std::size_t kCourtDateWidth = 10;
inline constexpr std::size_t kVerdictWidth = 48;
using CourtLines = std::array<std::string, kCourtLines>;

// What the statement and the defence say until they are given. Only a
// case's voteDay tells its stage: a defence typed as this word is a defence.
inline constexpr std::string_view kPending = "pending";

// The stage of a case by its voteDay.
inline constexpr std::int16_t kFiled = -1;       // the monarch has not taken it up
inline constexpr std::int16_t kProsecuted = 0;   // the defence is awaited
// Above 0: the day the peers vote.

// One open case on the docket.
struct DocketRecord {
  std::int16_t stageDay = 0;  // day number of the case's last step
  std::int16_t voteDay = kFiled;
  std::string accused;  // titled name as the accuser typed it
  std::string accuser;  // the accuser's titled name
  CourtLines grievance;
  CourtLines statement{std::string(kPending)};  // the monarch's
  CourtLines defence{std::string(kPending)};    // the accused's
  std::int16_t guiltyVotes = 0;
  std::int16_t innocentVotes = 0;

  friend bool operator==(const DocketRecord&, const DocketRecord&) = default;
};

// One closed case on the roll of verdicts.
struct JudgmentRecord {
  DocketRecord closedCase;  // as it stood when closed
  std::string verdictDate;  // M/D/YY
  std::string sentence1;
  std::string sentence2;
  std::string verdict;  // "guilty", "innocent", or a dismissal beginning with '*'

  friend bool operator==(const JudgmentRecord&, const JudgmentRecord&) = default;
};

// The kinds of penalty in force.
inline constexpr char kFine = 'f';
inline constexpr char kBanishedFromCamelot = 'b';
inline constexpr char kConfinedToCamelot = 'c';
inline constexpr char kBanishedFromGame = 'o';

// One penalty in force.
struct PenaltyRecord {
  std::string name;  // titled name of the one sentenced, compared without case
  char kind = kFine;
  std::string date;  // M/D/YY of the sentence
  // A fine's balance still owed, or the sentence's length in days counting
  // the day it was passed.
  std::int16_t amount = 0;

  friend bool operator==(const PenaltyRecord&, const PenaltyRecord&) = default;
};

// True when a banishment or confinement of `penalty` is over on `today`
// (M/D/YY); a fine never is. Any other kind ends as a banishment does.
bool penaltyExpired(const PenaltyRecord& penalty, std::string_view today);

// The codecs, field by field. Texts that one player typed and another
// reads are stripped of control characters both ways, and every text is cut
// to its field. A decode yields nothing when the bytes end inside the record.
void encodeDocketRecord(RecordWriter& out, const DocketRecord& record);
std::optional<DocketRecord> decodeDocketRecord(RecordReader& in);
void encodeJudgmentRecord(RecordWriter& out, const JudgmentRecord& record);
std::optional<JudgmentRecord> decodeJudgmentRecord(RecordReader& in);
void encodePenaltyRecord(RecordWriter& out, const PenaltyRecord& record);
std::optional<PenaltyRecord> decodePenaltyRecord(RecordReader& in);

// Whole files: every whole record in order; a record cut short at the end
// (a crash while it was appended) is left out.
std::vector<DocketRecord> decodeDocket(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> encodeDocket(const std::vector<DocketRecord>& cases);
std::vector<JudgmentRecord> decodeJudgments(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> encodeJudgments(const std::vector<JudgmentRecord>& judgments);
std::vector<PenaltyRecord> decodePenalties(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> encodePenalties(const std::vector<PenaltyRecord>& penalties);

// Reading a court file: a missing file is an empty one; nothing comes back
// only when the file is there and cannot be read (the failure is logged).
std::optional<std::vector<DocketRecord>> readDocket(RunState& rs);
std::optional<std::vector<JudgmentRecord>> readJudgments(RunState& rs);
std::optional<std::vector<PenaltyRecord>> readPenalties(RunState& rs);

// The number of whole cases on the docket (0 when there is none).
std::size_t docketCount(RunState& rs);

// Appending one record, creating the file when missing. False, with a line
// in the sysop log and the file as it was, when it cannot be written.
bool appendDocketRecord(RunState& rs, const DocketRecord& record);
bool appendJudgmentRecord(RunState& rs, const JudgmentRecord& record);
bool appendPenaltyRecord(RunState& rs, const PenaltyRecord& record);

// Rewriting a court file whole through its temporary file, so that a crash
// at any instant leaves the old records or the new ones, never a torn or
// missing file. False, with a line in the sysop log and the old file still
// standing, when the temporary file cannot be made or moved into place.
// An empty docket stays as an empty file; an empty roll of verdicts or
// penalty list is deleted.
bool rewriteDocket(RunState& rs, const std::vector<DocketRecord>& cases);
// Rewrites the docket only when the file is not exactly these cases (a case
// torn off its end by a crash, say), as the close of a hearing does.
bool settleDocket(RunState& rs, const std::vector<DocketRecord>& cases);
bool rewriteJudgments(RunState& rs, const std::vector<JudgmentRecord>& judgments);
bool rewritePenalties(RunState& rs, const std::vector<PenaltyRecord>& penalties);

}  // namespace bm2
