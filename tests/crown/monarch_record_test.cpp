/*
 * Covers the roll of past monarchs: the fixed 48-byte record of name and date, and the file to
 * which a coronation adds one. The first tests turn single records into bytes and back; the later
 * ones take the title and date from the session, append them to monarchs.bml and read the roll
 * again. A coronation is also reported in the sysop's log, even when the roll cannot be written.
 */
#include "crown/monarch_record.h"

#include <gtest/gtest.h>

#include "fakes/door_rig.h"
#include "fakes/faulty_files.h"
#include "state/annotated_bytes.h"

namespace bm2 {
namespace {

using test::Bytes;
using test::cat;
using test::field;
using testing::DoorRig;
using testing::FaultyFiles;

// Writing and reading are both held against the same bytes laid out by hand, so a mistake made
// alike in both cannot cancel itself out.
TEST(MonarchRecordTest, CoronationIsFortyEightBytesOfNameThenDate) {
  const Bytes bytes = cat({
      field("Queen Guinevere", 38),  // name
      field("1/5/91", 10),           // crowned
  });
  Bytes written;
  RecordWriter out(written);
  encodeMonarch(out, {"Queen Guinevere", "1/5/91"});
  EXPECT_EQ(written, bytes);

  RecordReader in(bytes);
  EXPECT_EQ(decodeMonarch(in), (MonarchRecord{"Queen Guinevere", "1/5/91"}));
  // Reading must use up the whole record, or the next one on the roll would start in the wrong
  // place.
  EXPECT_EQ(in.remaining(), 0u);
}

// The control bytes are dropped one by one and what follows them stays: without its escape byte,
// "[2J" is plain text and no longer clears a screen.
TEST(MonarchRecordTest, ARollWithControlCharactersShowsNone) {
  const Bytes bytes = cat({field("King \x1b[2JKay\x1c", 38), field("1/5/91\x07", 10)});
  RecordReader in(bytes);
  EXPECT_EQ(decodeMonarch(in), (MonarchRecord{"King [2JKay", "1/5/91"}));
}

// The name keeps 37 of its 50 letters and a NUL at byte 37; the date keeps 9 characters and a NUL
// at 38 + 9 = 47. One byte short of 48 gives no record at all, not a partial one.
TEST(MonarchRecordTest, OverlongTextsKeepTheirTerminatorAndShortBytesReadAsNothing) {
  Bytes written;
  RecordWriter out(written);
  encodeMonarch(out, {std::string(50, 'K'), "12/31/99xyz"});
  ASSERT_EQ(written.size(), kMonarchRecordSize);
  EXPECT_EQ(written[37], 0);
  EXPECT_EQ(written[47], 0);
  RecordReader in(written);
  EXPECT_EQ(decodeMonarch(in)->name, std::string(37, 'K'));

  const Bytes shortOne(47, 'a');
  RecordReader cut(shortOne);
  EXPECT_FALSE(decodeMonarch(cut));
}

TEST(MonarchRecordTest, CoronationsAppendToTheRollInOrder) {
  DoorRig rig;
  rig.rs.monarchTitledName = "King Lot";
  rig.rs.today = "3/4/93";
  // There is no roll yet, so the first coronation has to create the file and the second must add
  // to it without touching what is there.
  EXPECT_TRUE(recordCoronation(rig.rs));
  rig.rs.monarchTitledName = "Queen Morgause";
  rig.rs.today = "3/9/93";
  EXPECT_TRUE(recordCoronation(rig.rs));

  const std::string bytes = rig.dir.read("bm2/monarchs.bml");
  const Bytes expected = cat({field("King Lot", 38), field("3/4/93", 10), field("Queen Morgause", 38),
                              field("3/9/93", 10)});
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expected);
  EXPECT_EQ(readRulersRoll(rig.rs),
            (std::vector<MonarchRecord>{{"King Lot", "3/4/93"}, {"Queen Morgause", "3/9/93"}}));
}

TEST(MonarchRecordTest, RollLeavesOutAPieceOfARecordAndAMissingRollIsEmpty) {
  DoorRig rig;
  EXPECT_TRUE(readRulersRoll(rig.rs).empty());
  // One whole record and 20 bytes of another: the roll ends with the last complete 48 bytes.
  const Bytes bytes = cat({field("King Lot", 38), field("3/4/93", 10), field("King Pel", 20)});
  rig.dir.write("bm2/monarchs.bml", std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(readRulersRoll(rig.rs), (std::vector<MonarchRecord>{{"King Lot", "3/4/93"}}));
}

TEST(MonarchRecordTest, ACoronationThatCannotBeWrittenIsLoggedAndReportedAsSuch) {
  DoorRig rig;
  rig.rs.logFileName = "door.log";
  rig.rs.monarchTitledName = "King Lot";
  rig.rs.today = "3/4/93";
  FaultyFiles faulty(1, FaultyFiles::Mode::Fail);
  // Replaced after the session is set up, so that the failure strikes the coronation itself.
  rig.rs.files = &faulty;
  EXPECT_FALSE(recordCoronation(rig.rs));
  // A failed crowning leaves no empty roll behind, and the log keeps the name and date that are
  // missing from it.
  EXPECT_FALSE(std::filesystem::exists(rig.rs.dataPath("monarchs.bml")));
  EXPECT_EQ(rig.dir.read("door.log"),
            "New monarch: King Lot\n"
            "Failed to open bm2/monarchs.bml; the crowning of King Lot on 3/4/93 is not on the roll\n");
}

TEST(MonarchRecordTest, EveryCrowningTellsTheSysopsLogOfTheNewMonarch) {
  DoorRig rig;
  // With this kind of board the log line begins with the caller's name, which the plain door.log
  // above does not have.
  rig.rs.bbsKind = BbsKind::Rbbs;
  rig.rs.logFileName = "sysmsgs.bm2";
  rig.rs.callerName = "Sir John";
  rig.rs.monarchTitledName = "Queen Enid";
  rig.rs.today = "3/4/93";
  EXPECT_TRUE(recordCoronation(rig.rs));
  EXPECT_EQ(testing::undated(rig.dir.read("sysmsgs.bm2")), "Sir John New monarch: Queen Enid\n");
}

}  // namespace
}  // namespace bm2
