#pragma once

#include <string>

#include "sysop/public_kingdom.h"

namespace bm2 {

// How the day's news is printed: for a screen of 40 or 80 columns, in the
// bulletins' colours or plain.
struct NewsStyle {
  int width = 80;
  bool ansi = false;
};

// How many nobles and notices the news tells of.
inline constexpr std::size_t kNewsNobles = 5;
inline constexpr std::size_t kNewsNotices = 5;

// The day's news for a logon display or a Gopher hole: the monarch, the
// five at the head of the pecking order and the five latest public notices,
// every line within the width (CR LF line ends, as the bulletins have).
std::string kingdomNews(const PublicKingdom& kingdom, NewsStyle style);

}  // namespace bm2
