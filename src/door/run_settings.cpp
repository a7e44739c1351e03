/*
 * Settles the command line and environment into one record, then copies the folders and host
 * settings into the run; the line and telnet choices stay in the record.
 */
#include "door/run_settings.h"

#include <cstdint>
#include <cstdlib>

namespace bm2 {
namespace {

std::optional<std::uint32_t> seedOf(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  const unsigned long seed = std::strtoul(text->c_str(), &end, 10);
  // The number must reach the end of the text: "12x" stops at the x and gives no seed, though
  // strtoul itself returns 12.
  if (*end != '\0') return std::nullopt;
  return static_cast<std::uint32_t>(seed);
}

}  // namespace

RunSettings settleRun(const DoorOptions& options, const DoorEnvironment& environment,
                      const std::filesystem::path& workingDir) {
  RunSettings settings;
  settings.home = options.kingdom.value_or(workingDir);
  settings.dropDir = workingDir;
  settings.line = options.line ? options.line : environment.line;
  settings.telnet = options.telnet;
  settings.host.seed = seedOf(environment.seed);
  settings.host.sysopName = options.sysop;
  settings.host.characterSet = options.charset;
  settings.host.publishTo = options.publish;
  settings.host.publisher = environment.programDir / "brandmere-sysop";
  return settings;
}

void applyRunSettings(RunState& rs, const RunSettings& settings) {
  rs.home = settings.home;
  rs.dropDir = settings.dropDir;
  // Replaces the whole host record, so it must come before readSysopSettings, which fills
  // publishTo only while that is empty.
  rs.host = settings.host;
}

}  // namespace bm2
