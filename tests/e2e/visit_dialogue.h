#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "e2e/door_process.h"
#include "fakes/door_rig.h"

namespace bm2::testing {

// A kingdom installed by the sysop's tool, and a caller on COM1.
struct InstalledKingdom {
  InstalledKingdom() {
    const std::string command = std::string(BM2_SYSOP_PATH) + " init " + dir.path().string() + " --data " +
                                BM2_DATA_DIR + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string dorinfo;
    for (const char* line : {"THE CASTLE BBS", "MERLIN", "AMBROSIUS", "COM1", "38400 BAUD,N,8,1", "0", "JOHN",
                             "SMITH", "Camelot", "1", "100", "30"})
      dorinfo += std::string(line) + "\r\n";
    dir.write("DORINFO1.DEF", dorinfo);
  }
  size_t playersOnRoll() const { return dir.read("bm2/users.bml").size() / 136; }
  TempDir dir;
};

// Answers each of the enrolment's questions once it has been asked whole;
// returns the first that never came, or an empty text. (The line's benchmark
// uses it too, outside any test.) Any launched door that answers prompts
// will do: DoorProcess, or HostLaunch for the hosts' own ways of starting it.
template <class Door>
std::string answerTheScribe(Door& door) {
  const std::pair<const char*, const char*> dialogue[] = {
      {"Press a Key <<*>>", " "},                        // the intro
      {"Press a Key <<*>>", " "},                        // the welcome
      {"(Y/N)\r\n", "y"},                                // citizenship, once its line has ended
      {"a Lord or a Lady?", "lord\r"},
      {"an alias in our kingdom? (Y/N) ", "y"},
      {"known to thy peers.\r\n           ", "Gawain\r"},
      {"Your Grace? (Y/N) ", "y"},
      {"ANSI?  (Y/N) ", "y"},
      {"80 characters in a line?  (Y/N) ", "y"},
      {"Press a Key <<*>>", " "},                        // the incognito remark
  };
  for (const auto& [prompt, keys] : dialogue)
    if (!door.answer(prompt, keys)) return prompt;
  return "";
}

template <class Door>
void enrolAsGawain(Door& door) {
  ASSERT_EQ(answerTheScribe(door), "") << "never asked";
}

// Walks to Camelot's prompt past the status report's pages; the beggar may
// stop the caller on the way, as the dice will, and gets nothing.
template <class Door>
bool reachTheMenu(Door& door) {
  const std::vector<std::string> stops = {"Enter your selection : ", "Do you give him a piece of gold?  ",
                                          "Press a Key <<*>>"};
  for (;;) {
    const auto stop = door.waitForFirst(stops);
    if (!stop) return false;
    if (*stop == 0) return true;
    if (!door.answer(stops[*stop], *stop == 1 ? "n" : " ")) return false;
  }
}

}  // namespace bm2::testing
