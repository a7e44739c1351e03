#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/door_process.h"
#include "fakes/door_rig.h"

namespace bm2::testing {

// Installs a new kingdom in `dir` with the sysop's tool.
inline void installKingdom(const TempDir& dir) {
  const std::string command = std::string(BM2_SYSOP_PATH) + " init " + dir.path().string() + " --data " +
                              BM2_DATA_DIR + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

// The BBS hands the line on COM1 to the caller `first` `last`.
inline void callerIs(const TempDir& dir, const std::string& first, const std::string& last) {
  std::string dorinfo;
  for (const std::string& line : {std::string("THE CASTLE BBS"), std::string("MERLIN"), std::string("AMBROSIUS"),
                                  std::string("COM1"), std::string("38400 BAUD,N,8,1"), std::string("0"), first, last,
                                  std::string("Camelot"), std::string("1"), std::string("100"), std::string("30")})
    dorinfo += line + "\r\n";
  dir.write("DORINFO1.DEF", dorinfo);
}

// A kingdom installed by the sysop's tool, and a caller on COM1.
struct InstalledKingdom {
  InstalledKingdom() {
    installKingdom(dir);
    callerIs(dir, "JOHN", "SMITH");
  }
  size_t playersOnRoll() const { return dir.read("bm2/users.bml").size() / 136; }
  TempDir dir;
};

// Answers each of the enrolment's questions once it has been asked whole;
// returns the first that never came, or an empty text. (The line's benchmark
// uses it too, outside any test.) Any launched door that answers prompts
// will do: DoorProcess, or HostLaunch for the hosts' own ways of starting it.
template <class Door>
std::string answerTheScribe(Door& door, const std::string& alias = "Gawain", bool wide = true) {
  // The width is asked before the first screen, unless the host gave it.
  const std::vector<std::string> first = {"characters in a line?  (Y/N) ", "Press a Key <<*>>"};
  if (door.waitForFirst(first, 20) == std::optional<std::size_t>(0) && !door.answer(first[0], wide ? "y" : "n"))
    return first[0];
  const std::pair<std::string, std::string> dialogue[] = {
      {"Press a Key <<*>>", " "},                        // the intro
      {"Press a Key <<*>>", " "},                        // the welcome
      {"(Y/N)\r\n", "y"},                                // citizenship, once its line has ended
      {"a Lord or a Lady?", "lord\r"},
      {"kingdom? (Y/N) ", "y"},  // the tails of the questions, however a narrow screen breaks them
      {"peers.\r\n", alias + "\r"},
      {"Grace? (Y/N) ", "y"},
      {"ANSI?  (Y/N) ", "y"},
      {"Press a Key <<*>>", " "},                        // the incognito remark
  };
  for (const auto& [prompt, keys] : dialogue)
    if (!door.answer(prompt, keys)) return prompt;
  return "";
}

template <class Door>
void enrolAs(Door& door, const std::string& alias) {
  ASSERT_EQ(answerTheScribe(door, alias), "") << "never asked";
}

template <class Door>
void enrolAsGawain(Door& door) {
  enrolAs(door, "Gawain");
}

// Walks to Camelot's prompt past the status report's pages; the beggar may
// stop the caller on the way, as the dice will, and gets nothing.
template <class Door>
bool reachTheMenu(Door& door, double seconds = 10) {
  const std::vector<std::string> stops = {"Enter your selection : ", "Do you give him a piece of gold?  ",
                                          "Press a Key <<*>>"};
  for (;;) {
    const auto stop = door.waitForFirst(stops, seconds);
    if (!stop) return false;
    if (*stop == 0) return true;
    if (!door.answer(stops[*stop], *stop == 1 ? "n" : " ")) return false;
  }
}

// Answers the arrival's pauses, letters (saved), the beggar (nothing) and the
// crown's question of abdication (no) until one of `stops` comes; its index,
// or nullopt when the door fell silent.
template <class Door>
std::optional<std::size_t> walkTo(Door& door, const std::vector<std::string>& stops) {
  std::vector<std::string> all = stops;
  const std::vector<std::pair<std::string, std::string>> answers = {
      {"Press a Key <<*>>", " "},
      {"(S)ave or (D)elete?  ", "s"},
      {"Do you give him a piece of gold?  ", "n"},
      {"Dost thou wish to abdicate the throne?  (Y/N)  ", "n"}};
  for (const auto& [prompt, keys] : answers) all.push_back(prompt);
  for (;;) {
    const std::optional<std::size_t> first = door.waitForFirst(all, 20);
    if (!first || *first < stops.size()) return first;
    if (!door.answer(answers[*first - stops.size()].first, answers[*first - stops.size()].second)) return std::nullopt;
  }
}

}  // namespace bm2::testing
