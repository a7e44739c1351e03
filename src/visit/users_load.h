#pragma once


#include "state/roll.h"

namespace bm2 {

// Reads bm2/users.bml at arrival: the caller's own record becomes the current
// player, the others the players table, and the crowned one the monarch.
// True when the caller was found; false for a newcomer. An unreadable file,
// a roll without a monarch or a roll too long to save whole is logged and
// ends the run by the fatal stop.
bool loadUsers(RunState& rs);

// The caller's own record as the users file holds it, only looked at (the
// roll itself is read by loadUsers): whether the file could be read (when
// not, loadUsers says so), and his record unless he is a newcomer.
struct CallersRecord {
  bool rollRead = false;
  std::optional<Player> record;
};
CallersRecord peekCallersRecord(RunState& rs);

}  // namespace bm2
