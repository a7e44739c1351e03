#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "state/run_state.h"

namespace bm2 {

// Appends one line to the BBS's sysop log: for a DORINFO1.DEF BBS the caller
// name, a blank and the text; for CHAIN.TXT the text alone. Nothing is written
// while the log is "NULL", and a log that cannot be opened is skipped.
void logLine(const RunState& rs, std::string_view text);

// The sysop log's file, as logLine writes it; nothing while it is "NULL".
std::optional<std::filesystem::path> sysopLogPath(const RunState& rs);

// Appends the text alone to sysmsgs.bm2 in the kingdom folder `home`, before
// any drop file has named a caller or a log; only where a kingdom is
// installed, so that a door started in the wrong folder leaves it as it was.
void logToTheKingdom(const std::filesystem::path& home, std::string_view text);

}  // namespace bm2
