#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "state/run_state.h"

namespace bm2 {

// Reads how many of a ware the caller buys at `price` apiece, once the shop
// has asked him. A negative count is rebuked as a jest, a cost above his purse
// as a cheat, and a count that would take the `held` he has past what his
// record can hold is refused with `tooMany`; each ends the purchase
// (nullopt). `pauseOnRefusal`: the shop waits for a key after the cheat's
// rebuke and after the refusal.
std::optional<std::int16_t> readPurchase(RunState& rs, int price, int held, std::string_view tooMany,
                                         bool pauseOnRefusal);

}  // namespace bm2
