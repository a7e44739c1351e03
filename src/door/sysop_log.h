#pragma once

#include <string_view>

#include "state/run_state.h"

namespace bm2 {

// Appends one line to the BBS's sysop log: for a DORINFO1.DEF BBS the caller
// name, a blank and the text; for CHAIN.TXT the text alone. Nothing is written
// while the log is "NULL", and a log that cannot be opened is skipped.
void logLine(const RunState& rs, std::string_view text);

}  // namespace bm2
