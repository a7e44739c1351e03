#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "e2e/door_process.h"
#include "e2e/visit_dialogue.h"

namespace bm2 {
namespace {

using testing::DoorProcess;
using testing::InstalledKingdom;
using testing::reachTheMenu;

// The lines the caller's screen showed, colour sequences and bells taken
// out; a carriage return alone goes back to the line's start.
std::vector<std::string> screenLines(const std::string& sent) {
  const std::string plain = std::regex_replace(sent, std::regex("\x1b\\[[0-9;]*[A-Za-z]|\a"), "");
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') continue;
    if (plain[i] == '\n') {
      lines.emplace_back();
    } else if (plain[i] == '\r') {
      lines.back().clear();
    } else {
      lines.back() += plain[i];
    }
  }
  return lines;
}

// The lines of the sysop's intro art, which goes out as it was drawn.
std::set<std::string> introLines() {
  std::ifstream art(std::filesystem::path(BM2_DATA_DIR) / "intro.bml");
  std::set<std::string> lines;
  for (std::string line; std::getline(art, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.insert(line);
  }
  return lines;
}

// Every line is within 40 columns but the intro's, which came whole.
void expectNoLineWiderThanForty(const std::string& sent, std::string_view call) {
  const std::set<std::string> art = introLines();
  std::size_t drawn = 0;
  for (const std::string& line : screenLines(sent)) {
    if (art.contains(line)) {
      ++drawn;
      continue;
    }
    EXPECT_LE(line.size(), 40u) << call << ": [" << line << "]";
  }
  EXPECT_GE(drawn, art.size() - 1) << call << ": the intro as drawn";
}

TEST(NarrowVisitTest, ACallerWithFortyColumnsGetsNoLineWiderThanHisScreen) {
  InstalledKingdom kingdom;
  {
    DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
    ASSERT_EQ(testing::answerTheScribe(door, "Gawain", false), "");
    ASSERT_TRUE(reachTheMenu(door));
    ASSERT_TRUE(door.answer("Enter your selection : ", "a"));
    ASSERT_TRUE(door.answer("Enter choice : ", "3"));
    // The chapter is longer than his screen: it pauses on the way.
    int pauses = 0;
    const std::vector<std::string> stops = {"Enter choice : ", "Press a Key <<*>>"};
    for (std::optional<std::size_t> stop; (stop = door.waitForFirst(stops)) == std::optional<std::size_t>(1); ++pauses)
      ASSERT_TRUE(door.answer(stops[1], " "));
    EXPECT_GE(pauses, 2);
    ASSERT_TRUE(door.answer("Enter choice : ", "q"));
    ASSERT_TRUE(reachTheMenu(door));  // past the pause, and the beggar should he come
    // The tables: the rankings, the rulers, the options and the taxman's count.
    for (const char* table : {"r", "l"}) {
      ASSERT_TRUE(door.answer("Enter your selection : ", table));
      ASSERT_TRUE(reachTheMenu(door)) << table;
    }
    ASSERT_TRUE(door.answer("Enter your selection : ", "e"));
    ASSERT_TRUE(door.answer("Enter your selection : ", "q"));
    ASSERT_TRUE(reachTheMenu(door));
    ASSERT_TRUE(door.answer("Enter your selection : ", "q"));
    ASSERT_EQ(testing::walkTo(door, {"What wouldst thou do now?"}), std::optional<std::size_t>(0));  // past the taxman's pages
    ASSERT_TRUE(door.answer("What wouldst thou do now?", "x"));
    EXPECT_EQ(door.exitCode(), 0);

    // From the first screen on, the game knows his screen: he was asked first.
    const std::string& sent = door.received;
    EXPECT_LT(sent.find("characters in a line?  (Y/N) "), sent.find("Welcome to Brandmere! II"));
    EXPECT_NE(sent.find("        Welcome to Brandmere! II      \r\n"), std::string::npos);
    EXPECT_NE(sent.find("     Which of these wondrous things   \r\n       wouldst thou choose to do?     \r\n"),
              std::string::npos);
    EXPECT_NE(sent.find("  Thou art at M5 which is the city of \r\n"), std::string::npos);
    EXPECT_NE(sent.find("Taxes, the Taxman and the Vault"), std::string::npos) << "the chapter was shown";
    EXPECT_NE(sent.find("PLAYER (alias=*) WEALTH  SITUATION FIEFS"), std::string::npos);
    EXPECT_NE(sent.find("Monarch's Name        Date Reign (Days)"), std::string::npos);
    EXPECT_NE(sent.find("L  Length of a line, currently set to 40"), std::string::npos);
    EXPECT_NE(sent.find("                              ~~~~~~~~~\r\n"), std::string::npos) << "the taxman counted";
    expectNoLineWiderThanForty(sent, "the newcomer");
  }
  // His next call: his record says 40 columns before the first screen.
  DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  ASSERT_TRUE(reachTheMenu(door));
  door.type("x");
  EXPECT_EQ(door.exitCode(), 0);
  EXPECT_EQ(door.received.find("characters in a line?"), std::string::npos);
  EXPECT_NE(door.received.find("        Welcome to Brandmere! II      \r\n"), std::string::npos);
  EXPECT_NE(door.received.find("  Prithee be patient as thy arrival is\r\n"), std::string::npos) << door.received;
  expectNoLineWiderThanForty(door.received, "the known caller");
}

}  // namespace
}  // namespace bm2
