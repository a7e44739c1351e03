#pragma once

#include <string>

namespace bm2 {

// The ANSI sequence for one of the 16 PC colours (128 added for blinking):
// ESC [ 0; 1; 33; 40m and the like. The caller's terminal and the sysop's
// own screen are both spoken to this way.
std::string colourSequence(int colour);

}  // namespace bm2
