#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

namespace bm2 {

// brandmere-sysop letters DIR NAME: every letter waiting in bm2/messages.bml
// that the pigeons bring the noble called NAME (as for show), oldest first,
// the monarch's proclamations and the public notices among them. Reads only, so it may run
// while a caller plays. Returns 0, or 1 when there is no such noble or the
// letters cannot be read.
int showLetters(const std::filesystem::path& dir, std::string_view name, std::ostream& out, std::ostream& err);

}  // namespace bm2
