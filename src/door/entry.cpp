/*
 * Runs one call and turns its end into an exit code. Start-up fills the run state that the endless
 * loop works on, and the loop ends only by an exception, which runDoor catches.
 */
#include "door/entry.h"

#include <exception>

#include "door/dates.h"
#include "door/door_exit.h"
#include "door/dropfile.h"
#include "door/exit_path.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "door/text_utils.h"
#include "state/kingdom_load.h"

namespace bm2 {

void startUp(RunState& rs, const std::vector<std::string>& args) {
  rs.logFileName = "NULL";
  // Without a seed from the host, the low 16 bits of the clock's seconds serve, so the same seed
  // comes round after 65,536 seconds.
  rs.rng.seed(rs.host.seed ? *rs.host.seed : (rs.clock.wallSeconds() & 0xffffu));
  rs.rivalMet = false;
  rs.desertStreak = 0;
  rs.version = "3.3.1b";

  rs.bbsKind = (!args.empty() && equalsIgnoringCase(args[0], "DI")) ? BbsKind::Rbbs : BbsKind::Wwiv;
  if (!readDropFile(rs)) fatalStop(rs);
  rs.lineLength = 80;

  // Must follow readDropFile, which sets the remote flag and the port used here.
  if (rs.remote) {
    rs.line = rs.lineOpener.open(rs.port);
    if (!rs.line) {
      logLine(rs, fill("Error opening port %d\n", {rs.port}));
      terminate(rs, 1);
    }
    rs.lineSettings.baud = rs.line->baud();
  }

  rs.today = dateText(rs.clock.today());
  loadKingdom(rs);
}

void mainLoop(RunState& rs) {
  for (;;) {
    setColour(rs, 15);
    rs.currentLocation = rs.player.location;
    clearScreen(rs);
    // The menus of Camelot and of the realm take their turn here.
    exitPath(rs);
  }
}

int runDoor(RunState& rs, const std::vector<std::string>& args) {
  try {
    startUp(rs, args);
    mainLoop(rs);
  } catch (const DoorExit& exit) {
    return exit.code;
  } catch (const std::exception& error) {
    // Nothing the game expects; leave the files as they were and say why.
    logLine(rs, fill("Brandmere! II stopped: %s", {error.what()}));
    // Such an exception has not come through terminate, which closes the line itself.
    if (rs.line) rs.line->close();
    return 0;
  }
}

}  // namespace bm2
