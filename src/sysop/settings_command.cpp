/*
 * Shows and changes the settings file of an installed kingdom. Both commands check that a kingdom
 * is there, then read the file through settingsOnDisk, which gives the settings and the lines
 * passed over. showSettings prints them against the defaults; setSettings lays the assignments
 * over what was read and, only when all are accepted, writes the whole file anew.
 */
#include "sysop/settings_command.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_layer.h"
#include "state/game_settings.h"
#include "sysop/kingdom_keeper.h"

namespace bm2 {
namespace {

// The settings as the door would take them from the file, and the file's
// lines it would pass over; nothing when the file is there and cannot be read.
std::optional<SettingsRead> settingsOnDisk(const std::filesystem::path& file, std::ostream& err) {
  // The bytes are viewed as text, not copied, and end with this function, so what readSettings
  // returns must not refer to them.
  const std::optional<std::vector<std::uint8_t>> bytes = kingdomFileBytes(file, err);
  if (!bytes) return std::nullopt;
  return readSettings(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace

int showSettings(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
  if (!kingdomInstalled(dir, err)) return 1;
  const std::filesystem::path file = dir / "bm2" / kSettingsFile;
  const std::optional<SettingsRead> read = settingsOnDisk(file, err);
  if (!read) return 1;
  // Comparing printed values with a default-built GameSettings marks a setting as usual even when
  // the file spells it out.
  const GameSettings usual;
  for (const SettingKey& key : kSettingKeys) {
    const std::string value = settingValue(key, read->settings);
    out << key.key << '=' << value << (value == settingValue(key, usual) ? " (usual)" : "") << "\n  " << key.meaning
        << "; " << settingValues(key) << '\n';
  }
  for (const SettingsProblem& problem : read->problems) err << logText(problem) << '\n';
  return read->problems.empty() ? 0 : 1;
}

int setSettings(const std::filesystem::path& dir, std::span<const std::string_view> assignments, std::ostream& out,
                std::ostream& err) {
  const std::filesystem::path file = dir / "bm2" / kSettingsFile;
  if (!kingdomInstalled(dir, err)) return 1;
  std::optional<SettingsRead> read = settingsOnDisk(file, err);
  if (!read) return 1;
  bool sound = true;
  for (const std::string_view assignment : assignments) {
    // A refused assignment does not stop the loop, so all problems are told at once; accepted ones
    // have changed only the settings in memory.
    if (const std::optional<std::string> problem = assignSetting(read->settings, assignment)) {
      err << *problem << ".\n";
      sound = false;
    }
  }
  if (!sound) {
    err << "Nothing was changed.\n";
    return 1;
  }
  // The new text is built from the settings alone, so lines passed over in the old file do not
  // survive the rewrite.
  for (const SettingsProblem& problem : read->problems)
    err << "Dropped from " << kSettingsFile << ": line " << problem.line << ", " << problem.message << ".\n";
  const std::string text = settingsText(read->settings);
  PosixFileLayer files;
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (!replaceFile(files, file, bytes, dir / "bm2" / "settings.new")) {
    err << file.string() << " cannot be written; the old settings stand.\n";
    return 1;
  }
  for (const std::string_view assignment : assignments) out << assignment << '\n';
  out << "Written to " << file.string() << "; the door takes it at its next start.\n";
  return 0;
}

}  // namespace bm2
