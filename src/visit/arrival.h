#pragma once

#include "door/run_state.h"

namespace bm2 {

// Everything between start-up and the main loop: the intro, the welcome, the
// guest list (with enrolment and the new day), the start of the player's day,
// the monarch's welcome and the letters. Nothing is saved while it runs.
void arrive(RunState& rs);

// Reads the users file, enrols a newcomer, and sets the run's titles,
// location, colour and line length; runs the new day when it is due.
void examineTheGuestList(RunState& rs);

// Makes the current player of a caller the roll does not know yet.
void enrol(RunState& rs);

// The day's bookkeeping that closes the arrival: a subject's day is marked
// as begun (his lastDate is today), a monarch's new-day mark is cleared.
void keepTheDaysAccounts(RunState& rs);

// "Lord"/"Lady"/"King"/"Queen" and the monarch's titled name, from the roll.
void setTitles(RunState& rs);

}  // namespace bm2
