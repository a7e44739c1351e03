/*
 * Reads users.bml whole and decodes it by the caller's name, for a quiet look at his record or for
 * the arrival, where takeRoll receives the decoded roll.
 */
#include "visit/users_load.h"

#include "door/exit_path.h"
#include "text/fill.h"
#include "door/sysop_log.h"

namespace bm2 {

CallersRecord peekCallersRecord(RunState& rs) {
  const std::optional<std::vector<std::uint8_t>> bytes = rs.files->read(rs.dataPath("users.bml"));
  // The default answer: rollRead false and no record, with nothing logged.
  if (!bytes) return {};
  return {true, decodeUsersFile(*bytes, rs.callerName).roll.current};
}

bool loadUsers(RunState& rs) {
  const std::optional<std::vector<std::uint8_t>> bytes = rs.files->read(rs.dataPath("users.bml"));
  if (!bytes) {
    logLine(rs, "Failed to open USERS.BML");
    fatalStop(rs);
  }
  UsersFileLoad load = decodeUsersFile(*bytes, rs.callerName);
  // Warnings go out before the error is judged, so they are logged even when the run ends here.
  for (const std::string& warning : load.warnings) logLine(rs, warning);
  switch (load.error) {
    case UsersFileError::kNoMonarch:
      logLine(rs, "There is no designated king!");
      // The case has no break and relies on fatalStop not returning.
      fatalStop(rs);
    case UsersFileError::kTooManyPlayers:
      // Saving would drop a record: better the door stays shut.
      logLine(rs, fill("USERS.BML holds %d players, more than the roll's %d", {static_cast<int>(load.roll.playerCount()),
                                                                               static_cast<int>(kMaxPlayers)}));
      fatalStop(rs);
    case UsersFileError::kNone:
      break;
  }
  return takeRoll(rs, std::move(load.roll));
}

}  // namespace bm2
