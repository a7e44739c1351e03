#pragma once

#include <string>
#include <string_view>

namespace bm2 {

// What one player typed, made safe to show on another player's screen: every
// character outside the printable ASCII range 32..126 is dropped, so that no
// caller can send escape sequences, bells or line breaks to another caller's
// terminal through a letter, a name or a plea.
std::string cleanPlayerText(std::string_view text);

}  // namespace bm2
