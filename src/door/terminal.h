#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ansi_colour.h"
#include "text/fill.h"
#include "state/run_state.h"

namespace bm2 {

// Everything the game shows goes through here: to the local console and, in
// remote play, to the caller, with CR LF line ends, in the letters his
// terminal reads, and the caller's modem never run far ahead of.

// Shows text on both screens; typed-ahead keys are thrown away first. On a
// socket or pseudo-terminal the bytes reach the caller in one piece at the
// latest when the door next waits for a key.
void write(RunState& rs, std::string_view text);
// As write, but keys the caller has typed are kept: for a screen that stops
// at the caller's key and has just looked at the line and found none.
void writeKeepingKeys(RunState& rs, std::string_view text);
// As write or writeKeepingKeys, for a screen drawn to its own measure (the
// sysop's screen files): it goes out as it stands at any line length.
void writeAsDrawn(RunState& rs, std::string_view text, bool keepKeys);
// Hands everything written so far to the caller's line and waits until at
// most 10 bytes wait on the caller; one who takes nothing for 30 seconds
// counts as gone (the exit path). Done before the door waits for a key.
void deliverOutput(RunState& rs);
// Fills a message's placeholders (see fill) and writes the result.
void writeFormatted(RunState& rs, std::string_view format, std::initializer_list<FillArg> args);
// Changes the colour of what follows: PC colours 0-15, +128 to blink.
void setColour(RunState& rs, int colour);
void clearScreen(RunState& rs);
// Writes text as one centred line of the current line length, with CR LF;
// on a narrow screen a longer text is wrapped and each piece centred.
void writeCentred(RunState& rs, std::string_view text);
// "<<*>> Press a Key <<*>>", a key, and the prompt wiped again. The same
// pause comes of itself in the middle of anything written that is longer
// than the caller's screen (the drop file's page length, or 24 lines), at
// the start of its last line, so that nothing scrolls away unread.
void pressAKey(RunState& rs);
// The caller has pressed a key: what was on his screen has been read.
void noteKeyRead(RunState& rs);
// For a player who offers gold he does not have.
void cheatRebuke(RunState& rs);
// For a player who enters a negative number.
void jokeRebuke(RunState& rs);
// A file that could not be opened: "Failed to open " and its name, on the
// caller's screen and in the sysop log.
void reportFailedOpen(RunState& rs, std::string_view name);

// CR before every LF that lacks one.
std::string expandLineEnds(std::string_view text);
// The letters the caller reads: the host's word, else the PC set for an ANSI
// caller and ASCII look-alikes for any other.
CharacterSet callersSet(const RunState& rs);

// Queues one byte for the caller, retrying while the ring is full; 30 seconds
// after `started` (by default, the moment the byte first finds no room)
// without success the line has stalled.
void sendPlain(RunState& rs, char c, std::optional<double> started = std::nullopt);
// As sendPlain, but first lets more than 100 waiting bytes drain below 80
// (20 seconds at most).
void sendPaced(RunState& rs, char c);

}  // namespace bm2
