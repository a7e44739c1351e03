#include <gtest/gtest.h>

#include <string>

#include "e2e/door_process.h"
#include "e2e/visit_dialogue.h"

namespace bm2 {
namespace {

using testing::CallerEnd;
using testing::DoorProcess;
using testing::InstalledKingdom;
using testing::reachTheMenu;

// A newcomer's whole visit with the same dice, up to X at Camelot's menu.
std::string visit(CallerEnd end, const std::string& lineSpec) {
  InstalledKingdom kingdom;
  DoorProcess door(kingdom.dir.path(), {"DI"}, {{"BM2_LINE", lineSpec}, {"BM2_SEED", "4242"}}, end);
  if (const std::string missing = testing::answerTheScribe(door); !missing.empty()) {
    ADD_FAILURE() << lineSpec << ": never asked " << missing;
    return "";
  }
  EXPECT_TRUE(reachTheMenu(door)) << lineSpec;
  door.type("x");
  EXPECT_EQ(door.exitCode(), 0) << lineSpec;
  EXPECT_EQ(kingdom.playersOnRoll(), 2u) << lineSpec;
  return door.received;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Hosts run native doors on a new pseudo-terminal that is the door's
// controlling terminal, left cooked with echo on. The caller must see exactly
// what a caller on a socket sees: every byte once, nothing echoed by the
// terminal driver, whichever way the line is named.
TEST(DoorPtyTest, ACallerOnAPseudoTerminalSeesEveryScreenOnce) {
  const std::string onSocket = visit(CallerEnd::Socket, "stdio");
  ASSERT_EQ(occurrences(onSocket, "a Lord or a Lady?"), 1u);
  for (const std::string& spec : {std::string("stdio"), std::string("fd:3"), std::string(testing::kPtyPath)}) {
    const std::string onPty = visit(CallerEnd::Pty, spec);
    EXPECT_EQ(occurrences(onPty, "a Lord or a Lady?"), 1u) << spec;
    EXPECT_EQ(onPty, onSocket) << spec;
  }
}

}  // namespace
}  // namespace bm2
