#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace bm2 {

// A count worked out in 64 bits, put back into its field: a gain stops at
// the field's maximum and a loss at 0, so no knight, coin or guard count
// ever wraps round.
template <typename Field>
constexpr Field fitCount(std::int64_t value) {
  constexpr std::int64_t most = std::numeric_limits<Field>::max();
  return static_cast<Field>(std::clamp<std::int64_t>(value, 0, most));
}

// Gold worked out in 64 bits, put back into a purse, a vault or a hoard of
// 32 bits. A purse or a vault may stand below 0 (a debt the day's accounts
// settle), so it stops only at the field's most and least: a vault of -100
// given a fine of 50 holds -50, not 0.
constexpr std::int32_t fitGold(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// A count after a gain or a loss, worked out in wide arithmetic and kept
// inside its field: a gain stops at the field's maximum, a loss at `floor`
// (0 for knights, potions, guards and moves). So a retinue of 0 never turns
// into 65535, nor a square's waiting knights into a patrol's or the dragon's
// mark.
template <typename Field>
Field adjusted(Field value, std::int64_t change, std::int64_t floor = 0) {
  const std::int64_t most = std::numeric_limits<Field>::max();
  const std::int64_t least = std::max<std::int64_t>(floor, std::numeric_limits<Field>::min());
  return static_cast<Field>(std::clamp<std::int64_t>(static_cast<std::int64_t>(value) + change, least, most));
}

}  // namespace bm2
