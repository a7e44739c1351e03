/*
 * Checks the rules for one player's record in memory and its fixed 136-byte form on disk. The
 * first half builds players with newPlayer() or by hand and tests titles, worth, the map of known
 * squares and the daily reset. The second half sets sampleNoble() against sampleNobleBytes(), the
 * same noble spelt out byte by byte: the encoder must produce those bytes and the decoder must
 * turn them back, so a slip shared by both is still caught. The two samples must be changed
 * together.
 */
#include "state/player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "state/annotated_bytes.h"

namespace bm2 {
namespace {

using test::Bytes;
using test::cat;
using test::field;

TEST(PlayerTest, NewcomerStandsInCamelotWithTheStartingPurse) {
  const Player p = newPlayer("Bob Smith", "Gawain", true, false, true, "1/5/91");
  EXPECT_EQ(p.bbsName, "Bob Smith");
  EXPECT_EQ(p.name, "Gawain");
  EXPECT_EQ(p.lastDate, "1/5/91");
  EXPECT_EQ(p.location, kCamelot);
  EXPECT_EQ(p.retinue, 20);
  EXPECT_EQ(p.purse, 300);
  EXPECT_EQ(p.vault, 100);
  EXPECT_EQ(p.potions, 0);
  EXPECT_EQ(p.charity, 0);
  EXPECT_EQ(p.movesUsed + p.joustsToday + p.joustLosses, 0);
  // 20 knights at 20 each are 400, plus 300 in the purse and 100 in the vault.
  EXPECT_EQ(worth(p), 800);

  KnownMap onlyCamelot;
  // Bit 12 of row 5 is column M, counting A as bit 0: M5 is Camelot.
  onlyCamelot.rows[5] = 0x1000;
  EXPECT_EQ(p.knownMap, onlyCamelot);
}

TEST(PlayerTest, EnrolmentAnswersSetOnlyTheirFlags) {
  struct Case {
    bool ansi, narrow, male;
    std::uint16_t flags;
  };
  const Case cases[] = {
      {false, false, false, 0},
      {true, false, false, kAnsiFlag},
      {false, true, false, kNarrowScreenFlag},
      {false, false, true, kMaleFlag},
      {true, true, true, kAnsiFlag | kNarrowScreenFlag | kMaleFlag},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(newPlayer("x", "xyz", c.ansi, c.narrow, c.male, "1/1/91").flags, c.flags)
        << c.ansi << c.narrow << c.male;
  }
}

TEST(PlayerTest, EnrolmentKeepsNamesToWhatTheRecordHolds) {
  const std::string longName(40, 'n');
  const Player p = newPlayer(longName, longName, false, false, false, "1/1/91");
  // The field is 31 bytes with its closing zero, so 30 letters are kept.
  EXPECT_EQ(p.bbsName, std::string(30, 'n'));
  EXPECT_EQ(p.name, std::string(30, 'n'));
  // The longest titled name still fits a city's owner field.
  Player queen = p;
  queen.flags |= kMonarchFlag;
  EXPECT_EQ(titledName(queen).size(), 36u);
}

TEST(PlayerTest, TitleFollowsCrownAndSex) {
  struct Case {
    std::uint16_t flags;
    std::string_view word;
    std::string_view titled;
  };
  const Case cases[] = {
      {kMonarchFlag | kMaleFlag, "King", "King Guinevere"},
      {kMonarchFlag, "Queen", "Queen Guinevere"},
      {kMaleFlag, "Lord", "Lord Guinevere"},
      {0, "Lady", "Lady Guinevere"},
  };
  for (const Case& c : cases) {
    Player p;
    p.name = "Guinevere";
    p.flags = c.flags;
    EXPECT_EQ(titleWord(p), c.word);
    EXPECT_EQ(titledName(p), c.titled);
    EXPECT_EQ(isMonarch(p), (c.flags & kMonarchFlag) != 0);
    EXPECT_EQ(nameAfterTitle(titledName(p)), "Guinevere");
  }
}

// The wizard-consulted bit is the new day's mark only on the monarch's record.
TEST(PlayerTest, ADayBegunWithoutHimIsTheMarkOnTheMonarchAlone) {
  // Both bits are needed: the third row has the crown with a different bit, which must not count.
  const struct {
    std::uint16_t flags;
    bool begunWithoutHim;
  } cases[] = {
      {kMonarchFlag | kWizardConsultedFlag, true},
      {kMonarchFlag, false},
      {kMonarchFlag | kMonarchConsultedFlag, false},
      {kWizardConsultedFlag, false},  // a subject who has seen the wizard
  };
  for (const auto& c : cases) {
    Player p;
    p.flags = c.flags;
    EXPECT_EQ(dayBegunWithoutHim(p), c.begunWithoutHim) << c.flags;
  }
}

TEST(PlayerTest, NameAfterTitleIsWhatFollowsOneOfTheFourTitles) {
  EXPECT_EQ(nameAfterTitle("Lord Kay of the Marches"), "Kay of the Marches");
  EXPECT_EQ(nameAfterTitle("Queen Mab"), "Mab");
  // One title is taken off, not two: what follows Lady is the name, even if it looks titled
  // itself.
  EXPECT_EQ(nameAfterTitle("Lady Queen Mab"), "Queen Mab");
  EXPECT_EQ(nameAfterTitle("Kay"), "");  // an untitled owner is nobody's
  EXPECT_EQ(nameAfterTitle("The Dragon"), "");
  // A title with nothing behind it gives the same empty answer as no title at all, so the result
  // cannot tell the two apart.
  EXPECT_EQ(nameAfterTitle("Lord "), "");
  EXPECT_EQ(nameAfterTitle(""), "");
}

TEST(PlayerTest, AFiefIsHeldUnderAnyTitleButNeverByNoName) {
  struct Case {
    std::string_view owner, name;
    bool held;
  };
  // An empty name needs its own refusal: "Lord " leaves nothing after the title, and nothing would
  // otherwise equal nothing. Titles must match whole and in their capitals, so Lad, Quee and lady
  // hold no fief.
  const Case cases[] = {
      {"Lord Kay", "Kay", true},     {"Queen Kay", "Kay", true}, {"King Kay", "Kay", true},
      {"Lord Kayle", "Kay", false},  {"Kay", "Kay", false},      {"LordKay", "Kay", false},
      {"Lord ", "", false},          {"", "", false},
      // Only the four titles make a holder: the dragon's lair is nobody's.
      {"The Dragon", "Dragon", false}, {"Sir Kay", "Kay", false},   {"Ladys Kay", "Kay", false},
      {"Lad Kay", "Kay", false},       {"Queens Kay", "Kay", false}, {"Quee Kay", "Kay", false},
      {"lady Kay", "Kay", false},      {"Lady Queen Kay", "Kay", false}, {"Lady Queen Kay", "Queen Kay", true},
  };
  for (const Case& c : cases) EXPECT_EQ(heldUnderAnyTitle(c.owner, c.name), c.held) << c.owner << " / " << c.name;
}

TEST(PlayerTest, WorthCountsKnightsAndPotionsUnsignedAndWrapsIn32Bits) {
  Player p;
  p.retinue = 65535;  // would be -1 if taken as signed
  p.potions = 65535;
  // Knights count 20 each and potions 25, so 65,535 * 45 = 2,949,075. Read as -1 both, they would
  // come to -45.
  EXPECT_EQ(worth(p), 65535 * 20 + 65535 * 25);

  p.retinue = 0;
  p.potions = 0;
  p.purse = std::numeric_limits<std::int32_t>::max();
  p.vault = 1;
  // One past the largest 32-bit value comes round to the smallest. The sum must be made in
  // arithmetic that may wrap, since plain signed overflow is undefined in C++.
  EXPECT_EQ(worth(p), std::numeric_limits<std::int32_t>::min());

  p.purse = -500;  // a debt lowers the worth
  p.vault = 100;
  p.retinue = 10;
  EXPECT_EQ(worth(p), -200);
}

TEST(PlayerTest, KnownMapHasOneBitPerSquare) {
  Player p;
  markKnown(p, Location{'Z', '9'});
  markKnown(p, Location{'A', '0'});
  markKnown(p, Location{'C', '0'});
  markKnown(p, Location{'?', '?'});  // no square: ignored
  // A is bit 0 and C bit 2, together 5; Z is bit 25, which is 0x02000000.
  EXPECT_EQ(knownRow(p, 0), 0x5u);
  EXPECT_EQ(knownRow(p, 9), 0x02000000u);
  for (int row = 1; row < 9; ++row) EXPECT_EQ(knownRow(p, row), 0u) << row;
  EXPECT_TRUE(isKnown(p, Location{'Z', '9'}));
  EXPECT_FALSE(isKnown(p, Location{'B', '0'}));
  EXPECT_FALSE(isKnown(p, Location{'Z', '8'}));
  EXPECT_FALSE(isKnown(p, Location{}));
  // Rows off the map answer 0 instead of reading outside the ten stored rows.
  EXPECT_EQ(knownRow(p, -1), 0u);
  EXPECT_EQ(knownRow(p, 10), 0u);
}

TEST(PlayerTest, NewDayResetTouchesOnlyTheDailyCounters) {
  Player p;
  p.movesUsed = 17;
  p.joustsToday = 12;
  p.joustLosses = 3;
  p.purse = 77;
  // Many bits are set beforehand so that a reset clearing more than the wizard's bit would show.
  p.flags = 0x0FFF;
  newDayReset(p);
  EXPECT_EQ(p.movesUsed, 0);
  EXPECT_EQ(p.joustsToday, 0);
  EXPECT_EQ(p.joustLosses, 0);
  EXPECT_EQ(p.purse, 77);
  EXPECT_EQ(p.flags, 0x0FFF & ~kWizardConsultedFlag);
}

TEST(PlayerTest, LongCallerNamesAreFittedTheSameWayEveryTime) {
  EXPECT_EQ(fitBbsName("Short Name"), "Short Name");
  EXPECT_EQ(fitBbsName(std::string(30, 'a')), std::string(30, 'a'));
  // 34 letters come down to 30, the length newPlayer() keeps as well, so a long caller name and
  // its stored form stay equal.
  EXPECT_EQ(fitBbsName(std::string(31, 'a') + "bcd"), std::string(30, 'a'));
}

// A record laid out by hand at the users file's offsets.
Player sampleNoble() {
  Player p;
  p.bbsName = "Bob Smith";
  p.name = "Kay";
  p.lastDate = "12/25/91";
  p.location = Location{'C', '7'};
  // Two unlike bytes, so that a swapped byte order would show; vault does the same with four.
  p.retinue = 0x0102;
  p.potions = 3;
  p.charity = -5;
  p.flags = kMaleFlag | kExpertModeFlag;
  p.movesUsed = 17;
  p.joustsToday = 12;
  p.joustLosses = 1;
  p.purse = -2;
  p.vault = 0x01020304;
  // Every field and every row its own value, so that no two can trade places unseen.
  p.knownMap.rows = {0x03FFFFFF, 0x1, 0x2, 0x4, 0x8, 0x1000, 0x100, 0x10000, 0x1000000, 0x2000000};
  return p;
}

// Numbers are laid out low byte first, negative ones in two's complement: -5 is 0xFFFB and so FB
// FF. The offsets in the margin are the sums of the widths before them, and the map's ten rows of
// 4 bytes end the record at 96 + 40 = 136.
Bytes sampleNobleBytes() {
  const Bytes known = cat({
      {0xFF, 0xFF, 0xFF, 0x03},  // row 0: all 26 columns
      {0x01, 0x00, 0x00, 0x00},  // row 1: A
      {0x02, 0x00, 0x00, 0x00},  // row 2: B
      {0x04, 0x00, 0x00, 0x00},  // row 3: C
      {0x08, 0x00, 0x00, 0x00},  // row 4: D
      {0x00, 0x10, 0x00, 0x00},  // row 5: M
      {0x00, 0x01, 0x00, 0x00},  // row 6: I
      {0x00, 0x00, 0x01, 0x00},  // row 7: Q
      {0x00, 0x00, 0x00, 0x01},  // row 8: Y
      {0x00, 0x00, 0x00, 0x02},  // row 9: Z
  });
  return cat({
      field("Bob Smith", 31),   //   0 bbsName
      field("Kay", 31),         //  31 name
      field("12/25/91", 9),     //  62 lastDate
      {'C', '7', 0},            //  71 location
      {0x02, 0x01},             //  74 retinue 258
      {0x03, 0x00},             //  76 potions 3
      {0xFB, 0xFF},             //  78 charity -5
      {0x14, 0x00},             //  80 flags male | expert
      {0x11, 0x00},             //  82 movesUsed 17
      {0x0C, 0x00},             //  84 joustsToday 12
      {0x01, 0x00},             //  86 joustLosses 1
      {0xFE, 0xFF, 0xFF, 0xFF}, //  88 purse -2
      {0x04, 0x03, 0x02, 0x01}, //  92 vault
      known,                    //  96 knownMap, row 0 first
  });
}

TEST(PlayerRecordTest, EncodesAt136ByteLayout) {
  const Bytes expected = sampleNobleBytes();
  ASSERT_EQ(expected.size(), kPlayerRecordSize);
  Bytes written;
  RecordWriter out(written);
  encodePlayer(out, sampleNoble());
  EXPECT_EQ(written, expected);
}

TEST(PlayerRecordTest, DecodesTheSameLayout) {
  const Bytes bytes = sampleNobleBytes();
  RecordReader in(bytes);
  const auto decoded = decodePlayer(in);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->player, sampleNoble());
  EXPECT_FALSE(decoded->badLocation);
  // The whole record must be consumed, since in a file the next one follows directly.
  EXPECT_EQ(in.remaining(), 0u);
}

TEST(PlayerRecordTest, RubbishFieldsAreReadSafely) {
  Bytes bytes = sampleNobleBytes();
  // Both 31-byte name fields are filled to the brim. Reading must stop at the field's width: 30
  // letters are kept, the 31st is dropped, and the date at offset 62 is still found.
  std::fill(bytes.begin(), bytes.begin() + 62, 'X');  // neither name terminated
  bytes[71] = '?';
  bytes[72] = '?';
  RecordReader in(bytes);
  const auto decoded = decodePlayer(in);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->player.bbsName, std::string(30, 'X'));
  EXPECT_EQ(decoded->player.name, std::string(30, 'X'));
  EXPECT_EQ(decoded->player.lastDate, "12/25/91");  // the next field is untouched
  EXPECT_EQ(decoded->player.location, kCamelot);
  // The unusable text is handed back beside the repaired location, so that it can be named in a
  // warning.
  EXPECT_EQ(decoded->badLocation, "??");

  // A zero first byte ends the text at once; the ? still at offset 72 does not count.
  bytes[71] = 0;  // standing nowhere at all
  RecordReader nowhere(bytes);
  const auto lost = decodePlayer(nowhere);
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->player.location, kCamelot);
  EXPECT_EQ(lost->badLocation, "");
}

TEST(PlayerRecordTest, RecordCutShortIsNoRecord) {
  Bytes bytes = sampleNobleBytes();
  bytes.pop_back();
  // With 135 of 136 bytes the decoder gives no value at all, rather than a record with a made-up
  // tail.
  RecordReader in(bytes);
  EXPECT_FALSE(decodePlayer(in));
}

}  // namespace
}  // namespace bm2
