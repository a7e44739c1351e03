/*
 * Sends text, colours, clears and pauses through the terminal routines and compares what reaches
 * the caller's line with what reaches the sysop's console. Text passes through line-end expansion
 * on its way to both, but is translated to the caller's character set for the line alone. The
 * rig's clock is simulated, so a pace given to the line turns waiting into exact seconds, and a
 * key typed with a time arrives only when the door has waited that long. Tests of a stalled line
 * run inside playTheCall, which catches the departure that the stall sets off. Calling remote()
 * gives the rig a caller; without it only the console is written to.
 */
#include "door/terminal.h"

#include <gtest/gtest.h>

#include <optional>

#include "door/door_exit.h"
#include "door/exit_path.h"
#include "door/input.h"
#include "fakes/door_rig.h"
#include "entry/entry.h"
#include "platform/telnet.h"

namespace bm2 {
namespace {

using testing::DoorRig;

// Moves on one byte after each match, so overlapping matches are counted too.
int count(std::string_view text, std::string_view what) {
  int found = 0;
  for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++found;
  return found;
}

TEST(TerminalTest, LineFeedsBecomeCarriageReturnLineFeedOnce) {
  struct Case {
    std::string_view text, want;
  };
  // A line feed that already follows a carriage return must not gain a second one, while two line
  // feeds in a row each get their own.
  const Case cases[] = {
      {"a\nb", "a\r\nb"},
      {"a\r\nb", "a\r\nb"},
      {"\nstart", "\r\nstart"},
      {"\n\n", "\r\n\r\n"},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.remote();
    write(rig.rs, c.text);
    EXPECT_EQ(rig.line->sent, c.want) << c.text;
    EXPECT_EQ(rig.console.shown, c.want) << c.text;
  }
}

TEST(TerminalTest, WithoutAnsiOrAWordFromTheHostPcCharactersGoOutAsTheirLookAlikes) {
  DoorRig plain;
  plain.remote(false);
  // A box's edge, once "MMMMMMMM;" in seven bits.
  write(plain.rs, "\xCD\xCD\xCD\xBBz");
  // The double horizontal edge becomes "=" and the corner "+", one byte for one, so columns still
  // line up.
  EXPECT_EQ(plain.line->sent, "===+z");
  // The sysop's screen keeps the PC characters, for its own rule to show.
  EXPECT_EQ(plain.console.shown, "\xCD\xCD\xCD\xBBz");
  // A byte that was a line feed in seven bits is the letter it is.
  write(plain.rs, "a\x8A" "b\r\x8A");
  // What was sent before is still in the buffer, so this is the earlier "===+z" followed by the
  // new bytes. 0x8A is an accented e and goes out as "e". Cut to seven bits it would be 0x0A, and
  // a line end would appear in the middle of the word.
  EXPECT_EQ(plain.line->sent, "===+zaeb\re");

  DoorRig ansi;
  ansi.remote(true);
  write(ansi.rs, "\xC1z");
  EXPECT_EQ(ansi.line->sent, "\xC1z");
}

TEST(TerminalTest, EachSetOfCharactersGetsItsOwnBytes) {
  struct Case {
    std::string_view name;
    std::optional<CharacterSet> set;  // the host's word
    bool ansi;
    std::string_view text, want;
  };
  const std::string_view box = "\xC9\xCD\xBB\n\xC8\xCD\xBC";
  const std::string_view shading = "\xB0\xB1\xB2\xDB";
  // The host's word decides the set when there is one, even for a caller without ANSI. Only when
  // it is absent does ANSI decide: the PC set with it, ASCII without. Escape sequences have to
  // pass through every set untouched, with just the drawn characters around them translated.
  const Case cases[] = {
      {"a box in the PC set", CharacterSet::Cp437, true, box, "\xC9\xCD\xBB\r\n\xC8\xCD\xBC"},
      {"a box in UTF-8", CharacterSet::Utf8, true, box, "\u2554\u2550\u2557\r\n\u255A\u2550\u255D"},
      {"a box in ASCII", CharacterSet::Ascii, true, box, "+=+\r\n+=+"},
      {"shading in the PC set", CharacterSet::Cp437, true, shading, shading},
      {"shading in UTF-8", CharacterSet::Utf8, true, shading, "\u2591\u2592\u2593\u2588"},
      {"shading in ASCII", CharacterSet::Ascii, true, shading, "####"},
      {"an accented letter in the PC set", CharacterSet::Cp437, true, "Caf\x82", "Caf\x82"},
      {"an accented letter in UTF-8", CharacterSet::Utf8, true, "Caf\x82", "Caf\u00E9"},
      {"an accented letter in ASCII", CharacterSet::Ascii, true, "Caf\x82", "Cafe"},
      {"a sequence of the sysop's screen in UTF-8", CharacterSet::Utf8, true, "\x1b[1;31m\xDB\x1b[0m",
       "\x1b[1;31m\u2588\x1b[0m"},
      {"a sequence of the sysop's screen in ASCII", CharacterSet::Ascii, true, "\x1b[1;31m\xDB\x1b[0m",
       "\x1b[1;31m#\x1b[0m"},
      {"the host's PC set for a caller without ANSI", CharacterSet::Cp437, false, box, "\xC9\xCD\xBB\r\n\xC8\xCD\xBC"},
      {"the host's UTF-8 for a caller without ANSI", CharacterSet::Utf8, false, "\x82", "\u00E9"},
      {"no word, with ANSI: the PC set", std::nullopt, true, box, "\xC9\xCD\xBB\r\n\xC8\xCD\xBC"},
      {"no word, without ANSI: ASCII", std::nullopt, false, box, "+=+\r\n+=+"},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.remote(c.ansi);
    rig.rs.characterSet = c.set;
    write(rig.rs, c.text);
    EXPECT_EQ(rig.line->sent, c.want) << c.name;
    // The sysop's screen keeps the game's own characters whatever the caller's set.
    EXPECT_EQ(rig.console.shown, expandLineEnds(c.text)) << c.name;
  }
}

TEST(TerminalTest, ABlankThatDoesNotBreakIsDoubledForTelnetOnlyInThePcSet) {
  // 255 is the PC set's blank that does not break, and telnet's escape.
  struct Case {
    CharacterSet set;
    std::string_view onTelnet;
  };
  // Only the PC set still holds a 255 byte for telnet to double. UTF-8 turns the character into C2
  // A0 and ASCII into a plain blank, so neither has anything to escape.
  const Case cases[] = {
      {CharacterSet::Cp437, "a\xFF\xFF" "b"},
      {CharacterSet::Utf8, "a\xC2\xA0" "b"},
      {CharacterSet::Ascii, "a b"},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.remote(true);
    rig.rs.characterSet = c.set;
    write(rig.rs, "a\xFF" "b");
    const std::string& sent = rig.line->sent;
    // The escaping is applied here by hand, after the translation. In the other order a doubled
    // 255 would be translated as two blanks.
    const std::vector<std::uint8_t> wire = telnetEscaped(std::vector<std::uint8_t>(sent.begin(), sent.end()));
    EXPECT_EQ(std::string(wire.begin(), wire.end()), c.onTelnet) << static_cast<int>(c.set);
  }
}

TEST(TerminalTest, ColourAndClearingFollowAnsiWhateverTheSet) {
  for (const CharacterSet set : {CharacterSet::Cp437, CharacterSet::Utf8, CharacterSet::Ascii}) {
    DoorRig ansi;
    ansi.remote(true);
    ansi.rs.characterSet = set;
    setColour(ansi.rs, 14);
    EXPECT_EQ(ansi.line->delivered(), "\x1b[0;1;33;40m");
    DoorRig plain;
    plain.remote(false);
    plain.rs.characterSet = set;
    setColour(plain.rs, 14);
    EXPECT_EQ(plain.line->delivered(), "");
  }
}

TEST(TerminalTest, ColoursAreSentAsAnsiSequences) {
  struct Case {
    int colour;
    std::string_view want;
  };
  // The low three bits pick the colour, in the PC's order rather than ANSI's: 4 is red (31), 6 is
  // yellow (33), 1 is blue (34). Adding 8 makes it bright, so 14 is 8 + 6 and gives 1;33. Adding
  // 128 makes it blink: 140 is 128 + 8 + 4, which gives 5;1;31, with the 5 standing where the
  // others have 0.
  const Case cases[] = {
      {15, "\x1b[0;1;37;40m"}, {6, "\x1b[0;33;40m"}, {14, "\x1b[0;1;33;40m"},
      {140, "\x1b[5;1;31;40m"}, {0, "\x1b[0;30;40m"}, {9, "\x1b[0;1;34;40m"},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.remote(true);
    setColour(rig.rs, c.colour);
    EXPECT_EQ(rig.line->delivered(), c.want) << c.colour;
    EXPECT_EQ(rig.console.colours, std::vector<int>{c.colour});
  }
}

TEST(TerminalTest, ColourDoesNothingWithoutAnsi) {
  DoorRig rig;
  rig.remote(false);
  setColour(rig.rs, 15);
  EXPECT_EQ(rig.line->delivered(), "");
  // The console goes without the colour as well, so the sysop sees the text as plainly as the
  // caller does.
  EXPECT_TRUE(rig.console.colours.empty());
}

TEST(TerminalTest, CentredLineFillsTheLineExactly) {
  DoorRig rig;
  const std::string seventySeven(77, 'x');
  const std::string seventyEight(78, 'y');
  writeCentred(rig.rs, seventySeven);
  // The line is filled to 78 columns, two short of the 80. Here the lead is (80 - 77) / 2 = 1, and
  // 1 + 77 leaves nothing to add on the right.
  EXPECT_EQ(rig.console.shown, " " + seventySeven + "\r\n");
  rig.console.shown.clear();
  writeCentred(rig.rs, seventyEight);
  // The same sum would give a lead of 1 here too, and a line of 79, so text that is already 78
  // wide goes out with no lead at all.
  EXPECT_EQ(rig.console.shown, seventyEight + "\r\n");
  rig.console.shown.clear();
  writeCentred(rig.rs, "Hi");
  // The lead is (80 - 2) / 2 = 39, and 39 + 2 + 37 makes 78.
  EXPECT_EQ(rig.console.shown, std::string(39, ' ') + "Hi" + std::string(37, ' ') + "\r\n");
}

TEST(TerminalTest, PressAKeyPromptIsCentredAndWiped) {
  for (const int length : {40, 80}) {
    DoorRig rig;
    rig.remote(false);
    rig.rs.lineLength = length;
    rig.line->type(1, "k");
    pressAKey(rig.rs);
    // The prompt is 23 characters long, so the lead is 8 on a line of 40 and 28 on one of 80. The
    // wipe repeats the lead, writes 24 blanks over the prompt and ends with a carriage return, so
    // the next text starts in the first column of the same line.
    const std::string lead(static_cast<std::size_t>((length - 23) / 2), ' ');
    EXPECT_EQ(rig.line->sent, lead + "<<*>> Press a Key <<*>>\r" + lead + std::string(24, ' ') + "\r");
  }
}

TEST(TerminalTest, TypeAheadIsThrownAwayByEveryWrite) {
  DoorRig rig;
  rig.remote();
  // Time 0 puts the keys in the input before the question is written. Left there, the first "y"
  // would answer a question the caller had not yet seen.
  rig.line->type(0, "yyy");
  write(rig.rs, "Art thou sure? ");
  EXPECT_EQ(rig.line->getByte(), -1);
}

TEST(TerminalTest, ClearScreenSendsAnsiClearAndHomeOrTwentyFourLines) {
  DoorRig ansi;
  ansi.remote(true);
  ansi.rs.player.bbsName = "JOHN SMITH";
  clearScreen(ansi.rs);
  // Today's terminals leave the cursor where it was on ESC[2J alone.
  EXPECT_EQ(ansi.line->delivered(), "\x1b[2J\x1b[H");
  // The console names the caller after its clear only while there is one: the local rig below
  // shows the clear alone.
  EXPECT_EQ(ansi.console.shown, "<clear>(JOHN SMITH)\r\n");

  DoorRig plain;
  plain.remote(false);
  clearScreen(plain.rs);
  std::string lines;
  for (int i = 0; i < 24; ++i) lines += "\r\n";
  EXPECT_EQ(plain.line->sent, lines);

  DoorRig local;
  clearScreen(local.rs);
  EXPECT_EQ(local.console.shown, "<clear>");
}

TEST(TerminalTest, WriteWaitsForTheModemToCatchUp) {
  DoorRig rig;
  rig.remote();
  rig.line->setPace(100);  // a slow modem
  write(rig.rs, std::string(300, 'x'));
  // write returns only when no more than 10 of its 300 bytes are still queued, which is why the
  // clock has moved by the time it comes back.
  EXPECT_LE(rig.line->transmitCount(), 10);
  EXPECT_GE(rig.clock.time, 2.0);  // 290 bytes at 100 a second
}

TEST(TerminalTest, AStalledLineTakesTheExitPathAfterTwentySeconds) {
  DoorRig rig;
  rig.remote();
  rig.line->setPace(0);
  EXPECT_EQ(playTheCall(rig.rs, [&] { write(rig.rs, std::string(200, 'x')); }), 0)
      << "the stall did not end the run";
  // 101 bytes queue at once; the 102nd waits 20 seconds for room below 80.
  EXPECT_NEAR(rig.clock.time, 20.0, 0.3);
  EXPECT_TRUE(rig.rs.leaving);
  EXPECT_EQ(rig.line->closes, 1);
}

TEST(TerminalTest, AFullRingStallsAPlainSendAfterThirtySeconds) {
  DoorRig rig;
  rig.remote();
  rig.line->setPace(0);
  // Fills the ring to its last byte, so the next byte has no room and has to wait. The assertion
  // proves that each of the 1024 was accepted.
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(rig.line->putByte('x'), 0);
  EXPECT_TRUE(playTheCall(rig.rs, [&] { sendPlain(rig.rs, 'y', rig.clock.now()); }));
  EXPECT_NEAR(rig.clock.time, 30.0, 0.3);
}

TEST(TerminalTest, EachByteOfAColourSequenceHasItsOwnThirtySeconds) {
  DoorRig rig;
  rig.remote(true);
  rig.line->setPace(0.05);  // room for one byte every 20 seconds
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(rig.line->putByte('x'), 0);
  // The wait has to start afresh for each byte. With a single limit of 30 seconds for the whole
  // sequence, the second byte, due at 40 seconds, would already count as a stall.
  EXPECT_NO_THROW(setColour(rig.rs, 15));
  // Twelve bytes, each queued 20 seconds after the one before.
  EXPECT_NEAR(rig.clock.time, 240.0, 1.0);
  EXPECT_FALSE(rig.rs.leaving);
}

TEST(TerminalTest, AStallDuringTheDepartureDoesNotStartItAgain) {
  DoorRig rig;
  rig.remote();
  rig.line->setPace(0);
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(rig.line->putByte('x'), 0);
  // Puts the rig where a departure already under way would be, so exitPath is entered for the
  // second time.
  rig.rs.leaving = true;
  EXPECT_TRUE(playTheCall(rig.rs, [&] { exitPath(rig.rs); }));
  // Already leaving: the line is handed back at once, with no second farewell
  // and no wait on the stalled line.
  EXPECT_EQ(rig.console.shown.find("Now returning you"), std::string::npos);
  EXPECT_EQ(rig.line->closes, 1);
  EXPECT_EQ(rig.clock.time, 0.0);

  DoorRig stalled;
  stalled.remote();
  stalled.line->setPace(0);
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(stalled.line->putByte('x'), 0);
  // This time the departure starts from the stall itself: the full ring stops the write, the exit
  // path runs, and its farewell must appear on the console once without waiting on the same dead
  // line.
  EXPECT_TRUE(playTheCall(stalled.rs, [&] { write(stalled.rs, "Thou hast tarried long.\n"); }));
  const std::string farewell = "Now returning you to the BBS...";
  const std::size_t first = stalled.console.shown.find(farewell);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(stalled.console.shown.find(farewell, first + 1), std::string::npos);
  EXPECT_TRUE(stalled.rs.lineAbandoned);
  // One stall of 30 seconds ended the game; the departure did not wait on the line again.
  EXPECT_LT(stalled.clock.time, 31.0);
}

TEST(TerminalTest, ACallerWhoStopsReadingIsLetGoAfterThirtySeconds) {
  DoorRig rig;
  rig.remote();
  rig.line->setPace(0);  // nothing queued, but nothing leaves either
  // These 21 bytes all fit in the queue, so the 30 seconds are spent waiting for them to leave,
  // not for room to put them.
  EXPECT_TRUE(playTheCall(rig.rs, [&] { write(rig.rs, "Which road, my lord? "); }));
  EXPECT_NEAR(rig.clock.time, 30.0, 0.3);
  EXPECT_TRUE(rig.rs.leaving);
  EXPECT_TRUE(rig.rs.lineAbandoned);
}

TEST(TerminalTest, AScreenGoesToTheLineInOneSendBeforeTheKeyIsAwaited) {
  struct Case {
    int lines;
    int sends;
  };
  // 12 bytes of colour and 81 a line: the 1024-byte ring is handed on each
  // time it fills, and the rest when the door waits for the key.
  const Case cases[] = {{1, 1}, {12, 1}, {13, 2}, {26, 3}};
  for (const Case& c : cases) {
    DoorRig rig;
    rig.remote(true);
    // On the usual 24 lines the longest case would stop for a key halfway, and the pause would
    // take the "k" and add its own bytes to what was sent.
    rig.rs.hostScreen.height = 30;  // a screen that holds them all
    rig.line->type(1, "k");
    setColour(rig.rs, 14);
    std::string screen;
    for (int i = 0; i < c.lines; ++i) {
      write(rig.rs, std::string(79, '=') + "\n");
      screen += std::string(79, '=') + "\r\n";
    }
    EXPECT_EQ(getKey(rig.rs), 'k');
    EXPECT_EQ(rig.line->sends, c.sends) << c.lines;
    EXPECT_EQ(rig.line->sent, "\x1b[0;1;33;40m" + screen) << c.lines;
  }
}

// After a clear, 23 lines and a prompt fill a 24-line screen exactly; one
// line more would scroll the first away unread, so the pause comes first, at
// the start of the last line, and the colour comes back after it.
TEST(TerminalTest, WhatIsLongerThanTheScreenPausesBeforeItScrolls) {
  struct Case {
    std::string_view name;
    int lines;
    std::optional<int> pageLength;
    bool pauses;
  };
  // A page of 25 has room for 24 lines and the prompt. The 29 lines stop once, after 24, and the 5
  // left over do not fill a second page, so one key is enough to get past the pause.
  const Case cases[] = {
      {"23 lines and the prompt", 23, std::nullopt, false},
      {"24 lines", 24, std::nullopt, true},
      {"24 lines on the host's page of 25", 24, 25, false},
      {"29 lines on the host's page of 25", 29, 25, true},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.remote(true);
    rig.rs.ansi = true;
    rig.rs.hostScreen.height = c.pageLength;
    // The two keys show who took the first: a pause uses up the blank and leaves "k" for getKey,
    // while without a pause getKey receives the blank itself.
    rig.line->type(1, " ");
    rig.line->type(2, "k");
    clearScreen(rig.rs);
    setColour(rig.rs, 14);
    for (int i = 0; i < c.lines; ++i) write(rig.rs, "line " + std::to_string(i) + "\n");
    write(rig.rs, "Enter : ");
    EXPECT_EQ(getKey(rig.rs), c.pauses ? 'k' : ' ') << c.name;
    const std::string& sent = rig.line->sent;
    const std::size_t pause = sent.find("<<*>> Press a Key <<*>>");
    EXPECT_EQ(pause != std::string::npos, c.pauses) << c.name;
    if (!c.pauses) continue;
    // The lines are numbered from 0, so this is both the count of line ends sent before the pause
    // and the number of the line held back: 23 on a screen of 24.
    const int last = c.pageLength.value_or(24) - 1;
    EXPECT_EQ(count(sent.substr(0, pause), "\n"), last) << c.name;
    EXPECT_NE(sent.find("\r\x1b[0;1;33;40mline " + std::to_string(last) + "\r\n", pause), std::string::npos)
        << c.name << ": the line that waited, in its colour";
  }
}

TEST(TerminalTest, CheatRebukeScoldsThenTheGuardsTakeOver) {
  DoorRig rig;
  rig.remote(true);
  // The guards' words come from the FOURLETTER section of the second library, not from the code,
  // so the file must exist before the rebuke is given. Without it the fatal stop would be taken
  // instead.
  rig.dir.write("bm2/textmsg1.bml", "FOURLETTER\nOut with thee!\n~\n");
  cheatRebuke(rig.rs);
  EXPECT_EQ(rig.line->sent,
            "\r\n\x1b[0;1;33;40mThou art a Rogue and a Scoundrel!\r\nAway with thee!  Guards!  Guards!\r\n"
            "\x1b[0;1;37;40mOut with thee!\r\n\r\n");
}

TEST(TerminalTest, JokeRebukeSparesNoOneButSpeaksToTheCrown) {
  struct Case {
    std::uint16_t flags;
    std::string_view words;
  };
  const Case cases[] = {
      {kMonarchFlag, "Your Majesty, this low humour doth not become thee!\r\n"},
      {0, "Thy wit draws thee ever closer to the headsman's axe!\r\n"},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.remote(true);
    rig.rs.player.flags = c.flags;
    // The key arrives one second in, after the rebuke has been written. At time 0 it would be
    // thrown away as type-ahead and the pause would find nothing to read.
    rig.line->type(1, " ");
    jokeRebuke(rig.rs);
    const std::string lead(28, ' ');
    EXPECT_EQ(rig.line->sent, "\x1b[0;33;40m" + std::string(c.words) + "\x1b[0;1;36;40m" + lead +
                                  "<<*>> Press a Key <<*>>\r" + lead + std::string(24, ' ') + "\r");
    EXPECT_EQ(rig.clock.time, 1.0);  // it waited for the key
  }
}

}  // namespace
}  // namespace bm2
