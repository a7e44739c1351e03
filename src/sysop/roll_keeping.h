#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

namespace bm2 {

// The sysop's commands that keep an installed kingdom in `dir`/bm2. Each
// holds the kingdom while it works and refuses while a run holds it; reports
// go to `out`, refusals to `err`. They return the tool's exit code: 0 done,
// 1 refused or failed (nothing changed).

// The roll: every noble's BBS name, title, kingdom name, knights, gold
// (purse and vault), fiefs and last call, the monarch marked.
int listRoll(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

// One noble's record, his fiefs and the thug contracts against him and by
// him. `name` is his BBS name or kingdom name, the latter with or without
// his title ("Lady Guinevere" or "Guinevere"), in any case; a name on
// nobody is answered with the closest names on the roll. Camelot is the
// crown's seat and no one's fief; a fief's yield is what it earns on an
// empty treasury, half for a city whose leaders were killed.
int showNoble(const std::filesystem::path& dir, std::string_view name, std::ostream& out, std::ostream& err);

// Takes a noble off the roll (named as for showNoble); his cities are left without a lord. The
// monarch cannot leave this way. Both files are replaced so that a crash
// leaves each whole, the old ones kept as users.bak and counties.bak.
int removeNoble(const std::filesystem::path& dir, std::string_view name, std::ostream& out, std::ostream& err);

}  // namespace bm2
