#include "realm/travel.h"

namespace bm2 {

void march(RunState&) {}
void potionJourney(RunState&) {}

}  // namespace bm2
