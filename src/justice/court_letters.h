#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "state/run_state.h"
#include "messages/message.h"

namespace bm2 {

// The court's words laid into a letter's four lines of 40 characters. Lines
// that fit stay as they are; when one is too long (a long name, a long
// sentence), the words are wrapped anew across the four lines, and only
// what still does not fit is cut.
std::array<std::string, kLetterLines> fitLetterLines(const std::vector<std::string>& lines);

// The court's letter to `to`, dated today and signed by the monarch.
Message courtLetter(const RunState& rs, std::string_view to, const std::vector<std::string>& lines);

}  // namespace bm2
