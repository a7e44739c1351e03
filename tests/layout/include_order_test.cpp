// The rooms of src/ stand in the order docs/layout.md gives, and every
// include runs downward in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/door_rig.h"

namespace bm2 {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, not an error. For the layout page that
// means no rooms at all, which the comparison with the folders then reports.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The rooms of the layout page, bottom first: each numbered line names its
// rooms in backticks (`realm/`); rooms on one line stand side by side.
std::map<std::string, int> roomsOfThePage(const std::string& page) {
  std::map<std::string, int> rank;
  const std::regex item(R"(^\d+\.\s+(.*)$)");
  // A name counts as a room only in backticks and with its closing slash, in lower-case letters
  // and underscores.
  const std::regex room(R"(`([a-z_]+)/`)");
  std::istringstream lines(page);
  // The level comes from counting the numbered lines, not from the numbers written on them.
  int level = 0;
  for (std::string line; std::getline(lines, line);) {
    std::smatch found;
    if (!std::regex_match(line, found, item)) continue;
    ++level;
    // Only the rooms named before the line's dash are its own.
    const std::string head = found[1].str().substr(0, found[1].str().find(" — "));
    // The iterator points into head, so head must be a named string that outlives the loop. A room
    // named on two lines would keep the later level.
    for (std::sregex_iterator it(head.begin(), head.end(), room), end; it != end; ++it) rank[(*it)[1]] = level;
  }
  return rank;
}

// Every include of a file under `src` that reaches a room at its own level
// or above, as "file:line: includes \"x/y.h\"", and every room missing from
// the page.
std::vector<std::string> includesAgainstTheOrder(const fs::path& src, const std::map<std::string, int>& rank) {
  std::vector<std::string> faults;
  // Angle-bracket includes and quoted ones without a folder do not match, so they are never
  // judged.
  const std::regex include(R"(^\s*#\s*include\s+"([a-z_]+)/[^"]+")");
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), src);
    // The first part of the relative path is the room. A file lying directly in src would give its
    // own name here and be reported as a room missing from the page.
    const std::string from = relative.begin()->string();
    const auto own = rank.find(from);
    // With no rank there is nothing to compare, so the file is reported once and its includes are
    // passed over.
    if (own == rank.end()) {
      faults.push_back(relative.string() + ": the room " + from + "/ is not on the layout page");
      continue;
    }
    std::istringstream lines(readText(entry.path()));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      // Counted before any line is skipped, so blank lines and other code still move the reported
      // line number.
      ++number;
      std::smatch found;
      if (!std::regex_search(line, found, include)) continue;
      const std::string to = found[1];
      if (to == from) continue;
      const auto target = rank.find(to);
      // An include within one room has already been let through. A target on the same level is a
      // fault, as is one the page does not name.
      if (target == rank.end() || target->second >= own->second)
        faults.push_back(relative.string() + ":" + std::to_string(number) + ": includes " + line.substr(line.find('"')));
    }
  }
  // Directory iteration has no fixed order, so sorting is what lets a test compare the whole list.
  std::sort(faults.begin(), faults.end());
  return faults;
}

std::string listed(const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& fault : faults) out += fault + "\n";
  return out;
}

TEST(IncludeOrderTest, ThePageNamesEveryRoomOfTheSourceOnce) {
  const std::map<std::string, int> rank = roomsOfThePage(readText(fs::path(BM2_SOURCE_DIR) / "docs" / "layout.md"));
  std::set<std::string> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(BM2_SOURCE_DIR) / "src"))
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  std::set<std::string> rooms;
  for (const auto& [room, level] : rank) rooms.insert(room);
  // Comparing the sets catches both a folder the page forgets and a room the page names that has
  // no folder.
  EXPECT_EQ(rooms, folders);
  // These pin the direction of the ranks, with the lowest room at 1, and show that two rooms on
  // one line share a level.
  EXPECT_EQ(rank.at("platform"), 1);
  EXPECT_EQ(rank.at("entry"), rank.at("sysop"));
}

TEST(IncludeOrderTest, EveryIncludeOfTheSourceRunsDownward) {
  const std::map<std::string, int> rank = roomsOfThePage(readText(fs::path(BM2_SOURCE_DIR) / "docs" / "layout.md"));
  const std::vector<std::string> faults = includesAgainstTheOrder(fs::path(BM2_SOURCE_DIR) / "src", rank);
  EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST(IncludeOrderTest, AnIncludeUpwardOrBesideIsNamedWithItsFileAndLine) {
  testing::TempDir tree;
  const fs::path src = tree.path() / "src";
  for (const char* room : {"platform", "door", "visit", "entry", "sysop"}) fs::create_directories(src / room);
  tree.write("src/door/terminal.cpp",
             "#include \"door/terminal.h\"\n#include \"platform/line.h\"\n\n#include \"visit/departure.h\"\n");
  // Going from level 4 to visit at 3 is allowed, but sysop shares level 4 with entry and is a
  // fault.
  tree.write("src/entry/entry.cpp", "#include \"visit/arrival.h\"\n#include \"sysop/roll_keeping.h\"\n");
  tree.write("src/visit/departure.cpp", "#include <string>\n#include \"door/terminal.h\"\n");
  tree.write("src/sysop/tool.cpp", "#include \"nowhere/thing.h\"\n");
  const std::map<std::string, int> rank =
      roomsOfThePage("1. `platform/` — the bottom\n2. `door/` — the shell\n3. `visit/` — a visit\n"
                     "4. `entry/` and `sysop/` — the programs\n");
  const std::vector<std::string> want = {
      "door/terminal.cpp:4: includes \"visit/departure.h\"",
      "entry/entry.cpp:2: includes \"sysop/roll_keeping.h\"",
      "sysop/tool.cpp:1: includes \"nowhere/thing.h\"",
  };
  EXPECT_EQ(includesAgainstTheOrder(src, rank), want);

  fs::create_directories(src / "stray");
  // Even an empty file is enough to have its unlisted room reported, since the room is checked
  // before the file is read.
  tree.write("src/stray/lost.cpp", "");
  const std::vector<std::string> faults = includesAgainstTheOrder(src, rank);
  EXPECT_NE(std::find(faults.begin(), faults.end(), "stray/lost.cpp: the room stray/ is not on the layout page"),
            faults.end());
}

}  // namespace
}  // namespace bm2
