/*
 * Checks that settings are written and read back alike, and that readSettings() copes with lines
 * typed by hand. settingsText() turns a GameSettings into commented KEY=VALUE lines;
 * readSettings() starts from the usual values, lets good lines replace them in turn, and collects
 * a problem for a line it passes over instead of failing. A bad line therefore leaves the value as
 * it stood before, be it the usual one or one set higher up.
 */
#include "state/game_settings.h"

#include <gtest/gtest.h>

namespace bm2 {
namespace {

TEST(GameSettingsTest, AFileReadsBackAsWritten) {
  const GameSettings usual;
  EXPECT_EQ(usual.joustPurses, 100);
  EXPECT_EQ(usual.idleMinutes, 3);
  // The whole text is pinned, comments included, so new wording or a new setting has to be entered
  // here as well.
  EXPECT_EQ(settingsText(usual),
            "# Brandmere! II: the sysop's settings, read by the door at every start.\n"
            "# JOUST_PURSES: the tilting field's purses, in percent of the usual ones; 0 to 1000, usually 100\n"
            "JOUST_PURSES=100\n"
            "# IDLE_MINUTES: minutes a silent caller may wait before he is sent back to the BBS; 2 to 60, usually 3\n"
            "IDLE_MINUTES=3\n"
            "# PUBLISH: the web folder refreshed after every visit that saved the kingdom; a folder of at most 255 "
            "letters without control characters, or nothing, usually nothing\n"
            "PUBLISH=\n");
  // The values differ from the usual ones: a field lost on the way would come back as its usual
  // value and break the comparison.
  const GameSettings set{50, 10, "/var/www/my kingdom"};
  const SettingsRead read = readSettings(settingsText(set));
  EXPECT_EQ(read.settings, set);
  EXPECT_TRUE(read.problems.empty());
}

TEST(GameSettingsTest, LinesAreTakenAsASysopWritesThem) {
  // The slash and 254 letters make 255, the longest folder allowed. The string must outlive cases,
  // which holds a bare pointer into it.
  const std::string longest = "PUBLISH=/" + std::string(254, 'w');
  const struct {
    const char* text;
    GameSettings settings;
  } cases[] = {
      {"", {}},
      {"# nothing but a comment\n\n   \n", {}},
      {"JOUST_PURSES=0", {0, 3, ""}},                        // no line end
      {"joust_purses = 1000\r\nIdle_Minutes=\t60 \r\n", {1000, 60, ""}},  // any case, blanks, CR LF
      {"IDLE_MINUTES=2\nIDLE_MINUTES=4\n", {100, 4, ""}},      // the last word stands
      {"PUBLISH = /var/www/kingdom \n", {100, 3, "/var/www/kingdom"}},  // blanks about it are not its own
      {"publish=web/Brandmere II\n", {100, 3, "web/Brandmere II"}},     // relative, blanks within
      {"PUBLISH=/srv/www\nPUBLISH=\n", {}},                            // nothing: no publishing
      {longest.c_str(), {100, 3, longest.substr(8)}},                    // the longest folder taken
  };
  for (const auto& each : cases) {
    const SettingsRead read = readSettings(each.text);
    EXPECT_EQ(read.settings, each.settings) << each.text;
    EXPECT_TRUE(read.problems.empty()) << each.text;
  }
}

TEST(GameSettingsTest, ALineThatCannotBeTakenIsSaidAndPassedOver) {
  using namespace std::string_view_literals;
  // One letter above the limit: 256 with the slash. The message quotes the first 255 and then
  // three dots.
  const std::string tooLong = "PUBLISH=/" + std::string(255, 'w') + "\n";
  const std::string saidTooLong =
      "settings.txt line 1: PUBLISH takes a folder of at most 255 letters without control characters, or nothing, "
      "not \"/" + std::string(254, 'w') + "...\"; the line is passed over";
  const struct {
    // A view carries its length, so the last case can hold a NUL; read as a plain C string it
    // would end there and lose its = sign.
    std::string_view text;
    GameSettings settings;
    const char* problem;
  } cases[] = {
      {"JOUST_PURSES=1001\n", {},
       "settings.txt line 1: JOUST_PURSES takes a whole number from 0 to 1000, not \"1001\"; the line is passed over"},
      {"IDLE_MINUTES=5\nIDLE_MINUTES=1\n", {100, 5, ""},
       "settings.txt line 2: IDLE_MINUTES takes a whole number from 2 to 60, not \"1\"; the line is passed over"},
      {"\nIDLE_MINUTES=\n", {},
       "settings.txt line 2: IDLE_MINUTES takes a whole number from 2 to 60, not \"\"; the line is passed over"},
      {"JOUST_PURSES=50%\n", {},
       "settings.txt line 1: JOUST_PURSES takes a whole number from 0 to 1000, not \"50%\"; the line is passed over"},
      {"JOUST_PURSES=99999999999999999999\n", {},
       "settings.txt line 1: JOUST_PURSES takes a whole number from 0 to 1000, not \"99999999999999999999\"; the line "
       "is passed over"},
      {"COLOUR=red\nJOUST_PURSES=20\n", {20, 3, ""},
       "settings.txt line 1: no setting is called \"COLOUR\" (there are JOUST_PURSES, IDLE_MINUTES, PUBLISH); the "
       "line is passed over"},
      {"PUBLISH=/srv/www\nPUBLISH=/var/\x1b[2Jwww\n"sv, {100, 3, "/srv/www"},
       "settings.txt line 2: PUBLISH takes a folder of at most 255 letters without control characters, or nothing, "
       "not \"/var/?[2Jwww\"; the line is passed over"},
      {"PUBLISH=/var/w\tw\n", {},
       "settings.txt line 1: PUBLISH takes a folder of at most 255 letters without control characters, or nothing, "
       "not \"/var/w?w\"; the line is passed over"},
      {tooLong, {}, saidTooLong.c_str()},
      {"IDLE_MINUTES 5\n", {}, "settings.txt line 1: \"IDLE_MINUTES 5\" is no KEY=VALUE; the line is passed over"},
      {"\x01\xff\0=\n"sv, {}, "settings.txt line 1: no setting is called"},
  };
  for (const auto& each : cases) {
    const SettingsRead read = readSettings(each.text);
    EXPECT_EQ(read.settings, each.settings) << each.text;
    // An assertion that stops the test, because front() on an empty list is undefined.
    ASSERT_FALSE(read.problems.empty()) << each.text;
    // The expected texts show ? where the input had a control character, as in /var/w?w for the
    // tab.
    const std::string said = logText(read.problems.front());
    // A match at position 0 makes this a test of how the message begins, which lets the last case
    // stop before the unprintable name.
    EXPECT_EQ(said.rfind(each.problem, 0), 0u) << said;
  }
}

}  // namespace
}  // namespace bm2
