/*
 * Checks that checkLibrary finds the faults in a text library that would make the game show the
 * wrong text. A library is a run of sections, each a key line, text lines and a closing "~". Three
 * keys are enough: DUEL1 is contained in DUEL1A, and INN is marked as centred, which brings a
 * tighter line limit. One test holds sound libraries at the limits, the other a table of faults.
 */
#include "sysop/text_check.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "sysop/kingdom_fixture.h"

namespace bm2 {
namespace {

constexpr TextKey kKeys[] = {{"DUEL1"}, {"DUEL1A"}, {"INN", true}};

// The length leaves out the LF, just as the limits of 78 and 77 do.
std::string line(std::size_t length) { return std::string(length, 'x') + "\n"; }


TEST(LibraryCheckTest, SoundLibraryWithLinesAtTheLimits) {
  // 78 characters and LF fit the game's read; 77 still centre.
  const std::string library = "DUEL1\n" + line(78) + "~\nDUEL1A\nA\n~\nINN\n" + line(77) + "~";
  // The last "~" has no line end, and that must be accepted too.
  EXPECT_TRUE(checkLibrary(library, "textmsg.bml", kKeys).empty());
  // CR LF line ends read as LF alone: the same 78 characters fit.
  const std::string dos = "DUEL1\r\n" + std::string(78, 'x') + "\r\n~\r\nDUEL1A\r\nA\r\n~\r\nINN\r\nz\r\n~\r\n";
  EXPECT_TRUE(checkLibrary(dos, "textmsg.bml", kKeys).empty());
}

TEST(LibraryCheckTest, FaultsTheGameWouldShowWrongly) {
  struct Case {
    std::string_view name;
    std::string library;
    int line;
    std::string_view says;
  };
  const std::string duels = "DUEL1\nA mace.\n~\nDUEL1A\nA net.\n~\n";
  // A key is looked for anywhere in a line, so an earlier line that merely contains it would be
  // taken for its section. That is why DUEL1A may not stand before DUEL1, nor "INN" appear in an
  // earlier text. A missing section has no line to point to and gives 0.
  const Case cases[] = {
      {"a longer key before the shorter", "DUEL1A\nA net.\n~\nDUEL1\nA mace.\n~\nINN\nz\n~\n", 1,
       "DUEL1: the line \"DUEL1A\" holds the key before its section at line 4"},
      {"a text line holding a key", "DUEL1\nThe INN burns.\n~\nDUEL1A\nA net.\n~\nINN\nz\n~\n", 2,
       "INN: the line \"The INN burns.\" holds the key before its section at line 7"},
      {"a missing section", duels, 0, "INN: no section"},
      {"a key line with more on it", duels + "INN of the Rose\nz\n~\n", 7, "INN: no key line of its own"},
      {"a section with no text", duels + "INN\n~\nMore.\n~\n", 7, "section INN has no text line"},
      {"a section never closed", duels + "INN\nRooms!\n", 7, "section INN is not closed"},
      {"a centred line too long", duels + "INN\n" + line(78) + "~\n", 8, "at most 77 are centred"},
      {"a line too long for one read", "DUEL1\n" + line(79) + "~\nDUEL1A\nA\n~\nINN\nz\n~\n", 2,
       "the game reads at most 78"},
      {"a CR LF line too long for one read",
       "DUEL1\r\n" + std::string(79, 'x') + "\r\n~\r\nDUEL1A\nA\n~\nINN\nz\n~\n", 2,
       "the game reads at most 78"},
  };
  for (const Case& c : cases) {
    const std::vector<SourceProblem> problems = checkLibrary(c.library, "textmsg.bml", kKeys);
    // One fault must give one problem; a second would mean that the check had lost its place after
    // the first.
    ASSERT_EQ(problems.size(), 1u) << c.name << ":" << sysop_fixture::describeAll(problems);
    EXPECT_EQ(problems[0].line, c.line) << c.name;
    EXPECT_NE(problems[0].message.find(c.says), std::string::npos)
        << c.name << ": " << describe(problems[0]);
  }
}

}  // namespace
}  // namespace bm2
