#include "realm/city_visit.h"

namespace bm2 {

// The cities' keeper fills this in: the owner's welcome, the tribute paid to
// or refused the crown, the guards and the coffers. It also clears the
// rival-met flag, as every city visit does.
void visitCity(RunState&) {}

}  // namespace bm2
