#pragma once

#include "state/run_state.h"

namespace bm2 {

// The Knight Shoppe: hire knights for the retinue, or sell them, to the
// crown's royal guard in Camelot (`blackMarket` false) or to the smugglers
// of the black market (true), who pay more and sell dearer.
void knightShoppe(RunState& rs, bool blackMarket);

// The Chambers of the Sorceress: potions for gold, and for the monarch in
// Camelot and anyone at the black market, gold for potions.
void sorceress(RunState& rs, bool blackMarket);

// The black market at the corners of the realm (A0 and Z9): its knights,
// its potions and its back room where cutpurses and mercenaries are hired.
void blackMarket(RunState& rs);

}  // namespace bm2
