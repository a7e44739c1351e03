#include "entry/entry.h"

#include <exception>

#include "text/dates.h"
#include "door/sysop_settings.h"
#include "door/door_exit.h"
#include "door/dropfile.h"
#include "door/exit_path.h"
#include "door/kingdom_hold.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "camelot/camelot_menu.h"
#include "justice/monarch_court.h"
#include "justice/proclamation.h"
#include "realm/questing_menu.h"
#include "visit/kingdom_load.h"
#include "state/roll.h"
#include "visit/arrival.h"
#include "visit/departure.h"

namespace bm2 {

void startUp(RunState& rs, const std::vector<std::string>& args) {
  rs.logFileName = "NULL";
  rs.rng.seed(rs.host.seed ? *rs.host.seed : (rs.clock.wallSeconds() & 0xffffu));
  rs.rivalMet = false;
  rs.desertStreak = 0;
  rs.version = kVersionText;

  const std::optional<DropChoice> choice = chooseDropFile(args, rs.dropDir);
  if (choice) rs.bbsKind = dropKindEntry(choice->kind).logs;
  if (!choice || !readDropFile(rs, *choice)) fatalStop(rs);
  rs.lineLength = 80;
  // The sysop's word on the caller's letters comes before the drop file's.
  if (rs.host.characterSet) rs.characterSet = rs.host.characterSet;
  // A host may write local play (DOOR32.SYS's comm type 0 under a host that
  // runs the door on its own standard input) for a caller who is not at the
  // console: the sysop who names the line knows better. On a line of his own
  // naming, the door's only port is port 1.
  if (rs.lineOpener.lineNamed()) {
    rs.remote = true;
    if (rs.port < 1 || rs.port > 4) rs.port = 1;
  }
  if (rs.handedOverLine) {
    const std::string note = rs.lineOpener.handOver(*rs.handedOverLine);
    if (!note.empty()) logLine(rs, note);
  }

  if (rs.remote) {
    rs.line = rs.lineOpener.open(rs.port);
    if (!rs.line) {
      logLine(rs, fill("Error opening port %d\n", {rs.port}));
      terminate(rs, 1);
    }
    if (const std::string note = rs.lineOpener.lineNote(); !note.empty()) logLine(rs, note);
    rs.lineSettings.baud = rs.line->baud();
  }

  rs.today = dateText(rs.clock.today());
  // Before the first word to the caller (the hold may turn him away, and
  // the loading announces him); a newcomer is asked once he is let in.
  const bool widthKnown = takeTheScreenWidth(rs);
  holdTheKingdom(rs);
  recoverInterruptedSave(rs);
  readSysopSettings(rs);
  if (!widthKnown) askTheNewcomersWidth(rs);
  loadKingdom(rs);
  arrive(rs);
  setTitles(rs);
  if (isMonarch(rs.player)) {
    write(rs, "\n");
    if (docketWaits(rs)) holdCourt(rs);
  }
}

void mainLoop(RunState& rs) {
  for (;;) {
    setColour(rs, 15);
    rs.currentLocation = rs.player.location;
    if (!rs.courtNotice && !isMonarch(rs.player) && rs.currentLocation == kCamelot) proclaimTheDocket(rs);
    clearScreen(rs);
    if (rs.currentLocation != kCamelot || (rs.player.flags & kBanishedFlag) || rs.camelotQuest) {
      questingMenu(rs);
    } else {
      camelotMenu(rs);
    }
  }
}

std::optional<int> playTheCall(RunState& rs, const std::function<void()>& dialogue) {
  try {
    try {
      dialogue();
      return std::nullopt;
    } catch (const DoorExit& exit) {
      if (!exit.departing) return exit.code;
    }
    // The caller has quit or is gone, and every dialogue has let go: save
    // here, at the top. A loss of the line while the farewell is written
    // ends the run at once (exitPath while leaving is terminate).
    rs.leaving = true;
    depart(rs);
    terminate(rs);
  } catch (const DoorExit& exit) {
    return exit.code;
  } catch (const std::exception& error) {
    // Nothing the game expects; leave the files as they were and say why.
    logLine(rs, fill("Brandmere! II stopped: %s", {error.what()}));
    if (rs.line) rs.line->close();
    return 0;
  }
}

int runDoor(RunState& rs, const std::vector<std::string>& args) {
  return playTheCall(rs, [&] {
           startUp(rs, args);
           mainLoop(rs);
         })
      .value_or(0);
}

}  // namespace bm2
