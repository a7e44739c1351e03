#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "state/run_state.h"
#include "messages/message.h"

namespace bm2 {

// Sends a letter: appends its 247-byte record to bm2/messages.bml, creating
// the file when there is none. The caller fills every field (the date is
// normally today's). A letter that cannot be written is lost with a line in
// the sysop log, and false comes back so that a player who wrote it can be
// told; the game's own notices go on without it.
bool postMessage(RunState& rs, const Message& message);

// The arrival's reading of the pigeons: every letter meant for the player
// (his titled name, the titled name he had before or after the crown, the
// monarch's proclamations and the public notices) is shown, and those that
// are his to keep or delete are asked about. Read or not, public notices
// older than a week and letters a month old leave the file. The file is
// rewritten in one step through bm2/messages.new, so a crash leaves the old
// letters or the new, never a torn file; with no letter left it is removed.
// An unreadable file is the fatal stop.
void readLetters(RunState& rs);

// The public notices that every caller is shown at his arrival on `today`,
// out of `letters` in their order: those no reading would yet have thrown
// away as more than a week old.
std::vector<Message> standingNotices(std::span<const Message> letters, std::string_view today);

// The D command of both menus: asks for an address and four lines, shows
// the letter for review and sends it when the player agrees. Returns without
// a letter on QUIT, an address of three characters or fewer, or a name that
// belongs to no other player.
void writeLetter(RunState& rs);

// One letter in the review layout: address and date, the four lines and the
// sender, each line centred.
void showLetter(RunState& rs, const Message& message);

}  // namespace bm2
