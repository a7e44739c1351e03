#include <gtest/gtest.h>

#include <regex>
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

TEST(NarrowVisitTest, ACallerWithFortyColumnsGetsNoLineWiderThanHisScreen) {
  InstalledKingdom kingdom;
  DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", "stdio"}});
  ASSERT_EQ(testing::answerTheScribe(door, "Gawain", false), "");
  ASSERT_TRUE(reachTheMenu(door));
  const std::size_t chosen = door.received.rfind("80 characters in a line?");
  ASSERT_TRUE(door.answer("Enter your selection : ", "a"));
  ASSERT_TRUE(door.answer("Enter choice : ", "3"));
  ASSERT_TRUE(door.answer("Press a Key <<*>>", " "));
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
  ASSERT_TRUE(door.answer("Press a Key <<*>>", " "));
  ASSERT_TRUE(door.answer("What wouldst thou do now?", "x"));
  EXPECT_EQ(door.exitCode(), 0);

  // From his answer on, the game knows his screen.
  const std::string narrow = door.received.substr(chosen);
  EXPECT_NE(narrow.find("     Which of these wondrous things   \r\n       wouldst thou choose to do?     \r\n"),
            std::string::npos);
  EXPECT_NE(narrow.find("  Thou art at M5 which is the city of \r\n"), std::string::npos);
  EXPECT_NE(narrow.find("Taxes, the Taxman and the Vault"), std::string::npos) << "the chapter was shown";
  EXPECT_NE(narrow.find("PLAYER (alias=*) WEALTH  SITUATION FIEFS"), std::string::npos);
  EXPECT_NE(narrow.find("Monarch's Name        Date Reign (Days)"), std::string::npos);
  EXPECT_NE(narrow.find("L  Length of a line, currently set to 40"), std::string::npos);
  EXPECT_NE(narrow.find("                              ~~~~~~~~~\r\n"), std::string::npos) << "the taxman counted";
  for (const std::string& line : screenLines(narrow)) EXPECT_LE(line.size(), 40u) << "[" << line << "]";
}

}  // namespace
}  // namespace bm2
