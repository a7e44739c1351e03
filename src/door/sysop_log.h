#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "state/run_state.h"

namespace bm2 {

// Appends one line to the sysop log. The kingdom's own log, sysmsgs.bm2,
// dates it and names the caller before the text ("2027-01-05 21:07:33 John
// Smith " and the text); a BBS's own log named by CHAIN.TXT gets the text
// alone, in the form the BBS reads. Nothing is written while the log is
// "NULL", and a log that cannot be opened is skipped.
void logLine(const RunState& rs, std::string_view text);

// The sysop log's file, as logLine writes it; nothing while it is "NULL".
std::optional<std::filesystem::path> sysopLogPath(const RunState& rs);

// Appends the dated text alone to sysmsgs.bm2 in the kingdom folder `home`,
// before any drop file has named a caller or a log; only where a kingdom is
// installed, so that a door started in the wrong folder leaves it as it was.
void logToTheKingdom(const std::filesystem::path& home, Clock& clock, std::string_view text);

// The date and time that begin a line of the kingdom's log: "2027-01-05 21:07:33".
std::string logStamp(const LocalTime& at);

}  // namespace bm2
