/*
 * Follows the crown from one ruler to the next, either by overthrow, where the player at the
 * keyboard wins it, or by abdication, where it goes to a noble in the players' table. Both ways
 * release the new ruler's fiefs, put Camelot in his name at a tax of 10 percent, clear the court's
 * files, post a public notice and add to the rulers' roll. They differ in what becomes of the old
 * ruler and his patrol, and in the keys needed: an overthrow also asks for the palace guard.
 * Letters, records and map are compared after the call.
 */
#include "crown/succession.h"

#include <gtest/gtest.h>

#include "crown/monarch_record.h"
#include "realm/realm_rig.h"

namespace bm2 {
namespace {

using testing::RealmRig;
using testing::count;

// The contents do not matter, since the succession is judged by whether these files are still
// there. The list must stay the same as the one in courtIsEmpty.
void fileCourtCases(RealmRig& rig) {
  for (const char* file : {"bookings.bml", "penaltys.bml", "docket.bml", "judgment.bml"})
    rig.dir.write(std::string("bm2/") + file, "a case");
}

// Looks for files that are gone, not ones of no length; a single one left over is enough to fail.
bool courtIsEmpty(const RealmRig& rig) {
  for (const char* file : {"bookings.bml", "penaltys.bml", "docket.bml", "judgment.bml"})
    if (std::filesystem::exists(rig.rs.dataPath(file))) return false;
  return true;
}

// The vault goes with the crown: Arthur's 5000 passes to the winner, while his purse, potions and
// knights remain his and he is moved from C7 to Camelot.
TEST(OverthrowTest, ARulingNobleIsSentHomeWithPurseAndKnightsButLosesTheVault) {
  RealmRig rig;
  Player& arthur = rig.arthurRecord();
  arthur.location = *Location::parse("C7");
  arthur.vault = 5000;
  arthur.purse = 300;
  arthur.potions = 2;
  arthur.retinue = 40;
  rig.rs.player.location = *Location::parse("B3");
  rig.rs.player.potions = 4;
  rig.rs.player.purse = 100;
  rig.makeCity("B3", "Ravensholm", "Lord Gawain", 10, 20, 70);
  rig.makeCity("D4", "Oxmere", "Lord Gawain", 20);
  rig.makeCity("E6", "Fallowby", "Lord Gawain", 0);
  rig.makeCity("F6", "Kettle", "Lady Gawaine", 7);  // another's fief, though its name begins the same
  // A patrol is marked by a special guard count, not by its real strength. The overthrow turns
  // this mark into 100 ordinary guards who stay on the square.
  rig.square("H2").guards = kPatrolGuards;
  rig.square("H2").terrain = Terrain::kForest;
  fileCourtCases(rig);

  rig.press(" 30\r");  // the pause, then thirty knights to guard the palace
  overthrow(rig.rs);

  EXPECT_TRUE(isMonarch(rig.rs.player));
  EXPECT_FALSE(isMonarch(arthur));
  // The new monarch is the player of this session, not an entry in the table, and the reference
  // has to say so.
  EXPECT_EQ(rig.rs.monarch, MonarchRef::currentPlayer());
  EXPECT_EQ(rig.rs.monarchTitledName, "King Gawain");
  EXPECT_EQ(rig.rs.titleWord, "King");
  EXPECT_EQ(arthur.location, kCamelot);
  EXPECT_EQ(arthur.vault, 0);
  EXPECT_EQ(arthur.purse, 300);
  EXPECT_EQ(arthur.potions, 2);
  EXPECT_EQ(arthur.retinue, 40);
  EXPECT_EQ(rig.rs.player.location, kCamelot);
  // Four potions at 25 gold make 100, added to the 100 already in the purse.
  EXPECT_EQ(rig.rs.player.purse, 200);  // 25 gold for each potion, which he sells
  EXPECT_EQ(rig.rs.player.potions, 0);
  EXPECT_EQ(rig.rs.player.vault, 5000);

  // His fiefs' 30 guards rallied to the palace; he then kept 30 there.
  for (const char* fief : {"B3", "D4", "E6"}) {
    EXPECT_EQ(rig.square(fief).city->owner, "") << fief;
    EXPECT_EQ(rig.square(fief).guards, 0) << fief;
    EXPECT_EQ(rig.square(fief).city->coffers, 0) << fief;
  }
  EXPECT_EQ(rig.square("F6").city->owner, "Lady Gawaine");
  EXPECT_TRUE(rig.shows("Thy guards abandon their former cities and rally in defense of Camelot."));
  EXPECT_EQ(rig.square("M5").guards, 30);
  // Twenty knights and the 30 who rallied make 50; 30 of them are posted at the palace.
  EXPECT_EQ(rig.rs.player.retinue, 20);
  const City& camelot = *rig.square("M5").city;
  EXPECT_EQ(camelot.owner, "King Gawain");
  EXPECT_EQ(camelot.taxRate, 10);
  EXPECT_EQ(camelot.coffers, 0);
  EXPECT_EQ(rig.square("H2").guards, 100);
  EXPECT_TRUE(rig.shows("Thou art whisked back to Camelot for the coronation."));
  EXPECT_TRUE(rig.shows("Thou hast won 5000 gold pieces which"));

  const std::vector<Message> letters = rig.letters();
  // The deposed ruler's own letter is filed before the public notice, and the count is asserted
  // first because both are indexed.
  ASSERT_EQ(letters.size(), 2u);
  EXPECT_EQ(letters[0], (Message{"King Arthur",
                                 "12/22/26",
                                 {"Your Grace, thou wast overthrown!", "But thou hast managed to escape with",
                                  "thy purse and thy potions and thy", "retinue.  The new ruler's name is"},
                                 "King Gawain"}));
  EXPECT_EQ(letters[1], (Message{"PUBLIC NOTICE",
                                 "12/22/26",
                                 {"Arthur is ousted", "VIVA King Gawain", "All court cases pending, fines and other",
                                  "punishments have been forgiven!"},
                                 "The Town Crier"}));
  EXPECT_EQ(readRulersRoll(rig.rs), (std::vector<MonarchRecord>{{"King Gawain", "12/22/26"}}));
  EXPECT_TRUE(courtIsEmpty(rig));
}

// This king is no real player, so his entry is erased from the table instead of being sent home,
// and nobody is left to write to. Kay, added after him, moves up to index 0; a reference or index
// kept from before the call would no longer be right.
TEST(OverthrowTest, ThePlaceholderKingLeavesTheRollWithoutALetter) {
  RealmRig rig;
  rig.arthurRecord().name = "Arthur the Impotent";
  rig.arthurRecord().vault = 0;
  rig.rs.monarchTitledName = "King Arthur the Impotent";
  // The complement is computed as an int, so it is cast back to the 16 bits of the flags. Without
  // the male flag the new ruler is styled Queen.
  rig.rs.player.flags &= static_cast<std::uint16_t>(~kMaleFlag);
  rig.rs.player.name = "Enid";
  rig.addNoble("Kay", true, kCamelot);
  rig.square("M5").guards = 80;

  rig.press(" 0\r");
  overthrow(rig.rs);

  ASSERT_EQ(rig.rs.players.size(), 1u);
  EXPECT_EQ(rig.rs.players[0].name, "Kay");
  EXPECT_EQ(rig.rs.monarchTitledName, "Queen Enid");
  EXPECT_EQ(rig.rs.monarchTitleWord, "Queen");
  EXPECT_FALSE(rig.shows("Thy guards abandon"));
  // With an empty vault there is no prize to announce.
  EXPECT_FALSE(rig.shows("Thou hast won"));
  EXPECT_EQ(rig.square("M5").guards, 0);  // the old guard is gone; the new one was set to none
  // The 80 old guards do not join the new ruler; her retinue stays at the 20 she came with.
  EXPECT_EQ(rig.rs.player.retinue, 20);
  const std::vector<Message> letters = rig.letters();
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].to, "PUBLIC NOTICE");
  EXPECT_EQ(letters[0].lines[0], "Arthur the Impotent is ousted");
  EXPECT_EQ(letters[0].lines[1], "VIVA Queen Enid");
}

// A fief is hers if its owner is one of her titles followed by exactly her name. A longer name, a
// shorter one and the name without a title must all be left alone.
TEST(OverthrowTest, FiefsHeldUnderAQueensTitleComeHomeToo) {
  struct Case {
    std::string_view owner;
    bool hers;
  };
  const Case cases[] = {
      {"Lady Enid", true}, {"Queen Enid", true}, {"Queen Enide", false}, {"Lady Eni", false}, {"Enid", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    RealmRig rig;
    rig.rs.player.flags &= static_cast<std::uint16_t>(~kMaleFlag);
    rig.rs.player.name = "Enid";
    rig.makeCity("B3", "Ravensholm", c.owner, 12, 20, 40);
    rig.press(" 0\r");
    overthrow(rig.rs);
    EXPECT_EQ(rig.square("B3").city->owner, c.hers ? "" : c.owner);
    EXPECT_EQ(rig.square("B3").guards, c.hers ? 0 : 12);
    EXPECT_EQ(rig.square("B3").city->coffers, c.hers ? 0 : 40);
    // When the fief is hers, its 12 guards join her 20 knights; otherwise they stay at B3 and she
    // keeps 20.
    EXPECT_EQ(rig.rs.player.retinue, c.hers ? 32 : 20);  // the palace was given no guard
  }
}

// "The Dragon" is the lair's mark, not a noble's title: a ruler called
// Dragon brings his own fiefs home and leaves the beast where it lies.
TEST(SuccessionTest, ANobleCalledDragonWhoTakesTheCrownLeavesTheLair) {
  // Both roads to the crown release fiefs by the ruler's name, so both are tried against the lair.
  for (const bool abdicated : {false, true}) {
    SCOPED_TRACE(abdicated ? "abdication" : "overthrow");
    RealmRig rig;
    rig.makeCity("C4", "Dunmere", "The Dragon", kDragonGuards, 20, 0);
    rig.makeCity("B3", "Ravensholm", "Lord Dragon", 12, 20, 40);
    if (abdicated) {
      rig.crown();
      rig.addNoble("Dragon", true, *Location::parse("B3"));
      rig.press(" ");
      // The 1 is the heir's place in the players' table, where the noble just added follows
      // Arthur. An abdication needs only the one key, as it asks for no palace guard.
      crownNewRuler(rig.rs, Abdicated{1});
    } else {
      rig.rs.player.name = "Dragon";
      rig.press(" 0\r");
      overthrow(rig.rs);
    }
    EXPECT_EQ(rig.rs.monarchTitledName, "King Dragon");
    EXPECT_EQ(rig.square("C4").city->owner, "The Dragon");
    EXPECT_EQ(rig.square("C4").guards, kDragonGuards);
    EXPECT_EQ(rig.square("B3").city->owner, "");
    EXPECT_EQ(rig.square("B3").guards, 0);
  }
}

TEST(OverthrowTest, TheNewRulersPalaceGuardOrderRefusesWhatHeCannotMuster) {
  RealmRig rig;
  rig.rs.player.retinue = 20;
  // Three answers, each after a pause: 21 is one knight too many, -3 is refused as well, and 15 is
  // taken, which leaves 20 - 15 = 5.
  rig.press(" 21\r -3\r 15\r");
  overthrow(rig.rs);
  // -3 counted without its sign is more knights than twenty.
  EXPECT_EQ(count(rig.console.shown, "Thou hast not enough military to meet thy needs, my King."), 2);
  // The negative number gets the same refusal as the 21, not a jest of its own.
  EXPECT_FALSE(rig.shows("thy dry wit"));
  EXPECT_EQ(rig.square("M5").guards, 15);
  EXPECT_EQ(rig.rs.player.retinue, 5);
}

// The old ruler is made a new noble and his possessions are not carried over, while the heir
// begins his reign with a fresh day. The heir is named by the caller here, so the choice of the
// richest is not tried.
TEST(AbdicationTest, TheRichestNobleIsCrownedAndTheOldRulerStartsAgain) {
  RealmRig rig;
  rig.crown();
  rig.rs.player.retinue = 70;
  rig.rs.player.potions = 9;
  rig.rs.player.purse = 4000;
  Player& kay = rig.addNoble("Kay", true, *Location::parse("B3"));
  // Moves and jousts already spent today, so that the zeros found afterwards prove a reset.
  kay.movesUsed = 12;
  kay.joustsToday = 3;
  rig.makeCity("B3", "Ravensholm", "Lord Kay", 15, 20, 40);
  rig.square("H2").guards = kPatrolGuards;
  rig.square("M5").guards = 300;
  rig.square("M5").city->taxRate = 35;
  fileCourtCases(rig);

  rig.press(" ");
  crownNewRuler(rig.rs, Abdicated{1});

  // Fetched again by its index, the same one that was passed to the call.
  const Player& heir = rig.rs.players[1];
  EXPECT_TRUE(isMonarch(heir));
  EXPECT_FALSE(isMonarch(rig.rs.player));
  EXPECT_EQ(rig.rs.monarch, MonarchRef::tableEntry(1));
  EXPECT_EQ(rig.rs.monarchTitledName, "King Kay");
  // The player at the keyboard is a lord again, although the realm's monarch is a king.
  EXPECT_EQ(rig.rs.titleWord, "Lord");
  EXPECT_EQ(heir.location, kCamelot);
  EXPECT_EQ(heir.movesUsed, 0);
  EXPECT_EQ(heir.joustsToday, 0);
  EXPECT_EQ(heir.lastDate, "12/22/26");
  // Unlike in an overthrow, the patrol leaves its square and its 100 men follow the old ruler; the
  // 70 knights he had are gone.
  EXPECT_EQ(rig.rs.player.retinue, 120);  // a new noble's 20 and the patrol's 100
  EXPECT_EQ(rig.rs.player.purse, 200);
  EXPECT_EQ(rig.rs.player.vault, 100);
  EXPECT_EQ(rig.rs.player.potions, 0);
  EXPECT_EQ(rig.square("H2").guards, 0);
  // The former guard of 300 is not handed on to the heir.
  EXPECT_EQ(rig.square("M5").guards, 35);
  EXPECT_EQ(rig.square("B3").city->owner, "");
  EXPECT_EQ(rig.square("M5").city->owner, "King Kay");
  EXPECT_EQ(rig.square("M5").city->taxRate, 10);

  const std::vector<Message> letters = rig.letters();
  ASSERT_EQ(letters.size(), 2u);
  EXPECT_EQ(letters[0].to, "King Kay");
  // Signed with the title he has after stepping down, in this letter and in the public notice.
  EXPECT_EQ(letters[0].from, "Lord Gawain");
  EXPECT_EQ(letters[0].lines[0], "I have abdicated my throne to thee!");
  EXPECT_EQ(letters[1], (Message{"PUBLIC NOTICE",
                                 "12/22/26",
                                 {"I have abdicated my throne!  Thy ruler", "is King Kay.", "LONG LIVE the new King!",
                                  "All crimes and fines are pardoned!"},
                                 "Lord Gawain"}));
  // The notice is shown to the player as well as filed among the letters.
  EXPECT_TRUE(rig.shows("The following message hast been posted:"));
  EXPECT_TRUE(rig.shows("is King Kay."));
  EXPECT_EQ(readRulersRoll(rig.rs), (std::vector<MonarchRecord>{{"King Kay", "12/22/26"}}));
  EXPECT_TRUE(courtIsEmpty(rig));
}

}  // namespace
}  // namespace bm2
