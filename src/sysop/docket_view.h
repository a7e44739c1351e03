#pragma once

#include <filesystem>
#include <ostream>

namespace bm2 {

// brandmere-sysop docket DIR: the court's open cases, each with its parties,
// its stage and what has been said, then the roll of verdicts. Reads only,
// so it may run while a caller plays. Returns 0, or 1 when no kingdom is
// there or a court file is there and cannot be read.
int showDocket(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

}  // namespace bm2
