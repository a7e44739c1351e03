#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string_view>

namespace bm2 {

// brandmere-sysop settings DIR: every setting of the kingdom in DIR/bm2 with
// its value, what it means and the values it takes, and each line of
// settings.txt the door would pass over. Returns 0, or 1 when no kingdom is
// there, or the file has such lines or cannot be read.
int showSettings(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

// brandmere-sysop set DIR KEY=VALUE ...: writes the settings into
// DIR/bm2/settings.txt, the file replaced whole in one step, so that a door
// starting meanwhile reads the old settings or the new ones. The door takes
// them at its next start, so a caller playing now keeps the old ones. Every
// value is checked against its range first: one that does not fit is said
// and nothing is written. Returns 0 written, 1 refused.
int setSettings(const std::filesystem::path& dir, std::span<const std::string_view> assignments, std::ostream& out,
                std::ostream& err);

}  // namespace bm2
