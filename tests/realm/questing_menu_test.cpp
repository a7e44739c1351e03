/*
 * Checks the menu of a player on a quest: which keys are offered, what the screen shows, and where
 * a command leads. RoadRig stands him on the plain at F4, and a test changes the square, the moves
 * or the flags before the call. allowedKeys works out the offer; questingMenu draws the screen,
 * ignores keys outside the offer and draws again after a refusal. Tests that need a way out of
 * that loop end their keys with m and a space, for the map and its pause.
 */
#include "realm/questing_menu.h"

#include <gtest/gtest.h>

#include "camelot/camelot_menu.h"
#include "door/door_exit.h"
#include "door/terminal.h"
#include "realm_rig.h"
#include "entry/entry.h"

namespace bm2 {
namespace {

using testing::centred;
using testing::count;
using testing::RoadRig;

constexpr std::string_view kHeadingF4 = "Thou art at F4 on a quest for adventure and riches!";

// The offer follows the square, the moves left and the player's rank. With 20 of 20 moves used, t,
// s and p go, while m, x, d, a and e stay. The dragon needs 2 moves, so k is gone at 19 used; the
// hunt needs 5, so h is gone at 16 used though c remains. The black market's b costs no moves to
// be offered, but gives way to k when the dragon is there. The monarch is offered neither k nor p,
// even with 4 potions.
TEST(QuestingMenuTest, TheKeysAndTheExpertLineFollowTheSquareAndThePlayer) {
  struct Case {
    const char* name;
    std::function<void(RoadRig&)> set;
    // The keys accepted and the line printed can differ: on the wizard's square w is accepted but
    // not listed.
    std::string_view keys, line;
  };
  // Two offers need three things at once. The f takes a rival met, a plain and a gauntlet not yet
  // flung. The + takes the monarch, 100 knights and a square without a patrol, so 99 knights or
  // kPatrolGuards on the square lose it.
  const Case cases[] = {
      {"forest, knights, no potions", [](RoadRig& r) { r.lay("F4", Terrain::kForest); }, "mxdaets?",
       "Enter Choice : M,X,D,A,E,T,S,?"},
      {"potions and no knights", [](RoadRig& r) { r.rs.player.potions = 2, r.rs.player.retinue = 0; }, "mxdaetp?",
       "Enter Choice : M,X,D,A,E,T,P,?"},
      {"every move used", [](RoadRig& r) { r.rs.player.movesUsed = 20, r.rs.player.potions = 2; }, "mxdae?",
       "Enter Choice : M,X,D,A,E,?"},
      {"past the budget", [](RoadRig& r) { r.rs.player.movesUsed = 21; }, "mxdae?", "Enter Choice : M,X,D,A,E,?"},
      {"a subject on a quest in Camelot", [](RoadRig& r) { r.standAt("M5"), r.rs.player.potions = 1; },
       "mxdaertps?", "Enter Choice : M,X,D,A,E,R,T,P,S,?"},
      {"the monarch in Camelot", [](RoadRig& r) { r.crown(), r.standAt("M5"), r.rs.player.potions = 4; },
       "mxdaertsg?", "Enter Choice : M,X,D,A,E,R,T,S,G,?"},
      {"the dragon with two moves left",
       [](RoadRig& r) { r.lay("F4", Terrain::kForest, kDragonGuards), r.rs.player.movesUsed = 18; }, "mxdaetsk?",
       "Enter Choice : M,X,D,A,E,T,S,K,?"},
      {"the dragon with one move left",
       [](RoadRig& r) { r.lay("F4", Terrain::kForest, kDragonGuards), r.rs.player.movesUsed = 19; }, "mxdaets?",
       "Enter Choice : M,X,D,A,E,T,S,?"},
      {"the monarch on the dragon's square",
       [](RoadRig& r) { r.crown(), r.lay("F4", Terrain::kForest, kDragonGuards); }, "mxdaets?",
       "Enter Choice : M,X,D,A,E,T,S,?"},
      {"his own city",
       [](RoadRig& r) { r.lay("F4", Terrain::kCity).city->owner = "Lord Gawain"; }, "mxdaetsgh?",
       "Enter Choice : M,X,D,A,E,T,S,G,H,?"},
      {"another's city, 15 moves used",
       [](RoadRig& r) { r.lay("F4", Terrain::kCity).city->owner = "Lord Kay", r.rs.player.movesUsed = 15; },
       "mxdaetsch?", "Enter Choice : M,X,D,A,E,T,S,C,H,?"},
      {"another's city, 16 moves used",
       [](RoadRig& r) { r.lay("F4", Terrain::kCity), r.rs.player.movesUsed = 16; }, "mxdaetsc?",
       "Enter Choice : M,X,D,A,E,T,S,C,?"},
      {"another's city, no moves", [](RoadRig& r) { r.lay("F4", Terrain::kCity), r.rs.player.movesUsed = 20; },
       "mxdae?", "Enter Choice : M,X,D,A,E,?"},
      {"the black market at A0", [](RoadRig& r) { r.standAt("A0"); }, "mxdaetsb?",
       "Enter Choice : M,X,D,A,E,T,S,B,?"},
      {"the black market at Z9 with no moves", [](RoadRig& r) { r.standAt("Z9"), r.rs.player.movesUsed = 20; },
       "mxdaeb?", "Enter Choice : M,X,D,A,E,B,?"},
      {"the dragon at the black market", [](RoadRig& r) { r.standAt("Z9"), r.square("Z9").guards = kDragonGuards; },
       "mxdaetsk?", "Enter Choice : M,X,D,A,E,T,S,K,?"},
      {"a rival met on the plain", [](RoadRig& r) { r.rs.rivalMet = true; }, "mxdaetsf?",
       "Enter Choice : M,X,D,A,E,T,S,F,?"},
      {"the gauntlet already flung", [](RoadRig& r) { r.rs.rivalMet = r.rs.gauntletFlung = true; }, "mxdaets?",
       "Enter Choice : M,X,D,A,E,T,S,?"},
      {"a rival met off the plain", [](RoadRig& r) { r.rs.rivalMet = true, r.lay("F4", Terrain::kSwamp); },
       "mxdaets?", "Enter Choice : M,X,D,A,E,T,S,?"},
      {"the monarch's hundred knights on the mountains",
       [](RoadRig& r) { r.crown(), r.lay("F4", Terrain::kMountains), r.rs.player.retinue = 100; }, "mxdaets+?",
       "Enter Choice : M,X,D,A,E,T,S,+,?"},
      {"the monarch's 99 knights in the forest",
       [](RoadRig& r) { r.crown(), r.lay("F4", Terrain::kForest), r.rs.player.retinue = 99; }, "mxdaets?",
       "Enter Choice : M,X,D,A,E,T,S,?"},
      {"the monarch on a patrolled forest",
       [](RoadRig& r) { r.crown(), r.lay("F4", Terrain::kForest, kPatrolGuards), r.rs.player.retinue = 200; },
       "mxdaets?", "Enter Choice : M,X,D,A,E,T,S,?"},
      {"the wizard's square", [](RoadRig& r) { r.rs.wizardSquare = r.rs.player.location; }, "mxdaetsw?",
       "Enter Choice : M,X,D,A,E,T,S,?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadRig rig;
    c.set(rig);
    // With false the offer is only worked out; with true it is also printed. The console is
    // checked between the calls, because a line printed by the first would otherwise be mixed up
    // with that of the second.
    EXPECT_EQ(allowedKeys(rig.rs, false), c.keys);
    EXPECT_EQ(rig.console.shown, "");
    EXPECT_EQ(allowedKeys(rig.rs, true), c.keys);
    EXPECT_EQ(rig.console.shown, c.line);
  }
}

// The whole screen as one call draws it, up to the key.
std::string menuScreen(std::string_view heading, std::string_view situation, std::string_view commands) {
  // The text from centred already ends its line, so the break after it makes a blank one. The
  // <clear> is the test console's mark for a cleared screen.
  return "<clear>" + centred(heading) + "\r\n" + std::string(situation) + "What wouldst thou do now?  \r\n" +
         std::string(commands);
}

// The whole screen is compared because its order is not that of the keys: potion and travel come
// right after the map, ahead of X, D, A and E. The moves line changes once the budget is
// overspent, so 23 used reads as all of 20. The monarch's budget is 30, so he may still travel
// after 20. Expert mode keeps the situation and puts the one short line in place of the list.
TEST(QuestingMenuTest, TheMenuShowsThePlayersSituationAndTheCommandsOffered) {
  struct Case {
    const char* name;
    std::function<void(RoadRig&)> set;
    std::string situation, commands;
  };
  const Case cases[] = {
      {"a subject with potions on the plain", [](RoadRig& r) { r.rs.player.potions = 3, r.rs.player.movesUsed = 7; },
       "Thou hast used 7 of thy 20 moves.\r\nThere are 3 potions with thee.\r\n"
       "20 of thy knights are in thy company.\r\nIn thy purse are 100 pieces of gold\r\n",
       "\r\n    (M)  Examine thy Map of Brandmere\r\n    (P)  Take a Traveling Potion\r\n"
       "    (T)  Travel (March) to the next Fief\r\n    (S)  See a Scouting Report\r\n    (X)  Exit the Game\r\n"
       "    (D)  Dispatch a Message to a Player\r\n    (A)  Ask Thy Wise Men for Advice\r\n"
       "    (E)  Edit Your Personal Options\r\n    (?)  Toggle Expert Mode On/Off\r\n"},
      {"a subject whose moves are all used, before a rival's city",
       [](RoadRig& r) { r.lay("F4", Terrain::kCity).city->owner = "Lord Kay", r.rs.player.movesUsed = 23; },
       "Thou hast used all of thy 20 moves.\r\nThere are no potions with thee.\r\n"
       "20 of thy knights are in thy company.\r\nIn thy purse are 100 pieces of gold\r\n",
       "\r\n    (M)  Examine thy Map of Brandmere\r\n    (X)  Exit the Game\r\n"
       "    (D)  Dispatch a Message to a Player\r\n    (A)  Ask Thy Wise Men for Advice\r\n"
       "    (E)  Edit Your Personal Options\r\n    (?)  Toggle Expert Mode On/Off\r\n"},
      {"the monarch in a forest with his knights",
       [](RoadRig& r) {
         r.crown(), r.lay("F4", Terrain::kForest), r.rs.player.retinue = 150, r.rs.player.potions = 9;
         // A purse below zero is printed with its sign. The 9 potions set above must not appear,
         // as the monarch's screen has no potions line.
         r.rs.player.movesUsed = 20, r.rs.player.purse = -5;
       },
       "Thou hast used 20 of thy 30 moves.\r\n"
       "150 of thy knights are in thy company.\r\nIn thy purse are -5 pieces of gold\r\n",
       "\r\n    (+)  Post a Patrol\r\n    (M)  Examine thy Map of Brandmere\r\n"
       "    (T)  Travel (March) to the next Fief\r\n    (S)  See a Scouting Report\r\n    (X)  Exit the Game\r\n"
       "    (D)  Dispatch a Message to a Player\r\n    (A)  Ask Thy Wise Men for Advice\r\n"
       "    (E)  Edit Your Personal Options\r\n    (?)  Toggle Expert Mode On/Off\r\n"},
      {"his own city with a rival met: no plain, so no F",
       [](RoadRig& r) { r.lay("F4", Terrain::kCity).city->owner = "Lord Gawain", r.rs.rivalMet = true; },
       "Thou hast used 0 of thy 20 moves.\r\nThere are no potions with thee.\r\n"
       "20 of thy knights are in thy company.\r\nIn thy purse are 100 pieces of gold\r\n",
       "\r\n    (M)  Examine thy Map of Brandmere\r\n    (T)  Travel (March) to the next Fief\r\n"
       "    (H)  Hunt for a Noble in Hiding\r\n    (S)  See a Scouting Report\r\n    (X)  Exit the Game\r\n"
       "    (G)  Change thy City's Guard\r\n    (D)  Dispatch a Message to a Player\r\n"
       "    (A)  Ask Thy Wise Men for Advice\r\n    (E)  Edit Your Personal Options\r\n"
       "    (?)  Toggle Expert Mode On/Off\r\n"},
      {"the dragon's square with one move left: no K, which needs two",
       [](RoadRig& r) { r.lay("F4", Terrain::kForest, kDragonGuards), r.rs.player.movesUsed = 19; },
       "Thou hast used 19 of thy 20 moves.\r\nThere are no potions with thee.\r\n"
       "20 of thy knights are in thy company.\r\nIn thy purse are 100 pieces of gold\r\n",
       "\r\n    (M)  Examine thy Map of Brandmere\r\n    (T)  Travel (March) to the next Fief\r\n"
       "    (S)  See a Scouting Report\r\n    (X)  Exit the Game\r\n"
       "    (D)  Dispatch a Message to a Player\r\n    (A)  Ask Thy Wise Men for Advice\r\n"
       "    (E)  Edit Your Personal Options\r\n    (?)  Toggle Expert Mode On/Off\r\n"},
      {"a rival's city with four moves left: no hunt, which needs five",
       [](RoadRig& r) { r.lay("F4", Terrain::kCity).city->owner = "Lord Kay", r.rs.player.movesUsed = 16; },
       "Thou hast used 16 of thy 20 moves.\r\nThere are no potions with thee.\r\n"
       "20 of thy knights are in thy company.\r\nIn thy purse are 100 pieces of gold\r\n",
       "\r\n    (M)  Examine thy Map of Brandmere\r\n    (T)  Travel (March) to the next Fief\r\n"
       "    (S)  See a Scouting Report\r\n    (X)  Exit the Game\r\n    (C)  Capture this Fief!\r\n"
       "    (D)  Dispatch a Message to a Player\r\n    (A)  Ask Thy Wise Men for Advice\r\n"
       "    (E)  Edit Your Personal Options\r\n    (?)  Toggle Expert Mode On/Off\r\n"},
      {"in expert mode", [](RoadRig& r) { r.rs.player.flags |= kExpertModeFlag; },
       "Thou hast used 0 of thy 20 moves.\r\nThere are no potions with thee.\r\n"
       "20 of thy knights are in thy company.\r\nIn thy purse are 100 pieces of gold\r\n",
       "Enter Choice : M,X,D,A,E,T,S,?\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadRig rig;
    c.set(rig);
    rig.press("m ");  // the map, and its pause
    questingMenu(rig.rs);
    const std::string& shown = rig.console.shown;
    // The chosen key is echoed with a line end, so the first m followed by one marks where the
    // drawn menu stops. Cutting there keeps the map out of the comparison.
    EXPECT_EQ(shown.substr(0, shown.find("m\r\n")), menuScreen(kHeadingF4, c.situation, c.commands));
  }
}

// The colour must come directly before the text, so each search is for the two joined. It is sent
// again between the question and the commands; the second search fails if that change goes
// missing, even while the first still passes.
TEST(QuestingMenuTest, TheHeadingAndTheCommandsAreWhite) {
  RoadRig rig;
  rig.remote(true);
  rig.type("m ");
  questingMenu(rig.rs);
  const std::string& sent = rig.line->sent;
  EXPECT_NE(sent.find(colourSequence(15) + centred(kHeadingF4)), std::string::npos) << sent;
  EXPECT_NE(sent.find("What wouldst thou do now?  \r\n" + colourSequence(15) + "\r\n    (M)"), std::string::npos)
      << sent;
}

// For a player who may enter, one r ends the call with camelotQuest cleared. A banished player is
// told so, pauses and sees the menu again, so two refusals and the map make three headings, and
// the flag stays set.
TEST(QuestingMenuTest, ReturnLeadsBackIntoCamelotUnlessThePlayerIsBanished) {
  {
    RoadRig rig;
    rig.standAt("M5");
    rig.press("r");
    questingMenu(rig.rs);
    EXPECT_FALSE(rig.rs.camelotQuest);
  }
  {
    RoadRig rig;
    rig.standAt("M5");
    rig.rs.player.flags |= kBanishedFlag;
    rig.press("r r m ");
    questingMenu(rig.rs);  // one call: refused twice, then the map
    const std::string& shown = rig.console.shown;
    EXPECT_EQ(count(shown, "r\r\nThou hast been banished from Camelot and art forbidden to enter the city!\r\n"), 2);
    EXPECT_EQ(count(shown, "Thou art at M5 on a quest for adventure and riches!"), 3);
    EXPECT_TRUE(rig.rs.camelotQuest);
  }
}

// The flag starts at the opposite of the truth, so only the menu's own update can make the check
// pass.
TEST(QuestingMenuTest, TheCamelotQuestFlagFollowsTheSquareOfEachDisplay) {
  for (const bool inCamelot : {true, false}) {
    SCOPED_TRACE(inCamelot ? "in Camelot" : "out in the realm");
    RoadRig rig;
    if (inCamelot) rig.standAt("M5");
    rig.rs.camelotQuest = !inCamelot;
    rig.press("m ");
    questingMenu(rig.rs);
    EXPECT_EQ(rig.rs.camelotQuest, inCamelot);
  }
}

// There is no pause after ?, so m follows it at once. The same call draws the menu a second time
// in its short form, which is why the heading is counted twice.
TEST(QuestingMenuTest, QuestionMarkTurnsExpertModeOverAndShowsTheMenuAgain) {
  RoadRig rig;
  rig.press("?m ");
  questingMenu(rig.rs);
  EXPECT_TRUE(rig.rs.player.flags & kExpertModeFlag);
  const std::string& shown = rig.console.shown;
  EXPECT_EQ(count(shown, kHeadingF4), 2);
  EXPECT_LT(shown.find("    (?)  Toggle Expert Mode On/Off"), shown.find("Enter Choice : M,X,D,A,E,T,S,?"));
}

// The price is checked only after the key is taken: with 99 coins h is still offered and echoed,
// and then refused. The refusal waits for a key, hence the space after h.
TEST(QuestingMenuTest, TheHuntAsksAHundredCoins) {
  RoadRig rig;
  rig.lay("F4", Terrain::kCity).city->owner = "Lord Kay";
  rig.rs.player.purse = 99;
  rig.press("h m ");
  questingMenu(rig.rs);
  const std::string& shown = rig.console.shown;
  EXPECT_NE(shown.find("h\r\nThou must have 100 coins, Your Grace.\r\n"), std::string::npos);
  EXPECT_EQ(count(shown, kHeadingF4), 2);
}

// Too little charity and a visit already made today are tested apart, since each is enough by
// itself. Both lead back to the menu without a pause, as m follows w at once. The single map shows
// that only m ended the call.
TEST(QuestingMenuTest, TheWizardSendsAwayTheUncharitableAndThoseSeenToday) {
  struct Case {
    const char* name;
    int charity;
    bool consulted;
  };
  const Case cases[] = {{"charity of 3", 3, false}, {"seen today", 40, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadRig rig;
    rig.rs.wizardSquare = rig.rs.player.location;
    rig.rs.player.charity = static_cast<std::int16_t>(c.charity);
    if (c.consulted) rig.rs.player.flags |= kWizardConsultedFlag;
    rig.press("wm ");
    questingMenu(rig.rs);  // one call: the menu again after w, then the map
    EXPECT_EQ(count(rig.console.shown, kHeadingF4), 2);
    EXPECT_EQ(count(rig.console.shown, "Map of the Kingdom of Brandmere!"), 1);
  }
}

// An ignored key must leave no echo, no message and no new drawing. With every move used, on a
// plain with no rival met, none of the eleven keys before the m is on offer. So the echoed m must
// come straight after the menu's last line, and the heading must appear once.
TEST(QuestingMenuTest, KeysOutsideTheOfferAreIgnored) {
  RoadRig rig;
  rig.rs.player.movesUsed = 20;  // no T, S or P
  rig.press("tspkgcbfw+rm ");
  questingMenu(rig.rs);
  EXPECT_EQ(count(rig.console.shown, kHeadingF4), 1);
  EXPECT_NE(rig.console.shown.find("    (?)  Toggle Expert Mode On/Off\r\nm\r\n"), std::string::npos);
}

// X ends the visit instead of going back to the menu, and playTheCall reports that by returning
// true.
TEST(QuestingMenuTest, XSavesTheKingdomAndEndsTheVisit) {
  RoadRig rig;
  rig.rs.doNotSave = true;  // the exit path itself is the departure's to test
  rig.press("x");
  EXPECT_TRUE(playTheCall(rig.rs, [&] { questingMenu(rig.rs); }));
}

// Q leads from Camelot's menu straight into the questing menu within the one camelotMenu call, so
// the keys for the map are queued behind it. Leaving also puts desertStreak back from 3 to 0, for
// the monarch as for a subject.
TEST(CamelotQuestTest, QLeavesCamelotForTheQuestingMenuThere) {
  for (const bool monarch : {false, true}) {
    SCOPED_TRACE(monarch ? "the monarch" : "a subject");
    RoadRig rig;
    if (monarch) rig.crown();
    rig.standAt("M5");
    rig.rs.desertStreak = 3;
    rig.press("q m ");
    camelotMenu(rig.rs);
    EXPECT_EQ(rig.rs.desertStreak, 0);
    EXPECT_TRUE(rig.rs.camelotQuest);  // the main loop keeps him on the questing menu until R
    EXPECT_NE(rig.console.shown.find("Thou art at M5 on a quest for adventure and riches!"), std::string::npos);
  }
}

}  // namespace
}  // namespace bm2
