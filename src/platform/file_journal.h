#pragma once

// Changing several of the kingdom's files together.
//
// The kingdom keeps facts that span files: the realm's day in counties.bml
// and the nobles' days in users.bml, a case on the docket and its judgment,
// a contract and the noble it is against. Replacing such files one after the
// other lets a crash between two of them leave a kingdom whose files
// disagree. `changeFilesTogether` makes a set of changes as one: after a
// crash at any instant (a kill, a power loss) either every change has been
// made or none has, once `recoverFileChanges` has run.
//
// Use:
//   std::vector<FileChange> changes = {
//       FileChange::replace("counties.bml", countiesBytes).keeping("counties.bak"),
//       FileChange::replace("thugs.bml", thugsBytes).stagedAs("newthugs.bml"),
//       FileChange::removal("fines.bml"),
//   };
//   if (changeFilesTogether(*rs.files, rs.dataPath(""), changes) == FileChangeOutcome::kUnchanged) ...
// Every name is a plain file name in that one directory (the game's bm2/).
// Whoever changes files there must hold the kingdom (holdTheKingdom, or
// holdAlone on bm2/inuse.lck) first, and a run that holds it calls
// `recoverFileChanges` before it reads anything.
//
// How: each new file is written to its staged name and flushed; a backup is
// made as a second name for the old file; the directory is flushed; then the
// journal (bm2/journal.bml), naming every staged file with its length and
// checksum, is written and flushed with its directory: from that moment the
// change is made. The staged files are renamed into place, the directory is
// flushed, and the journal is removed. Recovery finds a journal whose staged
// files are all there (or already in place) and finishes the renames; a
// journal that is torn, or that names a staged file that is missing or
// changed, never took effect and is thrown away.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_layer.h"

namespace bm2 {

// The journal's own name in the directory it guards.
inline constexpr const char* kJournalFile = "journal.bml";

// One file of a set: replaced by new bytes, or removed.
struct FileChange {
  std::string name;                                // the file to change
  std::optional<std::vector<std::uint8_t>> bytes;  // its new contents; none to remove it
  std::string staged;                              // where the new bytes wait (name.new by default)
  std::optional<std::string> backup;               // keep the old file under this name

  static FileChange replace(std::string name, std::vector<std::uint8_t> bytes);
  static FileChange removal(std::string name);
  FileChange&& keeping(std::string backupName) &&;
  FileChange&& stagedAs(std::string stagedName) &&;
};

enum class FileChangeOutcome {
  kChanged,    // every change is made
  kUnchanged,  // a step failed before the change took effect: every file is as it was
};

// Makes every change of `changes` in `dir`, or none. A failure after the
// change took effect is finished at once where possible, and otherwise by the
// next `recoverFileChanges`: the outcome is still kChanged, since nothing can
// take the change back any more.
FileChangeOutcome changeFilesTogether(FileLayer& files, const std::filesystem::path& dir,
                                      std::span<const FileChange> changes);

struct FileRecovery {
  enum class Kind {
    kNothing,        // no journal: the last change ended whole
    kRolledForward,  // an interrupted change was finished
    kDiscarded,      // an interrupted change had not taken effect and was dropped
    kStuck,          // a step failed; the journal stays for the next try
  };
  Kind kind = Kind::kNothing;
  std::vector<std::string> notes;  // what was done, one line each for the log
};

// Finishes or drops a change that a crash interrupted, from the journal in `dir`.
FileRecovery recoverFileChanges(FileLayer& files, const std::filesystem::path& dir);

// The journal's contents: the renames to make, in order, then the files to
// remove. Exposed for its tests.
struct Journal {
  struct Rename {
    std::string from;
    std::string to;
    std::uint64_t size = 0;
    std::uint32_t checksum = 0;
    friend bool operator==(const Rename&, const Rename&) = default;
  };
  std::vector<Rename> renames;
  std::vector<std::string> removals;
  friend bool operator==(const Journal&, const Journal&) = default;
};

std::vector<std::uint8_t> encodeJournal(const Journal& journal);
// Nothing for a torn, altered or unknown journal, or one naming a file
// outside its directory.
std::optional<Journal> decodeJournal(std::span<const std::uint8_t> bytes);

// A file name the journal may hold: a plain name of letters, digits, '.', '_'
// and '-', not "." or "..".
bool plainFileName(std::string_view name);

// CRC-32 of the bytes, as zip computes it.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

}  // namespace bm2
