#include "sysop/riddle_source.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace bm2 {
namespace {

// Fourteen good riddles on lines 2 to 15 after a comment, then `extra`.
std::string riddlesText(std::string_view extra = "") {
  std::string text = "# QUESTION|ANSWER\n";
  // Riddle i stands on line i + 1 and its answer is i + 1, so the answers run from 2 to 15 and
  // stay within the length limit.
  for (int i = 1; i <= 14; ++i) text += "What is " + std::to_string(i) + " and 1?|" + std::to_string(i + 1) + "\n";
  return text + std::string(extra);
}

TEST(RiddleSourceTest, ReadsQuestionsAndAnswersInOrder) {
  // The blank line, the spaces round both texts, the CR and the closing comment must all vanish,
  // leaving one more riddle.
  const RiddleSource source =
      parseRiddles(riddlesText("\n  What runneth but never walketh? |  RIVR \r\n# the end\n"));
  ASSERT_TRUE(source.problems.empty()) << describe(source.problems.front());
  ASSERT_EQ(source.riddles.size(), 15u);
  EXPECT_EQ(source.riddles[0], (QuestionRecord{"What is 1 and 1?", "2"}));
  EXPECT_EQ(source.riddles[14], (QuestionRecord{"What runneth but never walketh?", "RIVR"}));
}

TEST(RiddleSourceTest, FaultyRiddlesAreReportedOnTheirLines) {
  struct Case {
    std::string_view name;
    std::string_view line;
    std::string_view says;
  };
  // RAVEN has five letters against the four allowed, and the long question has 46 characters
  // against 41.
  const Case cases[] = {
      {"no separator", "What is black and white", "no '|'"},
      {"empty answer", "What is nothing?|", "the answer is empty"},
      {"empty question", "|NONE", "the question is empty"},
      {"answer too long", "What flieth by night?|RAVEN", "longer than the four"},
      {"answer in lower case", "What barketh?|Dog", "lower case"},
      {"question too long", "What goeth on four legs, then two, then three?|MAN", "at most 41"},
  };
  for (const Case& c : cases) {
    const RiddleSource source = parseRiddles(riddlesText(std::string(c.line) + "\n"));
    // Exactly one problem is wanted: the fourteen good riddles still meet the minimum, so a
    // rejected fifteenth must not be reported as a shortage too.
    ASSERT_EQ(source.problems.size(), 1u) << c.name;
    EXPECT_EQ(source.problems[0].line, 16) << c.name;
    EXPECT_NE(source.problems[0].message.find(c.says), std::string::npos)
        << c.name << ": " << describe(source.problems[0]);
  }
}

TEST(RiddleSourceTest, FewerThanFourteenRiddlesIsAProblemOfTheFile) {
  std::string text = riddlesText();
  // The last "What" begins riddle 14, so cutting from there to the end leaves thirteen whole
  // lines.
  text.erase(text.rfind("What"));  // drop the last riddle
  const RiddleSource source = parseRiddles(text);
  ASSERT_EQ(source.problems.size(), 1u);
  // The problem belongs to no single line, so its description gives the file name without a line
  // number.
  EXPECT_EQ(describe(source.problems[0]),
            "riddles.txt: has 13 riddles; the wizard needs at least 14 (8 tests, then 6 second riddles)");
}

}  // namespace
}  // namespace bm2
