/*
 * Pins down how a two-character map square, its integer index and its three-byte record field
 * convert into one another. Parse, index and fromIndex are checked against each other, first on
 * sample squares and then over the whole index range. Malformed text and out-of-range numbers must
 * give no square. The stored form goes through RecordWriter and RecordReader, where even a value
 * that is no square has to survive reading.
 */
#include "state/location.h"

#include <gtest/gtest.h>

#include <string_view>

#include "state/annotated_bytes.h"

namespace bm2 {
namespace {

using test::Bytes;

// The index is ten times the column plus the digit: M is column 12, so M5 is 12 * 10 + 5 = 125.
TEST(LocationTest, IndexRunsDownEachColumnThenAcross) {
  struct Case {
    std::string_view text;
    int index;
  };
  const Case cases[] = {{"A0", 0}, {"A9", 9}, {"B0", 10}, {"M5", 125}, {"Z9", 259}};
  for (const Case& c : cases) {
    const auto square = Location::parse(c.text);
    ASSERT_TRUE(square) << c.text;
    EXPECT_EQ(square->index(), c.index) << c.text;
    EXPECT_EQ(Location::fromIndex(c.index), *square) << c.text;
  }
  EXPECT_EQ(kCamelot.text(), "M5");
  EXPECT_EQ(kCamelot.index(), kCamelotIndex);
}

TEST(LocationTest, EveryIndexNamesADistinctSquareThatParsesBack) {
  for (int index = 0; index < kSquareCount; ++index) {
    const Location square = Location::fromIndex(index);
    ASSERT_TRUE(square.isSquare()) << index;
    EXPECT_EQ(square.index(), index);
    EXPECT_EQ(Location::parse(square.text()), square) << index;
  }
}

TEST(LocationTest, AnythingButACapitalAndADigitIsNoSquare) {
  // '@' and '[' sit next to 'A' and 'Z' in ASCII, and '/' and ':' next to '0' and '9', so a range
  // check off by one fails here.
  for (std::string_view text : {"", "M", "m5", "M55", "@5", "[5", "A/", "A:", " 5"}) {
    EXPECT_FALSE(Location::parse(text)) << '"' << text << '"';
  }
  EXPECT_TRUE(Location::fromIndex(-1).empty());
  EXPECT_TRUE(Location::fromIndex(kSquareCount).empty());
  EXPECT_FALSE(Location{}.isSquare());
  EXPECT_EQ((Location{'?', '?'}.index()), -1);
}

TEST(LocationTest, FieldIsTwoCharactersAndANul) {
  Bytes written;
  RecordWriter out(written);
  writeLocation(out, kCamelot);
  writeLocation(out, Location{});
  // An empty location still fills its three bytes, which keeps later fields at their offsets.
  EXPECT_EQ(written, (Bytes{'M', '5', 0, 0, 0, 0}));

  const Bytes stored = {
      'M', '5', 0,    // Camelot
      '?', '?', 0,    // rubbish is kept as found
      'Q', '7', 'x',  // unterminated: cut to two characters
  };
  RecordReader in(stored);
  EXPECT_EQ(readLocation(in), kCamelot);
  const Location rubbish = readLocation(in);
  EXPECT_FALSE(rubbish.isSquare());
  EXPECT_EQ(rubbish.text(), "??");
  EXPECT_EQ(readLocation(in), (Location{'Q', '7'}));
  EXPECT_TRUE(in.ok());
}

}  // namespace
}  // namespace bm2
