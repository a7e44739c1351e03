// The door: started by the BBS once for each caller.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "door/entry.h"
#include "door/linux_clock.h"
#include "door/linux_console.h"
#include "door/linux_line.h"
#include "door/linux_signals.h"

namespace {

// BM2_SEED replays a reported visit: the same seed throws the same dice.
std::optional<std::uint32_t> seedFromHost() {
  // Unset and empty both mean no seed, and so does text with anything left after the digits: "42"
  // gives 42, while "42x" is dropped whole rather than read as 42.
  const char* text = std::getenv("BM2_SEED");
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const unsigned long seed = std::strtoul(text, &end, 10);
  if (*end != '\0') return std::nullopt;
  return static_cast<std::uint32_t>(seed);
}

}  // namespace

int main(int argc, char** argv) {
  bm2::installStopSignals();
  bm2::LinuxClock clock;
  bm2::LinuxConsole console;
  std::optional<std::string> lineSpec;
  if (const char* spec = std::getenv("BM2_LINE")) lineSpec = spec;
  bm2::LinuxLineOpener opener(lineSpec, console);

  std::error_code error;
  // The error_code overload reports failure instead of throwing; the fallback "." still names the
  // working directory, only relatively.
  std::filesystem::path home = std::filesystem::current_path(error);
  if (error) home = ".";
  bm2::RunState rs(clock, console, opener, home);
  rs.host.seed = seedFromHost();

  // With argc 0 there is no program name to step over, and the list stays empty.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const int code = bm2::runDoor(rs, args);
  // The line is let go before the console is restored, while the console and opener declared above
  // still exist.
  rs.line.reset();
  console.restore();
  return code;
}
