#include "door/exit_path.h"

#include "door/door_exit.h"
#include "door/terminal.h"

namespace bm2 {

void terminate(RunState& rs, int code) {
  if (rs.remote && rs.line) rs.line->close();
  throw DoorExit{code};
}

void fatalStop(RunState& rs) {
  write(rs, "Sorry, the program is not operational at this time.  Please try later\n");
  write(rs, "\n");
  terminate(rs);
}

void exitPath(RunState& rs) {
  if (rs.leaving) terminate(rs);
  throw DoorExit{0, true};
}

void lineStalled(RunState& rs) {
  // A line that would not take our words will not take the farewell either.
  rs.lineAbandoned = true;
  if (!rs.leaving) exitPath(rs);
}

}  // namespace bm2
