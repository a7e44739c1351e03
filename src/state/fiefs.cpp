#include "state/fiefs.h"

#include <cstddef>
#include <string>

namespace bm2 {
namespace {

// A fief's owner must be longer than this to be credited: a title and a
// name of at least three letters.
constexpr std::size_t kShortestCreditedOwner = 7;

// The first noble on the roll known by `titled`.
const Player* firstBearing(const GameData& data, const std::string& titled) {
  for (const Player* noble : everyNoble(data))
    if (titledName(*noble) == titled) return noble;
  return nullptr;
}

}  // namespace

std::vector<const County*> fiefsOf(const GameData& data, const Player& noble) {
  const std::string titled = titledName(noble);
  std::vector<const County*> fiefs;
  if (titled.size() <= kShortestCreditedOwner || firstBearing(data, titled) != &noble) return fiefs;
  for (const County& county : data.kingdom.counties)
    if (county.city && county.coord != kCamelot && county.city->owner == titled) fiefs.push_back(&county);
  return fiefs;
}

}  // namespace bm2
