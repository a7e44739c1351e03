#pragma once

#include <string_view>
#include <vector>

#include "crown/question_record.h"
#include "sysop/source_problem.h"

namespace bm2 {

// The sysop's riddles, riddles.txt: one "QUESTION|ANSWER" a line, blanks
// around either allowed; blank lines and lines starting with '#' are
// comments. The first eight riddles are the wizard's test, the next six his
// second riddle.
struct RiddleSource {
  std::vector<QuestionRecord> riddles;  // sound only when there are no problems
  std::vector<SourceProblem> problems;
};

// Reads riddles.txt's text. A question must fit the wizard's one centred
// line (41 characters); an answer must be what a noble can type back: 1 to
// 4 characters, none of them a lower-case letter, since the typed answer is
// turned to upper case before it is compared. Fewer than 14 riddles is a
// problem of the whole file.
RiddleSource parseRiddles(std::string_view text, std::string_view fileName = "riddles.txt");

}  // namespace bm2
