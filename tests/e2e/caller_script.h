#pragma once

// What a caller types on his way into the kingdom, for any launched door
// (DoorProcess, HostLaunch) that can answer prompts.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace bm2::testing {

// Answers each of the enrolment's questions once it has been asked whole.
template <class Door>
void enrolAsGawain(Door& door) {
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
  for (const auto& [prompt, keys] : dialogue) ASSERT_TRUE(door.answer(prompt, keys)) << "never asked: " << prompt;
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
