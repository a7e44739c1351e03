#include <algorithm>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "door/door_exit.h"
#include "entry/entry.h"
#include "door/exit_path.h"
#include "door/terminal.h"
#include "justice/court_records.h"
#include "messages/message.h"
#include "fakes/kingdom_fixture.h"
#include "visit/kingdom_load.h"
#include "visit/users_load.h"
#include "visit/arrival.h"
#include "visit/new_day.h"

namespace bm2 {
namespace {

using testing::callerAnswers;
using testing::DoorRig;
using testing::installKingdom;
using testing::rollOnDisk;

constexpr const char* kToday = "12/22/26";

// A line as the terminal centres it on an 80-column screen.
std::string centred(std::string_view text) {
  // "Lord Gawain" has 11 characters, so (80 - 11) / 2 gives 34 blanks before it, and the line is
  // then filled to 78. Texts of up to 77 characters come through whole. The subtraction is
  // unsigned, so the text must not be longer than 80.
  std::string line((80 - text.size()) / 2, ' ');
  line += text;
  line.resize(78, ' ');
  return line + "\r\n";
}

// The run ended by terminate, with no departure begun: nothing was saved
// because nothing was tried, not because the departure found do-not-save set.
void expectTerminatedUnsaved(const DoorRig& rig) {
  EXPECT_FALSE(rig.rs.leaving);
  EXPECT_EQ(rig.console.shown.find("Now returning you to the BBS..."), std::string::npos);
}

// A remote caller already past the drop file, in a rig with a kingdom.
struct Visit {
  // The realm is loaded here so that a test can change counties in memory before the arrival.
  // loadUsers is not called, which leaves finding the caller on the roll to the code under test.
  explicit Visit(std::string caller, std::vector<Player> roll) {
    installKingdom(rig, roll);
    rig.remote(true);
    rig.rs.callerName = std::move(caller);
    rig.rs.today = kToday;
    rig.rs.logFileName = "door.log";
    rig.rs.bbsKind = BbsKind::Rbbs;
    rig.rs.timeAllowed = 3600;
    loadKingdom(rig.rs);
  }
  std::string log() const { return rig.dir.read("door.log"); }
  DoorRig rig;
};

Player subject(std::string bbsName, std::string name, std::string lastDate) {
  return newPlayer(bbsName, name, true, false, true, lastDate);
}

TEST(EnrolmentTest, NewcomerIsEnrolledWithTheNameRules) {
  Visit visit("JOHN SMITH", {testing::arthur(kToday)});
  // Title twice (a wrong answer first), an alias with blanks and a tab that
  // must come out clean, a refusal of the first name, then the second.
  callerAnswers(visit.rig,
                {"y", "knight\r", "lord\r", "y", "  Ga\twain  \r", "n", "   \r", "Gawain\r", "y", "y", "y"});
  examineTheGuestList(visit.rig.rs);
  const Player& gawain = visit.rig.rs.player;
  EXPECT_EQ(gawain.name, "Gawain");
  EXPECT_EQ(gawain.bbsName, "JOHN SMITH");
  // The mask holds three flags and the expected value two, so this also proves that the narrow
  // screen flag is clear. The last two answers decide the screen flags.
  EXPECT_EQ(gawain.flags & (kMaleFlag | kAnsiFlag | kNarrowScreenFlag), kMaleFlag | kAnsiFlag);
  EXPECT_EQ(gawain.lastDate, kToday);
  EXPECT_EQ(visit.rig.rs.titleWord, "Lord");
  // The opposite of a known caller on a new day, for whom arrive leaves this false.
  EXPECT_TRUE(visit.rig.rs.courtNotice);
  EXPECT_FALSE(visit.rig.rs.doNotSave);
  const std::string& shown = visit.rig.console.shown;
  EXPECT_NE(shown.find("Eh?  My ears must be going bad as well."), std::string::npos);
  // Both names offered read "Lord Gawain": the tab and the blanks came out of the first.
  std::size_t offered = 0;
  // Stepping one past each match keeps find from returning the same one for ever.
  for (std::size_t at = 0; (at = shown.find("Lord Gawain", at)) != std::string::npos; ++at) ++offered;
  EXPECT_EQ(offered, 2u);
  EXPECT_NE(visit.log().find("JOHN SMITH New player in Brandmere! II\n"), std::string::npos);
  EXPECT_NE(visit.log().find("JOHN SMITH Gawain\n"), std::string::npos);
  // The scribe's words in green, the titles he offers and the name he writes in yellow.
  const std::string& sent = visit.rig.line->sent;
  // The sent text includes the colour sequences that the console text lacks. Searching for
  // sequence and words together pins the exact place where each colour begins.
  const std::string green = colourSequence(10), yellow = colourSequence(14);
  EXPECT_NE(sent.find(green + "He takes you by the elbow"), std::string::npos);
  EXPECT_NE(sent.find("which art thou, a " + yellow + "Lord " + green + "or a " + yellow + "Lady" + green + "?\""),
            std::string::npos);
  EXPECT_NE(sent.find(yellow + centred("Lord JOHN SMITH") + colourSequence(15)), std::string::npos);
  EXPECT_NE(sent.find(yellow + "\r\n" + centred("Lord Gawain")), std::string::npos);
}

// Names are compared with their capitals, so "percival" may stand beside "Percival". "STRANGER" is
// refused although nobody on this roll has it, because a departing player of that name is not
// saved. Each name is confirmed with y before it is tested, hence the y after every entry.
TEST(EnrolmentTest, TakenNamesAreRefusedButOtherCapitalsAreNot) {
  Visit visit("Ed", {testing::arthur(kToday), subject("BOB", "Percival", kToday)});
  // "Ed" is too brief: straight to name entry.
  callerAnswers(visit.rig, {"y", "lady\r", "Percival\r", "y", "STRANGER\r", "y", "percival\r", "y", "n", "n"});
  examineTheGuestList(visit.rig.rs);
  EXPECT_EQ(visit.rig.rs.player.name, "percival");
  EXPECT_EQ(visit.rig.rs.player.flags & kMaleFlag, 0);
  // The two closing n answers give the narrow screen, and the line length must follow it at once.
  EXPECT_NE(visit.rig.rs.player.flags & kNarrowScreenFlag, 0);
  EXPECT_EQ(visit.rig.rs.lineLength, 40);
  const std::string& shown = visit.rig.console.shown;
  EXPECT_NE(shown.find("Thy name is too brief, we must have at least three characters!"), std::string::npos);
  std::size_t refusals = 0;
  for (std::size_t at = 0; (at = shown.find("Sorry, that name is already in use", at)) != std::string::npos; ++at)
    ++refusals;
  EXPECT_EQ(refusals, 2u);
}

TEST(EnrolmentTest, ACallerNameTooLongForTheRollIsTestedAsItWouldBeStored) {
  // 31 characters: the roll keeps 30, which are another player's name.
  const std::string caller = "SIR PERCIVAL OF THE ROUND TABLE";
  ASSERT_EQ(caller.size(), 31u);
  // Bob's name is the caller's without its last letter, ending in "TABL". A comparison of all 31
  // characters would find no match, and the roll would then hold two players under one stored
  // name.
  Visit visit(caller, {testing::arthur(kToday), subject("BOB", caller.substr(0, 30), kToday)});
  callerAnswers(visit.rig, {"y", "lord\r", "n", "y", "Galahad\r", "y", "y", "y"});
  examineTheGuestList(visit.rig.rs);
  EXPECT_EQ(visit.rig.rs.player.name, "Galahad");
  EXPECT_NE(visit.rig.console.shown.find("Sorry, that name is already in use"), std::string::npos);
}

TEST(EnrolmentTest, ACallerNameKeptAsTheKingdomNameIsCleanedFirst) {
  // Declining the alias keeps the BBS name, which every other player will see.
  Visit kept("\x1b[2JSIR\aKAY ", {testing::arthur(kToday)});
  callerAnswers(kept.rig, {"y", "lord\r", "n", "y", "y"});
  examineTheGuestList(kept.rig.rs);
  EXPECT_EQ(kept.rig.rs.player.name, "[2JSIRKAY");
  // The record is found by the BBS name as it came, but for its outer blanks.
  EXPECT_EQ(kept.rig.rs.player.bbsName, "\x1b[2JSIR\aKAY");

  // Without its control characters the name is too brief to keep.
  Visit brief("\x1b\x1b\x1b" "ED", {testing::arthur(kToday)});
  callerAnswers(brief.rig, {"y", "lord\r", "Galahad\r", "y", "y", "y"});
  examineTheGuestList(brief.rig.rs);
  EXPECT_EQ(brief.rig.rs.player.name, "Galahad");
  EXPECT_NE(brief.rig.console.shown.find("Thy name is too brief"), std::string::npos);
}

TEST(EnrolmentTest, RefusingCitizenshipEndsTheRunUnsaved) {
  Visit visit("JOHN SMITH", {testing::arthur(kToday)});
  const std::string before = visit.rig.dir.read("bm2/users.bml");
  callerAnswers(visit.rig, {"n"});
  EXPECT_TRUE(playTheCall(visit.rig.rs, [&] { examineTheGuestList(visit.rig.rs); }));
  EXPECT_NE(visit.log().find("Refused citizenship."), std::string::npos);
  EXPECT_EQ(visit.rig.dir.read("bm2/users.bml"), before);
  expectTerminatedUnsaved(visit.rig);
}

TEST(EnrolmentTest, AFullRollTurnsTheNewcomerAwayUnsaved) {
  std::vector<Player> roll = {testing::arthur(kToday)};
  for (int i = 1; i < 55; ++i) roll.push_back(subject("CALLER " + std::to_string(i), "Knight " + std::to_string(i), kToday));
  Visit visit("JOHN SMITH", roll);
  callerAnswers(visit.rig, {" "});
  EXPECT_TRUE(playTheCall(visit.rig.rs, [&] { examineTheGuestList(visit.rig.rs); }));
  EXPECT_NE(visit.rig.console.shown.find("every line is written full"), std::string::npos);
  EXPECT_EQ(rollOnDisk(visit.rig).size(), 55u);
  expectTerminatedUnsaved(visit.rig);
}

TEST(ArrivalTest, AKnownCallerIsRecognisedAndLettersAreRead) {
  Player kay = subject("JOHN SMITH", "John Smith", "12/21/26");
  // Twenty moves spent do not stop him, because his last date is yesterday. The same count dated
  // today sends a subject back.
  kay.movesUsed = 20;
  // Arthur is dated today, so no turnover is due. The fresh move count can therefore only come
  // from the caller's own arrival.
  Visit visit("JOHN SMITH", {testing::arthur(kToday), kay});
  std::vector<std::uint8_t> letters;
  RecordWriter out(letters);
  encodeMessage(out, {"Lord John Smith", "12/20/26", {"Thy tourney horse is shod.", "", "", ""}, "Lady Elaine"});
  // A second letter, to someone else, shows that reading and deleting both go by the addressee: it
  // must be neither displayed nor lost when the file is rewritten.
  encodeMessage(out, {"Lord Percival", "12/20/26", {"Not for thine eyes.", "", "", ""}, "Lady Elaine"});
  visit.rig.dir.write("bm2/messages.bml", std::string(letters.begin(), letters.end()));
  // The intro, the welcome, the letter, then the status report's three pages.
  callerAnswers(visit.rig, {" ", " ", "d", " ", " ", " "});
  arrive(visit.rig.rs);
  EXPECT_EQ(visit.rig.rs.player.name, "John Smith");
  const std::string& shown = visit.rig.console.shown;
  EXPECT_NE(shown.find(centred("To : Lord John Smith    Date : 12/20/26")), std::string::npos);
  EXPECT_NE(shown.find(centred("Thy tourney horse is shod.")), std::string::npos);
  EXPECT_EQ(shown.find("Not for thine eyes."), std::string::npos);
  const std::size_t asked = shown.find("(S)ave or (D)elete?  d");
  ASSERT_NE(asked, std::string::npos);
  EXPECT_NE(shown.find("Message deleted.\r\n", asked), std::string::npos);
  const std::string kept = visit.rig.dir.read("bm2/messages.bml");
  EXPECT_EQ(kept.find("Thy tourney horse"), std::string::npos);  // his letter, deleted
  EXPECT_NE(kept.find("Not for thine eyes."), std::string::npos);  // another's, kept
  EXPECT_EQ(visit.rig.rs.player.movesUsed, 0);
  EXPECT_EQ(visit.rig.rs.player.lastDate, kToday);  // his day has begun
  EXPECT_FALSE(visit.rig.rs.courtNotice);           // the court's notice is due
  EXPECT_FALSE(visit.rig.rs.doNotSave);
  // "John Smith" and "JOHN SMITH" differ only in capitals, which does not make the name an alias.
  EXPECT_EQ(visit.rig.console.shown.find("incognito"), std::string::npos);
  EXPECT_NE(visit.log().find("JOHN SMITH JOHN SMITH played Brandmere! II"), std::string::npos);
}

TEST(ArrivalTest, TheWelcomeShowsTheSysopsNoteInItsColoursAndStartsTheVisitAfresh) {
  for (const bool note : {true, false}) {
    SCOPED_TRACE(note ? "with the sysop's note" : "without one");
    Visit visit("JOHN SMITH", {testing::arthur(kToday), subject("JOHN SMITH", "John Smith", "12/21/26")});
    visit.rig.dir.write("bm2/intro.bml", "THE GATES OF BRANDMERE\n");
    if (note) visit.rig.dir.write("bm2/bm2note.bml", "Hear ye, the sysop speaketh.\n");
    // Left over on purpose, so that the checks below can see arrive clear them.
    visit.rig.rs.beggarSkip = true;
    visit.rig.rs.desertStreak = 5;
    callerAnswers(visit.rig, std::vector<std::string>(8, " "));
    arrive(visit.rig.rs);
    EXPECT_FALSE(visit.rig.rs.beggarSkip);
    EXPECT_EQ(visit.rig.rs.desertStreak, 0);
    const std::string& sent = visit.rig.line->sent;
    EXPECT_NE(sent.find(colourSequence(14) + "THE GATES OF BRANDMERE\r\n"), std::string::npos);
    // One comparison serves both passes: the note must be found when it was written and be absent
    // when it was not.
    EXPECT_EQ(sent.find(colourSequence(9) + "Hear ye, the sysop speaketh.\r\n\r\n") != std::string::npos, note);
    // The whole block is sought as one string, so the order of the lines and the colour changes
    // between them are checked as well as the words.
    EXPECT_NE(sent.find(colourSequence(2) + centred("Welcome to Brandmere! II") + centred("Version 3.3.1b") + "\r\n" +
                        colourSequence(14) + centred("JOHN SMITH") + "\r\n" + colourSequence(15)),
              std::string::npos);
  }
}

// A line as the terminal centres it on a screen `width` wide.
std::string centredAt(std::string_view text, std::size_t width) {
  std::string line((width - text.size()) / 2, ' ');
  line += text;
  line.resize(width - 2, ' ');
  return line + "\r\n";
}

// The widest line the console showed from `from` on.
std::size_t widestFrom(const std::string& shown, std::size_t from) {
  std::size_t most = 0, column = 0;
  for (std::size_t i = from; i < shown.size(); ++i) {
    if (shown[i] == '\n' || shown[i] == '\r' || shown.compare(i, 7, "<clear>") == 0) {
      column = 0;
    } else {
      most = std::max(most, ++column);
    }
  }
  return most;
}

TEST(ArrivalTest, ANarrowNobleIsCentredForFortyColumnsFromTheFirstScreen) {
  Player kay = subject("JOHN SMITH", "John Smith", "12/21/26");
  kay.flags |= kNarrowScreenFlag;
  Visit visit("JOHN SMITH", {testing::arthur(kToday), kay});
  const std::string art = "<<<<<<<<<<<<<<<<<<<<  THE GATES OF BRANDMERE  >>>>>>>>>>>>>>>>>>>>\r\n";
  visit.rig.dir.write("bm2/intro.bml", art);
  callerAnswers(visit.rig, std::vector<std::string>(8, " "));
  takeTheScreenWidth(visit.rig.rs);
  arrive(visit.rig.rs);
  const std::string& shown = visit.rig.console.shown;
  EXPECT_NE(shown.find(art), std::string::npos) << "the sysop's art goes out as drawn";
  const std::size_t welcome = shown.find(centredAt("Welcome to Brandmere! II", 40) + centredAt("Version 3.3.1b", 40));
  ASSERT_NE(welcome, std::string::npos) << shown;
  EXPECT_NE(shown.find(centredAt("Prithee be patient whilst I examine", 40) + centredAt("the guest list", 40)),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("characters in a line"), std::string::npos) << "a noble on the roll is not asked";
  EXPECT_LE(widestFrom(shown, shown.find(art) + art.size()), 40u) << shown;
  EXPECT_EQ(visit.rig.rs.lineLength, 40);
}

// A newcomer's width comes from his host, or from his answer before
// anything else is shown; the enrolment does not ask it again.
TEST(ArrivalTest, ANewcomersWidthIsKnownBeforeTheScribeSpeaks) {
  struct Case {
    std::string_view name;
    std::optional<int> hostWidth;
    std::vector<std::string> answers;  // width (when asked), citizenship, title, alias, ANSI
    bool asked, narrow;
  };
  const Case cases[] = {
      {"no width from the host: asked, and narrow", std::nullopt, {"n", "y", "lord\r", "n", "y"}, true, true},
      {"no width from the host: asked, and wide", std::nullopt, {"y", "y", "lord\r", "n", "y"}, true, false},
      {"the host's 40 columns", 40, {"y", "lord\r", "n", "y"}, false, true},
      {"the host's 132 columns", 132, {"y", "lord\r", "n", "y"}, false, false},
  };
  for (const Case& c : cases) {
    Visit visit("JOHN SMITH", {testing::arthur(kToday)});
    visit.rig.rs.hostScreen.width = c.hostWidth;
    callerAnswers(visit.rig, c.answers);
    EXPECT_EQ(takeTheScreenWidth(visit.rig.rs), !c.asked) << c.name;
    if (c.asked) askTheNewcomersWidth(visit.rig.rs);
    EXPECT_EQ(visit.rig.rs.lineLength, c.narrow ? 40 : 80) << c.name << ": before the first screen";
    examineTheGuestList(visit.rig.rs);
    const std::string& shown = visit.rig.console.shown;
    EXPECT_EQ(visit.rig.rs.player.name, "JOHN SMITH") << c.name;
    EXPECT_EQ(isSet(visit.rig.rs.player, kNarrowScreenFlag), c.narrow) << c.name;
    EXPECT_EQ(visit.rig.rs.lineLength, c.narrow ? 40 : 80) << c.name;
    std::size_t asked = 0;
    for (std::size_t at = shown.find("characters in a line?"); at != std::string::npos;
         at = shown.find("characters in a line?", at + 1))
      ++asked;
    EXPECT_EQ(asked, c.asked ? 1u : 0u) << c.name;
    // Asked (broken to fit either width) before the scribe clears the screen.
    const std::size_t question = shown.find("And canst thy crystal ball display 80\r\ncharacters in a line?  (Y/N) ");
    EXPECT_EQ(question < shown.find("<clear>"), c.asked) << c.name << ": " << shown;
    if (c.narrow) {
      EXPECT_LE(widestFrom(shown, shown.find("<clear>")), 40u) << c.name << ": " << shown;
    }
  }
}

TEST(ArrivalTest, TheMonarchIsWelcomedInTheSecondLibrarysWords) {
  Player king = testing::arthur(kToday);
  king.bbsName = "JOHN SMITH";
  // The king is already dated today, so his date cannot show that he still has a day to begin. The
  // turnover leaves this mark on a monarch who calls, and the arrival reads it to know that his
  // counters are due for a reset.
  king.flags |= kWizardConsultedFlag;  // his day not yet begun
  Visit visit("JOHN SMITH", {king});
  // The same key in both libraries: only the second's words are the crown's.
  visit.rig.dir.write("bm2/textmsg.bml", visit.rig.dir.read("bm2/textmsg.bml") + "MAJESTY\nTHE WRONG BOOK\n~\n");
  visit.rig.dir.write("bm2/textmsg1.bml", "MAJESTY\nLong live the King!\n~\n" + visit.rig.dir.read("bm2/textmsg1.bml"));
  // Intro, welcome, incognito, majesty; then the royal report, the
  // abdication declined, and where he stands.
  callerAnswers(visit.rig, {" ", " ", " ", " ", " ", "n", " "});
  arrive(visit.rig.rs);
  const std::string& sent = visit.rig.line->sent;
  EXPECT_NE(sent.find(colourSequence(13) + centred("WELCOME, YOUR MAJESTY!") + "\r\nLong live the King!\r\n"),
            std::string::npos);
  EXPECT_EQ(sent.find("THE WRONG BOOK"), std::string::npos);
}

TEST(ArrivalTest, AnAliasIsRemarkedUpon) {
  Visit visit("JOHN SMITH", {testing::arthur(kToday), subject("JOHN SMITH", "Black Knight", "12/21/26")});
  callerAnswers(visit.rig, {" ", " ", " ", " ", " ", " "});
  arrive(visit.rig.rs);
  EXPECT_NE(visit.rig.console.shown.find("AHA! sayeth a gregarious traveler. Black Knight"), std::string::npos);
}

TEST(ArrivalTest, ASubjectWithAllMovesSpentIsSentBackUnsaved) {
  Player kay = subject("JOHN SMITH", "John Smith", kToday);
  kay.movesUsed = 20;
  Visit visit("JOHN SMITH", {testing::arthur(kToday), kay});
  callerAnswers(visit.rig, {" ", " ", " "});
  EXPECT_TRUE(playTheCall(visit.rig.rs, [&] { arrive(visit.rig.rs); }));
  EXPECT_NE(visit.rig.console.shown.find("every one of this day's moves"), std::string::npos);  // ALLGONE
  EXPECT_TRUE(visit.rig.rs.doNotSave);
  EXPECT_EQ(visit.rig.dir.read("bm2/users.bak"), "");
  expectTerminatedUnsaved(visit.rig);
}

// Sentenced after he had played today, a noble is sent back at his very
// next call, though it is not his first of the day.
TEST(ArrivalTest, ABanishmentFromTheGameHoldsAtALaterCallOfTheSameDay) {
  Player gawain = subject("GAWAIN", "Gawain", kToday);
  gawain.location = Location{'N', '5'};
  gawain.movesUsed = 5;
  Visit visit("GAWAIN", {testing::arthur(kToday), gawain});
  const std::vector<std::uint8_t> filed = encodePenalties({{"Lord Gawain", kBanishedFromGame, kToday, 2}});
  visit.rig.dir.write("bm2/penaltys.bml", std::string(filed.begin(), filed.end()));
  const std::string rollBefore = visit.rig.dir.read("bm2/users.bml");
  visit.rig.rs.logFileName = "door.log";
  callerAnswers(visit.rig, {" ", " ", " ", " ", " ", " ", "x"});
  EXPECT_TRUE(playTheCall(visit.rig.rs, [&] {
    arrive(visit.rig.rs);
    mainLoop(visit.rig.rs);
  }));
  const std::string& shown = visit.rig.console.shown;
  EXPECT_NE(shown.find("Thou wast ostracized from the game on 12/22/26 for a period of 2 days."), std::string::npos);
  EXPECT_EQ(shown.find("What wouldst thou do now?"), std::string::npos);
  expectTerminatedUnsaved(visit.rig);
  EXPECT_EQ(visit.rig.dir.read("bm2/users.bml"), rollBefore);
  EXPECT_TRUE(visit.rig.dir.read("door.log").ends_with(
      "Turned away: Lord Gawain is banished from the game by the crown's sentence\n"))
      << visit.rig.dir.read("door.log");
}

// A banishment from the game of 3 days passed on 12/20/26: on the 20th, 21st
// and 22nd the noble is told of it and sent back to the BBS before any menu,
// with nothing saved; on the 23rd he plays again. Each call finds the
// kingdom as the one before left it.
TEST(ArrivalTest, ABanishmentFromTheGameKeepsTheNobleFromEveryMenuUntilItIsServed) {
  const PenaltyRecord sentence{"Lord Gawain", kBanishedFromGame, "12/20/26", 3};
  const std::vector<std::uint8_t> filed = encodePenalties({sentence});
  Player gawain = subject("GAWAIN", "Gawain", "12/19/26");
  gawain.location = Location{'N', '5'};  // on the plain: the questing menu is the one he would reach
  std::unique_ptr<Visit> last;
  for (const char* today : {"12/20/26", "12/21/26", "12/22/26", "12/23/26"}) {
    SCOPED_TRACE(today);
    auto visit = std::make_unique<Visit>("GAWAIN", std::vector<Player>{testing::arthur("12/19/26"), gawain});
    DoorRig& rig = visit->rig;
    if (last) {
      std::filesystem::copy(last->rig.dir.path() / "bm2", rig.dir.path() / "bm2",
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
      loadKingdom(rig.rs);
    } else {
      rig.dir.write("bm2/penaltys.bml", std::string(filed.begin(), filed.end()));
    }
    rig.rs.today = today;
    const std::string rollBefore = rig.dir.read("bm2/users.bml");
    callerAnswers(rig, {" ", " ", " ", " ", " ", " ", " ", " ", "x"});
    EXPECT_TRUE(playTheCall(rig.rs, [&] {
      arrive(rig.rs);
      mainLoop(rig.rs);
    }));
    const std::string& shown = rig.console.shown;
    EXPECT_NE(shown.find("Thou wast ostracized from the game on 12/20/26 for a period of 3 days."), std::string::npos);
    const bool served = std::string_view(today) == "12/23/26";
    EXPECT_EQ(shown.find("What wouldst thou do now?") != std::string::npos, served);
    EXPECT_EQ(shown.find("Status of Lord Gawain") != std::string::npos, served);
    EXPECT_EQ(shown.find("Thy sentence is complete, welcome back to Brandmere!") != std::string::npos, served);
    if (served) {
      EXPECT_TRUE(rig.rs.leaving);
      const std::vector<Player> saved = rollOnDisk(rig);
      const auto him = std::find_if(saved.begin(), saved.end(), [](const Player& p) { return p.name == "Gawain"; });
      ASSERT_NE(him, saved.end());
      EXPECT_EQ(him->lastDate, "12/23/26");
      EXPECT_FALSE(rig.rs.files->exists(rig.rs.dataPath("penaltys.bml")));
    } else {
      expectTerminatedUnsaved(rig);
      EXPECT_EQ(rig.dir.read("bm2/users.bml"), rollBefore);
      EXPECT_EQ(rig.dir.read("bm2/penaltys.bml"), std::string(filed.begin(), filed.end()));
    }
    last = std::move(visit);
  }
}

TEST(ArrivalTest, TheMonarchIsNeverSentBackForSpentMoves) {
  Player king = testing::arthur(kToday);
  king.bbsName = "JOHN SMITH";
  // Dated today and without the turnover's mark, he has no fresh day coming. His count must stay
  // at 30, and yet he may go on playing where a subject would be sent away.
  king.movesUsed = 30;
  Visit visit("JOHN SMITH", {king});
  // Intro, welcome, incognito, majesty; then the royal report, the
  // abdication declined, and where he stands.
  callerAnswers(visit.rig, {" ", " ", " ", " ", " ", "n", " "});
  arrive(visit.rig.rs);
  EXPECT_EQ(visit.rig.rs.player.movesUsed, 30);  // the same day goes on
  EXPECT_FALSE(visit.rig.rs.doNotSave);
  EXPECT_EQ(visit.rig.console.shown.find("every one of this day's moves"), std::string::npos);
}

TEST(ArrivalTest, MonarchCallingFirstOnANewDayGetsTheTurnoverAndAFreshDay) {
  Player king = testing::arthur("12/21/26");
  king.bbsName = "MERLIN AMBROSIUS";
  // The same name as on the BBS apart from capitals, so the incognito page does not appear and the
  // answers have one pause fewer than for a monarch with an alias.
  king.name = "Merlin Ambrosius";
  king.movesUsed = 30;
  Player kay = subject("BOB", "Kay", "12/21/26");
  kay.movesUsed = 12;
  kay.joustsToday = 3;
  Visit visit("MERLIN AMBROSIUS", {king, kay});
  // These answers also take him through the royal report, where the wages are paid; the sums
  // checked below depend on that.
  callerAnswers(visit.rig, {" ", " ", " ", " ", "n", " "});
  arrive(visit.rig.rs);
  RunState& rs = visit.rig.rs;
  EXPECT_EQ(rs.player.lastDate, kToday);  // the turnover set it...
  EXPECT_EQ(rs.player.movesUsed, 0);      // ...yet his day began afresh
  EXPECT_EQ(rs.player.flags & kWizardConsultedFlag, 0);  // and the mark is gone
  // The king is held in rs.player, apart from the table, so Kay is the first entry here. His
  // counters are cleared by the turnover, without any call of his own.
  EXPECT_EQ(rs.players[0].movesUsed, 0);
  EXPECT_EQ(rs.players[0].joustsToday, 0);
  // A day of wages was owed, and his report paid it: 3200 gold for 20 knights
  // and 300 guards, 400 from vault and purse, 280 knights walking out.
  EXPECT_EQ(rs.kingdom.counties[kCamelotIndex].city->coffers, 0);
  // The wage is 10 gold a head, 3200 for 320 men, so 400 gold keeps 40 of them. The 280 who leave
  // are all 20 knights and 260 of the guards, which leaves 40 guards.
  EXPECT_EQ(rs.player.retinue, 0);
  EXPECT_EQ(rs.kingdom.counties[kCamelotIndex].guards, 40);
  EXPECT_EQ(rs.kingdom.counties[13].city->coffers, 36);           // 50 + 16 income - 30 upkeep
  EXPECT_NE(visit.rig.console.shown.find("WELCOME, YOUR MAJESTY!"), std::string::npos);
  EXPECT_EQ(rs.monarchTitledName, "King Merlin Ambrosius");
}

TEST(ArrivalTest, AVisitToTheWizardLastsTheDayAndNoLonger) {
  {
    SCOPED_TRACE("a monarch who called on the wizard today gets no fresh day");
    Player king = testing::arthur(kToday);
    king.bbsName = "JOHN SMITH";
    king.movesUsed = 12;
    king.joustsToday = 4;
    // A monarch's visit to the wizard has a flag of its own, because the other one is the
    // turnover's mark on him. If both used one flag, seeing the wizard would look like a day not
    // yet begun and would win him his 12 moves back.
    king.flags |= kMonarchConsultedFlag;
    Visit visit("JOHN SMITH", {king});
    callerAnswers(visit.rig, {" ", " ", " ", " ", " ", " ", "n", " ", " "});
    arrive(visit.rig.rs);
    EXPECT_EQ(visit.rig.rs.player.movesUsed, 12);
    EXPECT_EQ(visit.rig.rs.player.joustsToday, 4);
    EXPECT_NE(visit.rig.rs.player.flags & kMonarchConsultedFlag, 0);
  }
  {
    SCOPED_TRACE("the monarch's visit of yesterday is cleared by the new day");
    Player king = testing::arthur("12/21/26");
    king.bbsName = "JOHN SMITH";
    king.flags |= kMonarchConsultedFlag;
    Visit visit("JOHN SMITH", {king});
    callerAnswers(visit.rig, {" ", " ", " ", " ", " ", " ", "n", " ", " "});
    arrive(visit.rig.rs);
    // Both flags must be gone: yesterday's visit, and the mark that the turnover put on him during
    // this same call.
    EXPECT_EQ(visit.rig.rs.player.flags & (kMonarchConsultedFlag | kWizardConsultedFlag), 0);
  }
  {
    SCOPED_TRACE("a subject who calls first on a new day may see the wizard again");
    Player kay = subject("BOB", "Kay", "12/21/26");
    kay.flags |= kWizardConsultedFlag;
    // Arthur's old date brings on the turnover, but that leaves the caller's own flag alone. It is
    // Kay's arrival, seeing his last date in the past, that clears it.
    Visit visit("BOB", {testing::arthur("12/21/26"), kay});
    callerAnswers(visit.rig, {" ", " ", " ", " ", " ", " ", " "});
    arrive(visit.rig.rs);
    EXPECT_EQ(visit.rig.rs.player.flags & kWizardConsultedFlag, 0);
  }
  {
    SCOPED_TRACE("but not twice the same day");
    Player kay = subject("BOB", "Kay", kToday);
    // With his last date today the flag is this day's visit, and arrive must carry it through
    // unchanged.
    kay.flags |= kWizardConsultedFlag;
    Visit visit("BOB", {testing::arthur(kToday), kay});
    callerAnswers(visit.rig, {" ", " ", " ", " ", " ", " ", " "});
    arrive(visit.rig.rs);
    EXPECT_NE(visit.rig.rs.player.flags & kWizardConsultedFlag, 0);
  }
}

TEST(ArrivalTest, NoTurnoverOnTheSameDayButTheDragonIsFound) {
  Visit visit("BOB", {testing::arthur(kToday), subject("BOB", "Bob", kToday)});
  // Only the guards' value tells where the dragon lies. dragonSquare is worked out from it even on
  // a day without a turnover.
  visit.rig.rs.kingdom.counties[40].guards = kDragonGuards;
  examineTheGuestList(visit.rig.rs);
  // A turnover would have made this 50 + 16 - 30 = 36.
  EXPECT_EQ(visit.rig.rs.kingdom.counties[13].city->coffers, 50);
  // Counties run ten to a letter, so index 40 is the fifth letter with digit 0.
  EXPECT_EQ(visit.rig.rs.dragonSquare.text(), "E0");
}

}  // namespace
}  // namespace bm2
