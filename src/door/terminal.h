#pragma once

#include <string>
#include <string_view>

#include "door/fill.h"
#include "door/run_state.h"

namespace bm2 {

// Everything the game shows goes through here: to the local console and, in
// remote play, to the caller, with CR LF line ends, 7 bits without ANSI, and
// the caller's modem never run far ahead of.

// Shows text on both screens; typed-ahead keys are thrown away first.
void write(RunState& rs, std::string_view text);
// Fills a message's placeholders (see fill) and writes the result.
void writeFormatted(RunState& rs, std::string_view format, std::initializer_list<FillArg> args);
// Changes the colour of what follows: PC colours 0-15, +128 to blink.
void setColour(RunState& rs, int colour);
void clearScreen(RunState& rs);
// Writes text as one centred line of the current line length, with CR LF.
void writeCentred(RunState& rs, std::string_view text);
// "<<*>> Press a Key <<*>>", a key, and the prompt wiped again.
void pressAKey(RunState& rs);
// For a player who offers gold he does not have.
void cheatRebuke(RunState& rs);
// For a player who enters a negative number.
void jokeRebuke(RunState& rs);

// The colour sequence sent for a colour: ESC [ 0; 1; 33; 40m and the like.
std::string colourSequence(int colour);
// CR before every LF that lacks one; 7 bits when `ansi` is clear.
std::string expandLineEnds(std::string_view text, bool ansi);

// Queues one byte for the caller, retrying while the ring is full; 30 seconds
// after `started` without success the line has stalled.
void sendPlain(RunState& rs, char c, double started);
// As sendPlain, but first lets more than 100 waiting bytes drain below 80
// (20 seconds at most).
void sendPaced(RunState& rs, char c);

}  // namespace bm2
