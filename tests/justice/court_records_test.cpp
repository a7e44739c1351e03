/*
 * Checks the court's three kinds of record, docket cases, judgments and penalties, first as bytes
 * and then as files. Hand-laid byte tables stand beside the sample records, so encoders and
 * decoders are each held to a fixed layout and not merely to one another. The file tests work in a
 * DoorRig's directory, with the game's files under bm2 and the log beside it. Two of them swap the
 * rig's file layer for one that fails or crashes at a chosen step, and put the rig's own back
 * before they look at what is left.
 */
#include "justice/court_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/door_rig.h"
#include "fakes/faulty_files.h"
#include "state/annotated_bytes.h"

namespace bm2 {
namespace {

using test::Bytes;
using test::cat;
using test::field;
using testing::Crash;
using testing::DoorRig;
using testing::FaultyFiles;

// Low byte first, through uint16_t so that negatives wrap: -1 gives FF FF, and 20444 (0x4FDC)
// gives DC 4F.
Bytes le16(int value) {
  const auto v = static_cast<std::uint16_t>(value);
  return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)};
}

// The grievance has its first and last lines filled and two blank between, so a codec that closed
// up blanks would put the last line at the wrong offset.
const DocketRecord kCase = {
    20444,                          // stageDay
    20445,                          // voteDay
    "lord mordred",                 // accused, as typed
    "Lady Gwen",                    // accuser
    {"He stole my horse.", "", "", "And my hat."},
    {"Let him answer.", "", "", ""},
    {"I did not.", "The horse followed me.", "", ""},
    3,
    1,
};

// Each block of text is four lines of 76 bytes, 304 in all, which takes the offsets from 80 to
// 384, 688 and 992; the two vote counts end the record at 996.
const Bytes kCaseBytes = cat({
    le16(20444),                         // 0: stageDay
    le16(20445),                         // 2: voteDay
    field("lord mordred", 38),           // 4: accused
    field("Lady Gwen", 38),              // 42: accuser
    field("He stole my horse.", 76),     // 80: grievance
    field("", 76),                       //
    field("", 76),                       //
    field("And my hat.", 76),            //
    field("Let him answer.", 76),        // 384: statement
    field("", 76), field("", 76), field("", 76),
    field("I did not.", 76),             // 688: defence
    field("The horse followed me.", 76), //
    field("", 76), field("", 76),
    le16(3),                             // 992: guiltyVotes
    le16(1),                             // 994: innocentVotes
});

const JudgmentRecord kJudgment = {kCase, "12/23/26", "On 12/23/26 the King Arthur levied a fine of 90 gold pieces.",
                                  "50 percent goeth to the plaintiff, and the remainder to the Crown.", "guilty"};

// Copies kCaseBytes, so it must stay below that table: objects at namespace scope in one file are
// initialised in the order they are written. The whole comes to 1158 + 48 = 1206 bytes.
const Bytes kJudgmentBytes = cat({
    kCaseBytes,                                                                           // 0: closedCase
    field("12/23/26", 10),                                                                // 996: verdictDate
    field("On 12/23/26 the King Arthur levied a fine of 90 gold pieces.", 76),            // 1006
    field("50 percent goeth to the plaintiff, and the remainder to the Crown.", 76),      // 1082
    field("guilty", 48),                                                                  // 1158: verdict
});

const PenaltyRecord kPenalty = {"lord mordred", 'b', "12/23/26", -3};

const Bytes kPenaltyBytes = cat({
    field("lord mordred", 37),  // 0: name
    {'b'},                      // 37: kind
    field("12/23/26", 10),      // 38: date
    {0xFD, 0xFF},               // 48: amount -3
});

template <typename Record, typename Encode>
Bytes encoded(const Record& record, Encode encode) {
  Bytes bytes;
  RecordWriter out(bytes);
  encode(out, record);
  return bytes;
}

TEST(CourtCodecTest, EachRecordLiesAtItsOffsetsBothWays) {
  ASSERT_EQ(kCaseBytes.size(), kDocketRecordSize);
  ASSERT_EQ(kJudgmentBytes.size(), kJudgmentRecordSize);
  ASSERT_EQ(kPenaltyBytes.size(), kPenaltyRecordSize);

  EXPECT_EQ(encoded(kCase, encodeDocketRecord), kCaseBytes);
  EXPECT_EQ(encoded(kJudgment, encodeJudgmentRecord), kJudgmentBytes);
  EXPECT_EQ(encoded(kPenalty, encodePenaltyRecord), kPenaltyBytes);

  RecordReader caseIn(kCaseBytes);
  EXPECT_EQ(decodeDocketRecord(caseIn), kCase);
  RecordReader judgmentIn(kJudgmentBytes);
  EXPECT_EQ(decodeJudgmentRecord(judgmentIn), kJudgment);
  RecordReader penaltyIn(kPenaltyBytes);
  EXPECT_EQ(decodePenaltyRecord(penaltyIn), kPenalty);
}

TEST(CourtCodecTest, AFreshCaseIsFiledWithBothStatementsPending) {
  const DocketRecord filed;
  const Bytes bytes = encoded(filed, encodeDocketRecord);
  EXPECT_EQ(Bytes(bytes.begin() + 2, bytes.begin() + 4), le16(-1));
  EXPECT_EQ(Bytes(bytes.begin() + 384, bytes.begin() + 460), field("pending", 76));
  // Of the statement's four lines only the first says pending; the other three, 3 x 76 = 228
  // bytes, must be zero throughout.
  EXPECT_EQ(Bytes(bytes.begin() + 460, bytes.begin() + 688), Bytes(228, 0));
  EXPECT_EQ(Bytes(bytes.begin() + 688, bytes.begin() + 764), field("pending", 76));
}

TEST(CourtCodecTest, TextsAreCutToTheirFieldsAndNeverSpill) {
  // Each text keeps at most one byte less than its field, and the last byte stays zero: 50 letters
  // become 37 in 38 bytes, 90 become 75 in 76. The verdict is exactly as long as its field and so
  // loses its full stop.
  JudgmentRecord longOne = kJudgment;
  longOne.closedCase.accused = std::string(50, 'A');
  longOne.closedCase.grievance[0] = std::string(90, 'G');
  longOne.sentence1 = std::string(80, 'S');
  longOne.verdict = "*Case dismissed for lack of action by the Queen.";  // 48 characters
  const Bytes bytes = encoded(longOne, encodeJudgmentRecord);
  ASSERT_EQ(bytes.size(), kJudgmentRecordSize);
  EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 42), field(std::string(37, 'A'), 38));
  EXPECT_EQ(Bytes(bytes.begin() + 80, bytes.begin() + 156), field(std::string(75, 'G'), 76));
  EXPECT_EQ(Bytes(bytes.begin() + 1006, bytes.begin() + 1082), field(std::string(75, 'S'), 76));
  EXPECT_EQ(Bytes(bytes.begin() + 1158, bytes.end()),
            field("*Case dismissed for lack of action by the Queen", 48));
}

TEST(CourtCodecTest, ControlCharactersTypedByOnePlayerNeverReachAnother) {
  DocketRecord sly = kCase;
  sly.grievance[1] = "\x1b[2Jcleared\a";
  sly.defence[0] = "line\r\nbreak";
  const Bytes bytes = encoded(sly, encodeDocketRecord);
  // Only the ESC and the bell go; the printable rest of the sequence, [2J, stays as plain text.
  // Offset 156 is the grievance's second line, 80 + 76.
  EXPECT_EQ(Bytes(bytes.begin() + 156, bytes.begin() + 232), field("[2Jcleared", 76));
  EXPECT_EQ(Bytes(bytes.begin() + 688, bytes.begin() + 764), field("linebreak", 76));

  // Decoding must clean as well, since these bytes never passed through the encoder: the ESC
  // overwrites the first letter of the accused and is then dropped.
  Bytes dirty = kCaseBytes;
  dirty[4] = 0x1b;  // a file written some other way
  RecordReader in(dirty);
  EXPECT_EQ(decodeDocketRecord(in)->accused, "ord mordred");
}

TEST(CourtCodecTest, ARecordCutShortIsNoRecord) {
  const auto cut = [](const Bytes& whole) { return Bytes(whole.begin(), whole.end() - 1); };
  const Bytes caseCut = cut(kCaseBytes), judgmentCut = cut(kJudgmentBytes), penaltyCut = cut(kPenaltyBytes);
  RecordReader a(caseCut), b(judgmentCut), c(penaltyCut);
  EXPECT_FALSE(decodeDocketRecord(a));
  EXPECT_FALSE(decodeJudgmentRecord(b));
  EXPECT_FALSE(decodePenaltyRecord(c));
  EXPECT_FALSE(a.ok() || b.ok() || c.ok());
  // In a file, a record torn at the end is left out and the whole ones kept.
  Bytes file = cat({kPenaltyBytes, kPenaltyBytes});
  // Two penalties of 50 bytes less 7 leave 93: one whole record, and 43 bytes that make none.
  file.resize(file.size() - 7);
  EXPECT_EQ(decodePenalties(file), std::vector<PenaltyRecord>{kPenalty});
}

TEST(PenaltyExpiryTest, SentencesLastTheirDaysCountingTheFirst) {
  struct Case {
    std::string_view name;
    char kind;
    std::string date;
    int days;
    std::string today;
    bool expired;
  };
  // The first day counts: three days from 12/22 cover the 22nd, 23rd and 24th, so the penalty is
  // over on the 25th. Ten days from 12/28 are four in December and six in January, the last being
  // 1/6. A fine's number is no span of days, so it does not run out.
  const Case cases[] = {
      {"one day, same day", 'b', "12/22/26", 1, "12/22/26", false},
      {"one day, next day", 'b', "12/22/26", 1, "12/23/26", true},
      {"three days, third day", 'c', "12/22/26", 3, "12/24/26", false},
      {"three days, fourth day", 'c', "12/22/26", 3, "12/25/26", true},
      {"ten days over the new year", 'o', "12/28/26", 10, "1/6/27", false},
      {"ten days over, eleventh", 'o', "12/28/26", 10, "1/7/27", true},
      {"a fine never", 'f', "1/1/90", 1, "12/22/26", false},
      {"an unknown kind ends as banishment", 'x', "12/22/26", 2, "12/24/26", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cast is needed because braces refuse to narrow an int variable to 16 bits.
    EXPECT_EQ(penaltyExpired({"Lord Kay", c.kind, c.date, static_cast<std::int16_t>(c.days)}, c.today), c.expired);
  }
}

class CourtFilesTest : public ::testing::Test {
 protected:
  CourtFilesTest() { rig.rs.logFileName = "door.log"; }
  bool exists(std::string_view file) { return std::filesystem::exists(rig.dir.path() / "bm2" / file); }
  DoorRig rig;
};

TEST_F(CourtFilesTest, MissingFilesAreEmptyAndAppendsCreateThem) {
  EXPECT_EQ(readDocket(rig.rs), std::vector<DocketRecord>{});
  EXPECT_EQ(readJudgments(rig.rs), std::vector<JudgmentRecord>{});
  EXPECT_EQ(readPenalties(rig.rs), std::vector<PenaltyRecord>{});
  EXPECT_EQ(docketCount(rig.rs), 0u);

  ASSERT_TRUE(appendDocketRecord(rig.rs, kCase));
  ASSERT_TRUE(appendDocketRecord(rig.rs, DocketRecord{}));
  ASSERT_TRUE(appendJudgmentRecord(rig.rs, kJudgment));
  ASSERT_TRUE(appendPenaltyRecord(rig.rs, kPenalty));
  EXPECT_EQ(readDocket(rig.rs), (std::vector<DocketRecord>{kCase, DocketRecord{}}));
  EXPECT_EQ(docketCount(rig.rs), 2u);
  EXPECT_EQ(readJudgments(rig.rs), std::vector<JudgmentRecord>{kJudgment});
  // Compared as raw bytes, so the append must write the bare 50-byte record with no header before
  // it.
  EXPECT_EQ(rig.dir.read("bm2/penaltys.bml"), std::string(kPenaltyBytes.begin(), kPenaltyBytes.end()));
}

TEST_F(CourtFilesTest, AnEmptyDocketStaysButAnEmptyRollOrListGoes) {
  appendDocketRecord(rig.rs, kCase);
  appendJudgmentRecord(rig.rs, kJudgment);
  appendPenaltyRecord(rig.rs, kPenalty);
  EXPECT_TRUE(rewriteDocket(rig.rs, {}));
  EXPECT_TRUE(rewriteJudgments(rig.rs, {}));
  EXPECT_TRUE(rewritePenalties(rig.rs, {}));
  EXPECT_TRUE(exists("docket.bml"));
  EXPECT_EQ(rig.dir.read("bm2/docket.bml"), "");
  EXPECT_FALSE(exists("judgment.bml"));
  EXPECT_FALSE(exists("penaltys.bml"));
  // No rewrite may leave its temporary behind, not even the two that end with the file itself
  // gone.
  for (std::string_view temporary : {kDocketTemporary, kJudgmentTemporary, kPenaltyTemporary})
    EXPECT_FALSE(exists(temporary));
}

TEST_F(CourtFilesTest, ARewriteStoppedAtAnyStepLeavesTheOldRecordsOrTheNew) {
  const PenaltyRecord paid = {"Lady Gwen", 'f', "12/20/26", 500};
  const std::vector<std::uint8_t> before = encodePenalties({kPenalty, paid});
  const std::vector<std::uint8_t> after = encodePenalties({kPenalty});
  for (const FaultyFiles::Mode mode : {FaultyFiles::Mode::Fail, FaultyFiles::Mode::Crash}) {
    // Moves the fault one step later each round. The loop has no bound of its own: if a rewrite
    // takes n steps, round n + 1 never reaches its fault, and the check of steps() below ends the
    // loop there.
    for (int faultAt = 1;; ++faultAt) {
      SCOPED_TRACE(std::string(mode == FaultyFiles::Mode::Crash ? "crash" : "failure") + " at step " +
                   std::to_string(faultAt));
      // Each round starts again from both penalties, as the round before may have replaced them.
      rig.dir.write("bm2/penaltys.bml", std::string(before.begin(), before.end()));
      FaultyFiles files(faultAt, mode);
      rig.rs.files = &files;
      bool done = false;
      try {
        done = rewritePenalties(rig.rs, {kPenalty});
      } catch (const Crash&) {
      }
      // The faulty layer lives only for this round, so rs must not be left pointing at it.
      rig.rs.files = rig.rs.ownFiles.get();
      const std::string now = rig.dir.read("bm2/penaltys.bml");
      const std::vector<std::uint8_t> bytes(now.begin(), now.end());
      EXPECT_TRUE(bytes == before || bytes == after);
      // A failed step need not fail the whole rewrite, so the old records and the log line are
      // demanded only when it returned false. After a crash, either set of records will do. The
      // log is searched, not compared whole, because earlier rounds may have written to it.
      if (mode == FaultyFiles::Mode::Fail && !done) {
        EXPECT_EQ(bytes, before);
        EXPECT_NE(rig.dir.read("door.log").find("Failed to rewrite bm2/penaltys.bml"), std::string::npos);
      }
      if (files.steps() < faultAt) {
        EXPECT_TRUE(done);
        EXPECT_EQ(bytes, after);
        EXPECT_FALSE(exists("penaltys.new"));
        break;
      }
    }
  }
}

TEST_F(CourtFilesTest, AFailedAppendLeavesTheFileAndSaysSo) {
  appendJudgmentRecord(rig.rs, kJudgment);
  // The fault strikes the append's first file operation. The log must then hold this one line and
  // nothing else, so the good append above has to have logged nothing.
  FaultyFiles broken(1, FaultyFiles::Mode::Fail);
  rig.rs.files = &broken;
  EXPECT_FALSE(appendJudgmentRecord(rig.rs, kJudgment));
  rig.rs.files = rig.rs.ownFiles.get();
  EXPECT_EQ(readJudgments(rig.rs)->size(), 1u);
  EXPECT_EQ(rig.dir.read("door.log"), "Failed to open bm2/judgment.bml; a record could not be added\n");
}

}  // namespace
}  // namespace bm2
