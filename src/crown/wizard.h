#pragma once

#include "state/run_state.h"
#include "state/player.h"

namespace bm2 {

// The flag that marks a noble's visit to the wizard today: a subject's is
// kWizardConsultedFlag, the monarch's kMonarchConsultedFlag (on his record
// the other marks a day not yet begun).
std::uint16_t wizardVisitFlag(const Player& player);

// Whether the wizard receives the current player now: he stands on the
// wizard's square, his charity is above 3 and he has not called today.
bool wizardReceives(const RunState& rs);

// Keeps a noble's visit to the wizard today when the crown passes to him or
// from him: call on both the new monarch and the old once the crown has
// moved, so that neither gains a second visit nor a fresh day by it.
void carryWizardVisitAcrossCrown(Player& player);

// The hidden W command on the wizard's square: a riddle that costs every
// potion and amulet when answered wrongly; after a right answer a riddle
// not judged, an amulet against highwaymen or cutpurses, and the maze of
// four turns in ten guesses, lost in which the amulets are lost again. A
// missing bm2/question.bml is the fatal stop.
void visitWizard(RunState& rs);

}  // namespace bm2
