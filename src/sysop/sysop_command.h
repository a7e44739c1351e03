#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace bm2 {

// Where the sources of a new kingdom are found when `--data` names none: the
// BM2_DATA setting (`dataSetting`, when given and not empty), else the data
// directory beside the program's build directory (`programDir`/../data),
// else the installed copy beside its bin/ (`programDir`/../share/brandmere),
// else data/ in the current directory.
std::filesystem::path defaultDataDir(std::optional<std::string_view> dataSetting,
                                     const std::filesystem::path& programDir);

// The sysop's tool, given the words after the program's name:
//   init DIR [--force] [--data SRC]   sets up a new kingdom in DIR/bm2
//   check DIR                         checks the kingdom in DIR/bm2
//   list DIR, show DIR NAME, remove DIR NAME
//                                     keep the roll (see roll_keeping.h)
//   reset DIR [--data SRC] [--yes]    a new game (see reset_command.h)
//   edit DIR NAME FIELD=VALUE ...     see noble_edit.h
//   letters DIR NAME, docket DIR      see letters_view.h, docket_view.h
//   settings DIR, set DIR KEY=VALUE   see settings_command.h
//   --help                            the usage, on `out`
// Questions are answered on `in`; reports go to `out`, usage and refusals
// to `err`. Returns the exit code:
// 0 when all is well, 1 when the kingdom (or its sources) has problems, 2
// for words it does not understand.
int runSysopCommand(std::span<const std::string_view> words, const std::filesystem::path& dataDir,
                    std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace bm2
