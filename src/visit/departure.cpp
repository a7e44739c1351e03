#include "visit/departure.h"

#include "door/terminal.h"

namespace bm2 {

void depart(RunState& rs) {
  setColour(rs, 14);
  write(rs, "Now returning you to the BBS...\n\n");
  setColour(rs, 15);
  clearScreen(rs);
}

}  // namespace bm2
