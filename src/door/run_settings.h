#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "door/command_line.h"
#include "state/run_state.h"

namespace bm2 {

// What the host put in the door's environment, as read at its start.
struct DoorEnvironment {
  std::optional<std::string> seed;  // BM2_SEED: replay a reported visit
  std::optional<std::string> line;  // BM2_LINE: where the caller is
  std::filesystem::path programDir = {};  // where the door is installed, its sysop's tool beside it
};

// Everything the command line and the environment settle for one run, in
// one record: where the kingdom is, where the drop file is, the caller's
// line as the sysop names it, and the host's settings the run keeps. A new
// option is one more field here, set in settleRun and kept by applyRunSettings.
struct RunSettings {
  std::filesystem::path home;     // the kingdom: --kingdom, else the working directory
  std::filesystem::path dropDir;  // the working directory, where the BBS wrote the drop file
  std::optional<std::string> line;  // --line, else BM2_LINE
  std::optional<bool> telnet;       // --telnet
  HostSettings host;
};

// The settings of a run the options ask to play, started in `workingDir`.
// A BM2_SEED that is not a whole number is no seed.
RunSettings settleRun(const DoorOptions& options, const DoorEnvironment& environment,
                      const std::filesystem::path& workingDir);

// Puts the settings into a run built over their kingdom: the one place the
// command line reaches the run.
void applyRunSettings(RunState& rs, const RunSettings& settings);

}  // namespace bm2
