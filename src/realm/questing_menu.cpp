#include "realm/questing_menu.h"

#include "door/exit_path.h"
#include "door/terminal.h"

namespace bm2 {

void questingMenu(RunState& rs) {
  // The roads of the realm are not built yet: a noble found outside the
  // walls is told so, and his visit ends with the kingdom saved.
  setColour(rs, 14);
  writeCentred(rs, "The roads beyond Camelot are not yet open to travellers.");
  setColour(rs, 15);
  write(rs, "\n");
  pressAKey(rs);
  exitPath(rs);
}

}  // namespace bm2
