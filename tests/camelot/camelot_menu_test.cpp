/*
 * Feeds the Camelot menu scripted keys and searches what it showed. A call of camelotMenu takes
 * one command, save that ? turns expert mode over and goes round again within the call. The beggar
 * may come before the menu, on one draw of the dice per display, and the display after his visit
 * is spared him without a draw. Several tests end a call with t, which does nothing for a subject
 * and so adds no text of its own.
 */
#include "camelot/camelot_menu.h"

#include <gtest/gtest.h>

#include "camelot_rig.h"
#include "door/door_exit.h"
#include "door/terminal.h"
#include "entry/entry.h"

namespace bm2 {
namespace {

using testing::CamelotRig;
using testing::count;
using testing::seedWhere;

constexpr std::string_view kBeggar = "A ragged old man plucks at thy sleeve.";
constexpr std::string_view kHeading = "THOU ART IN CAMELOT";
constexpr std::string_view kPause = "<<*>> Press a Key <<*>>";

// Seeds for the menu's beggar draws (one random(12) a display), the scene
// being spurned so that it draws nothing itself.
std::uint32_t beggarSeed(bool first, bool second) {
  // The order matters: a is the first display that draws and b the second. Both true falls to
  // about one seed in 144, well within seedWhere's search.
  return seedWhere([&](Random& dice) {
    const bool a = dice.random(12) == 0;
    const bool b = dice.random(12) == 0;
    return a == first && b == second;
  });
}

TEST(CamelotMenuTest, TheBeggarNeverAccostsOnTwoDisplaysInARow) {
  CamelotRig rig;
  rig.rs.beggarSkip = false;
  // Both draws are his, so only the sparing after a visit can keep him away in the second call.
  rig.rs.rng.seed(beggarSeed(true, true));

  // n spurns him, the space ends his pause, and t is left for the menu.
  rig.press("n t");
  camelotMenu(rig.rs);
  std::string shown = rig.shownSinceLastLook();
  EXPECT_EQ(count(shown, kBeggar), 1);
  EXPECT_EQ(count(shown, kHeading), 2);  // the headings come again after him
  EXPECT_EQ(count(shown, "Ruled by the Magnificent King Arthur!"), 2);

  // No key for the beggar: this display is spared him and makes no draw, leaving the second for
  // the next call.
  rig.press("t");
  camelotMenu(rig.rs);
  shown = rig.shownSinceLastLook();
  EXPECT_EQ(count(shown, kBeggar), 0);
  EXPECT_EQ(count(shown, kHeading), 1);

  // The second draw comes only now, and it too is his.
  rig.press("n t");
  camelotMenu(rig.rs);
  EXPECT_EQ(count(rig.shownSinceLastLook(), kBeggar), 1);
}

TEST(CamelotMenuTest, TheRedrawAfterQuestionMarkIsADisplayOfItsOwn) {
  {
    SCOPED_TRACE("just after the beggar it is spared him");
    CamelotRig rig;
    rig.rs.beggarSkip = false;
    rig.rs.rng.seed(beggarSeed(true, true));
    // He comes before the first menu; ? then redraws, and that redraw uses up the sparing, so the
    // call below meets him on the second draw.
    rig.press("n ?t");
    camelotMenu(rig.rs);
    EXPECT_EQ(count(rig.shownSinceLastLook(), kBeggar), 1);
    rig.press("n t");
    camelotMenu(rig.rs);
    EXPECT_EQ(count(rig.shownSinceLastLook(), kBeggar), 1);
  }
  {
    SCOPED_TRACE("otherwise it draws for him like any other");
    CamelotRig rig;
    rig.rs.beggarSkip = false;
    // The first display draws and misses, the redraw after ? draws and hits.
    rig.rs.rng.seed(beggarSeed(false, true));
    rig.press("?n t");
    camelotMenu(rig.rs);
    const std::string shown = rig.shownSinceLastLook();
    EXPECT_EQ(count(shown, kBeggar), 1);
    // WIDE MENU was shown before the ?, so his words standing after it place him on the redraw.
    EXPECT_GT(shown.find(kBeggar), shown.find("WIDE MENU"));
  }
}

TEST(CamelotMenuTest, QuestionMarkTurnsExpertModeOverAndShowsTheMenuAgainAtOnce) {
  struct Case {
    const char* name;
    bool expert;
    std::string_view firstMenu, secondMenu;
  };
  const Case cases[] = {
      {"into expert mode", false, "WIDE MENU", "Commands: "},
      {"out of expert mode", true, "Commands: ", "WIDE MENU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CamelotRig rig;
    if (c.expert) rig.rs.player.flags |= kExpertModeFlag;
    rig.press("?t");
    camelotMenu(rig.rs);  // one call takes both keys
    EXPECT_EQ((rig.rs.player.flags & kExpertModeFlag) != 0, !c.expert);
    const std::string& shown = rig.console.shown;
    EXPECT_EQ(count(shown, kHeading), 2);
    EXPECT_EQ(count(shown, c.firstMenu), 1);
    EXPECT_EQ(count(shown, c.secondMenu), 1);
    // The echoed ? divides the screen text: the old menu stands before it and the new one after.
    EXPECT_LT(shown.find(c.firstMenu), shown.find("Enter your selection : ?"));
    EXPECT_GT(shown.find(c.secondMenu), shown.find("Enter your selection : ?"));
  }
}

TEST(CamelotMenuTest, TheMenuOffersTheCrownTaxesAndTheSubjectsWar) {
  struct Case {
    const char* name;
    // Expert outranks narrow: the expert subject has both set and still gets the command line, not
    // the narrow menu.
    bool monarch, expert, narrow;
    // Each text runs on to the prompt, so a line too many between menu and prompt fails the case.
    // That is how the subject's screens prove to hold no tax line.
    std::string_view want;
  };
  const Case cases[] = {
      {"expert monarch", true, true, false,
       "\r\nCommands: S,F,G,C,R,Q,M,I,K,V,J,P,D,H,X,A,L,E,T (? for help)\r\nEnter your selection : "},
      {"expert subject", false, true, true,
       "\r\nCommands: S,F,G,C,R,Q,M,I,K,V,J,P,D,H,X,A,L,E,W (? for help)\r\nEnter your selection : "},
      {"monarch's wide screen", true, false, false,
       "WIDE MENU\r\n   (T)  Set the Tax Rate in Camelot\r\nEnter your selection : "},
      {"monarch's narrow screen", true, false, true,
       "NARROW MENU\r\n     (T)  Set the Tax Rate in Camelot\r\nEnter your selection : "},
      {"subject's wide screen", false, false, false, "WIDE MENU\r\nEnter your selection : "},
      {"subject's narrow screen", false, false, true, "NARROW MENU\r\nEnter your selection : "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CamelotRig rig;
    if (c.monarch) rig.crown();
    if (c.expert) rig.rs.player.flags |= kExpertModeFlag;
    if (c.narrow) rig.rs.player.flags |= kNarrowScreenFlag;
    rig.press("t10\r ");  // the crown sets a rate of 10; a subject's T does nothing
    camelotMenu(rig.rs);
    EXPECT_NE(rig.console.shown.find(c.want), std::string::npos) << rig.console.shown;
    EXPECT_NE(rig.console.shown.find("Which of these wondrous things wouldst thou choose to do?"), std::string::npos);
  }
}

TEST(CamelotMenuTest, RefusalsShowTheirWordsAndWaitChangingNothing) {
  struct Case {
    const char* name;
    bool monarch;
    // 14 is one short of the 15 knights a war needs; the monarch's 90 shows that he is refused for
    // his crown and not for his numbers.
    std::uint16_t retinue;
    bool confined;
    std::string_view keys;
    std::string_view refusal;  // empty: the command goes ahead unrefused
  };
  const Case cases[] = {
      {"grievance by the monarch", true, 20, false, "g",
       "\r\nYour Majesty, only thy subjects may bring a grievance before thee.\r\n"},
      {"war by the monarch", true, 90, false, "w", "Art Thou MAD?  Thou canst not make war upon THYSELF!\r\n"},
      {"war with 14 knights", false, 14, false, "w",
       "Thou canst not attack the castle with less than 15 knights!\r\n"},
      {"quest while confined", false, 20, true, "q",
       "\r\nThou are accosted by the royal guard, and informed that thou art not\r\n"
       "permitted to leave Camelot until thy sentence of confinement is ended.\r\n\r\n"},
      {"quest by a confined monarch", true, 20, true, "q",
       "\r\nThou are accosted by the royal guard, and informed that thou art not\r\n"},
      {"tax rate by a subject", false, 20, false, "t", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CamelotRig rig;
    if (c.monarch) rig.crown();
    if (c.confined) rig.rs.player.flags |= kConfinedFlag;
    rig.rs.player.retinue = c.retinue;
    // A quest asked for sets this back to 0 even when the guard refuses it; the other commands
    // leave the 4.
    rig.rs.desertStreak = 4;
    // Taken after the set-up, so the whole record is compared and a refusal that alters a field
    // fails.
    const Player before = rig.rs.player;
    rig.press(std::string(c.keys) + " ");
    camelotMenu(rig.rs);

    EXPECT_EQ(rig.rs.player, before);
    EXPECT_EQ(rig.rs.player.location, kCamelot);
    EXPECT_FALSE(rig.rs.camelotQuest);
    EXPECT_EQ(rig.rs.desertStreak, c.keys == "q" ? 0 : 4);
    const std::string& shown = rig.console.shown;
    const std::string answered = "Enter your selection : " + std::string(c.keys) + "\r\n\r\n";
    if (c.refusal.empty()) {
      // Nothing may follow the echoed command: the subject's t ends the call with no word and no
      // pause.
      EXPECT_EQ(shown.substr(shown.size() - answered.size()), answered);
    } else {
      EXPECT_NE(shown.find(answered + std::string(c.refusal)), std::string::npos) << shown;
      // Searched from the echo onward, so that a pause shown earlier cannot stand in for this one.
      EXPECT_NE(shown.find(kPause, shown.find(answered)), std::string::npos);
    }
  }
}

TEST(CamelotMenuTest, CommandsReachTheirServices) {
  struct Case {
    const char* name;
    std::string_view keys;
    std::string_view want;
  };
  const Case cases[] = {
      {"A opens the instructions", "A\r ", "Book of Camelot"},
      {"D writes a letter", "d\r", "To whom dost thou wish to send a message, my Lord?"},
      {"E opens the personal options", "eq", "Enter the Option to Change"},
      {"R ranks the nobles", "r ", "ROYAL PECKING ORDER"},
      {"L lists the rulers", "l ", "RULERS of CAMELOT"},
      {"S shows the subject his status", "s   ", "Status of Lord Gawain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CamelotRig rig;
    // Beyond the command letter the strings hold the keys the service then reads, such as the
    // empty name after d.
    rig.press(c.keys);
    camelotMenu(rig.rs);
    EXPECT_NE(rig.console.shown.find(c.want), std::string::npos);
  }
}

TEST(CamelotMenuTest, EveryWayOutOfTheMenuIsTheDeparture) {
  struct Case {
    const char* name;
    std::string_view keys;
    double carrierGone;  // when the caller's modem hangs up
    std::int32_t timeAllowed;
    std::string_view lastShown;  // the last thing the caller saw before the farewell
  };
  // Far beyond the time the keys reach, and the mark by which the loop leaves the carrier alone.
  constexpr double kNever = 1e9;
  const Case cases[] = {
      {"X", "x", kNever, 3600, "Enter your selection : x\r\n\r\n"},
      // Nothing after the cleared screen and the sysop's note of who is on.
      {"carrier lost before the menu", "", 0, 3600, "(gawain)\r\n"},
      // The hang-up comes with the key, so it is found after the command.
      {"carrier lost after the command", "t", 1, 3600, "Enter your selection : t\r\n\r\n"},
      // The farewell follows on the same line.
      {"time spent", "", kNever, 0, "Times Up!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CamelotRig rig;
    rig.remote(false);
    rig.rs.player.bbsName = "gawain";
    rig.rs.timeAllowed = c.timeAllowed;
    if (c.carrierGone < kNever) rig.line->setCarrier(c.carrierGone, false);
    rig.type(c.keys);
    EXPECT_TRUE(playTheCall(rig.rs, [&] { camelotMenu(rig.rs); }));
    const std::string farewell = "Now returning you to the BBS...";
    const std::string& shown = rig.console.shown;
    // Stops here when the farewell is missing, since substr would then take the whole text and
    // compare the wrong end.
    ASSERT_NE(shown.find(farewell), std::string::npos);
    const std::string before = shown.substr(0, shown.find(farewell));
    // Only the end is compared: anything shown between the expected text and the farewell shifts
    // it and fails the case.
    EXPECT_EQ(before.substr(before.size() - c.lastShown.size()), c.lastShown) << shown;
  }
}

TEST(CamelotMenuTest, TheHeadingsAreInTheirColours) {
  CamelotRig rig;
  rig.remote(true);
  rig.type("t");
  camelotMenu(rig.rs);
  // One joined string, so nothing may come between the two headings. The 19 characters of the
  // first get (80 - 19) / 2 = 30 spaces, the half being dropped.
  EXPECT_NE(rig.line->sent.find(colourSequence(2) + testing::centred("THOU ART IN CAMELOT") + colourSequence(3) +
                                testing::centred("Ruled by the Magnificent King Arthur!")),
            std::string::npos);
  EXPECT_NE(rig.line->sent.find(colourSequence(15) +
                                testing::centred("Which of these wondrous things wouldst thou choose to do?")),
            std::string::npos);
}

}  // namespace
}  // namespace bm2
