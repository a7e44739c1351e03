/*
 * Checks how text is fitted to a caller's line length. The table test calls fitToWidth directly
 * with a starting column; the others send text through a rig and compare what the local console
 * showed or the remote line delivered. The column is carried from one output to the next, so
 * echoed keys, screen files and clears must keep it true or the next break falls in the wrong
 * place.
 */
#include "door/line_width.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "door/input.h"
#include "door/terminal.h"
#include "door/textlib.h"
#include "fakes/door_rig.h"
#include "text/character_set.h"

namespace bm2 {
namespace {

using testing::DoorRig;

TEST(LineWidthTest, ProseBreaksAtTheLastBlankBeforeTheEdge) {
  struct Case {
    std::string_view name;
    int width, column;
    std::string text, want;
    int wantColumn;
  };
  const std::string tildes61(61, '~');
  const std::string tildes40(40, '~');
  // Widths count visible characters. In the Camelot prompt the first 38 columns end at "wouldst";
  // " thou" would reach 43, so the blank there becomes the break and 18 columns follow. A gap of
  // several blanks shrinks before anything wraps: the purse line has 35 columns of text and 3 of
  // number, which leaves 2 blanks of 40.
  const Case cases[] = {
      {"fits", 40, 0, "Thou art in Camelot\n", "Thou art in Camelot\n", 0},
      {"the Camelot prompt", 40, 0, "Which of these wondrous things wouldst thou choose to do?",
       "Which of these wondrous things wouldst\nthou choose to do?", 18},
      {"exactly the width", 10, 0, "abcde fghi", "abcde fghi", 10},
      {"the blanks at a break go", 10, 0, "abcde fghij", "abcde\nfghij", 5},
      {"so does a sentence's second blank", 10, 0, "abcdefgh.  xyz", "abcdefgh.\nxyz", 3},
      {"after what an earlier text left", 40, 35, "Camelot", "\nCamelot", 7},
      {"a carriage return starts the line again", 10, 8, "\rabcdefghij", "\rabcdefghij", 10},
      {"a word wider than the line fills it", 4, 0, "abcdefghij", "abcd\nefgh\nij", 2},
      {"and starts on a line of its own", 4, 2, "abcdef", "\nabcd\nef", 2},
      {"a prompt keeps its blank", 40, 0, "Enter your selection : ", "Enter your selection : ", 23},
      {"trailing blanks stop at the edge", 5, 0, "abc      \nd", "abc  \nd", 1},
      {"a gap in a table narrows", 40, 0,
       "The contents of thy purse amount to                                 100\n",
       "The contents of thy purse amount to  100\n", 0},
      {"an indent narrows", 10, 0, "      abcdefgh", "  abcdefgh", 10},
      {"a rule is cut", 40, 0, tildes61, tildes40, 40},
      {"a rule with gaps is cut", 8, 0, "~~~~  ~~~~~~ ====", "~~~~  ~~", 8},
      {"an indented rule stays at the edge", 12, 0, "                  ------", "      ------", 12},
      {"a dash in prose is not cut but moves", 8, 0, "abcdefg --", "abcdefg\n--", 2},
      {"a rule after prose starts its own line", 6, 0, "ab ~~~~~~~~~", "ab\n~~~~~~", 6},
      {"colour takes no room", 9, 0, "\x1b[0;1;33;40mabcd efgh\x1b[0m", "\x1b[0;1;33;40mabcd efgh\x1b[0m", 9},
      {"nor on the far side of a break", 9, 0, "abcd efgh \x1b[0;33;40mijk",
       "abcd efgh\n\x1b[0;33;40mijk", 3},
  };
  for (const Case& c : cases) {
    // fitToWidth moves this position along as it works, so the column checked below is where the
    // next text would start.
    ScreenLine at{c.column, c.column == 0};
    EXPECT_EQ(fitToWidth(at, c.text, c.width), c.want) << c.name;
    EXPECT_EQ(at.column, c.wantColumn) << c.name;
  }
}

TEST(LineWidthTest, PiecesWrittenOneAfterAnotherShareTheLine) {
  DoorRig rig;
  rig.rs.lineLength = 40;
  // The first three pieces fill 12 + 2 + 22 = 36 columns. "Camelot" would end at 43, so it moves
  // down, though its piece alone would fit.
  for (const char* piece : {"Thou art at ", "M5", " which is the city of ", "Camelot", ".\n"})
    write(rig.rs, piece);
  // The blank that ended a piece went out with it, before the word that
  // did not fit was known.
  EXPECT_EQ(rig.console.shown, "Thou art at M5 which is the city of \r\nCamelot.\r\n");
}

// Without ANSI the caller gets the game's PC letters in his own set, and
// prose is fitted to his 40 columns in the game's characters, one column
// each, before they are made his: a letter that takes two bytes in UTF-8, or
// its look-alike in ASCII, moves no break.
TEST(LineWidthTest, WithoutAnsiProseIsFittedBeforeItIsMadeTheCallersLetters) {
  std::string text;
  // \x82 is one byte and one column here. Counted as UTF-8, seven words would take 41 places and
  // the break would come after six words instead of eight.
  for (int i = 0; i < 11; ++i) text += "Caf\x82 ";  // 55 columns
  struct Case {
    std::optional<CharacterSet> set;
    std::string_view letter;
  };
  for (const Case& c : {Case{std::nullopt, "e"}, Case{CharacterSet::Utf8, "\u00E9"}}) {
    SCOPED_TRACE(c.letter);
    DoorRig rig;
    rig.remote(false);
    rig.rs.characterSet = c.set;
    rig.rs.lineLength = 40;
    write(rig.rs, text);
    const std::string word = "Caf" + std::string(c.letter);
    std::string want = word;
    // Eight words of four letters and seven blanks. The blank after the eighth word is dropped at
    // the break, while the one after the last word stays.
    for (int i = 1; i < 8; ++i) want += " " + word;  // 39 columns
    want += "\r\n";
    for (int i = 8; i < 11; ++i) want += word + " ";
    EXPECT_EQ(rig.line->delivered(), want);
  }
}

TEST(LineWidthTest, AtEightyColumnsEveryTextGoesOutAsWritten) {
  DoorRig rig;
  rig.remote();
  // The run of x, the rule and the gap each would be changed if fitting were applied at this
  // length. The centred text below is wider than the screen too, and goes out without padding.
  const std::string text = std::string(100, 'x') + " " + std::string(61, '~') + "\n  gap" + std::string(70, ' ') + "1";
  write(rig.rs, text);
  writeCentred(rig.rs, std::string(90, '~'));
  const std::string want = expandLineEnds(text) + std::string(90, '~') + "\r\n";
  EXPECT_EQ(rig.console.shown, want);
  EXPECT_EQ(rig.line->delivered(), want);
}

// A line as the terminal centres it on a screen of 40.
std::string centredOn40(std::string_view text) {
  // Takes at most 37 characters: 37 gives (40 - 37) / 2 = 1 blank and fills the 38 columns kept
  // below, while 38 would lose its last letter. "Camelot" gets 16 blanks in front and 15 behind.
  std::string line((40 - text.size()) / 2, ' ');
  line += text;
  line.resize(38, ' ');
  return line + "\r\n";
}

TEST(LineWidthTest, NarrowCentredTextIsWrappedAndEachPieceCentred) {
  struct Case {
    std::string text;
    std::string want;
  };
  // Wrapped pieces must fit in 37 columns, not 40. That is why "wouldst" goes down here, where it
  // would end at column 38, though uncentred prose of the same width keeps it on the first line.
  const Case cases[] = {
      {"Which of these wondrous things wouldst thou choose to do?",
       centredOn40("Which of these wondrous things") + centredOn40("wouldst thou choose to do?")},
      {"Thou art at M5 which is the city of Camelot",
       centredOn40("Thou art at M5 which is the city of") + centredOn40("Camelot")},
      // A rule is cut to the widest text that can be centred.
      {std::string(61, '~'), std::string(" ").append(37, '~') + "\r\n"},
      // Up to the whole line, a text is shown as it always was.
      {std::string(40, 'y'), std::string(40, 'y') + "\r\n"},
      {"Rooms!", std::string(17, ' ') + "Rooms!" + std::string(15, ' ') + "\r\n"},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.rs.lineLength = 40;
    writeCentred(rig.rs, c.text);
    EXPECT_EQ(rig.console.shown, c.want) << c.text;
  }
}

TEST(LineWidthTest, ScreenFilesAreSentAsDrawn) {
  DoorRig rig;
  rig.rs.lineLength = 40;
  // 76 columns wide, with gaps and a rule that fitting would have narrowed or cut.
  const std::string art = "  /\\  " + std::string(36, '=') + "  /\\  the Kingdom of Brandmere  /\\";
  rig.dir.write("bm2/intro.bml", art + "\nshort\n");
  showScreenFile(rig.rs, "intro.bml");
  // A full line with no break before it shows that the file left the column at 0.
  write(rig.rs, std::string(40, 'y'));
  EXPECT_EQ(rig.console.shown, art + "\r\nshort\r\n" + std::string(40, 'y'));
}

TEST(LineWidthTest, EchoedKeysAndClearedScreensMoveTheColumn) {
  DoorRig rig;
  rig.remote();
  rig.rs.lineLength = 40;
  write(rig.rs, "Thy answer? ");
  rig.line->type(1, "n");
  EXPECT_EQ(getKeyEcho(rig.rs), 'n');
  // The echoed key took the column that leaves this word no room.
  write(rig.rs, std::string(" ").append(27, 'w'));
  EXPECT_EQ(rig.line->delivered(), "Thy answer? n\r\n" + std::string(27, 'w'));

  // Leaves the column at 37, so the 40 letters after the clear fit only if the clear set it back
  // to 0.
  write(rig.rs, std::string(10, 'v'));
  clearScreen(rig.rs);
  write(rig.rs, std::string(40, 'u'));
  const std::string sent = rig.line->delivered();
  // 43 is the 3 bytes that end the clear sequence plus the 40 letters; a break between them would
  // shift this tail.
  EXPECT_EQ(sent.substr(sent.size() - 43), "\x1b[H" + std::string(40, 'u'))
      << "no break after the clear";
}

}  // namespace
}  // namespace bm2
