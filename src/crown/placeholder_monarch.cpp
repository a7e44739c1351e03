#include "crown/placeholder_monarch.h"

namespace bm2 {

Player placeholderMonarch() {
  Player king = newPlayer(kPlaceholderBbsName, kPlaceholderMonarchName, /*ansi=*/true,
                          /*narrow=*/false, /*male=*/true, /*today=*/"");
  king.flags |= kMonarchFlag;
  return king;
}

}  // namespace bm2
