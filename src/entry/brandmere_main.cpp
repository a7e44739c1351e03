// The door: started by the BBS once for each caller.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "door/command_line.h"
#include "door/sysop_log.h"
#include "entry/entry.h"
#include "platform/linux_clock.h"
#include "platform/linux_console.h"
#include "platform/linux_line.h"
#include "platform/linux_signals.h"
#include "platform/program_start.h"

namespace {

// BM2_SEED replays a reported visit: the same seed throws the same dice.
std::optional<std::uint32_t> seedFromHost() {
  const char* text = std::getenv("BM2_SEED");
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const unsigned long seed = std::strtoul(text, &end, 10);
  if (*end != '\0') return std::nullopt;
  return static_cast<std::uint32_t>(seed);
}

}  // namespace

int main(int argc, char** argv) {
  std::error_code error;
  std::filesystem::path workingDir = std::filesystem::current_path(error);
  if (error) workingDir = ".";

  // The command line is read before anything is touched: a word the door
  // does not understand leaves the terminal, the kingdom and the log alone.
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  const bm2::DoorOptions options = bm2::parseDoorOptions(words, workingDir);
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
      // The host wrote it elsewhere, or the command names the wrong node's
      // folder: no caller to play with, and nothing of the kingdom to touch.
      std::cerr << "brandmere: " << options.error << "\n";
      {
        bm2::LinuxClock clock;
        bm2::logToTheKingdom(options.kingdom.value_or(workingDir), clock, options.error);
      }
      return 2;
    case bm2::DoorOptions::Action::Play:
      break;
  }

  bm2::installStopSignals();
  bm2::LinuxClock clock;
  bm2::LinuxConsole console;
  std::optional<std::string> lineSpec = options.line;
  if (!lineSpec)
    if (const char* spec = std::getenv("BM2_LINE")) lineSpec = spec;
  bm2::LinuxLineOpener opener(lineSpec, console, options.telnet);

  bm2::RunState rs(clock, console, opener, options.kingdom.value_or(workingDir));
  rs.dropDir = workingDir;
  rs.host.seed = seedFromHost();
  rs.host.sysopName = options.sysop;
  rs.host.publishTo = options.publish;
  rs.host.publisher = bm2::runningProgramDir(argc > 0 ? argv[0] : "") / "brandmere-sysop";
  rs.host.characterSet = options.charset;

  const int code = bm2::runDoor(rs, options.arguments);
  rs.line.reset();
  console.restore();
  return code;
}
