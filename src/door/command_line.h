#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "text/character_set.h"

namespace bm2 {

// What the door was asked to do on its command line:
//   brandmere [options] [DROPFILE | DI]
struct DoorOptions {
  enum class Action { Play, Help, Version, Usage, NoDropFile, BadDropFile };
  Action action = Action::Play;
  std::optional<std::filesystem::path> kingdom;  // --kingdom: bm2/ and the log are here
  std::optional<std::string> line;               // --line: as BM2_LINE
  std::optional<std::string> sysop;              // --sysop: the sysop's name
  std::optional<bool> telnet;                    // --telnet on|off: speak telnet to the caller, or not
  std::optional<std::filesystem::path> publish;  // --publish: the web folder each save refreshes
  std::optional<CharacterSet> charset;           // --charset: the letters the caller's terminal reads
  std::vector<std::string> arguments;            // the drop file, or DI
  std::string error;                             // with Usage and the refusals: what was wrong, one line
};

// Reads the words after the program's name. `workingDir` is where a drop
// file named by a relative path is looked for. Anything it does not
// understand (an unknown option, a missing value, a kingdom folder that is
// not there, a file that is no drop file) is a usage error; a drop file
// named and not there in any spelling is NoDropFile; a BBSDEV.DRP that
// breaks its rules is BadDropFile. `bbsdevFromHost` is the host's
// BBSDEV_DRP, the drop file when the words name none.
DoorOptions parseDoorOptions(const std::vector<std::string>& words, const std::filesystem::path& workingDir,
                             const std::optional<std::string>& bbsdevFromHost = std::nullopt);

// The text --help prints.
std::string doorHelp();

}  // namespace bm2
