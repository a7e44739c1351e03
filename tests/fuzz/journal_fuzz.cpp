// The save journal: one the game accepts is exactly what it would write for
// the same renames, and names no file outside its directory.

#include "platform/file_journal.h"
#include "fuzz/fuzz_target.h"

using namespace bm2;

BM2_FUZZ_HARNESS(journal) {
  const std::optional<Journal> journal = decodeJournal(input);
  if (!journal) return;
  fuzz::require(encodeJournal(*journal) == std::vector<std::uint8_t>(input.begin(), input.end()),
                "a journal is accepted that the game would not have written");
  for (const Journal::Rename& rename : journal->renames)
    fuzz::require(plainFileName(rename.from) && plainFileName(rename.to), "a journal names a file outside its folder");
  for (const std::string& name : journal->removals)
    fuzz::require(plainFileName(name), "a journal names a file outside its folder");
}
