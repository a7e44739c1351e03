/*
 * Drives the options menu with scripted keys and checks the player's flags, the running settings
 * and the exact screens. Each accepted toggle changes the flag and redraws the menu, so a visit
 * shows one screen more than it has toggles. One rig serves a whole test, so console output and
 * line length carry over from one run to the next.
 */
#include "door/personal_options.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/door_rig.h"

namespace bm2 {
namespace {

using testing::DoorRig;

std::string centred(std::string_view text, std::size_t length = 80) {
  // Left padding rounds down, and the row is filled to two columns short of the length: 26
  // characters at 80 get 27 blanks before and 25 after.
  std::string line((length - text.size()) / 2, ' ');
  line += text;
  line.resize(length - 2, ' ');
  return line + "\r\n";
}

// The settings are passed with their trailing blanks, because these count in the centring. They
// bring the X, L and A rows to 42 characters each, so that the option letters line up after 19
// blanks.
std::string screen(std::string_view expert, std::string_view length, std::string_view ansi, char choice) {
  return "<clear>\r\n\r\n\r\n" + centred("Enter the Option to Change") + "\r\n" +
         centred(std::string("X   Expert mode, currently set to ") + std::string(expert)) +
         centred("L   Length of a line, currently set to " + std::string(length) + " ") +
         centred(std::string("A   ANSI mode, currently set to ") + std::string(ansi)) +
         centred("Q   Quit                                  ") + "\r\nEnter your selection : " + choice +
         "\r\n\r\n";
}

class OptionsTest : public ::testing::Test {
 protected:
  // Starts from a new player each time. The flags and the run's ansi are set apart, so a test can
  // make them disagree. Keys must end with a quit, and one left unread fails the test.
  void run(std::uint16_t flags, bool ansi, const std::string& keys) {
    rig.rs.player = newPlayer("Caller", "Arthur", false, false, true, "12/22/26");
    rig.rs.player.flags = flags;
    rig.rs.ansi = ansi;
    rig.console.press(0, keys);
    personalOptions(rig.rs);
    EXPECT_LT(rig.console.readKey(), 0) << "every key was taken";
  }

  DoorRig rig;
};

TEST_F(OptionsTest, EachChoiceTogglesItsOwnFlag) {
  struct Case {
    std::string_view keys;
    std::uint16_t before, after;
    bool ansiBefore, ansiAfter;
    int screens;
  };
  // In the last case z draws nothing new, L and x each redraw, and q leaves: 1 + 2 = 3 screens.
  const Case cases[] = {
      {"q", kMaleFlag, kMaleFlag, false, false, 1},
      {"Q", kMaleFlag | kExpertModeFlag, kMaleFlag | kExpertModeFlag, true, true, 1},
      {"xq", kMaleFlag, kMaleFlag | kExpertModeFlag, false, false, 2},
      {"xxq", kMaleFlag | kExpertModeFlag, kMaleFlag | kExpertModeFlag, false, false, 3},
      {"lq", kMaleFlag | kNarrowScreenFlag, kMaleFlag, false, false, 2},
      {"aq", kMaleFlag | kAnsiFlag, kMaleFlag, true, false, 2},
      {"aaq", kMaleFlag | kAnsiFlag, kMaleFlag | kAnsiFlag, true, true, 3},
      // An unoffered key is ignored; an upper-case one counts.
      {"zLxq", kMaleFlag, kMaleFlag | kNarrowScreenFlag | kExpertModeFlag, false, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The rig is shared by the cases, so the count would otherwise add up.
    rig.console.clears = 0;
    run(c.before, c.ansiBefore, std::string(c.keys));
    EXPECT_EQ(rig.rs.player.flags, c.after);
    EXPECT_EQ(rig.rs.ansi, c.ansiAfter);
    EXPECT_EQ(rig.console.clears, c.screens);
  }
}

TEST_F(OptionsTest, ScreenShowsTheCurrentSettings) {
  // The flag is on while the run's ansi is off: the menu must report the flag.
  run(kExpertModeFlag | kAnsiFlag, false, "xq");
  EXPECT_EQ(rig.console.shown,
            screen("ON      ", "80", "ON        ", 'x') + screen("OFF     ", "80", "ON        ", 'q'));
}

TEST_F(OptionsTest, AnsiTurnedOnColoursTheNextScreen) {
  run(0, false, "aq");
  // No colour on the first screen; the whole of the second one in colour.
  EXPECT_EQ(rig.console.colours, (std::vector<int>{10, 15, 14}));
  EXPECT_EQ(rig.rs.player.flags, kAnsiFlag);
}

TEST_F(OptionsTest, TheOtherLineLengthHoldsAtOnceForTheCentring) {
  run(0, false, "llq");
  EXPECT_EQ(rig.rs.lineLength, 80);
  const std::string& out = rig.console.shown;
  // The search starts at 1 to pass over the clear that opens the output at 0.
  const std::size_t second = out.find("<clear>", 1);
  const std::size_t third = out.find("<clear>", second + 1);
  ASSERT_NE(third, std::string::npos);
  EXPECT_NE(out.substr(0, second).find(centred("L   Length of a line, currently set to 80 ")), std::string::npos);
  // The second screen is centred for 40 columns, its options at the left edge.
  const std::string narrow = out.substr(second, third - second);
  EXPECT_NE(narrow.find(centred("Enter the Option to Change", 40)), std::string::npos) << narrow;
  // At 40 columns the option has one blank fewer after its letter and no padding on either side.
  EXPECT_NE(narrow.find("\r\nL  Length of a line, currently set to 40\r\n"), std::string::npos) << narrow;
  EXPECT_NE(out.find(centred("Enter the Option to Change"), third), std::string::npos);

  run(0, false, "lq");
  EXPECT_EQ(rig.rs.lineLength, 40);
}

}  // namespace
}  // namespace bm2
