// The wizard's riddles as the game keeps them: every record read writes back
// as itself, and a file the sysop's check passes holds riddles that can be
// asked and answered.

#include <cctype>

#include "crown/question_record.h"
#include "fuzz/fuzz_target.h"
#include "sysop/record_check.h"

using namespace bm2;

BM2_FUZZ_HARNESS(question) {
  const std::vector<QuestionRecord> riddles = decodeQuestionFile(input);
  fuzz::require(riddles.size() == input.size() / kQuestionRecordSize, "a whole riddle was left unread");
  const std::vector<std::uint8_t> saved = encodeQuestionFile(riddles);
  fuzz::require(decodeQuestionFile(saved) == riddles, "a riddle changed on its way through the file");
  if (!checkQuestionFile(input).empty()) return;
  fuzz::require(riddles.size() >= kMinRiddles, "the check passed too few riddles");
  for (const QuestionRecord& riddle : riddles) {
    fuzz::require(!riddle.question.empty() && riddle.question.size() <= kMaxQuestionLength, "the check passed a question unfit to ask");
    fuzz::require(!riddle.answer.empty() && riddle.answer.size() <= kMaxAnswerLength, "the check passed an answer nobody is told to type");
    for (const char c : riddle.answer)
      fuzz::require(!std::islower(static_cast<unsigned char>(c)), "the check passed an answer no typed answer can match");
  }
}
