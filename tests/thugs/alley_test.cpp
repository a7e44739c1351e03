#include "thugs/alley.h"

#include <gtest/gtest.h>

#include "fakes/faulty_files.h"
#include "thugs/thugs_rig.h"

namespace bm2 {
namespace {

using testing::ThugsRig;

TEST(AlleyTest, HighwaymenAreHiredAgainstARivalOnTwoOfHisMoves) {
  ThugsRig rig;
  rig.rs.player.purse = 2000;
  // Left, 16 is too many, 15; the rival in his own spelling or not; the
  // moves; parting words with an escape sequence typed into them.
  rig.press("l16\r15\rKAY\r3\r20\r\x1b[2JThy doom is sealed\r ");
  hireThugs(rig.rs);
  EXPECT_EQ(rig.rs.player.purse, 2000 - 1125);
  const std::vector<ThugContract> contracts = rig.contractsOnDisk();
  ASSERT_EQ(contracts.size(), 1u);
  const ThugContract& c = contracts[0];
  EXPECT_EQ(c.target, "Kay");
  EXPECT_EQ(c.kind, 't');
  EXPECT_EQ(c.date, "12/22/26");
  EXPECT_EQ(c.strength, 15);
  EXPECT_EQ(c.attempts[0], 3);
  EXPECT_EQ(c.attempts[1], 20);
  EXPECT_EQ(c.hirer, "Lord Gawain");
  EXPECT_EQ(c.parting, "[2JThy doom is sealed");
  const std::string shown = rig.shownSinceLastLook();
  // The answer is read before the menu clears the screen.
  const std::size_t soBeIt = shown.find("So be it!");
  ASSERT_NE(soBeIt, std::string::npos);
  EXPECT_NE(shown.find("<<*>> Press a Key <<*>>", soBeIt), std::string::npos);
  // The ruffian's question is broken at a blank, not at the 80th column.
  EXPECT_NE(shown.find("\"Whom doesest thou wisht done in, m'Lord?  Don't give me their title,\r\n"
                       "we SPIT on titles!\", he snarls.   "),
            std::string::npos);
}

TEST(AlleyTest, AttemptsComeNoSoonerThanTheThirdMoveAndInOrder) {
  ThugsRig rig;
  // This is exactly the cutpurse's price, so the purse must end at 0.
  rig.rs.player.purse = 200;
  // 0 is a jest (with its pause), 2 too soon, 20 no first attempt; 5; then
  // 5 and 4 not after it, 21 past the day; 19.
  rig.press("ry" "kay\r" "0\r " "2\r" "20\r" "5\r" "5\r" "4\r" "21\r" "19\r" "\r" " ");
  hireThugs(rig.rs);
  const std::vector<ThugContract> contracts = rig.contractsOnDisk();
  ASSERT_EQ(contracts.size(), 1u);
  EXPECT_EQ(contracts[0].kind, 'c');
  // A cutpurse works alone, and his contract carries strength 0.
  EXPECT_EQ(contracts[0].strength, 0);
  EXPECT_EQ(contracts[0].attempts[0], 5);
  EXPECT_EQ(contracts[0].attempts[1], 19);
  // A bare Return at the parting words is allowed and leaves them empty.
  EXPECT_EQ(contracts[0].parting, "");
  EXPECT_EQ(rig.rs.player.purse, 0);
  const std::string shown = rig.shownSinceLastLook();
  EXPECT_NE(shown.find("Uh-uhnh!  Not enough time to sober up before battle!"), std::string::npos);
  EXPECT_NE(shown.find("If my quarry is in Camelot"), std::string::npos);
}

TEST(AlleyTest, NoContractIsMadeWithoutAFairVictimGoldOrAFileToKeepIt) {
  struct Case {
    const char* name;
    std::int32_t purse;
    const char* keys;
    std::int32_t wantPurse;
    std::string_view wantText;
    bool faultyFile = false;
  };
  // An unfit victim costs half the price, rounded down: one man from 100 gold leaves 25 and 37
  // comes back, making 62; fifteen leave 0 and 562 comes back. Naming the crown or failing to
  // write the file leaves the purse whole, so the 300 paid for four men returns in full. A purse
  // of 74 is one short of a single man.
  const Case cases[] = {
      {"nobody by that name: half of one highwayman back", 100, "l1\rmerlin\r ", 62, "keep half the money"},
      {"half of fifteen, rounded down", 1125, "l15\rmerlin\r ", 562, "keep half the money"},
      {"half of a cutpurse", 200, "rymerlin\r ", 100, "keep half the money"},
      {"never against the crown", 1125, "l15\rarthur\r ", 1125, "move against royalty?"},
      {"never against himself", 200, "rygawain\r ", 100, "keep half the money"},
      {"a band the purse cannot pay for", 74, "l1\r ", 74, "Thou art a Rogue and a Scoundrel!"},
      {"no band at all", 500, "l0\r ", 500, "disturbed unnecessarily."},
      {"the cutpurse declined", 500, "rn ", 500, "disturbed unnecessarily."},
      {"the way out", 500, "\r", 500, "Which way dost thou choose?"},
      {"a contract that cannot be written is refunded", 300, "l4\rkay\r3\r4\r\r ", 300,
       "Thy gold is returned to thee.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThugsRig rig;
    testing::FaultyFiles faulty(1, testing::FaultyFiles::Mode::Fail);
    // The failing file layer is put in place only for the case that asks for it; the others write
    // through the rig's own.
    if (c.faultyFile) rig.rs.files = &faulty;
    rig.rs.player.purse = c.purse;
    rig.press(c.keys);
    hireThugs(rig.rs);
    EXPECT_EQ(rig.rs.player.purse, c.wantPurse);
    EXPECT_NE(rig.shownSinceLastLook().find(c.wantText), std::string::npos);
    // However a visit in the table ends, no contract may be left on disk.
    EXPECT_TRUE(rig.contractsOnDisk().empty());
  }
}

TEST(AlleyTest, EachSectionOfTheAlleyComesFromItsOwnLibrary) {
  ThugsRig rig;
  // The same keys in both libraries, each telling where it was read from.
  std::string main, second;
  // Every key stands in both libraries, so a section read from the wrong one still shows text, and
  // only the wording gives it away.
  for (const char* key : {"THUGS", "RUFFIANS", "HIRETHUGS", "HIREATHIEF", "THIEFACCEPTS"}) {
    main += std::string(key) + "\n" + key + " of the main library\n~\n";
    second += std::string(key) + "\n" + key + " of the second library\n~\n";
  }
  rig.dir.write("bm2/textmsg.bml", main);
  rig.dir.write("bm2/textmsg1.bml", second);
  // The keys serve two visits: the first goes left and asks for no men, the second goes right and
  // declines the cutpurse.
  rig.press("l0\r " "rn ");
  hireThugs(rig.rs);
  hireThugs(rig.rs);
  // The screen is read once after both visits, so the text holds the sections of each.
  const std::string shown = rig.shownSinceLastLook();
  for (const char* wanted : {"THUGS of the main library", "RUFFIANS of the main library",
                             "HIRETHUGS of the main library", "HIREATHIEF of the second library",
                             "THIEFACCEPTS of the second library"})
    EXPECT_NE(shown.find(wanted), std::string::npos) << wanted;
  // Finding the right text is not enough: the second library's version must not have been shown as
  // well.
  EXPECT_EQ(shown.find("RUFFIANS of the second library"), std::string::npos);
}

// The ruffians' den is read from the main library and, when the main one has
// no such section, from the second; missing from both, the alley goes on
// and the sysop's log says so.
TEST(AlleyTest, TheRuffiansDenComesFromTheMainLibraryOrElseTheSecond) {
  struct Case {
    const char* name;
    bool inMain, inSecond;
    const char* wantShown;
  };
  const Case cases[] = {
      {"in both", true, true, "the den of the main library"},
      {"in the second only", false, true, "the den of the second library"},
      {"in neither", false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThugsRig rig;
    rig.rs.logFileName = "door.log";
    std::string main = "THUGS\nThe alley.\n~\nHIRETHUGS\nSeventy-five a head.\n~\n";
    std::string second = "HIREATHIEF\nThe doorway.\n~\n";
    if (c.inMain) main += "RUFFIANS\nthe den of the main library\n~\n";
    if (c.inSecond) second += "RUFFIANS\nthe den of the second library\n~\n";
    rig.dir.write("bm2/textmsg.bml", main);
    rig.dir.write("bm2/textmsg1.bml", second);
    rig.press("l0\r ");
    hireThugs(rig.rs);
    const std::string shown = rig.shownSinceLastLook();
    EXPECT_NE(shown.find("Seventy-five a head."), std::string::npos);  // the alley went on
    if (c.wantShown) {
      // Centred, as the den always is.
      EXPECT_NE(shown.find(testing::centred(c.wantShown)), std::string::npos) << shown;
      EXPECT_EQ(rig.dir.read("door.log"), "");
    } else {
      EXPECT_EQ(shown.find("the den of"), std::string::npos);
      EXPECT_EQ(rig.dir.read("door.log"), "Text section RUFFIANS is missing from textmsg.bml and textmsg1.bml\n");
    }
  }
}

}  // namespace
}  // namespace bm2
