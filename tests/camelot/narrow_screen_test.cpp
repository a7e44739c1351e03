// The screens a caller with 40 columns reads most: Camelot's menu, his
// status and the scribes' help (the taxman's count is with the taxman).

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "camelot/camelot_menu.h"
#include "camelot/status_report.h"
#include "door/textlib.h"
#include "realm/realm_rig.h"

namespace bm2 {
namespace {

using testing::centred;
using testing::RealmRig;

// Lord Gawain with his screen set to 40 columns.
struct NarrowRig : RealmRig {
  NarrowRig() {
    rs.player.flags |= kNarrowScreenFlag;
    rs.lineLength = 40;
  }
};

// The widest line the console showed: a carriage return goes back to the
// line's start (the pause wipes its prompt so), a clear starts afresh.
std::size_t widest(const std::string& shown) {
  constexpr std::string_view kClear = "<clear>";
  std::size_t most = 0, column = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown.compare(i, kClear.size(), kClear) == 0) {
      i += kClear.size() - 1;
      column = 0;
    } else if (shown[i] == '\n' || shown[i] == '\r') {
      column = 0;
    } else {
      most = std::max(most, ++column);
    }
  }
  return most;
}

TEST(NarrowScreenTest, CamelotsQuestionIsCentredInTwoPieces) {
  NarrowRig rig;
  rig.press("t");
  camelotMenu(rig.rs);
  EXPECT_TRUE(rig.shows(centred("Which of these wondrous things", 40) + centred("wouldst thou choose to do?", 40)))
      << rig.console.shown;
  EXPECT_TRUE(rig.shows("NARROW MENU\r\n"));
  EXPECT_LE(widest(rig.console.shown), 40u) << rig.console.shown;
}

TEST(NarrowScreenTest, TheStatusReportNamesTheSquareWholeAndCutsItsRule) {
  NarrowRig rig;
  rig.rs.player.lastDate = "12/22/26";
  rig.rs.kingdom.dragonHoard = 1000;
  rig.rs.dragonSquare = *Location::parse("E4");
  rig.press("      ");
  subjectStatus(rig.rs);
  EXPECT_TRUE(rig.shows(centred("Thou art at M5 which is the city of", 40) + centred("Camelot", 40)))
      << rig.console.shown;
  EXPECT_TRUE(rig.shows(centred("Here be the fiefs of Lord Gawain", 40) + " " + std::string(37, '~') + "\r\n"))
      << rig.console.shown;
  EXPECT_LE(widest(rig.console.shown), 40u) << rig.console.shown;
}

// The words of a text in order, however its lines fall.
std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(NarrowScreenTest, AHelpChapterBreaksOnlyBetweenWords) {
  NarrowRig rig;
  std::filesystem::copy_file(std::filesystem::path(BM2_DATA_DIR) / "instruct.bml", rig.dir.path() / "bm2/instruct.bml",
                             std::filesystem::copy_options::overwrite_existing);
  const std::string file = rig.dir.read("bm2/instruct.bml");
  const std::size_t from = file.find("* 3");
  const std::size_t to = file.find("\n*", from);
  ASSERT_NE(to, std::string::npos);
  const std::string chapter = file.substr(from + 2, to - from - 2);
  ASSERT_GT(widest(chapter), 70u) << "a chapter written for 80 columns";

  rig.press("3 q ");
  choiceViewer(rig.rs, "instruct.bml");
  const std::string& shown = rig.console.shown;
  const std::size_t start = shown.find("3  Taxes");
  const std::size_t end = shown.find("<<*>> Press a Key", start);
  ASSERT_NE(end, std::string::npos) << shown;
  const std::string seen = shown.substr(start, end - start);
  EXPECT_EQ(wordsOf(seen), wordsOf(chapter));
  EXPECT_LE(widest(seen), 40u) << seen;
}

}  // namespace
}  // namespace bm2
