#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/kingdom.h"
#include "state/player.h"
#include "sysop/source_problem.h"

namespace bm2 {

// Checks bm2/question.bml: at least 14 whole 48-byte records and nothing
// after the last; each question non-empty and NUL-terminated in its field;
// each answer 1 to 4 characters without lower case, so a typed answer can
// match it.
std::vector<SourceProblem> checkQuestionFile(std::span<const std::uint8_t> bytes);

// Checks bm2/counties.bml: it reads back without repairs; M5 is the one
// square named Camelot, a city with an owner; the corner squares A0 and Z9
// are no cities; every city has a name of its own that the mapmaker can be
// asked for; city flags are the known ones; at most one dragon. The
// kingdom is handed back for the cross-checks when it could be read.
std::vector<SourceProblem> checkCountiesFile(std::span<const std::uint8_t> bytes,
                                             std::optional<Kingdom>& kingdom);

// Checks bm2/users.bml: whole records, read without repairs, with one
// monarch and no more players than the roll holds. The monarch is handed
// back for the cross-checks when there is one.
std::vector<SourceProblem> checkUsersFile(std::span<const std::uint8_t> bytes,
                                          std::optional<Player>& monarch);

// Checks that Camelot is held in the monarch's titled name, as every change
// of ruler keeps it.
std::vector<SourceProblem> checkCrown(const Kingdom& kingdom, const Player& monarch);

}  // namespace bm2
