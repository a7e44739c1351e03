#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "door/run_state.h"

namespace bm2 {

constexpr std::size_t kCallerNameRoom = 31;
constexpr std::size_t kLogNameRoom = 59;

// The drop file a BBS kind writes: "dorinfo1.def" or "chain.txt".
std::string_view dropFileName(BbsKind kind);

// A file of the working directory, its name compared without regard to case
// (Linux hosts write DORINFO1.DEF, dorinfo1.def or Dorinfo1.Def).
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& dir,
                                                      std::string_view name);

// Reads the drop file of `rs.bbsKind` from the working directory into the
// run: caller, sysop and remote flags, port, time allowed, log and (CHAIN.TXT)
// ANSI. False when there is no drop file to read.
bool readDropFile(RunState& rs);

// The two readers over a drop file's text, whose line ends may be CR LF or LF.
void readDorinfo(RunState& rs, std::string_view content);
void readChain(RunState& rs, std::string_view content);

}  // namespace bm2
