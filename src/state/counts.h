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

}  // namespace bm2
