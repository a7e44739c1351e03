/*
 * Prints library sections, whole screen files and help chapters from small .bml files written into
 * the rig's folder, and checks the text shown on the console. A section runs from its key line to
 * a tilde line; a screen file is shown from top to bottom; the choice viewer shows the part before
 * the first chapter as a menu and then the chapter picked by key. Files have to be written before
 * their first use, because each is read once and kept for the visit. Tests that look in door.log
 * name it first, and those that expect the fatal stop run inside playTheCall.
 */
#include "door/textlib.h"

#include <gtest/gtest.h>

#include "door/door_exit.h"
#include "fakes/door_rig.h"
#include "entry/entry.h"

namespace bm2 {
namespace {

using testing::DoorRig;

TEST(TextLibraryTest, ShowsTheSectionUpToTheTildeLine) {
  DoorRig rig;
  rig.rs.logFileName = "door.log";
  rig.dir.write("bm2/textmsg1.bml",
                "ALLGONE\nThou art weary.\nCome back on the morrow.\n~\nBEGGAR\nAlms!\n~\n");
  showSection(rig.rs, Library::Second, "ALLGONE", false);
  EXPECT_EQ(rig.console.shown, "Thou art weary.\r\nCome back on the morrow.\r\n");
}

TEST(TextLibraryTest, FirstTextLineIsShownEvenWhenItStartsWithATilde) {
  DoorRig rig;
  // The search for the closing tilde starts after the first line of text, so a title framed in
  // tildes does not end its section before it has begun.
  rig.dir.write("bm2/textmsg.bml", "HALL\n~ the hall ~\nis quiet\n~\n");
  showSection(rig.rs, Library::Main, "HALL", false);
  EXPECT_EQ(rig.console.shown, "~ the hall ~\r\nis quiet\r\n");
}

TEST(TextLibraryTest, ALongerKeyEarlierInTheFileShadowsAShorterOne) {
  DoorRig rig;
  // A key matches any key line that begins with it, and the first match in the file wins: DUEL1
  // stops at DUEL1A. For both to be reachable, the shorter key has to stand first.
  rig.dir.write("bm2/textmsg.bml", "DUEL1A\nthe A tale\n~\nDUEL1\nthe plain tale\n~\n");
  showSection(rig.rs, Library::Main, "DUEL1", false);
  EXPECT_EQ(rig.console.shown, "the A tale\r\n");
}

TEST(TextLibraryTest, CentredSectionsAreCentred) {
  DoorRig rig;
  rig.rs.lineLength = 40;
  rig.dir.write("bm2/textmsg1.bml", "INN\nRooms!\n~\n");
  showSection(rig.rs, Library::Second, "INN", true);
  // Here the lead is (40 - 6) / 2 = 17, and 17 + 6 + 15 fills 38 columns, two short of the line
  // length.
  EXPECT_EQ(rig.console.shown, std::string(17, ' ') + "Rooms!" + std::string(15, ' ') + "\r\n");
}

TEST(TextLibraryTest, MissingKeyOrUnfinishedSectionIsLoggedNotHung) {
  DoorRig rig;
  rig.rs.logFileName = "door.log";
  rig.dir.write("bm2/textmsg.bml", "WIZARD\nMerlin waits\n");
  showSection(rig.rs, Library::Main, "GUILTY", false);
  showSection(rig.rs, Library::Main, "WIZARD", false);
  // The key that is not there prints nothing and the game goes on. The section without a tilde is
  // shown as far as the file goes, and the end of the file ends it.
  EXPECT_EQ(rig.console.shown, "Merlin waits\r\n");
  const std::string log = rig.dir.read("door.log");
  EXPECT_NE(log.find("GUILTY"), std::string::npos);
  EXPECT_NE(log.find("WIZARD"), std::string::npos);
}

TEST(TextLibraryTest, AVisitReadsEachFileOnceAndShowsItWholeEachTime) {
  DoorRig rig;
  rig.dir.write("bm2/textmsg.bml", "HALL\nis quiet\n~\nGATE\nis shut\n~\n");
  rig.dir.write("bm2/mainmenu.bml", "(S) Status\n(X) Exit\n");
  showSection(rig.rs, Library::Main, "GATE", false);
  showScreenFile(rig.rs, "mainmenu.bml");
  // What the sysop does to the files now shows at the next visit, not this one.
  rig.dir.write("bm2/textmsg.bml", "HALL\nis loud\n~\n");
  std::filesystem::remove(rig.dir.path() / "bm2" / "mainmenu.bml");
  showSection(rig.rs, Library::Main, "HALL", false);
  showSection(rig.rs, Library::Main, "GATE", false);
  showScreenFile(rig.rs, "mainmenu.bml");
  EXPECT_EQ(rig.console.shown,
            "is shut\r\n(S) Status\r\n(X) Exit\r\nis quiet\r\nis shut\r\n(S) Status\r\n(X) Exit\r\n");
}

TEST(TextLibraryTest, MissingLibraryIsTheFatalStop) {
  DoorRig rig;
  rig.rs.logFileName = "door.log";
  EXPECT_TRUE(playTheCall(rig.rs, [&] { showSection(rig.rs, Library::Second, "FOURLETTER", false); }));
  // A library is logged by its bare name, while a missing screen file is logged with its bm2/
  // folder.
  EXPECT_EQ(rig.dir.read("door.log"), "Failed to open textmsg1.bml\n");
  EXPECT_NE(rig.console.shown.find("Sorry, the program is not operational"), std::string::npos);
}

TEST(ScreenFileTest, ShowsEveryLineAndEndsTheLastOne) {
  DoorRig rig;
  rig.dir.write("bm2/intro.bml", "Hail!\nWelcome\nno end");
  showScreenFile(rig.rs, "intro.bml");
  EXPECT_EQ(rig.console.shown, "Hail!\r\nWelcome\r\nno end\r\n");
}

TEST(ScreenFileTest, ALineOfFullWidthEditedWithCrLfIsStillOneLine) {
  DoorRig rig;
  const std::string line(78, '#');
  // The file's own carriage return must not count as a 79th character of the line, nor go out as
  // well as the one that write adds.
  rig.dir.write("bm2/intro.bml", line + "\r\nbelow\r\n");
  showScreenFile(rig.rs, "intro.bml");
  EXPECT_EQ(rig.console.shown, line + "\r\nbelow\r\n");
}

TEST(ScreenFileTest, AKeyFromTheCallerStopsTheScreenAtTheNextLine) {
  DoorRig rig;
  rig.remote();
  // 30 characters and the line end make 32 bytes, and write waits until 10 or fewer are queued, so
  // about 2.2 seconds pass. The key typed at 1 second is therefore there before the second line is
  // begun.
  rig.line->setPace(10);  // the first line takes two seconds to send
  rig.line->type(1, " ");
  const std::string line(30, '=');
  rig.dir.write("bm2/intro.bml", line + "\n" + line + "\n" + line + "\n");
  showScreenFile(rig.rs, "intro.bml");
  EXPECT_EQ(rig.console.shown, line + "\r\n");
  // The screen only looks at the key and does not take it, so its arrival can stop the output
  // without being read as an answer.
  EXPECT_EQ(rig.line->peekByte(), ' ');  // left for the next output to discard
}

TEST(ScreenFileTest, MissingScreenIsLoggedWithItsPath) {
  DoorRig rig;
  rig.rs.logFileName = "door.log";
  EXPECT_TRUE(playTheCall(rig.rs, [&] { showScreenFile(rig.rs, "intro.bml"); }));
  EXPECT_EQ(rig.dir.read("door.log"), "Failed to open bm2/intro.bml\n");
}

// Everything above the first line starting with "* " is the menu. Each such line opens a chapter,
// and the number after the star is the key that picks it.
const char* kHelp =
    "Help\n 1 Taxes\n 2 Court\n"
    "* 1 Of Taxes\nThe taxman waits.\n"
    "* 2 Of the Court\nThe King judges.\n";

TEST(ChoiceViewerTest, ShowsAChapterThenTheMenuUntilEnter) {
  DoorRig rig;
  rig.dir.write("bm2/instruct.bml", kHelp);
  // In turn: the choice, the key that ends the pause after the chapter, and Enter at the menu to
  // leave.
  rig.pressInTurn({"2", " ", "\r", " "});
  choiceViewer(rig.rs, "instruct.bml");
  const std::string& shown = rig.console.shown;
  EXPECT_NE(shown.find("2 Of the Court\r\nThe King judges.\r\n"), std::string::npos);
  EXPECT_EQ(shown.find("The taxman waits."), std::string::npos);
  EXPECT_EQ(rig.console.clears, 2);
}

TEST(ChoiceViewerTest, FirstChapterIsFoundToo) {
  DoorRig rig;
  rig.dir.write("bm2/instruct.bml", kHelp);
  rig.pressInTurn({"1", " ", "q", " "});
  choiceViewer(rig.rs, "instruct.bml");
  EXPECT_NE(rig.console.shown.find("1 Of Taxes\r\nThe taxman waits.\r\n"), std::string::npos);
}

TEST(ChoiceViewerTest, MissingChapterSaysSoAndShowsTheMenuAgain) {
  DoorRig rig;
  rig.rs.logFileName = "door.log";
  // Without a single "* " line any choice fails. The caller is told so and gets the menu back, and
  // the log tells the sysop that the file has no chapters.
  rig.dir.write("bm2/questhlp.bml", "Only a menu\n");
  rig.pressInTurn({"7", " ", "\r", " "});
  choiceViewer(rig.rs, "questhlp.bml");
  EXPECT_NE(rig.console.shown.find("Selection not found!\r\n"), std::string::npos);
  EXPECT_EQ(rig.console.clears, 2);
  EXPECT_NE(rig.dir.read("door.log").find("no chapters"), std::string::npos);
}

TEST(ScreenFileTest, KeysTypedAheadAreThrownAwayEvenBeforeAnEmptyScreen) {
  DoorRig rig;
  rig.remote();
  rig.line->type(0, "xyz");
  // An empty screen writes no line, and so there is no write to discard the waiting keys:
  // showScreenFile has to do it itself.
  rig.dir.write("bm2/bm2note.bml", "");
  showScreenFile(rig.rs, "bm2note.bml");
  EXPECT_EQ(rig.line->peekByte(), -1);
}

TEST(ChoiceViewerTest, KeysPressedAtTheConsoleBeforeThePromptAreNotTakenAsAChoice) {
  DoorRig rig;
  rig.dir.write("bm2/instruct.bml", kHelp);
  // This "2" is already waiting when the viewer starts. Had it been taken as the choice, the
  // King's chapter would be shown in place of the first.
  rig.console.press(0, "2");
  rig.pressInTurn({"1", " ", "q", " "});
  choiceViewer(rig.rs, "instruct.bml");
  EXPECT_NE(rig.console.shown.find("The taxman waits."), std::string::npos);
  EXPECT_EQ(rig.console.shown.find("The King judges."), std::string::npos);
}

}  // namespace
}  // namespace bm2
