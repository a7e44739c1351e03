#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/run_state.h"

namespace bm2 {

constexpr std::size_t kCallerNameRoom = 31;

// The drop files the door reads: the two the game has always known and the
// three that today's hosts write. Each is one entry of the table in
// dropfile.cpp, which says all the door knows of it.
enum class DropKind { Dorinfo, Chain, Door32, DoorSys, Bbsdev };

// The drop file to read and what kind it is.
struct DropChoice {
  DropKind kind = DropKind::Chain;
  std::filesystem::path path;  // any spelling of its name in that folder will do
  bool missing = false;        // named on the command line, and not there in any spelling
};

// One kind of drop file.
struct DropKindEntry {
  DropKind kind;
  std::string_view fileName;   // in any case; a '?' is one digit or letter (the node)
  std::string_view shownName;  // as the help and the usage errors name it
  std::string_view note;       // what the help adds after the name
  BbsKind logs;                // how the sysop log is written under it
  void (*read)(RunState& rs, std::string_view content);
};

// The kind of drop file a file name is, in any case: DOOR32.SYS, DOOR.SYS,
// DORINFOn.DEF (n one digit or letter: the node), CHAIN.TXT or BBSDEV.DRP.
std::optional<DropKind> dropKindOfName(std::string_view fileName);
const DropKindEntry& dropKindEntry(DropKind kind);

// Every kind's name, "DOOR32.SYS, DOOR.SYS, DORINFOn.DEF or CHAIN.TXT", with
// the help's notes when `withNotes`.
std::string dropFileNames(bool withNotes = false);

// What the program's first argument asks for. "DI" in any case is
// DORINFO1.DEF in `dropDir`; an argument whose file name is a drop file's
// (relative to `dropDir`, or anywhere by its full path) is that drop file,
// found in any case, and `missing` when it is not there; any other word, or
// no argument, is CHAIN.TXT in `dropDir`. Nothing when the argument is a
// path, or an existing file, whose name is no drop file's.
std::optional<DropChoice> chooseDropFile(const std::vector<std::string>& args,
                                         const std::filesystem::path& dropDir);

// The file in `dir` whose name is `name` in any case. Hosts write DORINFO1.DEF,
// dorinfo1.def or Dorinfo1.Def; when several spellings stand side by side (a
// stale one from local play beside the host's), the newest is the one.
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& dir,
                                                      std::string_view name);

// Reads the chosen drop file into the run: caller, sysop and remote flags,
// port, time allowed, log and, where the file says, ANSI, node and the line
// the host handed over. False when there is no drop file to read.
bool readDropFile(RunState& rs, const DropChoice& choice);

// The readers over a drop file's text, whose line ends may be CR LF or LF.
void readDorinfo(RunState& rs, std::string_view content);
void readChain(RunState& rs, std::string_view content);
void readDoor32(RunState& rs, std::string_view content);
void readDoorSys(RunState& rs, std::string_view content);
// BBSDEV.DRP, read strictly: the rule the file breaks, as one line, and the
// run untouched; empty when it was read. Line 12 names the caller's set of
// characters; one the door does not know is the PC set, said in the log.
std::string readBbsdev(RunState& rs, std::string_view content);

}  // namespace bm2
