/*
 * Drives the reading, ageing, posting and writing of letters through a door whose clock, console
 * and directory are all fakes. A test sets who is calling, stores letters, types the keys ahead,
 * runs one step, then looks at the screen text and at the letters left in the file. Ages are
 * reckoned from the fixture's fixed date, so the limits of 7 and 30 days can be tested to the day.
 * Faulty file layers stand in for the real one to show what a failed or broken-off write leaves
 * behind.
 */
#include "messages/pigeons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/door_rig.h"
#include "door/terminal.h"
#include "fakes/faulty_files.h"

namespace bm2 {
namespace {

using testing::Crash;
using testing::DoorRig;
using testing::FaultyFiles;

// A line as writeCentred lays it out on an 80-column screen.
std::string centred(std::string_view text) {
  // The left margin is half the free width, rounded down, and the line is then filled or cut to 78
  // characters. "Hail, friend." has 13, so it gets (80 - 13) / 2 = 33 spaces before it and 32
  // after. An empty text gives 78 spaces. The text must not exceed 80 characters, as the
  // subtraction is unsigned.
  std::string line((80 - text.size()) / 2, ' ');
  line += text;
  line.resize(78, ' ');
  return line + "\r\n";
}

// The letters lie back to back with no header or count, so the file's size is the number of
// letters times kMessageSize.
std::vector<std::uint8_t> fileOf(const std::vector<Message>& letters) {
  std::vector<std::uint8_t> bytes;
  RecordWriter out(bytes);
  for (const Message& letter : letters) encodeMessage(out, letter);
  return bytes;
}

Message letter(std::string to, std::string date, std::string from = "Lady Gwen") {
  return {std::move(to), std::move(date), {"Hail, friend.", "", "The roads are safe.", ""}, std::move(from)};
}

Player noble(std::string name, bool male, bool monarch = false) {
  Player p = newPlayer("Caller " + name, name, false, false, male, "12/22/26");
  if (monarch) p.flags |= kMonarchFlag;
  return p;
}

// Local play on 22 December 2026, Lord Arthur arriving.
class PigeonTest : public ::testing::Test {
 protected:
  PigeonTest() {
    rig.rs.today = "12/22/26";
    rig.rs.logFileName = "door.log";
    // The door takes its wording from this file by keyword, so the tests can tell which text was
    // chosen by looking for these short sentences on the screen.
    rig.dir.write("bm2/textmsg1.bml",
                  "JUSTAWEEK\nNotices last but a week.\n~\n"
                  "JUSTAMONTH\nKept for a month.\n~\n"
                  "TOOOLD\nToo old to keep.\n~\n"
                  "ENTERIT\nWrite thy letter.\n~\n");
    become(noble("Arthur", true));
  }

  // The title is kept beside the player and not worked out on demand, so both must change
  // together; setting the player alone would leave the last caller's title in use.
  void become(const Player& player) {
    rig.rs.player = player;
    rig.rs.titleWord = std::string(titleWord(player));
  }
  // The caller's keys for the next step, all typed ahead.
  void keys(const std::string& typed) {
    rig.clock.time += 1;
    rig.console.press(rig.clock.time, typed);
  }
  // Shows that the code asked for exactly as many keys as the test typed. A key left over means
  // that a question or a pause did not come.
  bool allKeysUsed() { return rig.console.readKey() < 0; }
  void store(const std::vector<Message>& letters) {
    const std::vector<std::uint8_t> bytes = fileOf(letters);
    rig.dir.write("bm2/messages.bml", std::string(bytes.begin(), bytes.end()));
  }
  bool exists(std::string_view file) const { return std::filesystem::exists(rig.rs.dataPath(file)); }
  // Stops at the first record that cannot be read whole, so a torn tail does not show here. A test
  // that cares about one must look at the file's size as well.
  std::vector<Message> stored() const {
    const std::string bytes = rig.dir.read("bm2/messages.bml");
    const std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
    RecordReader in(raw);
    std::vector<Message> letters;
    while (std::optional<Message> m = decodeMessage(in)) letters.push_back(*m);
    return letters;
  }
  // The screen text piles up over the whole test. Clear rig.console.shown before a second step if
  // an earlier one may have shown the same words.
  bool shown(std::string_view text) const { return rig.console.shown.find(text) != std::string::npos; }

  DoorRig rig;
};

using PigeonReadingTest = PigeonTest;

TEST_F(PigeonReadingTest, LetterIsFoundByEitherSideOfTheCrownAndNoOtherName) {
  struct Case {
    std::string_view name;
    std::string to;
    Player reader;
    bool found;
  };
  // The titles pair up by sex: LORD and KING reach a man, LADY and QUEEN a woman, whichever of the
  // two the reader bears today. The name after the title must match as a whole, neither longer nor
  // shorter, but in any case of letters.
  const Case cases[] = {
      {"a Lord by his name", "LORD ARTHUR", noble("Arthur", true), true},
      {"addresses in any case", "lord Arthur", noble("Arthur", true), true},
      {"a Lord's letter after his crowning", "LORD ARTHUR", noble("Arthur", true, true), true},
      {"a King's letter after his fall", "KING ARTHUR", noble("Arthur", true), true},
      {"a Queen's letter reaches the Lady", "QUEEN GWEN", noble("Gwen", false), true},
      {"a Lady's letter reaches the Queen", "LADY GWEN", noble("Gwen", false, true), true},
      {"no Queen among the Lords", "QUEEN ARTHUR", noble("Arthur", true), false},
      {"no Lady among the Lords", "LADY ARTHUR", noble("Arthur", true), false},
      {"a longer name", "LORD ARTHURS", noble("Arthur", true), false},
      {"a name within it", "LORD ART", noble("Arthur", true), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    become(c.reader);
    rig.console.shown.clear();
    store({letter(c.to, "12/20/26")});
    // A letter that is not the reader's asks nothing, so a key typed for it would be left over and
    // would also spill into the next case.
    if (c.found) keys("d");
    readLetters(rig.rs);
    EXPECT_EQ(shown("*** A CARRIER PIGEON HATH ARRIVED ***"), c.found);
    // The file held this one letter. Deleting it leaves nothing to keep, and the file goes with
    // it; a letter for someone else stays.
    EXPECT_EQ(exists("messages.bml"), !c.found);
    EXPECT_TRUE(allKeysUsed());
  }
}

TEST_F(PigeonReadingTest, DeletingTheOnlyLetterShowsItThenLeavesNoFile) {
  store({letter("LORD ARTHUR", "12/20/26")});
  // A stale messages.new must neither hinder the reading nor outlive it.
  rig.dir.write("bm2/messages.new", "left by a crash");
  keys("d");
  readLetters(rig.rs);
  // The whole screen is compared, blank lines and all. The sender's name is centred together with
  // ten spaces before it, which sets it to the right: 19 characters get a margin of 30, so the
  // name starts after 40 columns.
  EXPECT_EQ(rig.console.shown, "\r\n" + centred("*** A CARRIER PIGEON HATH ARRIVED ***") + "\r\n\r\n" +
                                   centred("To : LORD ARTHUR    Date : 12/20/26") + "\r\n" +
                                   centred("Hail, friend.") + centred("") + centred("The roads are safe.") +
                                   centred("") + "\r\n" + centred("          Lady Gwen") + "\r\n" +
                                   "(S)ave or (D)elete?  d\r\n\r\n\r\nMessage deleted.\r\n");
  EXPECT_FALSE(exists("messages.bml"));
  EXPECT_FALSE(exists("messages.new"));
}

TEST_F(PigeonReadingTest, PublicNoticeLastsSevenDaysAndIsOnlyPausedOver) {
  // From 12/15 to 12/22 is 7 days, the last age at which a notice is kept; 12/14 makes 8. The
  // letter to Kay is also 8 days old but stays, since the limit of a week is for notices only.
  const Message weekOld = letter("PUBLIC NOTICE", "12/15/26", "The Town Crier");
  const Message eightDays = letter("PUBLIC NOTICE", "12/14/26", "The Town Crier");
  const Message forKay = letter("LORD KAY", "12/14/26");
  store({eightDays, weekOld, forKay});
  keys("xy");  // one pause for each notice
  readLetters(rig.rs);
  // A notice past its term is still shown this once and is dropped only when the file is
  // rewritten.
  EXPECT_TRUE(shown(centred("PUBLIC NOTICE  12/14/26")));
  EXPECT_TRUE(shown(centred("PUBLIC NOTICE  12/15/26")));
  EXPECT_FALSE(shown("(S)ave or (D)elete?"));
  EXPECT_FALSE(shown("CARRIER PIGEON"));
  EXPECT_TRUE(allKeysUsed());
  EXPECT_EQ(stored(), (std::vector<Message>{weekOld, forKay}));
}

// What stands for every caller to see is what the next reading keeps.
TEST_F(PigeonReadingTest, TheStandingNoticesAreThoseTheNextReadingKeeps) {
  const Message weekOld = letter("PUBLIC NOTICE", "12/15/26", "The Town Crier");
  const Message eightDays = letter("PUBLIC NOTICE", "12/14/26", "The Town Crier");
  const Message lowerCase = letter("public notice", "12/22/26", "Congratulations!");
  const Message fromTomorrow = letter("PUBLIC NOTICE", "12/23/26", "The Town Crier");  // the clock was put back
  const Message proclamation = letter("MY SUBJECTS", "12/21/26", "King Arthur");
  const Message forKay = letter("LORD KAY", "12/21/26");
  const std::vector<Message> letters = {eightDays, weekOld, proclamation, lowerCase, forKay, fromTomorrow};
  // The order of the file is kept. The proclamation is left out although each subject sees it,
  // because only letters to PUBLIC NOTICE count, in any case of letters. A date in the future does
  // not make a notice too old.
  EXPECT_EQ(standingNotices(letters, "12/22/26"), (std::vector<Message>{weekOld, lowerCase, fromTomorrow}));
  store(letters);
  // Five pauses for six letters: the expired notice is still shown, and the letter to Kay is
  // passed over.
  keys("xyzwv");  // a pause for each notice and the proclamation
  readLetters(rig.rs);
  EXPECT_EQ(standingNotices(stored(), "12/22/26"), standingNotices(letters, "12/22/26"));
  const std::vector<std::uint8_t> file = fileOf(letters);
  EXPECT_EQ(decodeLettersFile(file), letters);
  // Taking one byte off the end spoils only the last record; the five before it must still be
  // read.
  EXPECT_EQ(decodeLettersFile(std::span(file).first(file.size() - 1)).size(), letters.size() - 1) << "a torn end";
}

TEST_F(PigeonReadingTest, SysopIsAskedAboutNoticesAndToldTheirTerm) {
  rig.rs.sysop = true;
  const Message eightDays = letter("PUBLIC NOTICE", "12/14/26", "The Town Crier");
  const Message threeDays = letter("PUBLIC NOTICE", "12/19/26", "The Town Crier");
  store({eightDays, threeDays});
  // Each letter takes two keys: "s" answers the question and the space ends the pause after the
  // text about its term.
  keys("s s ");
  readLetters(rig.rs);
  const std::string& out = rig.console.shown;
  const std::size_t week = out.find("Notices last but a week.");
  const std::size_t month = out.find("Kept for a month.\r\nPUBLIC NOTICES can be saved only 1 week.\r\n");
  ASSERT_NE(week, std::string::npos);
  ASSERT_NE(month, std::string::npos);
  EXPECT_LT(week, month);
  EXPECT_TRUE(allKeysUsed());
  EXPECT_EQ(stored(), std::vector<Message>{threeDays});  // saving the old one did not keep it
}

TEST_F(PigeonReadingTest, LetterSavedAtThirtyDaysGoesWhenItTurnsThirtyOne) {
  // November has 30 days, so 11/22 to 12/22 is exactly 30, the last day on which saving works. The
  // move to 12/23 below makes it 31, and the same "s" then loses the letter.
  const Message old = letter("LORD ARTHUR", "11/22/26");
  store({old});
  keys("s ");
  readLetters(rig.rs);
  EXPECT_TRUE(shown("Kept for a month."));
  EXPECT_FALSE(shown("PUBLIC NOTICES"));
  EXPECT_EQ(stored(), std::vector<Message>{old});

  rig.rs.today = "12/23/26";
  rig.console.shown.clear();
  keys("s ");
  readLetters(rig.rs);
  EXPECT_TRUE(shown("Too old to keep."));
  EXPECT_TRUE(allKeysUsed());
  EXPECT_FALSE(exists("messages.bml"));
}

TEST_F(PigeonReadingTest, ProclamationGreetsEverySubjectUntilTheMonarchDeletesIt) {
  const Message proclamation = letter("MY SUBJECTS", "12/21/26", "King Arthur");
  store({proclamation});
  become(noble("Kay", true));
  // Two arrivals in a row show that seeing the proclamation does not use it up, and that a subject
  // gets a pause but no choice.
  for (int arrival = 0; arrival < 2; ++arrival) {
    SCOPED_TRACE(arrival);
    rig.console.shown.clear();
    keys(" ");
    readLetters(rig.rs);
    EXPECT_TRUE(shown("To : MY SUBJECTS    Date : 12/21/26"));
    EXPECT_TRUE(shown("<<*>> Press a Key <<*>>"));
    EXPECT_FALSE(shown("(S)ave or (D)elete?"));
    EXPECT_TRUE(allKeysUsed());
    EXPECT_EQ(stored(), std::vector<Message>{proclamation});
  }

  // Arthur now wears the crown and is the sender named in the letter, so he is asked whether to
  // save or delete it.
  become(noble("Arthur", true, true));
  keys("d");
  readLetters(rig.rs);
  EXPECT_FALSE(exists("messages.bml"));
}

TEST_F(PigeonReadingTest, KeptLettersAreCountedPastTwoHundredAndFiftyFive) {
  std::vector<Message> letters = {letter("LORD ARTHUR", "12/20/26")};
  // 256 letters stay behind. A count held in one byte would wrap round to 0 and make the file look
  // empty, which would remove it.
  for (int i = 0; i < 256; ++i) letters.push_back(letter("LORD KAY", "12/20/26"));
  store(letters);
  keys("d");
  readLetters(rig.rs);
  EXPECT_EQ(stored(), std::vector<Message>(letters.begin() + 1, letters.end()));
}

TEST_F(PigeonReadingTest, UntouchedFileIsLeftAsItWas) {
  // Offset 50 lies in the first line of text. Encoding the letter again would drop the bad byte,
  // so finding the very same bytes afterwards proves that the file was not rewritten.
  std::vector<std::uint8_t> bytes = fileOf({letter("LORD KAY", "12/20/26")});
  bytes[50] = 0x1b;  // unprintable, but no letter left the file: nothing is rewritten
  rig.dir.write("bm2/messages.bml", std::string(bytes.begin(), bytes.end()));
  readLetters(rig.rs);
  const std::string after = rig.dir.read("bm2/messages.bml");
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin(), after.end()), bytes);
  EXPECT_EQ(rig.console.shown, "");
}

TEST_F(PigeonReadingTest, EmptyFileIsRemovedAndTornTailDropped) {
  rig.dir.write("bm2/messages.bml", "");
  readLetters(rig.rs);
  EXPECT_FALSE(exists("messages.bml"));

  const Message forKay = letter("LORD KAY", "12/20/26");
  const std::vector<std::uint8_t> whole = fileOf({forKay});
  // 100 bytes are fewer than one record, so they cannot be a letter. They are cut off and the log
  // is told, even though no letter was shown or deleted.
  rig.dir.write("bm2/messages.bml", std::string(whole.begin(), whole.end()) + std::string(100, 'x'));
  readLetters(rig.rs);
  EXPECT_EQ(rig.dir.read("bm2/messages.bml").size(), kMessageSize);
  EXPECT_EQ(stored(), std::vector<Message>{forKay});
  EXPECT_NE(rig.dir.read("door.log").find("torn"), std::string::npos);
}

TEST_F(PigeonReadingTest, FaultAtAnyStepLeavesTheOldLettersOrTheNew) {
  const Message mine = letter("LORD ARTHUR", "12/20/26");
  const Message forKay = letter("LORD KAY", "12/20/26");
  const std::vector<std::uint8_t> before = fileOf({mine, forKay});
  const std::vector<std::uint8_t> after = fileOf({forKay});
  for (const FaultyFiles::Mode mode : {FaultyFiles::Mode::Fail, FaultyFiles::Mode::Crash}) {
    // Moves the fault one step later each round, with no need to know how many steps a reading
    // takes. When the layer counted fewer steps than faultAt, the fault was never met: that round
    // ran whole, and it ends the loop for this mode.
    for (int faultAt = 1;; ++faultAt) {
      SCOPED_TRACE(std::string(mode == FaultyFiles::Mode::Crash ? "crash" : "failure") + " at step " +
                   std::to_string(faultAt));
      // The file is written afresh each round, since the round before may already have put the new
      // letters in its place.
      rig.dir.write("bm2/messages.bml", std::string(before.begin(), before.end()));
      FaultyFiles files(faultAt, mode);
      rig.rs.files = &files;
      keys("d");
      try {
        readLetters(rig.rs);
      } catch (const Crash&) {
      }
      // The faulty layer lives only for this round, and rs.files is a bare pointer to it, so the
      // door's own layer must be put back before the round ends.
      rig.rs.files = rig.rs.ownFiles.get();
      const std::string now = rig.dir.read("bm2/messages.bml");
      const std::vector<std::uint8_t> bytes(now.begin(), now.end());
      // Nothing between the two is allowed: no mixture, no shortened file and no missing one.
      EXPECT_TRUE(bytes == before || bytes == after);
      if (files.steps() < faultAt) {
        EXPECT_EQ(bytes, after);
        EXPECT_FALSE(exists("messages.new"));
        break;
      }
    }
  }
}

TEST_F(PigeonReadingTest, PostingAppendsAndALostLetterIsOnlyLogged) {
  const Message first = letter("LORD KAY", "12/22/26");
  const Message second = letter("PUBLIC NOTICE", "12/22/26", "The Town Crier");
  postMessage(rig.rs, first);
  postMessage(rig.rs, second);
  EXPECT_EQ(stored(), (std::vector<Message>{first, second}));

  // The very first file step fails. The caller learns of it by the return value and the log by a
  // line naming the addressee, while the screen stays empty and the two letters already posted are
  // untouched.
  FaultyFiles broken(1, FaultyFiles::Mode::Fail);
  rig.rs.files = &broken;
  EXPECT_FALSE(postMessage(rig.rs, letter("LORD KAY", "12/22/26")));
  EXPECT_EQ(stored().size(), 2u);
  EXPECT_EQ(rig.dir.read("door.log"), "Failed to open bm2/messages.bml; a letter to LORD KAY was lost\n");
  EXPECT_EQ(rig.console.shown, "");
  rig.rs.files = rig.rs.ownFiles.get();
}

using LetterWritingTest = PigeonTest;

TEST_F(LetterWritingTest, ReviewLayoutCentresEveryLine) {
  showLetter(rig.rs, letter("LORD KAY", "12/22/26"));
  // Here the first line holds the bare address and date, without the "To :" and "Date :" that a
  // reader sees over an arriving letter.
  EXPECT_EQ(rig.console.shown, centred("LORD KAY  12/22/26") + "\r\n" + centred("Hail, friend.") + centred("") +
                                   centred("The roads are safe.") + centred("") + "\r\n" +
                                   centred("          Lady Gwen") + "\r\n");
}

TEST_F(LetterWritingTest, TheAddressIsAskedInTheScribesColours) {
  // A remote caller is used so that the colour codes can be read from the line. As both monarch
  // and sysop, Arthur is offered both collective addresses. A colour is sent only where it
  // changes, so neighbouring lines of one colour share a single sequence.
  rig.remote(true);
  become(noble("Arthur", true, true));
  rig.rs.sysop = true;
  rig.line->type(1, "QUIT\r");
  writeLetter(rig.rs);
  EXPECT_NE(rig.line->sent.find(colourSequence(14) + centred("To whom dost thou wish to send a message, my King?") +
                                colourSequence(10) + centred("Enter the name exactly as it appears in the game.") +
                                centred("Do not forget to use LORD or LADY before the name.") + colourSequence(13) +
                                centred("Your Majesty, enter   MY SUBJECTS  to address all players") +
                                centred("As Sysop, you may enter  PUBLIC NOTICE  to address all players") +
                                colourSequence(14) + centred("(Type    QUIT    to return to the menu)") +
                                colourSequence(15)),
            std::string::npos)
      << rig.line->sent;
}

TEST_F(LetterWritingTest, LetterFromOnePlayerIsKeptThenDeletedByAnother) {
  const Player gwen = noble("Gwen", false);
  const Player arthur = noble("Arthur", true);
  become(gwen);
  // The list holds the other players and not the caller, and an address is looked up there.
  rig.rs.players = {noble("Kay", true), arthur};
  keys("  lord arthur \rMeet me\x1b[5m\rat the\r\rtilting field.\ry ");
  writeLetter(rig.rs);
  const Message sent = {"LORD ARTHUR", "12/22/26", {"Meet me[5m", "at the", "", "tilting field."}, "Lady Gwen"};
  EXPECT_EQ(stored(), std::vector<Message>{sent});
  EXPECT_TRUE(shown(centred("Write thy letter.")));
  EXPECT_TRUE(shown(centred("Here is thy message to review, m'Lady:")));
  EXPECT_TRUE(shown(centred("LORD ARTHUR  12/22/26") + "\r\n" + centred("Meet me[5m")));
  EXPECT_TRUE(shown(centred("The carrier pigeon is on its way.")));
  EXPECT_TRUE(allKeysUsed());

  become(arthur);
  rig.rs.players = {noble("Kay", true), gwen};
  // Saving must leave the letter for a later reading, so it is read twice: first saved, then
  // deleted.
  keys("s ");
  readLetters(rig.rs);
  EXPECT_EQ(stored(), std::vector<Message>{sent});
  keys("d");
  readLetters(rig.rs);
  EXPECT_FALSE(exists("messages.bml"));
  EXPECT_TRUE(allKeysUsed());
}

TEST_F(LetterWritingTest, ALetterThatCouldNotBeSentIsNotSaidToBeOnItsWay) {
  become(noble("Gwen", false));
  rig.rs.players = {noble("Kay", true)};
  FaultyFiles broken(1, FaultyFiles::Mode::Fail);
  rig.rs.files = &broken;
  // An address, one line of text and three empty ones, then "y" and a pause. The exchange runs to
  // its end before the file fails, so only the closing words differ from those of a letter that
  // went out.
  keys("lord kay\rHail\r\r\r\ry ");
  writeLetter(rig.rs);
  rig.rs.files = rig.rs.ownFiles.get();
  EXPECT_FALSE(exists("messages.bml"));
  EXPECT_FALSE(shown("on its way"));
  EXPECT_TRUE(shown(centred("Alas, the pigeon loft is shut fast; thy letter could not be sent.")));
  EXPECT_TRUE(allKeysUsed());
}

TEST_F(LetterWritingTest, AddressesThatSendNothing) {
  struct Case {
    std::string_view name;
    bool monarch, sysop;
    std::string typed;  // every key of the exchange
    std::string_view told;
    // How often the screen is cleared, which is once each time the address is asked.
    int screens;
  };
  // A refused collective address pauses and asks again, so those cases type a space and then
  // "quit". An unknown name pauses and ends the writing. "Kay" has only three letters once trimmed
  // and ends it with no word or pause, just like "quit".
  const Case cases[] = {
      {"a subject may not proclaim", false, false, "MY SUBJECTS\r quit\r", "Only the king can do that!\r\n", 2},
      {"nor the sysop who wears no crown", false, true, "my subjects\r quit\r", "Only the king can do that!\r\n", 2},
      {"only the sysop posts notices", true, false, "Public Notice\r quit\r", "Only the sysop can do that!\r\n", 2},
      {"a name nobody bears", false, false, "Lord Mordred\r ", "There is no such person in the kingdom.\r\n", 1},
      {"a letter to oneself", false, false, "LADY GWEN\r ", "There is no such person in the kingdom.\r\n", 1},
      {"the King's old title", false, false, "Lord Arthur\r ", "There is no such person in the kingdom.\r\n", 1},
      {"three letters", false, false, "  Kay \r", "", 1},
      {"quit", false, false, "Quit\r", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player gwen = noble("Gwen", false, c.monarch);
    become(gwen);
    rig.rs.sysop = c.sysop;
    // Arthur is king whenever Gwen is not queen. Writing needs the title he bears now, so "Lord
    // Arthur" finds nobody, whereas reading accepts a letter under either title.
    rig.rs.players = {noble("Kay", true), noble("Arthur", true, !c.monarch)};
    rig.console.shown.clear();
    rig.console.clears = 0;
    keys(c.typed);
    writeLetter(rig.rs);
    if (!c.told.empty()) {
      EXPECT_TRUE(shown(c.told));
    }
    EXPECT_EQ(rig.console.clears, c.screens);
    // The refusal comes before any line of the letter is asked for.
    EXPECT_FALSE(shown("Write thy letter."));
    EXPECT_FALSE(exists("messages.bml"));
    EXPECT_TRUE(allKeysUsed());
  }
}

TEST_F(LetterWritingTest, CollectiveAndPersonalAddressesAreStoredInUpperCase) {
  struct Case {
    std::string_view name;
    bool monarch, sysop;
    std::string typed;
    std::string to;
    std::string_view offered;  // the collective address the screen offers
  };
  const Case cases[] = {
      {"the monarch proclaims in lower case", true, false, "my subjects", "MY SUBJECTS",
       "Your Majesty, enter   MY SUBJECTS  to address all players"},
      {"the sysop posts a notice", false, true, " public notice", "PUBLIC NOTICE",
       "As Sysop, you may enter  PUBLIC NOTICE  to address all players"},
      {"a player in mixed case", false, false, "kInG aRtHuR", "KING ARTHUR", "(Type    QUIT    to return to the menu)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Posting appends, so a file left by the case before would add its letter to this one's.
    std::filesystem::remove(rig.rs.dataPath("messages.bml"));
    rig.console.shown.clear();
    become(noble("Gwen", false, c.monarch));
    rig.rs.sysop = c.sysop;
    rig.rs.players = {noble("Arthur", true, !c.monarch)};
    // The address, four lines, "y" to send and a space for the pause. Each case must use up all of
    // these keys.
    keys(c.typed + "\rone\rtwo\rthree\rfour\ry ");
    writeLetter(rig.rs);
    EXPECT_TRUE(shown(centred(c.offered)));
    const Message want = {c.to, "12/22/26", {"one", "two", "three", "four"}, titledName(rig.rs.player)};
    EXPECT_EQ(stored(), std::vector<Message>{want});
    EXPECT_TRUE(allKeysUsed());
  }
}

TEST_F(LetterWritingTest, AnsweringNoAsksForAddressAndLinesAgain) {
  become(noble("Gwen", false));
  rig.rs.players = {noble("Arthur", true)};
  // "n" is followed at once by the next address, with no pause between. Both rounds clear the
  // screen, and only the lines of the second, "e" to "h", may be stored.
  keys("lord arthur\ra\rb\rc\rd\rn" "lord arthur\re\rf\rg\rh\ry ");
  writeLetter(rig.rs);
  EXPECT_EQ(rig.console.clears, 2);
  const Message want = {"LORD ARTHUR", "12/22/26", {"e", "f", "g", "h"}, "Lady Gwen"};
  EXPECT_EQ(stored(), std::vector<Message>{want});
  EXPECT_TRUE(allKeysUsed());
}

}  // namespace
}  // namespace bm2
