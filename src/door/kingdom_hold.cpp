/*
 * Keeps the kingdom to one run at a time through a lock file. A caller's run is turned away at
 * once when the file is held, a program without a caller keeps looking until its time is up, and
 * the holder settles a half-done save before reading.
 */
#include "door/kingdom_hold.h"

#include <algorithm>

#include "door/exit_path.h"
#include "platform/file_journal.h"
#include "door/sysop_log.h"
#include "door/terminal.h"

namespace bm2 {

void holdTheKingdom(RunState& rs) {
  if (rs.files->holdAlone(rs.dataPath(kInUseFile))) return;
  logLine(rs, "Turned away: Brandmere! II is in use by another caller");
  write(rs, "\n");
  write(rs, "The drawbridge of Camelot is raised: another noble holds audience with\n");
  write(rs, "the crown even now, and the heralds can attend but one at a time.\n");
  write(rs, "Return anon, when the court is free.\n");
  write(rs, "\n");
  pressAKey(rs);
  terminate(rs);
}

bool holdTheKingdomWaiting(FileLayer& files, Clock& clock, const std::filesystem::path& bm2Dir, double seconds) {
  // A quarter of a second between looks: soon after a departure lets go,
  // and no burden on the caller's machine.
  constexpr double kBetweenLooks = 0.25;
  const double giveUp = clock.now() + seconds;
  for (;;) {
    if (files.holdAlone(bm2Dir / kInUseFile)) return true;
    const double left = giveUp - clock.now();
    if (left <= 0) return false;
    // The last pause is cut to the time left: 0.6 seconds gives looks at about 0, 0.25, 0.5 and
    // 0.6.
    clock.pause(std::min(kBetweenLooks, left), {});
  }
}

void recoverInterruptedSave(RunState& rs) {
  const FileRecovery recovery = recoverFileChanges(*rs.files, rs.dataPath(""));
  // Logged before the check below, since fatalStop does not return.
  for (const std::string& note : recovery.notes) logLine(rs, note);
  if (recovery.kind == FileRecovery::Kind::kStuck) fatalStop(rs);
}

}  // namespace bm2
