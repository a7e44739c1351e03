/*
 * Pins down the riddle file as 48-byte records, 42 for the question and 6 for the answer, by
 * encoding lists of riddles and decoding bytes laid out by hand. Both directions keep the last
 * byte of a field for its terminator, and decoding passes over an incomplete record at the end.
 */
#include "crown/question_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/annotated_bytes.h"

namespace bm2 {
namespace {

using test::Bytes;
using test::cat;
using test::field;

// Two riddles are needed to show that the second starts right at 48, with no gap, and that its
// answer lies at 48 + 42 = 90.
TEST(QuestionRecordTest, RecordsLieAtTheirOffsets) {
  const std::vector<QuestionRecord> riddles = {
      {"What hath a neck but no head?", "BOTL"},
      {"How many legs hath a knight's horse?", "4"},
  };
  const Bytes want = cat({
      field("What hath a neck but no head?", 42),          //  0 question
      field("BOTL", 6),                                    // 42 answer
      field("How many legs hath a knight's horse?", 42),   // 48 question
      {'4', 0, 0, 0, 0, 0},                                // 90 answer
  });
  EXPECT_EQ(encodeQuestionFile(riddles), want);
  EXPECT_EQ(decodeQuestionFile(want), riddles);
}

// Room for the NUL leaves 41 letters of the question and 5 of the answer, so "ABCDEFGH" is stored
// as "ABCDE".
TEST(QuestionRecordTest, TextsTooLongKeepTheirTerminator) {
  const std::string question(50, 'Q');
  const Bytes bytes = encodeQuestionFile(std::vector<QuestionRecord>{{question, "ABCDEFGH"}});
  ASSERT_EQ(bytes.size(), kQuestionRecordSize);
  EXPECT_EQ(bytes, cat({field(std::string(41, 'Q'), 42), field("ABCDE", 6)}));
}

TEST(QuestionRecordTest, AFieldWithoutTerminatorIsCutToFit) {
  // A damaged file: no NUL anywhere in the record.
  const Bytes bytes(kQuestionRecordSize, 'X');
  const std::vector<QuestionRecord> riddles = decodeQuestionFile(bytes);
  ASSERT_EQ(riddles.size(), 1u);
  // The last byte of the field is given up even though it holds a letter, and the question does
  // not run on into the answer behind it.
  EXPECT_EQ(riddles[0].question, std::string(41, 'X'));
  EXPECT_EQ(riddles[0].answer, "XXXXX");
}

TEST(QuestionRecordTest, APieceOfARecordAtTheEndIsLeftOut) {
  // 48 bytes and 30 more: the fragment is dropped although its question could be read.
  Bytes bytes = cat({field("Riddle", 42), field("ME", 6), field("Half a riddle", 30)});
  const std::vector<QuestionRecord> riddles = decodeQuestionFile(bytes);
  EXPECT_EQ(riddles, (std::vector<QuestionRecord>{{"Riddle", "ME"}}));
}

}  // namespace
}  // namespace bm2
