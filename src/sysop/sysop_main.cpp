/*
 * Passes the command line, the BM2_DATA setting and the standard streams to runSysopCommand, and
 * returns its code as the program's.
 */
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/program_start.h"
#include "sysop/sysop_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  const char* setting = std::getenv("BM2_DATA");
  // A missing setting is a null pointer, from which no string_view may be made.
  const std::filesystem::path dataDir = bm2::defaultDataDir(
      setting ? std::optional<std::string_view>(setting) : std::nullopt, bm2::runningProgramDir(argc > 0 ? argv[0] : ""));
  return bm2::runSysopCommand(words, dataDir, std::cin, std::cout, std::cerr);
}
