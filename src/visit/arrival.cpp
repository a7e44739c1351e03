#include "visit/arrival.h"

#include <cctype>

#include "camelot/status_report.h"
#include "door/exit_path.h"
#include "door/input.h"
#include "door/line_width.h"
#include "door/sysop_log.h"
#include "door/terminal.h"
#include "text/text_utils.h"
#include "door/textlib.h"
#include "text/clean_text.h"
#include "messages/pigeons.h"
#include "state/move_budget.h"
#include "visit/users_load.h"
#include "visit/new_day.h"

namespace bm2 {
namespace {

// Keys with echo until one is Y or N, in either case; true for Y.
bool askYesNo(RunState& rs) {
  for (;;) {
    const int key = std::toupper(getKeyEcho(rs));
    if (key == 'Y' || key == 'N') return key == 'Y';
  }
}

bool nameIsTaken(const RunState& rs, std::string_view name) {
  if (equalsIgnoringCase(name, "Stranger")) return true;
  for (const Player& other : rs.players)
    if (other.name == name) return true;
  return false;
}

// Only printable characters, no blanks at either end.
std::string cleanName(std::string_view typed) {
  std::string name = cleanPlayerText(typed);
  trimRight(name);
  trimLeft(name);
  return name;
}


// "Lord" or "Lady", asked until the answer is one of them.
std::string askTitle(RunState& rs) {
  for (;;) {
    std::string answer = readLine(rs, 4);
    if (equalsIgnoringCase(answer, "LORD") || equalsIgnoringCase(answer, "LADY")) {
      for (char& c : answer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      answer[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
      return answer;
    }
    write(rs, "Eh?  My ears must be going bad as well.  Please tell me again.\n");
    write(rs, "\n");
  }
}

// Name entry, until the caller is satisfied with a name of 3 to 30 characters.
std::string askName(RunState& rs) {
  for (;;) {
    write(rs, "Enter your name only, not your title, as that hast been already recorded.\n");
    write(rs, "It must be 3 to 30 characters in length, with no leading or trailing spaces.\n");
    write(rs, "Please enter thy name as thou wouldst have it known to thy peers.\n           ");
    const std::string name = cleanName(readLine(rs, 30));
    write(rs, "\n");
    if (isBlank(name) || name.size() < 3) continue;
    writeCentred(rs, "Very well, from now on in this kingdom thou shalt be known as");
    setColour(rs, 14);
    write(rs, "\n");
    writeCentred(rs, rs.titleWord + " " + name);
    write(rs, "\n");
    setColour(rs, 15);
    write(rs, "Art thou satisfied with this name, Your Grace? (Y/N) ");
    const bool satisfied = askYesNo(rs);
    write(rs, "\n");
    if (satisfied) return name;
  }
}

// The enrolment's question of the screen's width; true for 80 columns. It
// is asked before the caller's width is known: it is broken to fit 40.
bool askForEightyColumns(RunState& rs) {
  ScreenLine fresh;
  write(rs, fitToWidth(fresh, "And canst thy crystal ball display 80 characters in a line?  (Y/N) ", kNarrowLine));
  return askYesNo(rs);
}

}  // namespace

bool takeTheScreenWidth(RunState& rs) {
  const CallersRecord peeked = peekCallersRecord(rs);
  if (peeked.record) {
    useLineLength(rs, isSet(*peeked.record, kNarrowScreenFlag));
    return true;
  }
  // Without a roll there is no kingdom to enrol in: the loading stops the run.
  if (!peeked.rollRead) return true;
  rs.newcomerNarrow = hostSaysNarrow(rs);
  if (rs.newcomerNarrow) useLineLength(rs, *rs.newcomerNarrow);
  return rs.newcomerNarrow.has_value();
}

void askTheNewcomersWidth(RunState& rs) {
  rs.newcomerNarrow = !askForEightyColumns(rs);
  write(rs, "\n");
  useLineLength(rs, *rs.newcomerNarrow);
}

namespace {

// The roll is full: the newcomer is turned away in the game's voice, unsaved.
[[noreturn]] void turnAwayNewcomer(RunState& rs) {
  logLine(rs, "The roll of Brandmere! II is full; a newcomer was turned away.");
  clearScreen(rs);
  setColour(rs, 14);
  write(rs, "\n\nThe royal scribe runs his finger down the last page of the great roll\n");
  write(rs, "and shakes his head.  \"Alas, good stranger, every line is written full.\n");
  write(rs, "Brandmere hath fifty and five nobles already, and the Crown will suffer\n");
  write(rs, "no more.  Return another season, when a place may have fallen empty.\"\n\n");
  setColour(rs, 15);
  pressAKey(rs);
  terminate(rs);
}

}  // namespace

void enrol(RunState& rs) {
  rs.doNotSave = true;
  logLine(rs, "New player in Brandmere! II");
  clearScreen(rs);
  write(rs, "\n");
  write(rs, "\n");
  showSection(rs, Library::Main, "SCRIBENER", false);
  const int answer = getKeyEcho(rs);
  if (answer != 'Y' && answer != 'y') {
    logLine(rs, "Refused citizenship.");
    terminate(rs);
  }

  write(rs, "\n");
  setColour(rs, 10);
  write(rs, "He takes you by the elbow and escorts you out of earshot from the guards.\n");
  write(rs, "\"They cannot hear us now,\" he continues softly.  \"Excuse my failing\n");
  write(rs, "sight,\" he blurts in embarrassment, \"but which art thou, a ");
  setColour(rs, 14);
  write(rs, "Lord ");
  setColour(rs, 10);
  write(rs, "or a ");
  setColour(rs, 14);
  write(rs, "Lady");
  setColour(rs, 10);
  write(rs, "?\"\n                  ");
  rs.titleWord = askTitle(rs);
  const bool male = rs.titleWord == "Lord";

  write(rs, "\n");
  write(rs, "Very well, in the scrolls of our kingdom thou shalt be known as\n");
  setColour(rs, 14);
  writeCentred(rs, rs.titleWord + " " + rs.callerName);
  setColour(rs, 15);
  write(rs, "\n");

  // The caller name comes from the BBS, but the caller chose it: kept as his
  // name in the kingdom it is shown to every other player, so it is cleaned
  // as a typed name is, and cut to what the roll keeps so that the test for
  // a taken name sees the name that will be stored.
  const std::string callerAsName = cleanName(rs.callerName).substr(0, kMaxNameLength);
  std::string name;
  for (;;) {
    bool chooseAlias = true;
    if (callerAsName.size() < 3) {
      write(rs, "Thy name is too brief, we must have at least three characters!\n");
    } else {
      write(rs, "Perhaps thou wouldst prefer an alias in our kingdom? (Y/N) ");
      chooseAlias = askYesNo(rs);
    }
    write(rs, "\n");
    name = chooseAlias ? askName(rs) : callerAsName;
    if (!nameIsTaken(rs, name)) break;
    write(rs, "\n\nSorry, that name is already in use, try again!\n\n");
  }
  logLine(rs, name);

  write(rs, "\nCanst thou interpret the cryptic writings of ANSI?  (Y/N) ");
  const bool ansi = askYesNo(rs);
  rs.ansi = ansi;
  write(rs, "\n");
  const bool narrow = rs.newcomerNarrow ? *rs.newcomerNarrow : !askForEightyColumns(rs);

  rs.player = newPlayer(fitBbsName(rs.callerName), name, ansi, narrow, male, rs.today);
  write(rs, "\n");
  // A newcomer does not hear the court's proclamation on his first day.
  rs.courtNotice = true;
  rs.doNotSave = false;
}

void examineTheGuestList(RunState& rs) {
  if (!loadUsers(rs)) {
    if (playerCount(rs) - 1 >= kMaxPlayers) turnAwayNewcomer(rs);
    enrol(rs);
  }
  rs.ansi = (rs.player.flags & kAnsiFlag) != 0;
  setTitles(rs);
  rs.currentLocation = rs.player.location;
  if (monarchRecord(rs).lastDate != rs.today) {
    newDay(rs);
  } else {
    findTheDragon(rs);
  }
  followNarrowFlag(rs);
}

void arrive(RunState& rs) {
  logLine(rs, fill("%s played Brandmere! II", {rs.callerName}));
  clearScreen(rs);
  setColour(rs, 14);
  showScreenFile(rs, "intro.bml");
  write(rs, "\n");
  pressAKey(rs);

  setColour(rs, 9);
  if (rs.files->exists(rs.dataPath("bm2note.bml"))) {
    showScreenFile(rs, "bm2note.bml");
    write(rs, "\n");
    pressAKey(rs);
  }

  clearScreen(rs);
  setColour(rs, 2);
  rs.beggarSkip = false;
  rs.desertStreak = 0;
  writeCentred(rs, "Welcome to Brandmere! II");
  writeCentred(rs, fill("Version %s", {rs.version}));
  write(rs, "\n");
  setColour(rs, 14);
  writeCentred(rs, rs.callerName);
  write(rs, "\n");
  setColour(rs, 15);
  pressAKey(rs);

  writeCentred(rs, "Prithee be patient whilst I examine the guest list");
  examineTheGuestList(rs);
  clearScreen(rs);

  if (!similar(rs.player.name, rs.callerName)) {
    write(rs, "\n");
    setColour(rs, 14);
    writeFormatted(rs, "AHA! sayeth a gregarious traveler. %s\n", {rs.player.name});
    write(rs, "I see thou art playing incognito!\nNever fear, thy secret is safe with me!\n");
    write(rs, "\n");
    setColour(rs, 12);
    write(rs, "Just to be certain, you whip out your dagger and amputate\n");
    write(rs, "the babbler's tongue.  NOW you feel much MORE secure.");
    setColour(rs, 15);
    write(rs, "\n");
    pressAKey(rs);
    write(rs, "\n");
  }

  const bool crowned = isMonarch(rs.player);
  if (rs.player.lastDate != rs.today || dayBegunWithoutHim(rs.player)) {
    rs.firstVisit = true;
    rs.courtNotice = false;
    rs.player.movesUsed = 0;
    rs.player.joustsToday = 0;
    rs.player.joustLosses = 0;
    // A subject's visit to the wizard was on an earlier day: he may go again.
    // (The new day clears it for everyone else, but not for its own caller.)
    if (!crowned) rs.player.flags &= static_cast<std::uint16_t>(~kWizardConsultedFlag);
  } else if (!crowned && rs.player.movesUsed >= kSubjectMoves) {
    showSection(rs, Library::Second, "ALLGONE", false);
    pressAKey(rs);
    terminate(rs);
  }

  if (crowned) {
    setColour(rs, 13);
    writeCentred(rs, "WELCOME, YOUR MAJESTY!");
    write(rs, "\n");
    showSection(rs, Library::Second, "MAJESTY", false);
    write(rs, "\n");
    pressAKey(rs);
  }

  readLetters(rs);
  rs.doNotSave = false;
  statusReport(rs);
}

}  // namespace bm2
