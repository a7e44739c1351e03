#include "state/game_settings.h"

#include <charconv>

#include "text/text_utils.h"

namespace bm2 {

const SettingKey kSettingKeys[2] = {
    {"JOUST_PURSES", "the tilting field's purses, in percent of the usual ones", 0, 1000, &GameSettings::joustPurses},
    {"IDLE_MINUTES", "minutes a silent caller may wait before he is sent back to the BBS", 2, 60,
     &GameSettings::idleMinutes},
};

namespace {

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string range(const SettingKey& key) {
  return std::to_string(key.least) + " to " + std::to_string(key.most);
}

}  // namespace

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
    if (!equalsIgnoringCase(key.key, name)) continue;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < key.least ||
        value > key.most)
      return std::string(key.key) + " takes a whole number from " + range(key) + ", not \"" + std::string(text) + "\"";
    settings.*key.field = value;
    return std::nullopt;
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
    ++number;
    if (line.empty() || line.front() == '#') continue;
    if (std::optional<std::string> problem = assignSetting(read.settings, line))
      read.problems.push_back({number, std::move(*problem)});
  }
  return read;
}

std::string settingsText(const GameSettings& settings) {
  const GameSettings usual;
  std::string text = "# Brandmere! II: the sysop's settings, read by the door at every start.\n";
  for (const SettingKey& key : kSettingKeys)
    text += "# " + std::string(key.key) + ": " + std::string(key.meaning) + "; " + range(key) + ", usually " +
            std::to_string(usual.*key.field) + "\n" + std::string(key.key) + "=" + std::to_string(settings.*key.field) +
            "\n";
  return text;
}

}  // namespace bm2
