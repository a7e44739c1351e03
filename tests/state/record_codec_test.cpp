/*
 * Pins down the byte format on which the record files rest: little-endian integers and fixed-width
 * text fields. RecordWriter appends to a byte vector and RecordReader walks over one, each call
 * moving on by the width of its field. The reader keeps a failure flag that sticks, so a caller
 * may read a whole record and ask ok() once at the end.
 */
#include "state/record_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "state/annotated_bytes.h"

namespace bm2 {
namespace {

using test::Bytes;

TEST(RecordCodecTest, IntegersAreLittleEndianBothWays) {
  // Negative numbers are stored in two's complement: -2 in 16 bits is 0xFFFE, written FE FF. The
  // extreme values guard against a lost sign or a narrowed type.
  const Bytes expected = {
      0x34, 0x12,              // u16 0x1234
      0xFE, 0xFF,              // i16 -2
      0x78, 0x56, 0x34, 0x12,  // u32 0x12345678
      0x9C, 0xFF, 0xFF, 0xFF,  // i32 -100
      0x00, 0x80,              // i16 -32768
      0xFF, 0xFF, 0xFF, 0x7F,  // i32 2147483647
  };
  Bytes written;
  RecordWriter out(written);
  out.u16(0x1234);
  out.i16(-2);
  out.u32(0x12345678);
  out.i32(-100);
  out.i16(-32768);
  out.i32(2147483647);
  EXPECT_EQ(written, expected);

  RecordReader in(expected);
  EXPECT_EQ(in.u16(), 0x1234);
  EXPECT_EQ(in.i16(), -2);
  EXPECT_EQ(in.u32(), 0x12345678u);
  EXPECT_EQ(in.i32(), -100);
  EXPECT_EQ(in.i16(), -32768);
  EXPECT_EQ(in.i32(), 2147483647);
  EXPECT_TRUE(in.ok());
  EXPECT_EQ(in.remaining(), 0u);
}

// The width counts the closing NUL, so a field of 5 holds four characters and "Percival" becomes
// "Perc".
TEST(RecordCodecTest, TextIsCutToItsFieldTerminatedAndZeroFilled) {
  struct Case {
    std::string_view name;
    std::string_view text;
    std::size_t width;
    Bytes want;
  };
  // The embedded NUL case passes its length of 5 explicitly, because a string_view made from the
  // bare literal would already end at the NUL and test nothing.
  const Case cases[] = {
      {"short text padded", "Kay", 6, {'K', 'a', 'y', 0, 0, 0}},
      {"exactly width - 1", "Kay", 4, {'K', 'a', 'y', 0}},
      {"long text cut", "Percival", 5, {'P', 'e', 'r', 'c', 0}},
      {"empty text", "", 3, {0, 0, 0}},
      {"embedded NUL ends the text", std::string_view("ab\0cd", 5), 6, {'a', 'b', 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Bytes written;
    RecordWriter out(written);
    out.text(c.text, c.width);
    EXPECT_EQ(written, c.want) << c.name;
  }
}

TEST(RecordCodecTest, TextReadAlwaysEndsWithinItsField) {
  const Bytes bytes = {
      'K', 'e', 0, 'z', 'z',  // text(5): stops at the NUL, rubbish after it
      'A', 'B', 'C', 'D', 'E',  // text(5): no NUL at all
      0x07, 0x00,             // u16 7, read from where the field ended
  };
  // Each text(5) moves on five bytes wherever the NUL stands. The 'z' bytes are skipped and the
  // number after the second field is read from its right place.
  RecordReader in(bytes);
  EXPECT_EQ(in.text(5), "Ke");
  EXPECT_EQ(in.text(5), "ABCD");
  EXPECT_EQ(in.u16(), 7);
  EXPECT_TRUE(in.ok());
}

TEST(RecordCodecTest, ReadPastTheEndFailsAndStaysFailed) {
  const Bytes bytes = {0x01, 0x02, 0x03};
  RecordReader in(bytes);
  EXPECT_EQ(in.u16(), 0x0201);
  EXPECT_TRUE(in.ok());
  // A number that does not fit gives 0, not the half that is left, and the leftover byte counts as
  // used up.
  EXPECT_EQ(in.u16(), 0);  // only one byte left
  EXPECT_FALSE(in.ok());
  EXPECT_EQ(in.remaining(), 0u);
  // Nothing more comes out, even what would have fitted.
  EXPECT_EQ(in.text(1), "");
  EXPECT_EQ(in.i32(), 0);
  EXPECT_FALSE(in.ok());

  RecordReader shortText(bytes);
  // Three bytes cannot fill a field of four, so no partial text comes back.
  EXPECT_EQ(shortText.text(4), "");
  EXPECT_FALSE(shortText.ok());
}

}  // namespace
}  // namespace bm2
