// The sysop's riddles.txt: riddles read without problems compile to a file
// that the sysop's check passes and the game reads as the same riddles.

#include "crown/question_record.h"
#include "fuzz/fuzz_target.h"
#include "sysop/record_check.h"
#include "sysop/riddle_source.h"
#include "sysop/source_text.h"

using namespace bm2;

BM2_FUZZ_HARNESS(riddle_source) {
  const RiddleSource source = parseRiddles(fuzz::asText(input));
  if (!source.problems.empty()) return;
  for (const QuestionRecord& riddle : source.riddles)
    fuzz::require(isPlainText(riddle.question) && isPlainText(riddle.answer), "a riddle unfit to show");
  const std::vector<std::uint8_t> compiled = encodeQuestionFile(source.riddles);
  const std::vector<SourceProblem> problems = checkQuestionFile(compiled);
  fuzz::require(problems.empty(), "sound riddles compile to a file the check refuses: " +
                                      (problems.empty() ? std::string() : problems[0].message));
  fuzz::require(decodeQuestionFile(compiled) == source.riddles, "the riddles the game reads are not the sysop's");
}
