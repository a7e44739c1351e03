#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/run_state.h"

namespace bm2 {

// The caller's line length, and where his cursor stands on the line. The
// game's texts were written for 80 columns; on a narrower screen its prose is
// broken at the last blank before the edge instead of wherever the terminal
// runs out of room, and a rule of ~, - or = is cut to the edge. At 80
// columns every text goes out exactly as written.

inline constexpr int kWideLine = 80;
inline constexpr int kNarrowLine = 40;

// The line length the player's narrow-screen flag asks for, in force at once.
void followNarrowFlag(RunState& rs);
// The narrow line or the wide one, in force at once.
void useLineLength(RunState& rs, bool narrow);
// Whether the host's drop file gives the caller a screen narrower than the
// game's texts; nothing when it gives no width.
std::optional<bool> hostSaysNarrow(const RunState& rs);

// True when the caller's screen is narrower than the game's texts.
bool narrowLine(const RunState& rs);

// The text as it must go out on the caller's line: fitted to a narrow
// screen, the column moving on (the fitted text is kept in `fitted`);
// unchanged on a wide one.
std::string_view fitToLine(RunState& rs, std::string_view text, std::string& fitted);

// Text that goes out as it stands (a screen drawn to its own measure, the
// echo of typed keys): on a narrow screen the column moves on.
void noteShown(RunState& rs, std::string_view text);

// The pieces a centred text is shown in: the text itself when it fits the
// line, otherwise its words wrapped to the widest text that can still be
// centred (three less than the line length), each piece centred on its own.
std::vector<std::string> centredPieces(const RunState& rs, std::string_view text);

// The heart of the above, for any width: breaks `text` at the last blank
// before column `width` given the line's state `at`, cuts a rule that will
// not fit, and leaves `at` where the text leaves the cursor.
std::string fitToWidth(ScreenLine& at, std::string_view text, int width);

}  // namespace bm2
