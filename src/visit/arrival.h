#pragma once

#include "state/run_state.h"

namespace bm2 {

// Everything between start-up and the main loop: the intro, the welcome, the
// guest list (with enrolment and the new day), the start of the player's day,
// the monarch's welcome, the letters and the status report. Nothing is saved
// until the letters have been read.
void arrive(RunState& rs);

// The caller's line length, taken before the first screen: a noble on the
// roll keeps his own setting (his record is only looked at here), a
// newcomer has the width his host gives. False when neither says: the
// newcomer is then to be asked, before anything else is shown him.
bool takeTheScreenWidth(RunState& rs);
// The enrolment's question of the screen's width, asked of a newcomer at
// the door; the enrolment does not ask it again.
void askTheNewcomersWidth(RunState& rs);

// Reads the users file, enrols a newcomer, and sets the run's titles,
// location, colour and line length; runs the new day when it is due.
void examineTheGuestList(RunState& rs);

// Makes the current player of a caller the roll does not know yet.
void enrol(RunState& rs);

}  // namespace bm2
