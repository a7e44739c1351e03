/*
 * Checks how the door waits for keys, builds lines from them and ends a call on silence, a lost
 * line or spent time. Input, hang-ups and carrier changes are scheduled on the fakes at given
 * seconds, and the reading call then moves the fake clock forward as it waits, so a test of many
 * minutes needs no real waiting. Schedules must therefore be set before the call that reads them.
 * Results show in the returned key or line, the bytes sent to the caller, the local console, the
 * log and the clock. Waits meant to end the call run inside playTheCall, which then gives true.
 */
#include "door/input.h"

#include <gtest/gtest.h>

#include <limits>

#include "door/door_exit.h"
#include "door/terminal.h"
#include "fakes/door_rig.h"
#include "entry/entry.h"

namespace bm2 {
namespace {

using testing::DoorRig;

// The times at which the caller heard a bell.
std::vector<double> bellTimes(const testing::FakeLine& line) {
  // The fake line keeps one time in sentAt for each byte in sent, so a single index serves both.
  std::vector<double> times;
  for (std::size_t i = 0; i < line.sent.size(); ++i)
    if (line.sent[i] == '\a') times.push_back(line.sentAt[i]);
  return times;
}

TEST(InputTest, SilentCallerHearsBellsThenIsDroppedAt186Seconds) {
  DoorRig rig;
  rig.remote();
  EXPECT_TRUE(playTheCall(rig.rs, [&] { getKey(rig.rs); }));
  const std::vector<double> bells = bellTimes(*rig.line);
  // An ASSERT, because the loop below reads up to bells[11] and must not run on a shorter list.
  ASSERT_EQ(bells.size(), 12u);  // two at each of six moments
  // The first pair rings at 120 and the others follow 11 seconds apart: 120 + 5 * 11 = 175. One
  // more step of 11 without a key gives the drop at 186.
  const double moments[] = {120, 131, 142, 153, 164, 175};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(bells[2 * i], moments[i], 0.01);
    EXPECT_NEAR(bells[2 * i + 1], moments[i], 0.01);
  }
  EXPECT_NEAR(rig.clock.time, 186, 0.01);
  // The local console beeps along with the bells sent to the caller, one for one.
  EXPECT_EQ(rig.console.beeps, 12);
  EXPECT_TRUE(rig.rs.leaving);
}

// The sysop's idle minutes move the drop, and the bells ring for the last
// minute before it, every 11 seconds as ever.
TEST(InputTest, TheSysopsIdleMinutesSetTheDrop) {
  for (const int minutes : {2, 3, 5, 60}) {
    DoorRig rig;
    rig.remote();
    rig.rs.settings.idleMinutes = minutes;
    EXPECT_TRUE(playTheCall(rig.rs, [&] { getKey(rig.rs); }));
    const std::vector<double> bells = bellTimes(*rig.line);
    ASSERT_EQ(bells.size(), 12u) << minutes;
    // With m minutes the first pair rings at 60m - 60, the sixth 55 seconds later at 60m - 5, and
    // the drop comes 11 seconds after that at 60m + 6. For 2 minutes that is 60, 115 and 126; for
    // 3 it is the 120, 175 and 186 of the test above.
    EXPECT_NEAR(bells.front(), minutes * 60 - 60, 0.01) << minutes;
    EXPECT_NEAR(bells.back(), minutes * 60 - 5, 0.01) << minutes;
    EXPECT_NEAR(rig.clock.time, minutes * 60 + 6, 0.01) << minutes;
  }
}

TEST(InputTest, KeyAfterTheFirstBellsEndsTheWait) {
  DoorRig rig;
  rig.remote();
  // 125 lies between the pairs at 120 and 131, so exactly one pair has rung.
  rig.line->type(125, "q");
  EXPECT_EQ(getKey(rig.rs), 'q');
  EXPECT_EQ(bellTimes(*rig.line).size(), 2u);
  EXPECT_NEAR(rig.clock.time, 125, 0.01);
}

TEST(InputTest, EveryKeyWaitStartsTheWatchdogAfresh) {
  DoorRig rig;
  rig.remote();
  rig.line->type(100, "a");
  // This key comes 110 seconds after the first, short of the 120 that ring a bell. Were the
  // silence counted from the start of the call, bells would ring from 120 and the caller would be
  // gone at 186.
  rig.line->type(210, "b");
  EXPECT_EQ(getKey(rig.rs), 'a');
  EXPECT_EQ(getKey(rig.rs), 'b');
  EXPECT_EQ(bellTimes(*rig.line).size(), 0u);
}

TEST(InputTest, ACallerDroppedForSilenceHearsTheFarewellOnALineOfItsOwn) {
  DoorRig rig;
  rig.remote();
  EXPECT_TRUE(playTheCall(rig.rs, [&] { pressAKey(rig.rs); }));
  const std::string& sent = rig.line->sent;
  const std::size_t prompt = sent.find("<<*>> Press a Key <<*>>");
  const std::size_t farewell = sent.find("Now returning you to the BBS...");
  // Both finds must succeed before the substr below, which throws if it starts at npos.
  ASSERT_NE(prompt, std::string::npos);
  ASSERT_NE(farewell, std::string::npos);
  EXPECT_NE(sent.substr(prompt, farewell - prompt).find("\r\n"), std::string::npos) << sent;
}

// A remote caller whose lines go to the kingdom's log.
void logInTheKingdom(DoorRig& rig) {
  // These tests call the input functions without runDoor, so the log's name and the caller's name
  // that opens each log line are set by hand.
  rig.remote();
  rig.rs.bbsKind = BbsKind::Rbbs;
  rig.rs.logFileName = "sysmsgs.bm2";
  rig.rs.callerName = "Sir John";
}

TEST(InputTest, ASilentCallerIsToldWhyHeGoesOnALineOfItsOwnAndTheLogSaysSo) {
  // The second case is there for the singular "minute".
  const std::pair<int, std::string> cases[] = {
      {3, "Sir John Sent back to the BBS: no key for 3 minutes\n"},
      {1, "Sir John Sent back to the BBS: no key for 1 minute\n"},
  };
  for (const auto& [minutes, logged] : cases) {
    DoorRig rig;
    logInTheKingdom(rig);
    rig.rs.settings.idleMinutes = minutes;
    EXPECT_TRUE(playTheCall(rig.rs, [&] { pressAKey(rig.rs); }));
    const std::string& sent = rig.line->sent;
    const std::size_t why =
        sent.find("\r\nThou hast stood silent overlong, and the heralds see thee back to the BBS.\r\n");
    ASSERT_NE(why, std::string::npos) << sent;
    EXPECT_LT(sent.find("<<*>> Press a Key <<*>>"), why);
    EXPECT_GT(sent.find("Now returning you to the BBS..."), why);
    // The whole log is compared, not searched, so a second line about the same exit would fail the
    // test.
    EXPECT_EQ(testing::undated(rig.dir.read("sysmsgs.bm2")), logged);
  }
}

TEST(InputTest, AHangUpIsLoggedWithWhetherTheCallCanBeKept) {
  struct Case {
    bool arrived;
    std::string logged;
  };
  const Case cases[] = {
      {true, "Sir John Hung up\n"},
      {false, "Sir John Hung up before the arrival was done: nothing of this call is kept\n"},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    logInTheKingdom(rig);
    // The flag is the reverse of arrived: while doNotSave is set, the log line must add that
    // nothing of the call is kept.
    rig.rs.doNotSave = !c.arrived;
    rig.line->hangUp(30);
    EXPECT_TRUE(playTheCall(rig.rs, [&] { getKey(rig.rs); }));
    // The first bell is not due until 120, so an earlier end can only come from the hang-up at 30,
    // and the caller must not be told he was silent.
    EXPECT_LT(rig.clock.time, 120);
    EXPECT_EQ(testing::undated(rig.dir.read("sysmsgs.bm2")), c.logged) << c.arrived;
    EXPECT_EQ(rig.line->sent.find("silent"), std::string::npos);
  }
}

TEST(InputTest, LocalPlayNeverTimesOutFromSilence) {
  DoorRig rig;
  // Far beyond the 186 seconds at which a silent remote caller is dropped.
  rig.console.press(10000, "z");
  EXPECT_EQ(getKey(rig.rs), 'z');
  EXPECT_NEAR(rig.clock.time, 10000, 0.01);
}

TEST(InputTest, ACharacterIsOneKeyItsPlainLetterWhateverItsSet) {
  struct Case {
    std::string_view name;
    std::optional<CharacterSet> set;  // the host's word
    std::vector<std::pair<double, std::string>> typed;
    std::string_view line, echo;
  };
  // Where the host names no set, both are understood: C3 A9 is read as one UTF-8 character and
  // gives e, while a lone 82 is read in the PC set and also gives e. Once the host says UTF-8,
  // that lone 82 is dropped. An unfinished sequence is dropped too, but the letter that broke it
  // is kept: C3 x gives x. Some literals are split in two because a hex escape would otherwise
  // swallow a following b or c as another digit.
  const Case cases[] = {
      {"an e with an acute in UTF-8", std::nullopt, {{1, "Ren\xC3\xA9\r"}}, "Rene", "Rene"},
      {"the same from a caller the host says reads UTF-8", CharacterSet::Utf8, {{1, "Ren\xC3\xA9\r"}}, "Rene", "Rene"},
      {"split by the network", std::nullopt, {{1, "Ren\xC3"}, {1.2, "\xA9\r"}}, "Rene", "Rene"},
      {"a u with two dots and a pound sign", std::nullopt, {{1, "\xC3\xBC\xC2\xA3\r"}}, "uL", "uL"},
      {"a letter the PC set lacks", std::nullopt, {{1, "\xC3\x88vE\r"}}, "EvE", "EvE"},
      {"a character with no plain letter", std::nullopt, {{1, "a\xE2\x82\xAC" "b\xF0\x9F\x98\x80\r"}}, "ab", "ab"},
      {"a sequence broken by a letter", std::nullopt, {{1, "\xC3x\xE2\x95y\r"}}, "xy", "xy"},
      {"a sequence cut short by silence", std::nullopt, {{1, "a\xC3"}, {3, "b\r"}}, "ab", "ab"},
      {"the PC set's e with an acute", std::nullopt, {{1, "Ren\x82\r"}}, "Rene", "Rene"},
      {"the PC set's e from a caller the host says reads it", CharacterSet::Cp437, {{1, "Ren\x82\r"}}, "Rene", "Rene"},
      {"a stray byte from a caller who reads UTF-8", CharacterSet::Utf8, {{1, "Ren\x82\r"}}, "Ren", "Ren"},
      // Once cut to seven bits, a 255 was a delete and took the letter before it.
      {"a 255, the PC set's blank", std::nullopt, {{1, "ab\xFF" "c\r"}}, "ab c", "ab c"},
      {"a 255 from a caller who reads UTF-8", CharacterSet::Utf8, {{1, "ab\xFF" "c\r"}}, "abc", "abc"},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.remote();
    rig.rs.characterSet = c.set;
    // A gap of 0.2 seconds still joins the two halves of a character; after a gap of 2 seconds the
    // first half is given up.
    for (const auto& [at, bytes] : c.typed) rig.line->type(at, bytes);
    EXPECT_EQ(readLine(rig.rs, 10), c.line) << c.name;
    // The echo is the plain letter that was stored, not the bytes that came in, so screen and line
    // agree.
    EXPECT_EQ(rig.line->sent, std::string(c.echo) + "\r\n") << c.name;
  }
}

TEST(InputTest, ACharacterIsOneHotKeyAndALocalKeyKeepsItsEightBits) {
  DoorRig remote;
  remote.remote();
  // C3 BF is a y with two dots and C3 A9 an e with an acute. Were the bytes handed out singly, the
  // second call would start on the tail of the first character.
  remote.line->type(0, "\xC3\xBF\xC3\xA9");
  EXPECT_EQ(getKey(remote.rs), 'y');
  EXPECT_EQ(getHotKey(remote.rs, "en"), 'e');

  DoorRig local;
  local.console.press(0, "\xE1");
  // The key comes back as the positive value 225; a char widened with its sign would be negative
  // and fail here.
  EXPECT_EQ(getKey(local.rs), 0xE1);
}

TEST(InputTest, ALocalKeyAnswersInRemotePlay) {
  DoorRig rig;
  rig.remote();
  rig.console.press(3, "s");
  EXPECT_EQ(getKey(rig.rs), 's');
}

TEST(InputTest, TelnetEnterIsOneEnterWhicheverWayItComes) {
  // The last form needs its length given, since a string built from the bare literal would stop at
  // the zero byte.
  for (const std::string& enter : {std::string("\r"), std::string("\r\n"), std::string("\r\0", 2)}) {
    DoorRig rig;
    rig.remote();
    rig.line->type(1, "ab" + enter + "cd\r");
    EXPECT_EQ(readLine(rig.rs, 10), "ab");
    rig.line->type(2, "cd\r");
    // If the line feed or zero byte after the return counted as another enter, this line would
    // come back empty.
    EXPECT_EQ(readLine(rig.rs, 10), "cd");
  }
}

TEST(InputTest, HotKeyIgnoresEnterWithoutADefault) {
  DoorRig rig;
  rig.remote();
  // The enter has no default to stand for and x is not on the list, so both pass without an echo.
  // N matches n whatever its case: the result is the list's letter, the echo the letter as typed.
  rig.line->type(1, "\rxN");
  EXPECT_EQ(getHotKey(rig.rs, "yn"), 'n');
  EXPECT_EQ(rig.line->sent, "N\r\n");
}

TEST(InputTest, HotKeyEnterGivesTheDefaultAndEchoesIt) {
  DoorRig rig;
  rig.remote();
  rig.line->type(1, "\r");
  EXPECT_EQ(getHotKey(rig.rs, "123456789Qq", 'q'), 'q');
  EXPECT_EQ(rig.line->sent, "q\r\n");
}

TEST(InputTest, ReadLineKeepsToItsLengthAndRingsTheBellForTheExcess) {
  DoorRig rig;
  rig.remote();
  rig.line->type(1, "LORDS!\r");
  EXPECT_EQ(readLine(rig.rs, 4), "LORD");
  // S and ! are over the limit of 4, so each is refused with a bell of its own. On the local
  // console the bells count as beeps and do not appear in the shown text.
  EXPECT_EQ(rig.line->sent, "LORD\a\a\r\n");
  EXPECT_EQ(rig.console.shown, "LORD\r\n");
  EXPECT_EQ(rig.console.beeps, 2);
}

// A letter's line of 40 typed after a prompt on a 40-column screen.
TEST(InputTest, OnANarrowScreenTheEchoWrapsBeforeTheLastColumn) {
  struct Case {
    std::string_view name;
    bool ansi;
    std::string keys;
    std::string line, sent;
  };
  const std::string row1(9, 'a'), row2(5, 'b');
  // After a prompt of 30, nine letters fill columns 31 to 39 and column 40 stays empty, so the
  // tenth letter starts a new row. Rubbing out the ninth from there means going up a row: ANSI can
  // do it, with \x1b[A for up and \x1b[39G for column 39, then a blank and a step back. Without
  // ANSI the cursor cannot climb, so the eight letters left are written again on a fresh row.
  const Case cases[] = {
      {"the echo goes on at the next line", false, row1 + row2 + "\r", row1 + row2, row1 + "\r\n" + row2 + "\r\n"},
      {"a backspace within the line", false, row1 + "b\b\r", row1, row1 + "\r\nb\b \b\r\n"},
      {"with ANSI a backspace goes back up", true, row1 + "b\b\bc\r", std::string(8, 'a') + "c",
       row1 + "\r\nb\b \b\x1b[A\x1b[39G \bc\r\n"},
      {"without, the line is written again", false, row1 + "b\b\bc\r", std::string(8, 'a') + "c",
       row1 + "\r\nb\b \b\r\n" + std::string(8, 'a') + "c\r\n"},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.remote();
    rig.rs.ansi = c.ansi;
    rig.rs.lineLength = 40;
    write(rig.rs, std::string(30, ' '));  // the prompt leaves the cursor at column 30
    // The prompt had to go through write so that the door knows its column; its bytes are then
    // cleared to leave only the echo to compare.
    rig.line->sent.clear();
    rig.line->type(1, c.keys);
    EXPECT_EQ(readLine(rig.rs, 40), c.line) << c.name;
    EXPECT_EQ(rig.line->sent, c.sent) << c.name;
  }
  // At 80 columns the echo is the caller's terminal's to wrap, as ever.
  DoorRig wide;
  wide.remote();
  write(wide.rs, std::string(70, ' '));
  wide.line->sent.clear();
  wide.line->type(1, std::string(12, 'a') + "\r");
  EXPECT_EQ(readLine(wide.rs, 40), std::string(12, 'a'));
  // 70 + 12 passes column 80, yet no line break is sent within the echo.
  EXPECT_EQ(wide.line->sent, std::string(12, 'a') + "\r\n");
}

TEST(InputTest, ReadLineBackspaceAndDeleteBothErase) {
  DoorRig rig;
  rig.remote();
  // Taken in order: the first \b finds nothing to erase, the second takes the b, \x7f takes the c,
  // and d follows the a.
  rig.line->type(1, std::string("\bab\bc\x7f" "d\r"));
  EXPECT_EQ(readLine(rig.rs, 10), "ad");
  // The backspace at the start is neither stored nor echoed.
  EXPECT_EQ(rig.line->sent, "ab\b \bc\b \bd\r\n");
}

TEST(InputTest, ReadLineEchoesAndKeepsOnlyWhatPrints) {
  DoorRig rig;
  rig.remote();
  // The control byte, the tab and both arrow sequences leave no trace. What stays is a, b and ~;
  // the two deletes take ~ and then b, and c completes "ac".
  rig.line->type(1, std::string("a\x01\tb\x1b[A~\x1bOD\x7f\x7f" "c\r"));
  EXPECT_EQ(readLine(rig.rs, 10), "ac");
  EXPECT_EQ(rig.line->sent, "ab~\b \b\b \bc\r\n");
}

// Arrow and function keys from today's terminals, each one key.
TEST(InputTest, EscapeSequencesAreOneKeyThatHotKeysAndLinesIgnore) {
  struct Case {
    std::string_view name;
    std::vector<std::pair<double, std::string>> typed;
    char hotKey;
    std::string_view line;
  };
  // The hot keys are s and d, so a leaked arrow would show: the D in \x1b[D would be taken for d.
  // An escape followed by neither [ nor O, or by nothing for 2 seconds, is a key by itself, and
  // the next letter counts.
  const Case cases[] = {
      {"left arrow", {{1, "\x1b[Ds\r"}}, 's', "s"},
      {"application-mode arrow", {{1, "\x1bOAs\r"}}, 's', "s"},
      {"parameters", {{1, "\x1b[1;5Cs\r"}}, 's', "s"},
      {"function key", {{1, "\x1b[15~s\r"}}, 's', "s"},
      {"split across two reads", {{1, "\x1b["}, {1.2, "D"}, {2, "s\r"}}, 's', "s"},
      {"lone escape, then a key", {{1, "\x1b"}, {3, "d\r"}}, 'd', "d"},
      {"escape before a letter", {{1, "\x1b" "ds\r"}}, 'd', "ds"},
  };
  for (const Case& c : cases) {
    DoorRig hot;
    hot.remote();
    for (const auto& [at, bytes] : c.typed) hot.line->type(at, bytes);
    EXPECT_EQ(getHotKey(hot.rs, "sd"), c.hotKey) << c.name;
    EXPECT_EQ(hot.line->sent, std::string(1, c.hotKey) + "\r\n") << c.name;

    // A rig of its own, since the hot key test has already used up input from the first one.
    DoorRig line;
    line.remote();
    for (const auto& [at, bytes] : c.typed) line.line->type(at, bytes);
    EXPECT_EQ(readLine(line.rs, 10), c.line) << c.name;
    EXPECT_EQ(line.line->sent, std::string(c.line) + "\r\n") << c.name;
  }
}

TEST(InputTest, KeyWithEchoEchoesAllButEnterAndEscapeSequences) {
  struct Case {
    std::string typed;
    int key;
    std::string_view echo;
  };
  // The whole arrow sequence comes back as the single key 27. Unlike a hot key, the letter is
  // returned in the case it was typed.
  const Case cases[] = {{"y", 'y', "y"}, {"N", 'N', "N"}, {"\r", '\r', ""}, {"\x1b[A", 27, ""}};
  for (const Case& c : cases) {
    DoorRig remote;
    remote.remote();
    remote.line->type(1, c.typed);
    EXPECT_EQ(getKeyEcho(remote.rs), c.key) << c.typed;
    EXPECT_EQ(remote.line->delivered(), c.echo) << c.typed;
    EXPECT_EQ(remote.console.shown, c.echo) << c.typed;
  }
  DoorRig local;
  local.console.press(1, "y");
  EXPECT_EQ(getKeyEcho(local.rs), 'y');
  EXPECT_EQ(local.console.shown, "y");
}

TEST(InputTest, AKeyBroughtInByTheCarrierLookIsNotSleptOn) {
  DoorRig rig;
  rig.remote();
  // The key arrives after the wait has looked for keys but before it sleeps. getKey must look
  // again after the carrier check, or it would sleep with a key in hand; a clock still at 0 and no
  // pauses show that it did.
  rig.line->keysDuringCarrierLook = "k";
  EXPECT_EQ(getKey(rig.rs), 'k');
  EXPECT_EQ(rig.clock.time, 0.0);
  EXPECT_EQ(rig.clock.pauses, 0);
}

TEST(InputTest, AHungUpLineEndsTheWaitWithoutASecondLook) {
  DoorRig rig;
  rig.remote();
  rig.line->hangUp(5);
  EXPECT_TRUE(playTheCall(rig.rs, [&] { getKey(rig.rs); }));
  // A hang-up is final at once, without the two seconds' grace that a lost carrier gets below.
  EXPECT_EQ(rig.clock.time, 5.0);
  EXPECT_TRUE(rig.rs.leaving);
}

TEST(InputTest, CarrierBackWithinTwoSecondsDoesNotEndTheRun) {
  DoorRig rig;
  rig.remote();
  rig.line->setCarrier(5, false);
  // The carrier is away for one second only, within the grace, so the wait goes on to the key at
  // 10.
  rig.line->setCarrier(6, true);
  rig.line->type(10, "k");
  EXPECT_EQ(getKey(rig.rs), 'k');
}

TEST(InputTest, CarrierGoneForTwoSecondsTakesTheExitPath) {
  DoorRig rig;
  rig.remote();
  rig.line->setCarrier(5, false);
  EXPECT_TRUE(playTheCall(rig.rs, [&] { getKey(rig.rs); }));
  // 36 / 18.2 is about 1.98, so the call ends near 6.98.
  EXPECT_NEAR(rig.clock.time, 5 + 36 / 18.2, 0.05);
}

TEST(InputTest, CheckTimeWarnsInTheLastFiveMinutesAndEndsAtNone) {
  struct Case {
    double now;
    std::string_view shows;
  };
  // With 301 seconds allowed, 300 remain at 1.0, and exactly five minutes gives no warning. At 1.5
  // there are 299.5, cut down to 299, which is 4 minutes and 59 seconds.
  const Case cases[] = {
      {1.0, ""},
      {1.5, "You have 4 minutes and 59 seconds left."},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.rs.timeAllowed = 301;
    rig.clock.time = c.now;
    checkTime(rig.rs);
    if (c.shows.empty()) {
      EXPECT_EQ(rig.console.shown, "");
    } else {
      EXPECT_NE(rig.console.shown.find(c.shows), std::string::npos);
    }
  }
  DoorRig spent;
  spent.rs.timeAllowed = 60;
  // Half a second remains, which cuts down to 0 and so counts as none.
  spent.clock.time = 59.5;
  EXPECT_TRUE(playTheCall(spent.rs, [&] { checkTime(spent.rs); }));
  // A reverse search from position 0 can match only there, so the text must open with these words.
  EXPECT_EQ(spent.console.shown.rfind("Times Up!", 0), 0u);
}

TEST(InputTest, AKeyWaitWakesOnlyWhenSomethingCanHappen) {
  // A line whose end wakes the wait by itself sleeps to the key or to the
  // next bell; a modem's carrier is looked at once a second.
  struct Case {
    double carrierLook;
    double keyAt;  // 0: the caller stays silent and is dropped at 186 s
    long pauses;
  };
  const double never = std::numeric_limits<double>::infinity();
  // The counts are exact. The silent caller's 7 are the sleeps to 120, 131, 142, 153, 164, 175 and
  // 186; with a look each second, a key at 100 takes 100.
  const Case cases[] = {
      {never, 100, 1},  // straight to the key
      {never, 0, 7},    // to 120, then to each bell after it, then the drop
      {1.0, 100, 100},
  };
  for (const Case& c : cases) {
    DoorRig rig;
    rig.remote();
    rig.line->carrierLook = c.carrierLook;
    if (c.keyAt > 0) {
      rig.line->type(c.keyAt, "k");
      EXPECT_EQ(getKey(rig.rs), 'k');
    } else {
      EXPECT_TRUE(playTheCall(rig.rs, [&] { getKey(rig.rs); }));
      EXPECT_NEAR(rig.clock.time, 186, 0.01);
    }
    EXPECT_EQ(rig.clock.pauses, c.pauses) << c.carrierLook << " " << c.keyAt;
  }
}

TEST(InputTest, KeyWaitSleepsInsteadOfSpinning) {
  DoorRig rig;
  rig.remote();
  // A key before 120 keeps bells out of the count of pauses.
  rig.line->type(100, "k");
  getKey(rig.rs);
  EXPECT_LT(rig.clock.pauses, 150);  // about a nap a second at most
}

}  // namespace
}  // namespace bm2
