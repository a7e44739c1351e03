// The door: started by the BBS once for each caller.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "door/command_line.h"
#include "door/run_settings.h"
#include "door/sysop_log.h"
#include "entry/entry.h"
#include "platform/linux_clock.h"
#include "platform/linux_console.h"
#include "platform/linux_line.h"
#include "platform/linux_signals.h"
#include "platform/program_start.h"

namespace {

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::error_code error;
  std::filesystem::path workingDir = std::filesystem::current_path(error);
  if (error) workingDir = ".";

  // The command line is read before anything is touched: a word the door
  // does not understand leaves the terminal, the kingdom and the log alone.
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  const bm2::DoorOptions options = bm2::parseDoorOptions(words, workingDir, environment("BBSDEV_DRP"));
  switch (options.action) {
    case bm2::DoorOptions::Action::Help:
      std::cout << bm2::doorHelp();
      return 0;
    case bm2::DoorOptions::Action::Version:
      std::cout << "Brandmere! II " << bm2::kVersionText << "\n";
      return 0;
    case bm2::DoorOptions::Action::Usage:
      std::cerr << "brandmere: " << options.error << " (brandmere --help says more)\n";
      return 2;
    case bm2::DoorOptions::Action::NoDropFile:
    case bm2::DoorOptions::Action::BadDropFile:
      // The host wrote it elsewhere, or the command names the wrong node's
      // folder, or the host wrote a BBSDEV.DRP it means and the door cannot
      // take: no caller to play with, and nothing of the kingdom to touch.
      std::cerr << "brandmere: " << options.error << "\n";
      {
        bm2::LinuxClock clock;
        bm2::logToTheKingdom(options.kingdom.value_or(workingDir), clock, options.error);
      }
      return 2;
    case bm2::DoorOptions::Action::Play:
      break;
  }

  const bm2::RunSettings settings =
      bm2::settleRun(options,
                     {environment("BM2_SEED"), environment("BM2_LINE"), bm2::runningProgramDir(argc > 0 ? argv[0] : "")},
                     workingDir);
  bm2::installStopSignals();
  bm2::LinuxClock clock;
  bm2::LinuxConsole console;
  bm2::LinuxLineOpener opener(settings.line, console, settings.telnet);
  bm2::RunState rs(clock, console, opener, settings.home);
  bm2::applyRunSettings(rs, settings);

  const int code = bm2::runDoor(rs, options.arguments);
  rs.line.reset();
  console.restore();
  return code;
}
