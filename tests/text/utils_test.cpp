#include <gtest/gtest.h>

#include "platform/clock.h"
#include "text/dates.h"
#include "text/fill.h"
#include "text/random.h"
#include "text/text_utils.h"

namespace bm2 {
namespace {

TEST(RandomTest, FollowsThePortableGenerator) {
  Random rng;
  rng.seed(1);
  EXPECT_EQ(rng.draw(), 16838);
  EXPECT_EQ(rng.draw(), 5758);
  EXPECT_EQ(rng.draw(), 10113);
}

TEST(RandomTest, DrawsStayInRange) {
  Random rng;
  rng.seed(0xBEEF);
  for (int i = 0; i < 5000; ++i) {
    EXPECT_EQ(rng.random(1), 0);
    const int column = rng.random(26);
    EXPECT_GE(column, 0);
    EXPECT_LE(column, 25);
  }
}

TEST(RandomTest, ADrawScalesTheWholeRangeOntoZeroToNMinusOne) {
  // Seed 24884 makes the first draw 32767, the top of the range; 26579 makes it 0.
  struct Case {
    std::uint32_t seed;
    int n;
    int want;
  };
  // n of 0 is 0, even on the top draw.
  const Case cases[] = {{24884, 10, 9}, {24884, 26, 25}, {24884, 1, 0}, {26579, 10, 0}, {26579, 26, 0}, {24884, 0, 0}};
  for (const Case& c : cases) {
    Random rng;
    rng.seed(c.seed);
    EXPECT_EQ(rng.random(c.n), c.want) << c.seed << " " << c.n;
  }
  Random top;
  top.seed(24884);
  EXPECT_EQ(top.draw(), 32767);
}

TEST(RandomTest, SameSeedReplaysTheSameDice) {
  Random a;
  Random b;
  a.seed(4242);
  b.seed(4242);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.random(1000), b.random(1000));
}

TEST(DatesTest, DayNumbers) {
  struct Case {
    std::string_view date;
    int days;
  };
  const Case cases[] = {{"1/1/70", 0}, {"1/2/70", 1}, {"1/1/00", 10957}, {"12/31/99", 10956},
                        {"2/29/24", 19782}, {"12/22/26", 20809}};
  for (const Case& c : cases) EXPECT_EQ(dayNumber(c.date), c.days) << c.date;
}

// 9/18/59 is day 32767, the last a signed 16-bit record holds; the days after
// it are stored below 0 and must still count forward.
TEST(DatesTest, DaysBetweenCountAcrossTheSixteenBitWrap) {
  struct Case {
    std::string_view from, to;
    int days;
  };
  const Case cases[] = {{"9/18/59", "9/18/59", 0},  {"9/18/59", "9/19/59", 1},   {"9/18/59", "9/27/59", 9},
                        {"9/27/59", "9/18/59", -9}, {"12/22/26", "12/30/26", 8}, {"9/10/59", "9/26/59", 16}};
  for (const Case& c : cases) EXPECT_EQ(daysBetween(c.from, c.to), c.days) << c.from << " to " << c.to;
  EXPECT_EQ(dayNumber("9/18/59"), 32767);
  EXPECT_EQ(daysBetween(std::int16_t{32767}, std::int16_t{-32760}), 9);
  EXPECT_EQ(daysBetween(std::int16_t{-32760}, std::int16_t{32767}), -9);
}

TEST(DatesTest, DateTextHasNoLeadingZeros) {
  EXPECT_EQ(dateText({1999, 12, 31}), "12/31/99");
  EXPECT_EQ(dateText({2000, 1, 1}), "1/1/00");
  EXPECT_EQ(dateText({1991, 1, 5}), "1/5/91");
}

// A date text that is no date still reads as one: the numbers are taken where
// a date keeps them, and a month or day out of its range carries over as on
// a calendar, so garbage lands on a day of its own instead of a crash.
TEST(DatesTest, GarbageDatesReadAsTheDayTheirNumbersReckon) {
  struct Case {
    std::string_view junk, sameDayAs;
  };
  const Case cases[] = {
      {"", "11/30/99"},        // month 0 and day 0 of 2000
      {"/", "11/30/99"},
      {"xx", "11/30/99"},
      {"13/1/99", "1/1/00"},
      {"2/30/99", "3/2/99"},
      {"1/0/00", "12/31/99"},
      {"-5/-5/-5", "6/25/94"},  // year 95, seven months and six days back
  };
  for (const Case& c : cases) EXPECT_EQ(dayNumber(c.junk), dayNumber(c.sameDayAs)) << c.junk;
}

TEST(NameLikenessTest, ScoresAndSimilarity) {
  EXPECT_EQ(nameScore("ab", "ab"), 5);
  EXPECT_EQ(nameScore("ab", "ba"), 2);
  EXPECT_FALSE(similar("ab", "ba"));
  EXPECT_TRUE(similar("Gawain of Orkney", "Gawain of Orkney"));
  EXPECT_TRUE(similar("JOHN SMITH", "John Smith"));
  EXPECT_FALSE(similar("Black Knight", "JOHN SMITH"));
}

TEST(TextUtilsTest, TrimsAndBlanks) {
  std::string spaces = "    ";
  trimRight(spaces);
  EXPECT_EQ(spaces, "");
  std::string padded = "  Gawain \t ";
  trimRight(padded);
  EXPECT_EQ(padded, "  Gawain \t");
  trimLeft(padded);
  EXPECT_EQ(padded, "Gawain \t");
  EXPECT_TRUE(isBlank(" \t\r\n\v\f"));
  EXPECT_TRUE(isBlank(""));
  EXPECT_FALSE(isBlank(" x "));
}

TEST(TextUtilsTest, FindAndDeleteTheFirstOccurrence) {
  EXPECT_EQ(find("ord", "Lord Kay"), 1u);
  EXPECT_FALSE(find("ORD", "Lord Kay"));
  std::string text = "Lord Lord Kay";
  deleteText("Lord ", text);
  EXPECT_EQ(text, "Lord Kay");
  deleteText("Queen", text);
  EXPECT_EQ(text, "Lord Kay");
}

TEST(FillTest, PlaceholdersAreFilledAndPlayerTextStaysText) {
  EXPECT_EQ(fill("You have %d minutes and %d seconds left.", {4, 59}),
            "You have 4 minutes and 59 seconds left.");
  EXPECT_EQ(fill("To : %s    Date : %s", {"LORD KAY", "1/5/91"}), "To : LORD KAY    Date : 1/5/91");
  EXPECT_EQ(fill("AHA! %s", {"%s%n%d"}), "AHA! %s%n%d");
  EXPECT_EQ(fill("[%-6s][%5d][%03d][%%]", {"ab", 42, 7}), "[ab    ][   42][007][%]");
  EXPECT_EQ(fill("%s and %s", {"one"}), "one and ");
}

}  // namespace
}  // namespace bm2
