#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "state/record_codec.h"

namespace bm2 {

// Bytes of one riddle in bm2/question.bml: the question, then the answer.
inline constexpr std::size_t kQuestionWidth = 42;
inline constexpr std::size_t kAnswerWidth = 6;
inline constexpr std::size_t kQuestionRecordSize = kQuestionWidth + kAnswerWidth;
static_assert(kQuestionRecordSize == 48);

// The longest riddle the wizard can ask on one centred line.
inline constexpr std::size_t kMaxQuestionLength = kQuestionWidth - 1;
// Players are told every answer has four characters or less.
inline constexpr std::size_t kMaxAnswerLength = 4;
// The wizard's eight test riddles come first, then six second riddles.
inline constexpr std::size_t kTestRiddles = 8;
inline constexpr std::size_t kSecondRiddles = 6;
inline constexpr std::size_t kMinRiddles = kTestRiddles + kSecondRiddles;

// One of the wizard's riddles. The answer is kept in upper case, digits for
// numbers, since what the noble types is turned to upper case and compared
// exactly.
struct QuestionRecord {
  std::string question;
  std::string answer;
  friend bool operator==(const QuestionRecord&, const QuestionRecord&) = default;
};

// Writes one 48-byte record; texts too long for their field are cut so the
// terminator always fits.
void encodeQuestion(RecordWriter& out, const QuestionRecord& record);
// Reads one 48-byte record; nothing when the bytes end inside it.
std::optional<QuestionRecord> decodeQuestion(RecordReader& in);

// The whole riddle file for the given riddles, in order.
std::vector<std::uint8_t> encodeQuestionFile(std::span<const QuestionRecord> records);
// Every whole record of the file, in order; a piece of a record at the end
// is left out.
std::vector<QuestionRecord> decodeQuestionFile(std::span<const std::uint8_t> bytes);

}  // namespace bm2
