#pragma once

#include "state/run_state.h"

namespace bm2 {

// The beggar who sometimes accosts a noble in the streets of Camelot. A coin
// costs 1 gold and earns 1 charity, and now and then the old man repays it
// with one unknown square of the player's map; spurning him costs 5 charity.
// A noble with an empty purse can give nothing and nothing changes. The
// scene sets the beggar skip flag, so the next menu display is spared him,
// and ends on a cleared screen.
void meetTheBeggar(RunState& rs);

}  // namespace bm2
