/*
 * Checks how the users file becomes a roll and goes back. decodeUsersFile() takes the caller's
 * record out as current, keeps the others in a table in file order and notes where the monarch
 * sits; encodeUsersFile() writes the table and then current. That puts the departing player at the
 * end, and decodeUsersFileAsLeft() and the choice between two records of one caller both rely on
 * it. Several tests therefore decode, encode and decode again, often as "nobody" so that the whole
 * file shows up in the table.
 */
#include "state/users_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/annotated_bytes.h"
#include "text/text_utils.h"

namespace bm2 {
namespace {

using test::Bytes;

// newPlayer() supplies the starting values; its flags are then overwritten, so the ansi argument
// has no effect on the result.
Player noble(std::string bbsName, std::string name, std::uint16_t flags = kMaleFlag) {
  Player p = newPlayer(bbsName, name, true, false, false, "3/4/91");
  p.flags = flags;
  return p;
}

// Records stand one after another with no header, so the order of the list is the order in the
// file.
Bytes usersFile(const std::vector<Player>& records) {
  Bytes bytes;
  RecordWriter out(bytes);
  for (const Player& p : records) encodePlayer(out, p);
  return bytes;
}

std::vector<std::string> namesOf(const std::vector<Player>& table) {
  std::vector<std::string> names;
  for (const Player& p : table) names.push_back(p.name);
  return names;
}

// Arthur holds the crown; his record comes third.
class UsersFileTest : public ::testing::Test {
 protected:
  const std::vector<Player> roll_ = {
      noble("Bob Smith", "Kay"),
      noble("Ann Jones", "Elaine", 0),
      noble("The Sysop", "Arthur", kMaleFlag | kMonarchFlag),
      noble("Carl Fox", "Gawain"),
  };
  // Built from roll_, which must stay declared above it: members are initialised in the order of
  // declaration.
  const Bytes file_ = usersFile(roll_);
};

TEST_F(UsersFileTest, CallerIsTakenOutAndTheRestKeepFileOrder) {
  const UsersFileLoad load = decodeUsersFile(file_, "Ann Jones");
  ASSERT_EQ(load.error, UsersFileError::kNone);
  ASSERT_TRUE(load.roll.current);
  EXPECT_EQ(load.roll.current->name, "Elaine");
  EXPECT_EQ(namesOf(load.roll.table), (std::vector<std::string>{"Kay", "Arthur", "Gawain"}));
  // The caller's slot was reused: the monarch is the second table entry.
  EXPECT_EQ(load.roll.monarch, MonarchRef::tableEntry(1));
  EXPECT_EQ(load.roll.monarchRecord()->name, "Arthur");
  EXPECT_EQ(load.roll.playerCount(), 4u);
  EXPECT_TRUE(load.warnings.empty());
}

TEST_F(UsersFileTest, MonarchCanBeTheCaller) {
  const UsersFileLoad load = decodeUsersFile(file_, "The Sysop");
  EXPECT_EQ(load.error, UsersFileError::kNone);
  EXPECT_EQ(load.roll.monarch, MonarchRef::currentPlayer());
  // The same address, not just an equal record: monarch and caller are one object, so a change
  // made through one is seen through the other.
  EXPECT_EQ(load.roll.monarchRecord(), &*load.roll.current);
  EXPECT_EQ(load.roll.table.size(), 3u);
}

TEST_F(UsersFileTest, UnknownCallerIsANewcomer) {
  // Case and the blanks inside a name count: "bob smith" is not Bob Smith.
  for (const char* caller : {"Dan Low", "bob smith", "Bob  Smith"}) {
    const UsersFileLoad load = decodeUsersFile(file_, caller);
    EXPECT_EQ(load.error, UsersFileError::kNone) << caller;
    EXPECT_FALSE(load.roll.current) << caller;
    EXPECT_EQ(load.roll.table.size(), 4u) << caller;
    // Nobody was taken out, so Arthur keeps index 2, the place he has in the file.
    EXPECT_EQ(load.roll.monarch, MonarchRef::tableEntry(2)) << caller;
  }
}

TEST_F(UsersFileTest, DepartingPlayerIsWrittenLast) {
  const UsersFileLoad load = decodeUsersFile(file_, "Bob Smith");
  const Bytes saved = encodeUsersFile(load.roll);
  ASSERT_EQ(saved.size(), 4 * kPlayerRecordSize);

  // No record bears this name, so the four land in the table and show the saved order.
  const UsersFileLoad again = decodeUsersFile(saved, "nobody");
  EXPECT_EQ(namesOf(again.roll.table),
            (std::vector<std::string>{"Elaine", "Arthur", "Gawain", "Kay"}));
  // Every record comes back whole.
  EXPECT_EQ(again.roll.table[3], roll_[0]);
  EXPECT_EQ(again.roll.table[1], roll_[2]);
}

TEST_F(UsersFileTest, WithNoCallerTheLastRecordIsTheOneWhoLeft) {
  const UsersFileLoad load = decodeUsersFileAsLeft(file_);
  ASSERT_EQ(load.error, UsersFileError::kNone);
  ASSERT_TRUE(load.roll.current);
  EXPECT_EQ(load.roll.current->name, "Gawain");
  EXPECT_EQ(namesOf(load.roll.table), (std::vector<std::string>{"Kay", "Elaine", "Arthur"}));
  EXPECT_EQ(load.roll.monarch, MonarchRef::tableEntry(2));
  // The roll goes back as it came; a monarch written last plays the caller.
  EXPECT_EQ(encodeUsersFile(load.roll), file_);
  // The crown is now in the last record, which becomes current, so the reference must point there
  // and not into the table.
  const UsersFileLoad crownLast = decodeUsersFileAsLeft(usersFile({roll_[0], roll_[2]}));
  EXPECT_EQ(crownLast.roll.monarch, MonarchRef::currentPlayer());
  EXPECT_FALSE(decodeUsersFileAsLeft(Bytes{}).roll.current);
}

TEST_F(UsersFileTest, RollWithoutAMonarchIsRefused) {
  std::vector<Player> uncrowned = roll_;
  uncrowned[2].flags = kMaleFlag;
  const UsersFileLoad load = decodeUsersFile(usersFile(uncrowned), "Bob Smith");
  EXPECT_EQ(load.error, UsersFileError::kNoMonarch);
  // An empty file has no monarch either and gets the same error.
  EXPECT_EQ(decodeUsersFile({}, "Bob Smith").error, UsersFileError::kNoMonarch);
}

TEST_F(UsersFileTest, RecordCutShortAtTheEndIsIgnored) {
  Bytes cut = file_;
  cut.resize(cut.size() - 1);  // Gawain's record loses its last byte
  const UsersFileLoad load = decodeUsersFile(cut, "Bob Smith");
  EXPECT_EQ(load.error, UsersFileError::kNone);
  EXPECT_EQ(namesOf(load.roll.table), (std::vector<std::string>{"Elaine", "Arthur"}));
  EXPECT_EQ(load.roll.playerCount(), 3u);
  ASSERT_EQ(load.warnings.size(), 1u);
  // 4 * 136 = 544 bytes less one is 543; three records take 408, and 135 are left over. The
  // warning gives that remainder.
  EXPECT_NE(load.warnings[0].find("135 bytes"), std::string::npos) << load.warnings[0];
}

TEST_F(UsersFileTest, CallerWithTwoRecordsPlaysTheLastAndFindsItAgain) {
  std::vector<Player> twice = roll_;
  // Appended last, so this is the one to be played; the earlier Bob Smith stays in the table like
  // a stranger's record.
  twice.push_back(noble("Bob Smith", "Kay the Second"));
  const UsersFileLoad load = decodeUsersFile(usersFile(twice), "Bob Smith");
  EXPECT_EQ(load.error, UsersFileError::kNone);
  EXPECT_EQ(load.roll.current->name, "Kay the Second");
  EXPECT_EQ(namesOf(load.roll.table), (std::vector<std::string>{"Kay", "Elaine", "Arthur", "Gawain"}));
  EXPECT_EQ(load.roll.monarchRecord()->name, "Arthur");
  EXPECT_EQ(load.warnings.size(), 1u);

  // Saved and read again, neither record is lost and the caller is handed
  // the record he played, not the other one.
  const UsersFileLoad next = decodeUsersFile(encodeUsersFile(load.roll), "Bob Smith");
  EXPECT_EQ(next.roll.playerCount(), 5u);
  EXPECT_EQ(next.roll.current->name, "Kay the Second");
}

TEST_F(UsersFileTest, PlayerStandingNowhereIsReadInCamelotWithAWarning) {
  std::vector<Player> lost = roll_;
  lost[3].location = Location{'?', '?'};
  const UsersFileLoad load = decodeUsersFile(usersFile(lost), "Bob Smith");
  EXPECT_EQ(load.error, UsersFileError::kNone);
  // Gawain is record 3 in the file but entry 2 here, because Bob Smith left the table.
  EXPECT_EQ(load.roll.table[2].location, kCamelot);
  ASSERT_EQ(load.warnings.size(), 1u);
  EXPECT_EQ(load.warnings[0], "player Gawain had location ?? read as M5");
}

TEST_F(UsersFileTest, CallerNameTheRecordCannotHoldWholeFindsItsRecordAgain) {
  // The length 9 is given because a string made from the bare literal would end at the NUL, as
  // Bob.
  const std::string callers[] = {
      "Sir Bartholomew Fitzwilliam-Hargreaves",  // 38 characters
      std::string("Bob\0Smith", 9),             // the field ends at the NUL
  };
  for (const std::string& caller : callers) {
    std::vector<Player> withOdd = roll_;
    withOdd.push_back(newPlayer(caller, "Bart", false, false, true, "3/4/91"));
    // The full name is passed, not the shortened one: decodeUsersFile() must fit it the way
    // newPlayer() did, or the caller would be taken for a newcomer.
    const UsersFileLoad load = decodeUsersFile(usersFile(withOdd), caller);
    ASSERT_TRUE(load.roll.current) << caller;
    EXPECT_EQ(load.roll.current->name, "Bart");
    EXPECT_EQ(load.roll.current->bbsName, fitBbsName(caller));
  }
}

TEST_F(UsersFileTest, NameStoredWithABlankAtAnEndIsFoundAndSavedWithout) {
  struct Case {
    const char* stored;
    const char* caller;
  };
  // Blanks at the ends count on neither side of the comparison: stored " Arthur " and caller "
  // Arthur" meet as "Arthur".
  for (const Case& c : {Case{"GAWAIN ", "GAWAIN"}, Case{" Arthur", "Arthur"}, Case{" Arthur ", " Arthur"}}) {
    std::vector<Player> old = roll_;
    old.push_back(noble(c.stored, "Percival"));
    old.back().bbsName = c.stored;  // as the door of old wrote it
    // A second untrimmed name that nobody calls by, to show that saving leaves it as it was.
    old.push_back(noble(" Lancelot", "Lancelot"));
    old.back().bbsName = " Lancelot";
    const UsersFileLoad load = decodeUsersFile(usersFile(old), c.caller);
    ASSERT_TRUE(load.roll.current) << c.stored;
    EXPECT_EQ(load.roll.current->name, "Percival");
    EXPECT_EQ(load.roll.current->bbsName, withoutOuterBlanks(c.caller));
    EXPECT_TRUE(load.warnings.empty());

    // Saved, the caller's record is under his trimmed name; every other
    // record comes back as it was stored.
    const UsersFileLoad saved = decodeUsersFile(encodeUsersFile(load.roll), "nobody");
    ASSERT_EQ(saved.roll.table.size(), 6u);
    EXPECT_EQ(saved.roll.table[5].bbsName, withoutOuterBlanks(c.caller));
    // old holds Percival at 4 and Lancelot at 5. The caller is written last, so they change
    // places.
    EXPECT_EQ(saved.roll.table[4], old[5]);
    for (std::size_t i = 0; i < roll_.size(); ++i) EXPECT_EQ(saved.roll.table[i], roll_[i]);
  }
}

TEST(UsersFileLimitTest, FiftyFiveRecordsLoadAndFillTheRoll) {
  std::vector<Player> records;
  for (int i = 0; i < 55; ++i) {
    records.push_back(noble("caller " + std::to_string(i), "noble " + std::to_string(i)));
  }
  // A roll without a monarch is refused, so one of the 55 must wear the crown.
  records[0].flags |= kMonarchFlag;

  // caller 54 makes 54 table entries plus current; the newcomer leaves 55 in the table and no
  // current. Both count as 55.
  for (const char* caller : {"caller 54", "a newcomer"}) {
    const UsersFileLoad load = decodeUsersFile(usersFile(records), caller);
    EXPECT_EQ(load.error, UsersFileError::kNone) << caller;
    EXPECT_EQ(load.roll.playerCount(), 55u) << caller;
    EXPECT_TRUE(load.roll.full()) << caller;
  }

  const std::vector<Player> fiftyFour(records.begin(), records.end() - 1);
  // One place is free: 54 is the largest roll that can still take a newcomer.
  EXPECT_FALSE(decodeUsersFile(usersFile(fiftyFour), "a newcomer").roll.full());

  // With 56 the file is refused even though caller 1 has a record in it.
  records.push_back(noble("caller 55", "noble 55"));
  EXPECT_EQ(decodeUsersFile(usersFile(records), "caller 1").error,
            UsersFileError::kTooManyPlayers);
}

}  // namespace
}  // namespace bm2
