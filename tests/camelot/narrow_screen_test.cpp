// The screens a caller with 40 columns reads most: Camelot's menu, his
// status and the scribes' help (the taxman's count is with the taxman).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "camelot/camelot_menu.h"
#include "camelot/rankings.h"
#include "camelot/status_report.h"
#include "camelot/treasury.h"
#include "crown/monarch_record.h"
#include "door/personal_options.h"
#include "door/textlib.h"
#include "realm/realm_rig.h"

namespace bm2 {
namespace {

using testing::centred;
using testing::count;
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

// What was shown with the pauses and the wiping of their prompts taken out.
std::string withoutPauses(const std::string& shown) {
  return std::regex_replace(shown, std::regex(" *<<\\*>> Press a Key <<\\*>>\r *\r"), "");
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

  rig.press("3    q");  // the chapter, its pages, then back to Camelot
  choiceViewer(rig.rs, "instruct.bml");
  const std::string shown = withoutPauses(rig.console.shown);
  const std::size_t start = shown.find("3  Taxes");
  const std::size_t end = shown.find("<clear>", start);
  ASSERT_NE(end, std::string::npos) << shown;
  const std::string seen = shown.substr(start, end - start);
  EXPECT_EQ(wordsOf(seen), wordsOf(chapter));
  EXPECT_LE(widest(seen), 40u) << seen;
}

// A help chapter longer than the caller's screen pauses before its first
// line would scroll away: every piece between two keys is at most a screen
// less its pause's line. The index's Q leaves at once.
TEST(NarrowScreenTest, AHelpChapterLongerThanTheScreenPausesBeforeItScrolls) {
  struct Case {
    std::string_view name;
    bool narrow;
    char chapter;
    std::optional<int> pageLength;
    int pages;  // pauses in the chapter, its last one included
  };
  const Case cases[] = {
      {"chapter 3 rewrapped at 40", true, '3', std::nullopt, 2},
      {"chapter 8 at 80", false, '8', std::nullopt, 2},
      {"chapter 8 on the host's 30 lines", false, '8', 30, 1},
  };
  for (const Case& c : cases) {
    RealmRig rig;
    if (c.narrow) {
      rig.rs.player.flags |= kNarrowScreenFlag;
      rig.rs.lineLength = 40;
    }
    rig.rs.hostScreen.height = c.pageLength;
    std::filesystem::copy_file(std::filesystem::path(BM2_DATA_DIR) / "instruct.bml",
                               rig.dir.path() / "bm2/instruct.bml", std::filesystem::copy_options::overwrite_existing);
    rig.press(std::string(1, c.chapter) + "    q");
    choiceViewer(rig.rs, "instruct.bml");
    const std::string& shown = rig.console.shown;
    const std::size_t chosen = shown.find(std::string("Enter choice : ") + c.chapter);
    ASSERT_NE(chosen, std::string::npos) << c.name;
    const std::size_t index = shown.find("<clear>", chosen);
    const std::string chapter = shown.substr(chosen, index - chosen);
    EXPECT_EQ(count(chapter, "<<*>> Press a Key <<*>>"), c.pages) << c.name << ":\n" << chapter;
    std::size_t from = 0;
    for (std::size_t pause = chapter.find("Press a Key"); pause != std::string::npos;
         pause = chapter.find("Press a Key", from)) {
      EXPECT_LE(count(chapter.substr(from, pause - from), "\n"), c.pageLength.value_or(24) - 1) << c.name;
      from = pause + 1;
    }
    EXPECT_EQ(count(shown.substr(index), "Press a Key"), 0) << c.name << ": Q leaves without a pause";
    EXPECT_EQ(rig.console.readKey(), -1) << c.name << ": every key was taken";
  }
}

// The screen's lines as the caller sees them: a clear starts afresh, a
// carriage return goes back to the line's start.
std::vector<std::string> screenLines(const std::string& shown) {
  constexpr std::string_view kClear = "<clear>";
  std::vector<std::string> lines(1);
  std::size_t column = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown.compare(i, kClear.size(), kClear) == 0) {
      i += kClear.size() - 1;
      lines.emplace_back();
      column = 0;
    } else if (shown[i] == '\n') {
      lines.emplace_back();
      column = 0;
    } else if (shown[i] == '\r') {
      column = 0;
    } else {
      std::string& line = lines.back();
      if (column < line.size()) {
        line[column] = shown[i];
      } else {
        line += shown[i];
      }
      ++column;
    }
  }
  return lines;
}

// The columns [first, last] of each word of a line.
std::vector<std::pair<std::size_t, std::size_t>> wordColumns(const std::string& line) {
  std::vector<std::pair<std::size_t, std::size_t>> words;
  for (std::size_t at = line.find_first_not_of(' '); at != std::string::npos;) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    words.emplace_back(at, end - 1);
    at = line.find_first_not_of(' ', end);
  }
  return words;
}

bool isNumber(const std::string& word) {
  return word.find_first_not_of("0123456789/-") == std::string::npos && word.find_first_of("0123456789") != std::string::npos;
}

// A table's figure: a number that ends its line or stands before a gap (a
// number in a label's prose has one blank after it).
bool isFigure(const std::string& line, std::size_t first, std::size_t last) {
  return isNumber(line.substr(first, last - first + 1)) &&
         (last + 1 == line.size() || line.compare(last + 1, 2, "  ") == 0);
}

// Every figure of every line of a table ends under a word of its heading
// lines, and each table had figures to look at.
void expectFiguresUnderHeadings(const std::vector<std::string>& lines, const std::vector<std::string>& headings,
                                std::string_view screen) {
  std::vector<std::pair<std::size_t, std::size_t>> under;
  for (const std::string& heading : headings) {
    const auto found = std::find(lines.begin(), lines.end(), heading);
    ASSERT_NE(found, lines.end()) << screen << ": no heading [" << heading << "]";
    for (const auto& word : wordColumns(heading)) under.push_back(word);
  }
  int figures = 0;
  for (const std::string& line : lines) {
    for (const auto& [first, last] : wordColumns(line)) {
      if (!isFigure(line, first, last)) continue;
      ++figures;
      const bool standsUnder =
          std::any_of(under.begin(), under.end(), [&](const auto& word) { return last >= word.first && last <= word.second; });
      EXPECT_TRUE(standsUnder) << screen << ": [" << line << "] column " << last;
    }
  }
  EXPECT_GE(figures, 3) << screen;
}

// Each table the game draws for 80 columns, drawn for 40.
TEST(NarrowScreenTest, EveryTableKeepsItsColumnsAtFortyColumns) {
  struct Case {
    std::string_view screen;
    std::function<void(NarrowRig&)> show;
    std::vector<std::string> headings;
  };
  const Case cases[] = {
      {"the rankings",
       [](NarrowRig& rig) {
         rig.rs.kingdom.counties[kCamelotIndex].guards = 0;
         rig.rs.players.front().purse = 50;
         Player kay = newPlayer("KAY", "Kay of the Long Road Home", true, false, false, "12/22/26");
         kay.purse = 1234567;
         kay.vault = kay.retinue = 0;
         kay.location = Location{'B', '3'};
         rig.rs.players.push_back(kay);
         rig.rs.player.purse = 123456789;  // wider than its column
         rig.rs.player.vault = rig.rs.player.retinue = 0;
         rig.rs.player.bbsName = "JOHN SMITH";
         rig.press(" ");
         showRankings(rig.rs);
       },
       {"PLAYER (alias=*) WEALTH  SITUATION FIEFS"}},
      {"the rulers of Camelot",
       [](NarrowRig& rig) {
         std::vector<std::uint8_t> bytes;
         RecordWriter out(bytes);
         for (const MonarchRecord& ruler : {MonarchRecord{"King Arthur the Impotent of Caerleon", "1/1/26"},
                                            MonarchRecord{"Queen Morgan", "10/11/26"}})
           encodeMonarch(out, ruler);
         rig.dir.write("bm2/monarchs.bml", std::string(bytes.begin(), bytes.end()));
         rig.press(" ");
         showRulers(rig.rs);
       },
       {"                Coronation Length of", "Monarch's Name        Date Reign (Days)"}},
      {"the taxman's count",
       [](NarrowRig& rig) {
         rig.square("M5").city->taxRate = 10;
         rig.rs.player.vault = 1000;
         rig.rs.player.purse = 100;
         rig.rs.player.retinue = 20;
         rig.press("  ");  // more than a screen at 40 columns
         payTaxman(rig.rs);
       },
       {"                              ~~~~~~~~~"}},
  };
  for (const Case& c : cases) {
    NarrowRig rig;
    c.show(rig);
    const std::vector<std::string> lines = screenLines(rig.console.shown);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 40u) << c.screen << ": [" << line << "]";
    expectFiguresUnderHeadings(lines, c.headings, c.screen);
  }
}

TEST(NarrowScreenTest, TheRankingsAndTheRulersCutLongNamesAtOneColumn) {
  NarrowRig rig;
  rig.rs.today = "1/11/26";
  rig.rs.players.front().name = "Arthur Pendragon of Caerleon";
  rig.rs.kingdom.counties[kCamelotIndex].guards = 0;
  rig.rs.players.front().purse = 50;
  rig.rs.player.purse = 12345678;  // a figure one wider than its column
  rig.rs.player.vault = rig.rs.player.retinue = 0;
  std::vector<std::uint8_t> bytes;
  RecordWriter out(bytes);
  encodeMonarch(out, MonarchRecord{"King Arthur Pendragon of Caerleon", "1/1/26"});
  rig.dir.write("bm2/monarchs.bml", std::string(bytes.begin(), bytes.end()));
  rig.press("  ");
  showRankings(rig.rs);
  showRulers(rig.rs);
  EXPECT_TRUE(rig.shows("\r\nLord Gawain  * 12345678  In Camelot    0\r\n")) << rig.console.shown;
  EXPECT_TRUE(rig.shows("\r\nKing Arthur Pe*     550  In Camelot    0\r\n")) << rig.console.shown;
  EXPECT_TRUE(rig.shows("\r\nKing Arthur Pen     1/1/26          10\r\n")) << rig.console.shown;
}

TEST(NarrowScreenTest, TheOptionsStandAtTheLeftEdgeInOneColumn) {
  NarrowRig rig;
  rig.rs.player.flags |= kExpertModeFlag;
  rig.press("q");
  personalOptions(rig.rs);
  EXPECT_TRUE(rig.shows("X  Expert mode, currently set to ON\r\n"
                        "L  Length of a line, currently set to 40\r\n"
                        "A  ANSI mode, currently set to OFF\r\n"
                        "Q  Quit\r\n"))
      << rig.console.shown;
  for (const std::string& line : screenLines(rig.console.shown)) EXPECT_LE(line.size(), 40u) << "[" << line << "]";
}

}  // namespace
}  // namespace bm2
