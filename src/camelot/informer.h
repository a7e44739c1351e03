#pragma once

#include "state/run_state.h"

namespace bm2 {

// The I command of Camelot: for 200 gold the owner, treasure and guard of
// a city (by name or square), for 500 the whereabouts and wealth of another
// noble named with his title. The monarch asks for nothing. A fee once paid
// stays paid, whether or not the city or noble is found.
void informer(RunState& rs);

}  // namespace bm2
