#pragma once

#include <filesystem>
#include <vector>

#include "sysop/source_problem.h"

namespace bm2 {

struct Installation {
  bool installed = false;
  // Files were already removed or written when a problem struck: the
  // kingdom there is neither the old one nor a whole new one.
  bool partial = false;
  std::vector<SourceProblem> problems;  // why it was not installed
};

// Sets up a new kingdom in `targetDir`/bm2 from the sources in `dataDir`:
// the text libraries, screens and help files copied as they are, joust.txt
// as joust.bml, riddles.txt compiled to question.bml, kingdom.map to
// counties.bml (Camelot held by the placeholder King), and a users file
// holding only King Arthur the Impotent. A kingdom already there (users.bml
// or counties.bml) is left alone unless `force`; forced, the old kingdom's
// letters, court records, thug contracts, roll of rulers and backups go with
// it. The sysop's own bm2note.bml is never written or removed. Faulty
// sources install nothing and are all reported.
Installation installKingdom(const std::filesystem::path& dataDir,
                            const std::filesystem::path& targetDir, bool force);

// Starts a new game in the kingdom installed in `targetDir`/bm2: the realm
// compiled afresh from kingdom.map in `dataDir`, King Arthur the Impotent
// alone on the roll, and the old game's letters, court records, contracts,
// roll of rulers and backups gone. The installed texts, screens, tales and
// riddles are kept as they are. Before anything changes, every file of the
// old game is copied into `keepIn`, a new folder; when that fails, nothing
// changes. Refused while a run holds the kingdom.
Installation resetKingdom(const std::filesystem::path& dataDir, const std::filesystem::path& targetDir,
                          const std::filesystem::path& keepIn);

}  // namespace bm2
