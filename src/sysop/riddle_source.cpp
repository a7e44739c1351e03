/*
 * Splits each data line of riddles.txt into a question and an answer and keeps the pair only if
 * that line raised no problem. Kept riddles stay in file order, since their place decides how the
 * wizard uses them. A faulty line does not end the reading, so one pass reports the whole file.
 */
#include "sysop/riddle_source.h"

#include "sysop/source_text.h"

namespace bm2 {

RiddleSource parseRiddles(std::string_view text, std::string_view fileName) {
  RiddleSource source;
  const auto problem = [&](int line, std::string message) {
    source.problems.push_back({std::string(fileName), line, std::move(message)});
  };

  const std::vector<SourceLine> lines = dataLines(text);
  for (const SourceLine& line : lines) {
    // The answer never holds a bar, so the last one separates them.
    const std::size_t bar = line.text.rfind('|');
    if (bar == std::string_view::npos) {
      problem(line.number, "no '|' between the question and the answer");
      continue;
    }
    // For "Oak | or ash?|OAK" the last bar leaves the question "Oak | or ash?" and the answer
    // "OAK".
    const std::string_view question = trimBlanks(line.text.substr(0, bar));
    const std::string_view answer = trimBlanks(line.text.substr(bar + 1));
    // Remembered so that the end of the loop can tell whether this line added a problem.
    const std::size_t problemsBefore = source.problems.size();

    if (question.empty()) problem(line.number, "the question is empty");
    if (question.size() > kMaxQuestionLength) {
      problem(line.number, "the question is " + std::to_string(question.size()) +
                               " characters; at most 41 fit the wizard's line");
    }
    if (!isPlainText(question)) problem(line.number, "the question has a character outside plain ASCII");
    if (answer.empty()) problem(line.number, "the answer is empty");
    if (answer.size() > kMaxAnswerLength) {
      problem(line.number, "the answer " + quoted(answer) +
                               " is longer than the four characters the players are promised");
    }
    // Stops at the first bad character, so an answer gets one such report. A byte above 127 is
    // caught either way: it is negative where char is signed and above 126 where it is not.
    for (const char c : answer) {
      if (c >= 'a' && c <= 'z') {
        problem(line.number, "the answer " + quoted(answer) +
                                 " has lower case, which no typed answer can match");
        break;
      }
      if (c < 32 || c > 126) {
        problem(line.number, "the answer has a character outside plain ASCII");
        break;
      }
    }
    if (source.problems.size() == problemsBefore) {
      source.riddles.push_back({std::string(question), std::string(answer)});
    }
  }

  // Counts the lines, not the riddles kept: 14 lines with one at fault give that line's problem
  // but no complaint of too few.
  if (lines.size() < kMinRiddles) {
    problem(0, "has " + std::to_string(lines.size()) +
                   " riddles; the wizard needs at least 14 (8 tests, then 6 second riddles)");
  }
  return source;
}

}  // namespace bm2
