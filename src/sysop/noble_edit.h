#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string_view>

namespace bm2 {

// brandmere-sysop edit DIR NAME FIELD=VALUE ...: changes one noble's record
// (named as for show) in the kingdom in `dir`/bm2. The fields a sysop may
// change: purse and vault (gold, in debt or not), knights and potions (0 to
// 65535), square (where he stands, A0 to Z9, which he then knows), and the
// flags narrow, ansi and expert (on or off). Every value is checked against
// its field before anything is read: one that does not fit is said, and
// nothing is written. Refused while a caller plays; saved as a departure
// saves, the old files kept as users.bak and counties.bak. Returns the
// tool's exit code: 0 changed, 1 refused (nothing changed).
int editNoble(const std::filesystem::path& dir, std::string_view name, std::span<const std::string_view> assignments,
              std::ostream& out, std::ostream& err);

}  // namespace bm2
