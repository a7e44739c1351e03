/*
 * Turns the sysop's settings into text and back, driven by one table of keys. Reading cuts the
 * text into lines and hands each assignment to the matching row, whose member pointer decides
 * whether a number or a text is checked and stored. A refused value leaves its field alone and
 * comes back as a message, so one bad line does not stop the rest. Writing walks the same table.
 */
#include "state/game_settings.h"

#include <algorithm>
#include <charconv>
#include <type_traits>

#include "text/text_utils.h"

namespace bm2 {

// Rows stand in the order in which the file is written and the known keys are listed. The type of
// the member pointer chooses between the two forms of take, and for a text `most` limits the
// length.
const SettingKey kSettingKeys[3] = {
    {"JOUST_PURSES", "the tilting field's purses, in percent of the usual ones", 0, 1000, &GameSettings::joustPurses},
    {"IDLE_MINUTES", "minutes a silent caller may wait before he is sent back to the BBS", 2, 60,
     &GameSettings::idleMinutes},
    // A relative folder is taken from the kingdom's; the door's --publish wins.
    {"PUBLISH", "the web folder refreshed after every visit that saved the kingdom", 0, 255, &GameSettings::publish},
};

namespace {

// Carriage returns go too, so a file with CRLF line ends reads the same. In "  a b \r" the first
// kept letter is at 2 and the last at 4, which gives 3 letters, "a b", with the inner blank kept.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
// control characters.
bool isControl(char letter) { return static_cast<unsigned char>(letter) < 0x20 || letter == 0x7f; }

// The text with its control characters shown as '?', fit to be said back
// on the sysop's terminal or in the log.
std::string shown(std::string_view text) {
  std::string said(text);
  std::replace_if(said.begin(), said.end(), isControl, '?');
  return said;
}

// Takes the text into the setting; nothing when done, else why not.
std::optional<std::string> take(const SettingKey& key, int GameSettings::*field, GameSettings& settings,
                                std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12x" stops from_chars before the end and is refused, as
  // is a value too large for an int. For IDLE_MINUTES "60" passes and "61" does not.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < key.least ||
      value > key.most)
    return std::string(key.key) + " takes a whole number from " + settingValues(key) + ", not \"" + shown(text) + "\"";
  settings.*field = value;
  return std::nullopt;
}

std::optional<std::string> take(const SettingKey& key, std::string GameSettings::*field, GameSettings& settings,
                                std::string_view text) {
  const std::size_t longest = static_cast<std::size_t>(key.most);
  // An overlong text is quoted only up to the limit, with "..." to mark the cut, so the message
  // stays short.
  if (std::any_of(text.begin(), text.end(), isControl) || text.size() > longest)
    return std::string(key.key) + " takes " + settingValues(key) + ", not \"" + shown(text.substr(0, longest)) +
           (text.size() > longest ? "...\"" : "\"");
  settings.*field = std::string(text);
  return std::nullopt;
}

}  // namespace

std::string settingValue(const SettingKey& key, const GameSettings& settings) {
  return std::visit(
      [&settings](auto field) {
        if constexpr (std::is_same_v<decltype(field), int GameSettings::*>)
          return std::to_string(settings.*field);
        else
          return settings.*field;
      },
      key.field);
}

std::string settingValues(const SettingKey& key) {
  if (std::holds_alternative<int GameSettings::*>(key.field))
    return std::to_string(key.least) + " to " + std::to_string(key.most);
  return "a folder of at most " + std::to_string(key.most) + " letters without control characters, or nothing";
}

std::optional<std::string> assignSetting(GameSettings& settings, std::string_view assignment) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) {
    std::string refusal = "\"";
    refusal += assignment;
    refusal += "\" is no KEY=VALUE";
    return refusal;
  }
  const std::string_view name = trimmed(assignment.substr(0, equals));
  const std::string_view text = trimmed(assignment.substr(equals + 1));
  for (const SettingKey& key : kSettingKeys) {
    // The first row that matches settles the line, whether its value is taken or refused.
    if (!equalsIgnoringCase(key.key, name)) continue;
    return std::visit([&](auto field) { return take(key, field, settings, text); }, key.field);
  }
  std::string known;
  for (const SettingKey& key : kSettingKeys) known += (known.empty() ? "" : ", ") + std::string(key.key);
  return "no setting is called \"" + std::string(name) + "\" (there are " + known + ")";
}

std::string logText(const SettingsProblem& problem) {
  return std::string(kSettingsFile) + " line " + std::to_string(problem.line) + ": " + problem.message +
         "; the line is passed over";
}

SettingsRead readSettings(std::string_view text) {
  SettingsRead read;
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank and # lines are skipped, so a problem's number matches the line an
    // editor shows.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    // A key given twice keeps its last acceptable value: after IDLE_MINUTES=5, a later
    // IDLE_MINUTES=99 is reported and 5 stays.
    if (std::optional<std::string> problem = assignSetting(read.settings, line))
      read.problems.push_back({number, std::move(*problem)});
  }
  return read;
}

std::string settingsText(const GameSettings& settings) {
  // Default-built, so the "usually" notes follow the defaults in GameSettings without a second
  // list.
  const GameSettings usual;
  std::string text = "# Brandmere! II: the sysop's settings, read by the door at every start.\n";
  for (const SettingKey& key : kSettingKeys) {
    const std::string usually = settingValue(key, usual);
    // The explanation begins with # and is skipped on reading. An empty text is written as a bare
    // "PUBLISH=", which reads back as empty.
    text += "# " + std::string(key.key) + ": " + std::string(key.meaning) + "; " + settingValues(key) + ", usually " +
            (usually.empty() ? "nothing" : usually) + "\n" + std::string(key.key) + "=" + settingValue(key, settings) +
            "\n";
  }
  return text;
}

}  // namespace bm2
