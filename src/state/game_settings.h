#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bm2 {

// The sysop's settings file in bm2/: lines of KEY=VALUE, blank lines and
// lines beginning with # ignored. The door reads it at every start and the
// sysop's tool writes it; a key left out, or the whole file, keeps the
// game's own value.
inline constexpr const char* kSettingsFile = "settings.txt";

// What a sysop may change in how his kingdom plays.
struct GameSettings {
  int joustPurses = 100;  // the tilting field's purses, in percent of the usual ones
  int idleMinutes = 3;    // a silent caller is sent back to the BBS after this long
  std::string publish;    // the web folder each saving departure refreshes; empty for none

  friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

// One setting: its key in the file, what it means, and the values it takes:
// a whole number from `least` to `most`, or a text of at most `most` letters
// without control characters (`least` unused).
struct SettingKey {
  std::string_view key;
  std::string_view meaning;
  int least;
  int most;
  std::variant<int GameSettings::*, std::string GameSettings::*> field;
};
extern const SettingKey kSettingKeys[3];

// The setting's value as the file holds it.
std::string settingValue(const SettingKey& key, const GameSettings& settings);
// The values the setting takes, in a few words ("2 to 60").
std::string settingValues(const SettingKey& key);

// A line of the file that could not be taken: that key keeps its value.
struct SettingsProblem {
  std::size_t line = 0;  // from 1
  std::string message;
};
// The problem as one line of the sysop log.
std::string logText(const SettingsProblem& problem);

// The settings a file holds, and each line that could not be taken.
struct SettingsRead {
  GameSettings settings;
  std::vector<SettingsProblem> problems;
};
SettingsRead readSettings(std::string_view text);

// Sets KEY=VALUE (the key in any case); nothing when done, else why not in
// one line, the settings unchanged.
std::optional<std::string> assignSetting(GameSettings& settings, std::string_view assignment);

// The whole file for these settings, each key with a comment on its meaning.
std::string settingsText(const GameSettings& settings);

}  // namespace bm2
