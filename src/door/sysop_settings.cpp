/*
 * Loads the sysop's settings file into the run and logs each problem found; rs.home and rs.host
 * must be settled first, because the publish folder depends on both.
 */
#include "door/sysop_settings.h"

#include "door/sysop_log.h"

namespace bm2 {

void readSysopSettings(RunState& rs) {
  const std::filesystem::path file = rs.dataPath(kSettingsFile);
  // A missing file is no error: it leaves rs.settings untouched and logs nothing.
  if (!rs.files->exists(file)) return;
  const std::optional<std::vector<std::uint8_t>> bytes = rs.files->read(file);
  if (!bytes) {
    logLine(rs, "Could not read bm2/" + std::string(kSettingsFile) + "; the usual settings are kept");
    return;
  }
  SettingsRead read = readSettings(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  for (const SettingsProblem& problem : read.problems) logLine(rs, logText(problem));
  rs.settings = read.settings;
  // The door's --publish wins; a relative folder is the kingdom's.
  if (!rs.host.publishTo && !rs.settings.publish.empty()) rs.host.publishTo = rs.home / rs.settings.publish;
}

}  // namespace bm2
