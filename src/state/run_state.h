#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_layer.h"
#include "platform/line.h"
#include "platform/program_start.h"
#include "text/character_set.h"
#include "text/random.h"
#include "text/text_lines.h"
#include "state/game_data.h"
#include "state/game_settings.h"
#include "state/location.h"

namespace bm2 {

// The door's version, as the game shows it.
inline constexpr const char* kVersionText = "3.3.1b";

enum class BbsKind { Rbbs, Wwiv };

// The speed and framing the BBS left on the line (codes as a UART's line
// control register: word length 0-3 for 5-8 bits, parity 0/8/24/40/56,
// stop bits 0 or 4).
struct LineSettings {
  long baud = 0;
  int wordLength = 3;
  int parity = 0;
  int stopBits = 0;
};

// Where the cursor stands on the caller's screen: the characters shown
// since the line began, and whether they were all blanks and rule
// characters (~, -, =) so far.
struct ScreenLine {
  int column = 0;
  bool ruleSoFar = true;
};

// The caller's screen as his host describes it in the drop file, where it
// does: columns and lines.
struct HostScreen {
  std::optional<int> width;
  std::optional<int> height;
};

// What of the caller's screen he has not yet had the time to read: the
// lines written since his last key or the last clear, and whether the
// cursor's line holds anything yet; with the colour in force, which a pause
// in the middle of a screen gives back, and whether that pause is under way.
// Blank lines that would scroll a full screen are held until something
// follows them: before the game's own pause they are not needed.
struct ScreenPage {
  int rowsUnread = 0;
  bool rowInked = false;
  int colour = 15;
  bool turning = false;
  std::string heldLineEnds;
};

// What the host told the door through its environment.
struct HostSettings {
  std::optional<std::uint32_t> seed;  // BM2_SEED: replay a reported visit
  std::optional<std::string> sysopName;  // --sysop: the caller known by this name is the sysop
  // --publish, else the kingdom's PUBLISH: the web folder each saving departure refreshes
  std::optional<std::filesystem::path> publishTo;
  std::filesystem::path publisher;  // the sysop's tool that refreshes it, installed beside the door
  std::optional<CharacterSet> characterSet;  // --charset: before any drop file's word
};

// Everything one call keeps: the seams, the caller, the line and the run's
// fields, over the kingdom's data (the GameData it is built on, so that a
// rule of the kingdom alone is handed the call and sees only the kingdom).
// Built once by the entry point (or by a test over fakes) and handed to every
// part of the game.
struct RunState : GameData {
  RunState(Clock& clockSeam, LocalConsole& consoleSeam, LineOpener& opener,
           std::filesystem::path workingDir)
      : clock(clockSeam), console(&consoleSeam), lineOpener(opener), home(std::move(workingDir)) {}

  // The seams to the operating system.
  Clock& clock;
  LocalConsole* console;
  LineOpener& lineOpener;
  std::unique_ptr<RemoteLine> line;  // open only in remote play
  std::filesystem::path home;        // the kingdom: where bm2/, the log and the bulletins are
  std::filesystem::path dropDir = home;  // where the BBS wrote the drop file
  HostSettings host;
  GameSettings settings;  // the sysop's, from bm2/settings.txt at the start
  Random rng;
  // The game's files; a test may put a faulty layer in its place.
  std::unique_ptr<FileLayer> ownFiles = std::make_unique<PosixFileLayer>();
  FileLayer* files = ownFiles.get();
  // Programs that outlive the call; a test may put a fake in its place.
  std::unique_ptr<ProgramStarter> ownPrograms = std::make_unique<PosixProgramStarter>();
  ProgramStarter* programs = ownPrograms.get();

  // The game's data files live in bm2/ under the working directory.
  std::filesystem::path dataPath(std::string_view file) const { return home / "bm2" / file; }

  // The run's fields, with their start values.
  std::string today;
  bool firstVisit = false;
  bool courtNotice = false;
  bool rivalMet = false;
  std::string callerName;
  BbsKind bbsKind = BbsKind::Wwiv;  // also how log lines are written
  int node = 0;  // the BBS's node, when the drop file names it
  // The line the host handed the caller on, as the drop file names it
  // ("fd:N" or "stdio"); the sysop's own choice of line comes first.
  std::optional<std::string> handedOverLine;
  bool sysop = false;
  bool remote = false;
  int port = 0;
  LineSettings lineSettings;
  std::int32_t timeAllowed = 0;  // seconds
  bool ansi = false;             // the active ANSI flag
  // The host's word on the letters the caller reads (--charset, BBSDEV.DRP
  // line 12); with none, an ANSI caller reads the PC set and any other ASCII.
  std::optional<CharacterSet> characterSet;
  int lineLength = 80;
  ScreenLine screenLine;
  HostScreen hostScreen;
  ScreenPage page;
  // A newcomer's screen, known before his enrolment (from the host, or his
  // answer at the door): true for a narrow one. He is not asked twice.
  std::optional<bool> newcomerNarrow;
  std::string logFileName = "NULL";
  std::string version = kVersionText;
  Location wizardSquare;
  Location dragonSquare;
  bool doNotSave = true;
  bool camelotQuest = false;    // left Camelot by Q: the questing menu until R
  bool gauntletFlung = false;   // the gauntlet is down on this plain
  bool oldManSpoken = false;    // the old man gives his warning once a visit
  int desertStreak = 0;         // desert squares in a row
  Location currentLocation;
  std::string titleWord;
  std::string monarchTitleWord;
  std::string monarchTitledName;
  bool beggarSkip = false;
  // The penalty list is read at the first subject's status report of a run only.
  bool penaltyCheck = true;

  // The thugs' work this visit: 0 none (or over), 1 pending, 2 struck.
  int contractState = 0;
  // The contract's first attempt found the victim out of reach.
  bool firstAttemptPutOff = false;

  // The tilting field shows its short prompt once a champion has been chosen.
  bool joustShortList = false;

  // The sysop's text libraries and screens, each read from the disk at its
  // first use in the visit and kept, by file name, for the rest of it.
  std::map<std::string, TextLines, std::less<>> textFiles;

  // The departure is under way: a stall or hang-up now must not start it again.
  bool leaving = false;
  // The caller's line stalled during the departure: stop sending to it.
  bool lineAbandoned = false;
};

}  // namespace bm2
