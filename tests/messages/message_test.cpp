/*
 * Checks how a letter is turned into its fixed-size record and back. The two helpers run the codec
 * over a byte buffer, and the tests compare the result with records laid out by hand, field by
 * field, so an error made alike in writing and reading cannot hide. The later tests push on the
 * edges: text too long, characters that must not pass, fields with no terminator and a record one
 * byte short.
 */
#include "messages/message.h"

#include <gtest/gtest.h>

#include <string>

#include "text/clean_text.h"
#include "state/annotated_bytes.h"

namespace bm2 {
namespace {

using test::Bytes;
using test::cat;
using test::field;

Bytes encoded(const Message& message) {
  Bytes bytes;
  RecordWriter out(bytes);
  encodeMessage(out, message);
  return bytes;
}

std::optional<Message> decoded(const Bytes& bytes) {
  RecordReader in(bytes);
  return decodeMessage(in);
}

const Message kLetter = {
    "LORD ARTHUR", "12/20/26", {"The bridge at K4", "is fallen.", "", "Ride with care."}, "Lady Gwen"};

// Each width counts one byte for the terminator, so a field of 37 holds 36 characters. The offsets
// add up to 210 + 37 = 247 bytes, which must equal kMessageSize.
const Bytes kLetterBytes = cat({
    field("LORD ARTHUR", 37),       // 0: to
    field("12/20/26", 9),           // 37: date
    field("The bridge at K4", 41),  // 46: line 1
    field("is fallen.", 41),        // 87: line 2
    field("", 41),                  // 128: line 3
    field("Ride with care.", 41),   // 169: line 4
    field("Lady Gwen", 37),         // 210: from
});

TEST(LetterCodecTest, FieldsLieAtTheirOffsetsBothWays) {
  ASSERT_EQ(kLetterBytes.size(), kMessageSize);
  EXPECT_EQ(encoded(kLetter), kLetterBytes);
  EXPECT_EQ(decoded(kLetterBytes), kLetter);
}

TEST(LetterCodecTest, LongTextsAreCutToTheirOwnFields) {
  const std::string name(50, 'N');
  const std::string line(60, 'L');
  const Message tooLong = {name, "12/20/2026", {line, line, line, line}, name};
  // The date is cut like the names: ten characters go into a field of nine, so "12/20/2026" is
  // stored as "12/20/20".
  const Bytes bytes = encoded(tooLong);
  const Bytes line40 = field(std::string(40, 'L'), 41);
  EXPECT_EQ(bytes, cat({field(std::string(36, 'N'), 37), field("12/20/20", 9), line40, line40, line40, line40,
                        field(std::string(36, 'N'), 37)}));
}

TEST(LetterCodecTest, UnprintableCharactersNeverReachTheFile) {
  const Message sly = {"LORD \x1b[5mARTHUR", "12/20/26",
                       {"Hail\x1b[2J friend\a", "tab\there", "line\r\nbreak", "caf\xe9"}, "Lady\x7f Gwen"};
  // Only the unprintable bytes go. The rest of an escape sequence, such as "[5m", is printable and
  // stays as plain text.
  EXPECT_EQ(encoded(sly), cat({field("LORD [5mARTHUR", 37), field("12/20/26", 9), field("Hail[2J friend", 41),
                               field("tabhere", 41), field("linebreak", 41), field("caf", 41),
                               field("Lady Gwen", 37)}));
  // Nor a reader's screen, when the file was written some other way.
  Bytes dirty = kLetterBytes;
  dirty[46] = 0x1b;
  EXPECT_EQ(decoded(dirty)->lines[0], "he bridge at K4");
}

TEST(LetterCodecTest, FieldsWithoutTerminatorAndShortRecords) {
  // With no zero byte anywhere, a field must end at its width less one and not run on into the
  // next.
  Bytes full(kMessageSize, 'x');
  const std::optional<Message> message = decoded(full);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->to, std::string(36, 'x'));
  EXPECT_EQ(message->date, std::string(8, 'x'));
  EXPECT_EQ(message->lines[3], std::string(40, 'x'));
  EXPECT_EQ(message->from, std::string(36, 'x'));

  Bytes shortRecord = kLetterBytes;
  shortRecord.pop_back();
  // The reader is made here and not through decoded(), because its ok() is examined after the
  // failed read.
  RecordReader in(shortRecord);
  EXPECT_FALSE(decodeMessage(in));
  EXPECT_FALSE(in.ok());
}

TEST(LetterTextTest, KeepsOnlyPrintableAscii) {
  EXPECT_EQ(cleanPlayerText(" Sir Kay, ~the {bold}! "), " Sir Kay, ~the {bold}! ");
  // The explicit length of 9 carries the string past its zero byte. The literal is split after
  // \x1f and \x7f because "c" and "d" would otherwise be read as further hex digits.
  EXPECT_EQ(cleanPlayerText(std::string("a\0b\x1f" "c\x7f" "d\x80\xff", 9)), "abcd");
  EXPECT_EQ(cleanPlayerText("\x1b\x1b"), "");
}

}  // namespace
}  // namespace bm2
