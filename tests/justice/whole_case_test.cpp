#include <gtest/gtest.h>

#include "justice/court_rig.h"
#include "justice/fines.h"
#include "justice/grievance.h"
#include "justice/monarch_court.h"
#include "justice/proclamation.h"
#include "justice/verdict_roll.h"

namespace bm2 {
namespace {

using testing::CourtRig;

// One call: the noble plays, typing `keys`, and whatever he sees is returned.
template <typename Play>
std::string callAs(CourtRig& rig, std::string_view who, int day, std::string_view keys, Play play) {
  rig.onDay(day);
  rig.playAs(who);
  rig.shownSinceLastLook();
  rig.press(keys);
  play(rig.rs);
  return rig.shownSinceLastLook();
}

bool shows(const std::string& shown, std::string_view text) { return shown.find(text) != std::string::npos; }

// Over five days: Lord Gawain accuses Lord Mordred, the King prosecutes,
// Mordred pleads, Lady Gwen and Gawain vote, the King fines Mordred 300 with
// a third to Gawain, and Mordred pays it off in two visits.
TEST(WholeCaseTest, FromGrievanceToPaidFine) {
  CourtRig rig;
  rig.noble("Mordred").purse = 1000;
  callAs(rig, "Gawain", 0, "lord mordred\rHe cheats at dice.\r\r\r\ry ", fileGrievance);
  EXPECT_TRUE(shows(callAs(rig, "Mordred", 0, " ", proclaimTheDocket),
                    "We await the decision of the King on whether to prosecute."));
  EXPECT_TRUE(shows(callAs(rig, "Arthur", 1, " iLoaded dice were found.\r\r\r\ry ", holdCourt),
                    "Case #1 : Lord Gawain vs. lord mordred"));
  callAs(rig, "Mordred", 1, " The dice were Gawain's.\r\r\r\r\r ", proclaimTheDocket);
  EXPECT_TRUE(shows(callAs(rig, "Gwen", 1, "   ", proclaimTheDocket),
                    "Nobles will vote their decisions in this case on the morrow."));
  callAs(rig, "Gwen", 2, "  g ", proclaimTheDocket);
  callAs(rig, "Gawain", 2, "  g ", proclaimTheDocket);
  EXPECT_TRUE(shows(callAs(rig, "Arthur", 2, "   ", holdCourt), "We are still polling thy nobles"));

  const std::int32_t gawainsVault = rig.noble("Gawain").vault;
  const std::string verdict = callAs(rig, "Arthur", 3, "   1300\r33\r ", holdCourt);
  EXPECT_TRUE(shows(verdict, "Total Votes : 66%  of all players   (2 of 3)"));
  EXPECT_TRUE(shows(verdict, "you advance 99 gold pieces from your own pocket"));
  EXPECT_EQ(rig.noble("Gawain").vault, gawainsVault + 99);
  EXPECT_TRUE(rig.docket().empty());

  callAs(rig, "Mordred", 4, "100\r ", payFines);
  EXPECT_EQ(rig.penalties().at(0).amount, 200);
  const std::string paid = callAs(rig, "Mordred", 5, "250\r ", payFines);
  EXPECT_TRUE(shows(paid, "Thou hast a fine of 200."));
  EXPECT_TRUE(shows(paid, "Thank you for the overpayment."));
  EXPECT_TRUE(rig.penalties().empty());
  EXPECT_EQ(rig.noble("Mordred").purse, 1000 - 350);
  EXPECT_EQ(rig.noble("Arthur").vault, 2000 + 350);

  const std::string roll = callAs(rig, "Gwen", 5, "  ", showVerdictRoll);  // a case longer than the screen
  EXPECT_TRUE(shows(roll, "Lord Gawain vs lord mordred   " + CourtRig::dayText(3)));
  EXPECT_TRUE(shows(roll, "There were 2 guilty votes and 0 innocent votes cast."));
  EXPECT_TRUE(shows(roll, "33 percent goeth to the plaintiff, and the remainder to the Crown."));
  // Mordred was told of his fine, and the King of each payment.
  int toMordred = 0, toTheKing = 0;
  for (const Message& letter : rig.letters()) {
    toMordred += letter.to == "lord mordred";
    toTheKing += letter.to == "King Arthur";
  }
  EXPECT_EQ(toMordred, 1);
  EXPECT_EQ(toTheKing, 2);
}

}  // namespace
}  // namespace bm2
