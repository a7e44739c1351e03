// The realm's services of the thugs' and the wizard's keeping, reached from
// the questing menu as a player reaches them.
#include <gtest/gtest.h>

#include "crown/question_record.h"
#include "realm/questing_menu.h"
#include "realm/realm_rig.h"

namespace bm2 {
namespace {

using testing::count;
using testing::RoadRig;

TEST(QuestingServicesTest, ThugsStrikeOnceBeforeTheMenuIsDrawn) {
  RoadRig rig;
  rig.dir.write("bm2/textmsg1.bml", "FOURLETTER\n[FOURLETTER]\n~\n");
  rig.rs.players.push_back(newPlayer("kay", "Kay", true, false, true, "12/22/26"));
  rig.rs.today = "12/22/26";
  rig.rs.player.retinue = 0;
  rig.rs.player.movesUsed = 4;
  rig.rs.player.flags |= kHighwaymenContractFlag;
  rig.rs.currentContract = ThugContract{"Gawain", 't', "12/22/26", 3, {4, 9}, "Lord Kay", ""};
  rig.rs.contractFound = true;
  rig.rs.contractState = 1;
  // The round's pause and the last; then ? draws the menu again (with no
  // second look for thugs) and the map ends the call.
  rig.press("  ?m ");
  questingMenu(rig.rs);
  const std::string& shown = rig.console.shown;
  EXPECT_EQ(count(shown, "Thou hast been attacked by a band of 3 highwaymen!"), 1);
  EXPECT_LT(shown.find("highwaymen!"), shown.find("What wouldst thou do now?"));
  EXPECT_EQ(rig.rs.contractState, 2);
  EXPECT_EQ(rig.rs.player.purse, 0);
}

TEST(QuestingServicesTest, TheBlackMarketAndTheWizardOpenOnTheirSquares) {
  {
    SCOPED_TRACE("the black market at A0");
    RoadRig rig;
    rig.standAt("A0");
    rig.press("br");
    questingMenu(rig.rs);
    EXPECT_NE(rig.console.shown.find("THE CAPITALIST SHOPKEEPERS!"), std::string::npos);
  }
  {
    SCOPED_TRACE("the wizard, for the charitable, once a day");
    RoadRig rig;
    rig.dir.write("bm2/textmsg.bml", "WIZARD\n[WIZARD]\n~\n");
    rig.dir.write("bm2/textmsg1.bml", "HOWTOWIN\n[HOWTOWIN]\n~\nDONTFAIL\n[DONTFAIL]\n~\n");
    PosixFileLayer files;
    files.write(rig.dir.path() / "bm2/question.bml", encodeQuestionFile(std::vector<QuestionRecord>(14, {"?", "X"})));
    rig.rs.wizardSquare = rig.rs.player.location;
    rig.rs.player.charity = 4;
    rig.rs.player.potions = 5;
    rig.press("wynope\r  ");
    questingMenu(rig.rs);
    EXPECT_NE(rig.console.shown.find("Sorry, thou hast blown it."), std::string::npos);
    EXPECT_EQ(rig.rs.player.potions, 0);
    // W is no longer taken today: the map ends the call.
    rig.press("wm ");
    questingMenu(rig.rs);
    EXPECT_EQ(count(rig.console.shown, "[WIZARD]"), 1);
  }
}

}  // namespace
}  // namespace bm2
