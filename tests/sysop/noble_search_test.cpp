#include "sysop/noble_search.h"

#include <gtest/gtest.h>

#include <vector>

namespace bm2 {
namespace {

// Isolde Fenn plays as Isolde; two nobles share the word "Sir"; a record
// called "Lady Jane" belongs to a Lord.
const std::vector<Player>& roll() {
  static const std::vector<Player> nobles = {newPlayer("Isolde Fenn", "Isolde", true, false, false, "1/4/27"),
          newPlayer("John Smith", "Sir John", true, false, true, "1/4/27"),
          newPlayer("Kay Hart", "Sir Kay", true, false, true, "1/4/27"),
          newPlayer("Jane Doe", "Lady Jane", true, false, true, "1/4/27")};
  return nobles;
}

// The roll as the tool searches it: each noble where he stands.
std::vector<const Player*> rollToSearch() {
  std::vector<const Player*> nobles;
  for (const Player& noble : roll()) nobles.push_back(&noble);
  return nobles;
}

TEST(NobleSearchTest, FindsByWholeNameThenTitleThenAnyWholeWords) {
  const std::vector<const Player*> nobles = rollToSearch();
  const struct {
    const char* name;
    std::size_t noble;
  } cases[] = {
      {"isolde fenn", 0},   // the BBS name
      {"Lady Isolde", 0},   // the kingdom name with her title
      {"Fenn", 0},          // one whole word of the BBS name
      {"SMITH", 1},         // in any case
      {"Sir Kay", 2},       // the kingdom name as it stands
      {"Hart Kay", 2},      // words from both names, in any order
      {"Lady Jane", 3},     // as it stands, before a title is looked for
      {"Lord Lady Jane", 3},
  };
  for (const auto& each : cases) {
    const NobleSearch search = findNoble(nobles, each.name);
    EXPECT_EQ(search.found, each.noble) << each.name << ": " << search.refusal;
  }
}

TEST(NobleSearchTest, WordsOfSeveralOrOfNoneFindNobody) {
  const std::vector<const Player*> nobles = rollToSearch();
  const struct {
    const char* name;
    const char* refusal;
  } cases[] = {
      {"Sir", "Several on the roll are called Sir: John Smith (Sir John), Kay Hart (Sir Kay). Give more of the name."},
      {"Isol", "Nobody on the roll is called Isol. The closest: Isolde Fenn (Isolde)"},
      {"Lord Isolde", "Nobody on the roll is called Lord Isolde."},  // not her title, and not a word of hers
      {"", "Nobody on the roll is called ."},
  };
  for (const auto& each : cases) {
    const NobleSearch search = findNoble(nobles, each.name);
    EXPECT_FALSE(search.found) << each.name;
    EXPECT_EQ(search.refusal.rfind(each.refusal, 0), 0u) << each.name << ": " << search.refusal;
  }
}

}  // namespace
}  // namespace bm2
